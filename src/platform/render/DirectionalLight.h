#pragma once
// Sunlight: shines along its object's +Z with a colour and intensity, plus the flat ambient
// light of the scene. The first one switched on lights the frame.

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>

namespace tl {

class RenderSystem;
template <class T> class TypeBuilder;

class DirectionalLight : public Component {
public:
    glm::vec3 Direction() const; // the way the light travels
    Color LightColor() const { return _color; }
    void SetLightColor(Color c) { _color = c; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float i) { _intensity = i; }
    Color Ambient() const { return _ambient; }
    void SetAmbient(Color c) { _ambient = c; }

    static void Reflect(TypeBuilder<DirectionalLight>& t);

protected:
    void OnSwitchOn() override;
    void OnSwitchOff() override;

private:
    friend class RenderSystem;

    Color _color{1.0f, 0.97f, 0.92f, 1.0f};
    float _intensity = 1.0f;
    Color _ambient{0.42f, 0.45f, 0.52f, 1.0f};
    size_t _renderSlot = SIZE_MAX;
};

} // namespace tl
