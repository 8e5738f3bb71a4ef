#pragma once
// The scene's eye: a perspective view from its object's transform (looking along the object's
// +Z) and the sky gradient behind everything. Main() is the first camera switched on. Screen
// points are window pixels, origin top left (as InputState gives them), for the viewport the app
// sets each frame.

#include "platform/math/Color.h"
#include "platform/render/CameraView.h"
#include "platform/scene/Component.h"

#include <cstddef>
#include <cstdint>

namespace tl {

class RenderSystem;
class Scene;
template <class T> class TypeBuilder;

class Camera : public Component {
public:
    // The first switched-on camera of the scene (of the current engine's scene without one).
    static Camera* Main(Scene& scene);
    static Camera* Main();

    // View
    CameraView View() const;
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float FitWidthAspect() const { return _fitWidthAspect; }
    float NearClip() const { return _nearClip; }
    float FarClip() const { return _farClip; }

    // The window size screen points refer to.
    glm::vec2 Viewport() const { return _viewport; }
    void SetViewport(glm::vec2 pixels) { _viewport = pixels; }

    // Conversions (see CameraView)
    Ray ScreenPointToRay(glm::vec2 screen) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

    // Sky
    Color SkyTop() const { return _skyTop; }
    Color SkyHorizon() const { return _skyHorizon; }
    Color SkyBottom() const { return _skyBottom; }

    static void Reflect(TypeBuilder<Camera>& t);

protected:
    void OnSwitchOn() override;
    void OnSwitchOff() override;
    // The main camera tells the scene's animation where it is seen from (its level of detail).
    void OnFrame() override;

private:
    friend class RenderSystem;

    float _fieldOfView = 60.0f;
    float _fitWidthAspect = 0.0f; // see CameraView::fitWidthAspect
    float _nearClip = 0.3f;
    float _farClip = 1000.0f;
    Color _skyTop{0.36f, 0.62f, 0.95f, 1.0f};
    Color _skyHorizon{0.80f, 0.90f, 1.00f, 1.0f};
    Color _skyBottom{0.55f, 0.60f, 0.68f, 1.0f};
    glm::vec2 _viewport{540.0f, 960.0f};
    size_t _renderSlot = SIZE_MAX;
};

} // namespace tl
