#pragma once
// A soft round shadow on the ground under its object: the stand-in for real shadows, cheap enough
// for hundreds of stickmen. It lies at `_groundHeight` below the object's position.

#include "platform/scene/Component.h"

#include <cstddef>
#include <cstdint>

namespace tl {

class RenderSystem;
template <class T> class TypeBuilder;

class BlobShadow : public Component {
public:
    float Radius() const { return _radius; }
    void SetRadius(float r) { _radius = r; }
    float Opacity() const { return _opacity; }
    void SetOpacity(float o) { _opacity = o; }
    float GroundHeight() const { return _groundHeight; }
    void SetGroundHeight(float y) { _groundHeight = y; }

    static void Reflect(TypeBuilder<BlobShadow>& t);

protected:
    void OnSwitchOn() override;
    void OnSwitchOff() override;

private:
    friend class RenderSystem;

    float _radius = 0.4f;
    float _opacity = 0.45f;
    float _groundHeight = 0.0f; // world y of the ground
    size_t _renderSlot = SIZE_MAX;
};

} // namespace tl
