/*
 * Brings the image to the share of points left, at once or through Filling, which UpdateFilling
 * can start only after Initialize has built the coroutine and set the full count.
 */
#include "screens/FinishStar.h"

#include "platform/scene/Engine.h"

namespace tl {

void FinishStar::Initialize(int HP, float fillDurationPerPercent) {
    _filling = std::make_unique<CustomCoroutine<float>>(*this, [this](float f) { return Filling(f); });
    _defaultHP = HP;
    _fillDurationPerPercent = fillDurationPerPercent;
}

void FinishStar::UpdateFilling(int currentHP, bool instantFilling) {
    const float target = static_cast<float>(currentHP) / static_cast<float>(_defaultHP);
    // A hidden gauge cannot animate; it shows the right fill when it appears.
    if (instantFilling || !_filling || !Object().ActiveInHierarchy()) {
        _fullStar->SetFillAmount(target);
        return;
    }
    _filling->Start(target);
}

Routine FinishStar::Filling(float finalFillAmount) {
    Image* image = _fullStar.Get();
    const float start = image->FillAmount();
    // Going from 1.0 to 0.5 at 0.025 per percent takes 50 * 0.025 = 1.25 seconds. A rising fill
    // makes this negative, so p is 1 on the first pass.
    const float duration = _fillDurationPerPercent * ((start - finalFillAmount) / 0.01f);
    float t = 0.0f;
    float p = 0.0f;
    do {
        t += GetEngine().Time().RealDelta();
        p = duration > 0.0f ? t / duration : 1.0f;
        image->SetFillAmount(start + (finalFillAmount - start) * p);
        co_await NextFrame{};
    } while (p < 1.0f);
    // t can overshoot the duration, so the exact target is set last.
    image->SetFillAmount(finalFillAmount);
}

} // namespace tl
