#pragma once
// A billboard: turns the object's forward axis at (or away from) the main camera, once when it
// starts or after all other per-frame work of every frame, and limits each world Euler angle to
// a band around 0 so that a sign can lean towards the camera only so far.

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <glm/vec3.hpp>

#include <array>

namespace tl {

class SceneObject;

class RotateToCamera : public Component {
public:
    enum class RotateFrequencyMode { AtStart = 0, EachFrame = 1 };
    enum class RotateDirectionMode { AtCamera = 0, FromCamera = 1 };

    void Rotate();

    // An angle in [0, 360) limited to [0, limit] or [360 - limit, 360); a limit of 360 leaves it
    // free, a limit of 0 keeps it at 0.
    static float ClampAngle(float degrees, int limit);

    static void Reflect(TypeBuilder<RotateToCamera>& t);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnAfterFrame() override;

private:
    SceneObject* CameraObject();

    RotateFrequencyMode _frequencyMode = RotateFrequencyMode::EachFrame;
    RotateDirectionMode _directionMode = RotateDirectionMode::AtCamera;
    int _xClamp = 360;
    int _yClamp = 360;
    int _zClamp = 360;

    Ref<SceneObject> _camera;
    float _directionMult = 1.0f;
};

template <> struct EnumNames<RotateToCamera::RotateFrequencyMode> {
    static constexpr std::array<std::pair<const char*, RotateToCamera::RotateFrequencyMode>, 2> values{
        {{"AtStart", RotateToCamera::RotateFrequencyMode::AtStart},
         {"EachFrame", RotateToCamera::RotateFrequencyMode::EachFrame}}};
};

template <> struct EnumNames<RotateToCamera::RotateDirectionMode> {
    static constexpr std::array<std::pair<const char*, RotateToCamera::RotateDirectionMode>, 2> values{
        {{"AtCamera", RotateToCamera::RotateDirectionMode::AtCamera},
         {"FromCamera", RotateToCamera::RotateDirectionMode::FromCamera}}};
};

} // namespace tl
