/*
 * Supplies the looks that the shared animation routine blends: opacity, colour alphas, scale or
 * anchored position. Each Initialize runs the base version first, then prepares the end looks and
 * the full amount that RemainingAmount divides by, so it has to run before any animation. During
 * one, CaptureStartLook stores the current value and StepLook interpolates from it to Target.
 * UIElement holds no look of its own and passes its calls on to a list of controllers.
 */
#include "ui/AppearKinds.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRect.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tl {

namespace {
// Squared lengths spare the square root, but a ratio of two of them is squared too: half the
// distance gives 0.25.
float SqrLength(glm::vec3 v) { return glm::dot(v, v); }
float SqrLength(glm::vec2 v) { return glm::dot(v, v); }
} // namespace

// --- CanvasAlphaController ---

void CanvasAlphaController::Reflect(TypeBuilder<CanvasAlphaController>& t) {
    t.Field("_canvasGroup", &CanvasAlphaController::_canvasGroup)
        .Field("_minimumAlphaInPercents", &CanvasAlphaController::_minimumAlphaInPercents);
}

void CanvasAlphaController::SetAlpha(float a) {
    if (GroupOpacity* g = _canvasGroup.Get()) g->SetAlpha(a);
}

// The current alpha becomes the appeared one, so the group must have its appeared look when this
// runs.
void CanvasAlphaController::Initialize() {
    AppearController::Initialize();
    _defaultAlpha = _canvasGroup ? _canvasGroup->Alpha() : 1.0f;
    // The setting is used as a fraction, not as a number up to 100: a default of 0.8 and a setting
    // of 0.25 give 0.2.
    _minimumAlpha = _defaultAlpha * _minimumAlphaInPercents;
    // An inactive widget is put into its disappeared look at once, after the default has been
    // captured from it.
    if (!Object().ActiveSelf()) SetDisappearedState();
}

void CanvasAlphaController::SetDisappearedState() { SetAlpha(_minimumAlpha); }
void CanvasAlphaController::CaptureStartLook() { _startAlpha = _canvasGroup ? _canvasGroup->Alpha() : 0.0f; }
// Measured against the default alpha, not against the span between the two ends: with a default of
// 1 and a minimum of 0.2, a whole fade counts as 0.8 and takes 0.8 of the duration.
float CanvasAlphaController::RemainingAmount(bool appear) const {
    return std::abs(Target(appear) - _startAlpha) / _defaultAlpha;
}
// k is not clamped, so a curve that rises above 1 carries the alpha past its target until
// SetTargetLook corrects it.
void CanvasAlphaController::StepLook(bool appear, float k) { SetAlpha(_startAlpha + (Target(appear) - _startAlpha) * k); }
void CanvasAlphaController::SetTargetLook(bool appear) { SetAlpha(Target(appear)); }
void CanvasAlphaController::SetLookAt(float s) { SetAlpha(_minimumAlpha + (_defaultAlpha - _minimumAlpha) * s); }

// --- GraphicAlphaController ---

void GraphicAlphaController::Reflect(TypeBuilder<GraphicAlphaController>& t) {
    t.Field("_graphics", &GraphicAlphaController::_graphics)
        .Field("_minimumAlphaInPercents", &GraphicAlphaController::_minimumAlphaInPercents);
}

// Reads the colour back and replaces only its alpha, so a tint changed elsewhere during the fade
// is kept. An empty slot is skipped.
void GraphicAlphaController::SetAlpha(size_t i, float a) {
    if (Graphic* g = _graphics[i].Get()) {
        Color c = g->GetColor();
        c.a = a;
        g->SetColor(c);
    }
}

// Sizes the alpha lists to match `_graphics`, because the other methods use one index for all of
// them. Empty slots get a default of 1 to keep the indices aligned.
void GraphicAlphaController::Initialize() {
    AppearController::Initialize();
    _defaultAlphas.resize(_graphics.size());
    _minimumAlphas.resize(_graphics.size());
    for (size_t i = 0; i < _graphics.size(); ++i) {
        _defaultAlphas[i] = _graphics[i] ? _graphics[i]->GetColor().a : 1.0f;
        _minimumAlphas[i] = _defaultAlphas[i] * _minimumAlphaInPercents;
    }
    if (!Object().ActiveSelf()) SetDisappearedState();
}

void GraphicAlphaController::SetDisappearedState() {
    for (size_t i = 0; i < _graphics.size(); ++i) SetAlpha(i, _minimumAlphas[i]);
}

// Each graphic keeps its own start, so graphics with different alphas still reach their targets
// together.
void GraphicAlphaController::CaptureStartLook() {
    _startAlphas.assign(_graphics.size(), 0.0f);
    for (size_t i = 0; i < _graphics.size(); ++i) _startAlphas[i] = _graphics[i] ? _graphics[i]->GetColor().a : 0.0f;
}

// The exact comparison works because SetTargetLook writes the very value that Target returns.
// Enabling a fully shown list therefore ends without callbacks.
bool GraphicAlphaController::EndsSilently(bool appear) const {
    // Only the first graphic is looked at; a controller with none has nothing to animate.
    return _graphics.empty() || _startAlphas[0] == Target(appear, 0);
}

// The first graphic sets the duration for the whole list: with a default of 0.8 and a start of
// 0.2, appearing has 0.6 / 0.8 = 0.75 left. Animate asks EndsSilently first, which keeps an empty
// list from getting here.
float GraphicAlphaController::RemainingAmount(bool appear) const {
    return std::abs(Target(appear, 0) - _startAlphas[0]) / _defaultAlphas[0];
}

