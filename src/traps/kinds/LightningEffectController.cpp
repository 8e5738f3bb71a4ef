#include "traps/kinds/LightningEffectController.h"

#include "platform/particles/ParticleEffect.h"

namespace tl {

void LightningEffectController::Reflect(TypeBuilder<LightningEffectController>& t) {
    t.Field("_ps", &LightningEffectController::_ps)
        .Required()
        .Field("_lightningPS", &LightningEffectController::_lightningPS)
        .Required();
}

void LightningEffectController::Play() { _ps->Play(); }
void LightningEffectController::Stop() { _ps->Stop(); }

void LightningEffectController::SetLightningLength(float length) {
    if (!_psr) _psr = _lightningPS;
    _psr->SetStretchLength(length);
}

} // namespace tl
