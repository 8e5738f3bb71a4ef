#include "ui/GraphicFlickering.h"

#include "platform/scene/Check.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Graphic.h"

namespace tl {

namespace {
void SetAlpha(Graphic& g, float a) {
    Color c = g.GetColor();
    c.a = a;
    g.SetColor(c);
}
} // namespace

void GraphicFlickering::Reflect(TypeBuilder<GraphicFlickering>& t) {
    t.Field("_graphic", &GraphicFlickering::_graphic)
        .Required()
        .Field("_cycleDuration", &GraphicFlickering::_cycleDuration)
        .Min(0)
        .Field("_targetAlpha", &GraphicFlickering::_targetAlpha)
        .Range(0, 1)
        .Field("_curve", &GraphicFlickering::_curve);
}

void GraphicFlickering::OnStart() {
    Graphic* g = _graphic.Get();
    TL_CHECK(g, "_graphic is not set");
    _defaultAlpha = g->GetColor().a;
}

void GraphicFlickering::OnFrame() {
    Graphic* g = _graphic.Get();
    TL_CHECK(g, "_graphic is not set");
    const float r = _timer / _cycleDuration;
    // Not clamped: a curve that overshoots pushes the alpha past the target.
    SetAlpha(*g, _defaultAlpha + (_targetAlpha - _defaultAlpha) * _curve.Evaluate(r));
    if (r > 1.0f) _timer = 0.0f;
    _timer += GetEngine().Time().RealDelta();
}

void GraphicFlickering::OnSwitchOff() {
    // Before its start the authored alpha is not known yet, and the graphic still shows it.
    if (!IsStarted()) return;
    _timer = 0.0f;
    Graphic* g = _graphic.Get();
    TL_CHECK(g, "_graphic is not set");
    SetAlpha(*g, _defaultAlpha);
}

} // namespace tl