void GraphicAlphaController::StepLook(bool appear, float k) {
    for (size_t i = 0; i < _graphics.size(); ++i)
        SetAlpha(i, _startAlphas[i] + (Target(appear, i) - _startAlphas[i]) * k);
}

void GraphicAlphaController::SetTargetLook(bool appear) {
    for (size_t i = 0; i < _graphics.size(); ++i) SetAlpha(i, Target(appear, i));
}

void GraphicAlphaController::SetLookAt(float s) {
    for (size_t i = 0; i < _graphics.size(); ++i)
        SetAlpha(i, _minimumAlphas[i] + (_defaultAlphas[i] - _minimumAlphas[i]) * s);
}

// --- ScaleController ---

void ScaleController::Reflect(TypeBuilder<ScaleController>& t) {
    t.Field("_disappearedScale", &ScaleController::_disappearedScale);
}

// Takes the current local scale as the appeared one, so it must be read before SetDisappearedState
// overwrites it.
void ScaleController::Initialize() {
    AppearController::Initialize();
    _defaultScale = GetTransform().LocalScale();
    _defaultSqrDifference = SqrLength(_defaultScale - _disappearedScale);
    if (!Object().ActiveSelf()) SetDisappearedState();
}

void ScaleController::SetDisappearedState() { GetTransform().SetLocalScale(_disappearedScale); }
void ScaleController::CaptureStartLook() { _startScale = GetTransform().LocalScale(); }
bool ScaleController::EndsSilently(bool appear) const { return SqrLength(Target(appear) - _startScale) == 0.0f; }
// A ratio of squared distances: from halfway between the two scales it is 0.25, so a 0.5 second
// animation takes 0.125.
float ScaleController::RemainingAmount(bool appear) const {
    return SqrLength(Target(appear) - _startScale) / _defaultSqrDifference;
}
void ScaleController::StepLook(bool appear, float k) {
    GetTransform().SetLocalScale(_startScale + (Target(appear) - _startScale) * k);
}
void ScaleController::SetTargetLook(bool appear) { GetTransform().SetLocalScale(Target(appear)); }
void ScaleController::SetLookAt(float s) {
    GetTransform().SetLocalScale(_disappearedScale + (_defaultScale - _disappearedScale) * s);
}

// --- SlideController ---

void SlideController::Reflect(TypeBuilder<SlideController>& t) {
    t.Field("_appearedPosition", &SlideController::_appearedPosition)
        .Field("_disappearedPosition", &SlideController::_disappearedPosition);
}

glm::vec2 SlideController::Position() const { return _rectTransform ? _rectTransform->AnchoredPosition() : glm::vec2(0); }
void SlideController::SetPosition(glm::vec2 p) {
    if (UiRect* r = _rectTransform.Get()) r->SetAnchoredPosition(p);
}

// The rectangle is looked up before SetDisappearedState, as SetPosition does nothing without one.
// Both ends come from the data, so the current position is not captured here.
void SlideController::Initialize() {
    AppearController::Initialize();
    _rectTransform = Object().Get<UiRect>();
    _defaultSqrDistance = SqrLength(_appearedPosition - _disappearedPosition);
    if (!Object().ActiveSelf()) SetDisappearedState();
}

void SlideController::SetDisappearedState() { SetPosition(_disappearedPosition); }
void SlideController::CaptureStartLook() { _startPosition = Position(); }
bool SlideController::EndsSilently(bool appear) const { return SqrLength(Target(appear) - _startPosition) == 0.0f; }
// Squared like the scale ratio: with ends 100 apart and 50 still to go, 2500 / 10000 leaves a
// quarter of the duration.
float SlideController::RemainingAmount(bool appear) const {
    return SqrLength(Target(appear) - _startPosition) / _defaultSqrDistance;
}
void SlideController::StepLook(bool appear, float k) { SetPosition(_startPosition + (Target(appear) - _startPosition) * k); }
void SlideController::SetTargetLook(bool appear) { SetPosition(Target(appear)); }
void SlideController::SetLookAt(float s) {
    SetPosition(_disappearedPosition + (_appearedPosition - _disappearedPosition) * s);
}

// --- UIElement ---

void UIElement::Reflect(TypeBuilder<UIElement>& t) {
    t.Field("_appearers", &UIElement::_appearers)
        .Method("Enable", &UIElement::Enable)
        .Method("Disable", &UIElement::Disable)
        .Method("SetManualAppearStep", &UIElement::SetManualAppearStep);
}

void UIElement::Enable(float delay) { Appear(delay); }
void UIElement::Disable(float delay) { Disappear(delay); }

// All controllers get the same delay and run side by side, each for its own duration; empty
// entries are skipped.
void UIElement::Appear(float delay) {
    for (auto& a : _appearers)
        if (AppearController* c = a.Get()) c->Enable(delay);
}

void UIElement::Disappear(float delay) {
    for (auto& a : _appearers)
        if (AppearController* c = a.Get()) c->Disable(delay);
}

void UIElement::SetManualAppearStep(float step) {
    for (auto& a : _appearers)
        if (AppearController* c = a.Get()) c->SetManualAppearStep(step);
}

// Does not ask IsInitialized, so each controller prepares its looks anew. Call it while the
// widgets have their appeared look.
void UIElement::Initialize() {
    for (auto& a : _appearers)
        if (AppearController* c = a.Get()) c->Initialize();
}

// Compares appearing durations and leaves out the delay given to Enable: controllers of 0.3 and
// 0.5 seconds give 0.5, an empty list gives 0.
float UIElement::GetHighestAppearDelay() const {
    float highest = 0.0f;
    for (const auto& a : _appearers)
        if (const AppearController* c = a.Get()) highest = std::max(highest, c->AppearingDuration());
    return highest;
}

} // namespace tl
