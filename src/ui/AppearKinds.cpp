/*
 * Supplies how four kinds of widget look are read, written and measured;
 * InterpolatingAppearController uses these to move a widget between its two targets. For the fades
 * and the scale, Initialize captures the appeared look from the widget as it stands, so until it
 * has run their targets hold only defaults; the slide takes both targets from data. An object
 * found switched off is put straight into its disappeared look, from which its first appearance
 * can then start. UIElement sits above the kinds and passes each call on to a list of controllers.
 */
#include "ui/AppearKinds.h"

#include "platform/scene/Check.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRect.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace tl {

namespace {
float SqrLength(glm::vec3 v) {
    return glm::dot(v, v);
}
float SqrLength(glm::vec2 v) {
    return glm::dot(v, v);
}
} // namespace

// --- CanvasAlphaController ---

void CanvasAlphaController::Reflect(TypeBuilder<CanvasAlphaController>& t) {
    // A fraction between 0 and 1 puts the disappeared alpha no higher than the captured one.
    t.Field("_canvasGroup", &CanvasAlphaController::_canvasGroup)
        .Required()
        .Field("_minimumAlphaInPercents", &CanvasAlphaController::_minimumAlphaInPercents)
        .Range(0, 1);
}

void CanvasAlphaController::Initialize() {
    AppearController::Initialize();
    _defaultAlpha = _canvasGroup ? _canvasGroup->Alpha() : 1.0f;
    // With a captured alpha of 0.8 and a fraction of 0.25 the disappeared alpha is 0.2. Appearing
    // from there covers 0.6 of a full distance of 0.8, so it takes 0.75 of the authored duration.
    _minimumAlpha = _defaultAlpha * _minimumAlphaInPercents;
    // This comes last because it writes _minimumAlpha, which has just been worked out.
    if (!Object().ActiveSelf()) SetDisappearedState();
}

void CanvasAlphaController::ReadLook(float& alpha) const {
    // A missing group reads as alpha 0 here, while WriteLook checks that the group is set.
    alpha = _canvasGroup ? _canvasGroup->Alpha() : 0.0f;
}
void CanvasAlphaController::WriteLook(const float& alpha) {
    GroupOpacity* g = _canvasGroup.Get();
    TL_CHECK(g, "_canvasGroup is not set");
    g->SetAlpha(alpha);
}
float CanvasAlphaController::LookDistance(const float& a, const float& b) const {
    return std::abs(a - b);
}

// --- GraphicAlphaController ---

void GraphicAlphaController::Reflect(TypeBuilder<GraphicAlphaController>& t) {
    t.Field("_graphics", &GraphicAlphaController::_graphics)
        .Field("_minimumAlphaInPercents", &GraphicAlphaController::_minimumAlphaInPercents)
        .Range(0, 1);
}

namespace {
// The first entry of `list` that is not set, as a load problem of `owner` at `field`/index.
template <class T>
std::optional<LoadProblem> FirstUnset(const std::vector<Ref<T>>& list, const Component& owner,
                                      const char* field, const char* why) {
    // With entries 0 and 1 set and entry 2 unset, the problem is placed at "_graphics/2" and the
    // search stops there. An empty list has no problem to report.
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i])
            return LoadProblem{&owner, std::string(field) + "/" + std::to_string(i),
                               std::string("a reference that resolves (") + why + ")"};
    return std::nullopt;
}
} // namespace

// Initialize, ReadLook and WriteLook dereference each entry without a test, so they rely on this
// check.
std::optional<LoadProblem> GraphicAlphaController::CheckLoaded() const {
    return FirstUnset(_graphics, *this, "_graphics", "a fade sets the alpha of each graphic it lists");
}

void GraphicAlphaController::Initialize() {
    AppearController::Initialize();
    // Both lists get one alpha per graphic, in the order of _graphics. LookBetween and WriteLook
    // pair them by index, so the lengths have to stay equal.
    _defaultAlphas.resize(_graphics.size());
    _minimumAlphas.resize(_graphics.size());
    for (size_t i = 0; i < _graphics.size(); ++i) {
        _defaultAlphas[i] = _graphics[i]->GetColor().a;
        _minimumAlphas[i] = _defaultAlphas[i] * _minimumAlphaInPercents;
    }
    if (!Object().ActiveSelf()) SetDisappearedState();
}

void GraphicAlphaController::ReadLook(std::vector<float>& alphas) const {
    alphas.assign(_graphics.size(), 0.0f);
    for (size_t i = 0; i < _graphics.size(); ++i)
        alphas[i] = _graphics[i]->GetColor().a;
}

