#include "traps/kinds/LightningEffectController.h"

#include "platform/particles/ParticleEffect.h"

#include <algorithm>

namespace tl {

void LightningEffectController::Reflect(TypeBuilder<LightningEffectController>& t) {
    t.Field("_ps", &LightningEffectController::_ps)
        .Required()
        .Field("_lightningPS", &LightningEffectController::_lightningPS)
        .Required();
}

void LightningEffectController::Play() {
    _ps->Play();
}
void LightningEffectController::Stop() {
    _ps->Stop();
}

// A stretched particle is its size times the length scale long, head at the particle and trail
// back along its flight: the bolt's particle sits at the struck point and flies on, so its trail
// reaches back `length` to where the bolt came from.
void LightningEffectController::SetLightningLength(float length) {
    if (!_psr) _psr = _lightningPS;
    const float size = std::max(_psr->Settings().startSize.max, 1e-3f);
    _psr->SetStretchLength(length / size);
}

} // namespace tl
