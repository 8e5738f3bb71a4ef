#pragma once
// The four kinds of appear controller: group opacity, per-graphic alpha, local scale and the
// anchored position of the widget's rectangle.

#include "platform/ui/Graphic.h"
#include "ui/AppearController.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace tl {

class GroupOpacity;
class UiRect;

// Fades the group opacity of a widget subtree between its captured alpha and a fraction of it.
class CanvasAlphaController : public InterpolatingAppearController<float> {
public:
    void Initialize() override;
    static void Reflect(TypeBuilder<CanvasAlphaController>& t);

protected:
    void ReadLook(float& alpha) const override;
    void WriteLook(const float& alpha) override;
    float LookDistance(const float& a, const float& b) const override;
    const float& TargetLook(bool appear) const override { return appear ? _defaultAlpha : _minimumAlpha; }
    // Timed against the whole alpha, not only the part between the two looks.
    float FullDistance() const override { return _defaultAlpha; }
    // A group fade runs, and notifies, even from the look it is heading to.
    bool EndsSilently(bool) const override { return false; }

private:
    Ref<GroupOpacity> _canvasGroup;
    float _minimumAlphaInPercents = 0.0f;
    float _defaultAlpha = 1.0f;
    float _minimumAlpha = 0.0f;
};

// Fades the colour alpha of a list of images and texts; red, green and blue stay as they are. The
// timing follows the first graphic.
class GraphicAlphaController : public InterpolatingAppearController<std::vector<float>> {
public:
    void Initialize() override;
    static void Reflect(TypeBuilder<GraphicAlphaController>& t);
    // Every graphic of the list resolves.
    std::optional<LoadProblem> CheckLoaded() const override;

protected:
    void ReadLook(std::vector<float>& alphas) const override;
    void WriteLook(const std::vector<float>& alphas) override;
    float LookDistance(const std::vector<float>& a, const std::vector<float>& b) const override;
    const std::vector<float>& TargetLook(bool appear) const override {
        return appear ? _defaultAlphas : _minimumAlphas;
    }
    // As for the group: the whole alpha of the first graphic.
    float FullDistance() const override { return _defaultAlphas[0]; }

private:
    std::vector<Ref<Graphic>> _graphics;
    float _minimumAlphaInPercents = 0.0f;
    std::vector<float> _defaultAlphas;
    std::vector<float> _minimumAlphas;
};

// Scales the object between its captured local scale and `_disappearedScale`.
class ScaleController : public InterpolatingAppearController<glm::vec3> {
public:
    void Initialize() override;
    static void Reflect(TypeBuilder<ScaleController>& t);

protected:
    void ReadLook(glm::vec3& scale) const override;
    void WriteLook(const glm::vec3& scale) override;
    float LookDistance(const glm::vec3& a, const glm::vec3& b) const override;
    const glm::vec3& TargetLook(bool appear) const override {
        return appear ? _defaultScale : _disappearedScale;
    }

private:
    glm::vec3 _disappearedScale{0.0f};
    glm::vec3 _defaultScale{1.0f};
};

// Slides the widget's rectangle between two anchored positions given in the data.
class SlideController : public InterpolatingAppearController<glm::vec2> {
public:
    void Initialize() override;
    static void Reflect(TypeBuilder<SlideController>& t);

protected:
    void ReadLook(glm::vec2& position) const override;
    void WriteLook(const glm::vec2& position) override;
    float LookDistance(const glm::vec2& a, const glm::vec2& b) const override;
    const glm::vec2& TargetLook(bool appear) const override {
        return appear ? _appearedPosition : _disappearedPosition;
    }

private:
    glm::vec2 _appearedPosition{0.0f};
    glm::vec2 _disappearedPosition{0.0f};
    Ref<UiRect> _rectTransform;
};

// Shows and hides several appear controllers as one.
class UIElement : public Component {
public:
    void Enable(float delay);
    void Disable(float delay);
    void SetManualAppearStep(float step);
    void Initialize();
    float GetHighestAppearDelay() const;

    static void Reflect(TypeBuilder<UIElement>& t);
    // Every appearer of the list resolves.
    std::optional<LoadProblem> CheckLoaded() const override;

private:
    void Appear(float delay);
    void Disappear(float delay);

    std::vector<Ref<AppearController>> _appearers;
};

} // namespace tl
