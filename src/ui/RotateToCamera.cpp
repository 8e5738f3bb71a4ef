/*
 * Rotate does the work in two steps: it turns the object fully along the line to the camera, then
 * reads the result back as Euler angles and limits each one. OnStart and OnAfterFrame only decide
 * when it runs, according to the frequency mode.
 */
#include "ui/RotateToCamera.h"

#include "platform/math/Euler.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"

#include <glm/geometric.hpp>

namespace tl {

void RotateToCamera::Reflect(TypeBuilder<RotateToCamera>& t) {
    t.Field("_frequencyMode", &RotateToCamera::_frequencyMode)
        .Field("_directionMode", &RotateToCamera::_directionMode)
        .Field("_xClamp", &RotateToCamera::_xClamp)
        .Range(0, 360)
        .Field("_yClamp", &RotateToCamera::_yClamp)
        .Range(0, 360)
        .Field("_zClamp", &RotateToCamera::_zClamp)
        .Range(0, 360)
        .Method("Rotate", &RotateToCamera::Rotate);
}

void RotateToCamera::OnCreate() {
    if (Camera* camera = Camera::Main(GetScene())) _camera = &camera->Object();
}

// Objects made in the same load as the camera may be created before it is switched on.
SceneObject* RotateToCamera::CameraObject() {
    // Looked up again on each call until a camera is found, then kept.
    if (!_camera)
        if (Camera* camera = Camera::Main(GetScene())) _camera = &camera->Object();
    return _camera.Get();
}

void RotateToCamera::OnStart() {
    // Set before the Rotate below, which multiplies the direction by it.
    _directionMult = _directionMode == RotateDirectionMode::AtCamera ? 1.0f : -1.0f;
    if (_frequencyMode == RotateFrequencyMode::AtStart) {
        Rotate();
        SetEnabled(false);
    }
}

void RotateToCamera::OnAfterFrame() {
    if (_frequencyMode == RotateFrequencyMode::EachFrame) Rotate();
}

// With a limit of 30, 50 becomes 30, 320 becomes 330 and 345 passes unchanged. A limit of 180 or
// more leaves every angle free.
float RotateToCamera::ClampAngle(float degrees, int limit) {
    const float l = static_cast<float>(limit);
    if (degrees < 180.0f && degrees > l) return l;
    if (degrees > 180.0f && degrees < 360.0f - l) return 360.0f - l;
    return degrees;
}

void RotateToCamera::Rotate() {
    SceneObject* camera = CameraObject();
    if (!camera) return;
    Transform& own = GetTransform();
    const glm::vec3 toCamera = camera->GetTransform().Position() - own.Position();
    // Compares the squared length, so this means closer than 1e-6 units; normalizing a zero vector
    // would divide by zero.
    if (glm::dot(toCamera, toCamera) < 1e-12f) return; // no direction to face
    own.SetRotation(LookRotation(glm::normalize(toCamera) * _directionMult));
    const glm::vec3 angles = QuatToEuler(own.Rotation());
    own.SetRotation(EulerToQuat(
        {ClampAngle(angles.x, _xClamp), ClampAngle(angles.y, _yClamp), ClampAngle(angles.z, _zClamp)}));
}

} // namespace tl
