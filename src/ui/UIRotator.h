#pragma once
// A constant clockwise spin (as the viewer sees it) about the object's own forward axis. The
// speed is in degrees per frame, not per second, so the spin is faster at higher frame rates.

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

class UIRotator : public Component {
public:
    static void Reflect(TypeBuilder<UIRotator>& t);

protected:
    void OnFrame() override;

private:
    float _rotationSpeed = 1.0f;
};

} // namespace tl
