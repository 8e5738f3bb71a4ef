#pragma once
// The pools of objects the traps define, and typed access to them through the level's
// PoolManager: bubbles of the bubble gun and the stretched bolts of the tesla.

#include "enemies/ObjectsPool.h"

namespace tl {

class BubbleProjectile;
class LightningEffectController;

class BubbleProjectilePool : public ObjectsPool<BubbleProjectile> {};
class LightningEffectPool : public ObjectsPool<LightningEffectController> {};

namespace TrapPools {
// nullptr when the level has no pool manager or no such pool.
BubbleProjectile* GetBubbleProjectile();
LightningEffectController* GetLightningEffectController();
} // namespace TrapPools

} // namespace tl
