#pragma once
// The shop's carousel: a horizontal scroll view with one card per trap kind that snaps to the card
// nearest the middle when a drag ends and enlarges that card. A quick release snaps along the
// fast curve, anything else along the normal one, in a time set by the distance to cover. A tap
// on a card, an arrow key or a wheel step selects a card as well. Snaps run on game time.

#include "core/CustomCoroutine.h"
#include "platform/math/EasingCurve.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/PointerHandler.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tl {

class AppearController;
class ScrollView;
class ShopCard;

class SwipeSelector : public PointerHandler {
public:
    using ElementSelectedHandler = std::function<void(int index, bool alreadySelected)>;

    SwipeSelector();
    ~SwipeSelector() override;

    // Raised when a card becomes the current one (`alreadySelected`: a tap on the current card).
    void AddElementSelected(const void* owner, ElementSelectedHandler handler);
    void RemoveElementSelected(const void* owner);

    bool IsOverScroller() const { return _isOverScroller; }
    int CurrentElementIndex() const { return _currentElementIndex; }
    bool IsAligning() const { return _aligning && _aligning->IsProcessing(); }
    float ScrollPosition() const;
    const std::vector<float>& ElementsNormalizedPositions() const { return _elementsNormalizedPositions; }

    // The cards in carousel order; lays them out along the content and aligns at once.
    void Initialize(const std::vector<ShopCard*>& shopCards);
    void ClickSelect(ShopCard& card);
    // Selects the neighbour `step` cards away (arrow keys, wheel); nothing past either end.
    void MoveBy(int step);
    void SelectPrevious() { MoveBy(-1); } // bound to the arrows
    void SelectNext() { MoveBy(1); }
    void Hide(bool instantly);
    void Show(float delay);
    float GetDisappearDelay() const;
    void SetCurrentIndexByCard(int index) { _currentElementIndex = index; }

    // Drags of the carousel area, handed on to the scroll view.
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    bool WantsDrag() const override { return true; }
    // The carousel's bare area covers the posts: a press there that misses its cards, arrows and
    // buttons reaches the level as well, so a post tapped through the open shop is tapped.
    bool LetsPressThrough() const override { return true; }

    static void Reflect(TypeBuilder<SwipeSelector>& t);

protected:
    void OnCreate() override;
    void OnFrame() override; // arrow keys and the wheel
    void OnSwitchOff() override;

private:
    Routine Aligning(float speed);
    void AlignInstantly();
    void SelectClosest();
    void UnscaleAll();
    void UpdateArrows(bool instantly);
    void Raise(int index, bool alreadySelected);
    void LayOut();
    ShopCard* Card(int index) const;

    Ref<ScrollView> _scrollRect;
    Ref<AppearController> _appearer;
    Ref<AppearController> _leftArrow;
    Ref<AppearController> _rightArrow;
    float _minAlignDuration = 0.2f;
    float _defaultAlignDuration = 0.5f;
    float _maxAlignDuration = 1.0f;
    float _fastAlignSpeedThreshold = 5.0f;
    EasingCurve _normalAlignCurve;
    EasingCurve _fastAlignCurve;
    float _scaleMult = 1.4f;
    float _unscalingDuration = 0.2f;
    EasingCurve _upscalingCurve;
    EasingCurve _unscalingCurve;
    float _cardSpacing = 80.0f; // between two cards at rest, reference units

    int _currentElementIndex = 0;
    float _normalizedDistanceBetweenElements = 1.0f;
    std::vector<float> _elementsNormalizedPositions;
    float _previousMousePositionX = 0.0f;
    bool _isOverScroller = false;
    std::vector<Ref<ShopCard>> _shopCards;
    std::unique_ptr<CustomCoroutine<float>> _aligning;
    std::vector<std::pair<const void*, ElementSelectedHandler>> _elementSelected;
};

} // namespace tl