void GraphicAlphaController::WriteLook(const std::vector<float>& alphas) {
    for (size_t i = 0; i < _graphics.size(); ++i) {
        Graphic& g = *_graphics[i];
        // The colour is read afresh at each step and only its alpha replaced, so a tint that other
        // code sets during a fade survives.
        Color c = g.GetColor();
        c.a = alphas[i];
        g.SetColor(c);
    }
}

float GraphicAlphaController::LookDistance(const std::vector<float>& a, const std::vector<float>& b) const {
    // Only the first graphic is looked at; a controller with none has nothing to animate.
    return a.empty() ? 0.0f : std::abs(a[0] - b[0]);
}

// --- ScaleController ---

void ScaleController::Reflect(TypeBuilder<ScaleController>& t) {
    t.Field("_disappearedScale", &ScaleController::_disappearedScale);
}

void ScaleController::Initialize() {
    AppearController::Initialize();
    // The scale has to be captured before the disappeared one is written below; otherwise both
    // targets would be the same.
    _defaultScale = GetTransform().LocalScale();
    if (!Object().ActiveSelf()) SetDisappearedState();
}

void ScaleController::ReadLook(glm::vec3& scale) const {
    scale = GetTransform().LocalScale();
}
void ScaleController::WriteLook(const glm::vec3& scale) {
    GetTransform().SetLocalScale(scale);
}
// Squared: an animation from half way takes a quarter of the duration.
float ScaleController::LookDistance(const glm::vec3& a, const glm::vec3& b) const {
    // Between (0, 0, 0) and (1, 1, 1) the full distance is 3. At 0.25 on each axis, 3 * 0.75 *
    // 0.75 = 1.6875 is left to appear, which is 0.5625 of the duration.
    return SqrLength(a - b);
}

// --- SlideController ---

void SlideController::Reflect(TypeBuilder<SlideController>& t) {
    t.Field("_appearedPosition", &SlideController::_appearedPosition)
        .Field("_disappearedPosition", &SlideController::_disappearedPosition);
}

void SlideController::Initialize() {
    AppearController::Initialize();
    // The rectangle is looked up before the disappeared position is written, because WriteLook
    // does nothing without it.
    _rectTransform = Object().Get<UiRect>();
    if (!Object().ActiveSelf()) SetDisappearedState();
}

void SlideController::ReadLook(glm::vec2& position) const {
    position = _rectTransform ? _rectTransform->AnchoredPosition() : glm::vec2(0);
}
void SlideController::WriteLook(const glm::vec2& position) {
    // Without a rectangle the slide moves nothing, and ReadLook gives (0, 0) as its start.
    if (UiRect* r = _rectTransform.Get()) r->SetAnchoredPosition(position);
}
// Squared, as for the scale.
float SlideController::LookDistance(const glm::vec2& a, const glm::vec2& b) const {
    return SqrLength(a - b);
}

// --- UIElement ---

void UIElement::Reflect(TypeBuilder<UIElement>& t) {
    t.Field("_appearers", &UIElement::_appearers)
        .Method("Enable", &UIElement::Enable)
        .Method("Disable", &UIElement::Disable)
        .Method("SetManualAppearStep", &UIElement::SetManualAppearStep);
}

// The loops below call through each entry without a test and depend on this.
std::optional<LoadProblem> UIElement::CheckLoaded() const {
    return FirstUnset(_appearers, *this, "_appearers",
                      "an element shows and hides through each appearer it lists");
}

void UIElement::Enable(float delay) {
    Appear(delay);
}
void UIElement::Disable(float delay) {
    Disappear(delay);
}

void UIElement::Appear(float delay) {
    // Each appearer gets the same delay, so they run side by side rather than one after another.
    for (auto& a : _appearers)
        a->Enable(delay);
}

void UIElement::Disappear(float delay) {
    for (auto& a : _appearers)
        a->Disable(delay);
}

void UIElement::SetManualAppearStep(float step) {
    for (auto& a : _appearers)
        a->SetManualAppearStep(step);
}

void UIElement::Initialize() {
    for (auto& a : _appearers)
        a->Initialize();
}

// Takes the longest authored appearing duration: 0.3 and 0.5 give 0.5, and an empty list gives 0.
// The delay passed to Enable is not included, and an animation that starts part of the way along
// can end sooner.
float UIElement::GetHighestAppearDelay() const {
    float highest = 0.0f;
    for (const auto& a : _appearers)
        highest = std::max(highest, a->AppearingDuration());
    return highest;
}

} // namespace tl
