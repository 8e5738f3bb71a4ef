/*
 * Fades a renderer's materials frame by frame as a coroutine, working from the colours captured at
 * its start.
 */
#include "enemies/BodyFade.h"

#include "platform/render/PartsRenderer.h"
#include "platform/scene/Engine.h"

#include <algorithm>
#include <array>

namespace tl {

// The engine and the renderer must outlive the routine as well, since it holds only a reference
// and a pointer to them. A null renderer fades nothing, but the routine still takes its full time.
Routine FadeBody(const Engine& engine, PartsRenderer* renderer, float duration, const EasingCurve& curve,
                 bool realTime) {
    // Bodies have a slot or two; a fixed array keeps the fade off the heap.
    constexpr size_t MAX_SLOTS = 8;
    std::array<Color, MAX_SLOTS> captured{};
    const size_t slots = renderer ? std::min(renderer->Materials().size(), MAX_SLOTS) : 0;
    for (size_t j = 0; j < slots; ++j)
        captured[j] = renderer->Materials()[j].MainColor();
    float elapsed = 0.0f;
    co_await NextFrame{};
    for (;;) {
        elapsed += realTime ? engine.Time().RealDelta() : engine.Time().Delta();
        // A duration of 0 or less finishes on the first step. With duration 2 and no curve, 0.5
        // elapsed gives p = 0.25 and an alpha of 0.75.
        const float p = duration > 0.0f ? elapsed / duration : 1.0f;
        const float t = std::clamp(curve.Empty() ? p : curve.Evaluate(p), 0.0f, 1.0f);
        // The size is checked again because the material list may have shrunk between frames.
        for (size_t j = 0; j < slots && j < renderer->Materials().size(); ++j) {
            Material& m = renderer->GetMaterial(j);
            if (!m.IsTransparent()) m.SetBlend(BlendMode::Alpha);
            m.SetMainColor(Color(captured[j].r, captured[j].g, captured[j].b, 1.0f - t));
        }
        // Time ends the fade, not the curve, so a curve that reaches 1 early still runs to the
        // full duration.
        if (p >= 1.0f) co_return;
        co_await NextFrame{};
    }
}

} // namespace tl
