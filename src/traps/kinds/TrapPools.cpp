/*
 * Hands out bubbles and lightning bolts from the pools that PoolManager holds as plain components,
 * returning null when there is no manager.
 */
#include "traps/kinds/TrapPools.h"

#include "enemies/PoolManager.h"
#include "traps/kinds/BubbleProjectile.h"
#include "traps/kinds/LightningEffectController.h"

namespace tl {

namespace {
template <class P> auto Take(Component* pool) -> decltype(static_cast<P*>(pool)->GetObject()) {
    // The checked cast gives null for an absent pool as well as for one of another type, so both
    // end in a null result.
    P* p = dynamic_cast<P*>(pool);
    return p ? p->GetObject() : nullptr;
}
} // namespace

BubbleProjectile* TrapPools::GetBubbleProjectile() {
    PoolManager* pools = PoolManager::Instance();
    return pools ? Take<BubbleProjectilePool>(pools->BubbleProjectilesPool()) : nullptr;
}

LightningEffectController* TrapPools::GetLightningEffectController() {
    PoolManager* pools = PoolManager::Instance();
    return pools ? Take<LightningEffectPool>(pools->LightningEffectsPool()) : nullptr;
}

} // namespace tl
