#pragma once
// Turns a running speed into the playback speed of the run animation.

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

class MoveAndAnimSpeedRatio : public Component {
public:
    float GetAnimationSpeed(float currentMovementSpeed) const {
        return _defaultMoveAnimSpeed * (currentMovementSpeed / _movementSpeedRatio);
    }
    static void Reflect(TypeBuilder<MoveAndAnimSpeedRatio>& t) {
        t.Field("_movementSpeedRatio", &MoveAndAnimSpeedRatio::_movementSpeedRatio).Greater(0);
    }

private:
    float _movementSpeedRatio = 1.0f;
    float _defaultMoveAnimSpeed = 1.0f;
};

} // namespace tl
