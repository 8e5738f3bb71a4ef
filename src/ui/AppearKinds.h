#pragma once
// The four kinds of appear controller: group opacity, per-graphic alpha, local scale and the
// anchored position of the widget's rectangle.

#include "platform/ui/Graphic.h"
#include "ui/AppearController.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace tl {

class GroupOpacity;
class UiRect;

// Fades the group opacity of a widget subtree between its captured alpha and a fraction of it.
class CanvasAlphaController : public AppearController {
public:
    void Initialize() override;
    static void Reflect(TypeBuilder<CanvasAlphaController>& t);

protected:
    void SetDisappearedState() override;
    void CaptureStartLook() override;
    bool EndsSilently(bool) const override { return false; }
    float RemainingAmount(bool appear) const override;
    void StepLook(bool appear, float k) override;
    void SetTargetLook(bool appear) override;
    void SetLookAt(float step) override;

private:
    float Target(bool appear) const { return appear ? _defaultAlpha : _minimumAlpha; }
    void SetAlpha(float a);

    Ref<GroupOpacity> _canvasGroup;
    float _minimumAlphaInPercents = 0.0f;
    float _defaultAlpha = 1.0f;
    float _minimumAlpha = 0.0f;
    float _startAlpha = 0.0f;
};

// Fades the colour alpha of a list of images and texts; red, green and blue stay as they are.
class GraphicAlphaController : public AppearController {
public:
    void Initialize() override;
    static void Reflect(TypeBuilder<GraphicAlphaController>& t);

protected:
    void SetDisappearedState() override;
    void CaptureStartLook() override;
    bool EndsSilently(bool appear) const override;
    float RemainingAmount(bool appear) const override;
    void StepLook(bool appear, float k) override;
    void SetTargetLook(bool appear) override;
    void SetLookAt(float step) override;

private:
    float Target(bool appear, size_t i) const { return appear ? _defaultAlphas[i] : _minimumAlphas[i]; }
    void SetAlpha(size_t i, float a);

    std::vector<Ref<Graphic>> _graphics;
    float _minimumAlphaInPercents = 0.0f;
    std::vector<float> _defaultAlphas;
    std::vector<float> _minimumAlphas;
    std::vector<float> _startAlphas;
};

// Scales the object between its captured local scale and `_disappearedScale`.
class ScaleController : public AppearController {
public:
    void Initialize() override;
    static void Reflect(TypeBuilder<ScaleController>& t);

protected:
    void SetDisappearedState() override;
    void CaptureStartLook() override;
    bool EndsSilently(bool appear) const override;
    float RemainingAmount(bool appear) const override;
    void StepLook(bool appear, float k) override;
    void SetTargetLook(bool appear) override;
    void SetLookAt(float step) override;

private:
    glm::vec3 Target(bool appear) const { return appear ? _defaultScale : _disappearedScale; }

    glm::vec3 _disappearedScale{0.0f};
    glm::vec3 _defaultScale{1.0f};
    float _defaultSqrDifference = 0.0f;
    glm::vec3 _startScale{0.0f};
};

// Slides the widget's rectangle between two anchored positions given in the data.
class SlideController : public AppearController {
public:
    void Initialize() override;
    static void Reflect(TypeBuilder<SlideController>& t);

protected:
    void SetDisappearedState() override;
    void CaptureStartLook() override;
    bool EndsSilently(bool appear) const override;
    float RemainingAmount(bool appear) const override;
    void StepLook(bool appear, float k) override;
    void SetTargetLook(bool appear) override;
    void SetLookAt(float step) override;

private:
    glm::vec2 Target(bool appear) const { return appear ? _appearedPosition : _disappearedPosition; }
    glm::vec2 Position() const;
    void SetPosition(glm::vec2 p);

    glm::vec2 _appearedPosition{0.0f};
    glm::vec2 _disappearedPosition{0.0f};
    Ref<UiRect> _rectTransform;
    float _defaultSqrDistance = 0.0f;
    glm::vec2 _startPosition{0.0f};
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

private:
    void Appear(float delay);
    void Disappear(float delay);

    std::vector<Ref<AppearController>> _appearers;
};

} // namespace tl
