/*
 * Keeps one current card index and brings the scroll view to that card's normalised position.
 * Drags, taps, arrow keys and the wheel all end the same way: the index is set, the listeners are
 * told, every card is shrunk, and the Aligning coroutine scrolls to the chosen card and enlarges
 * it. Initialize has to run before any of this, since it creates the coroutine and works out the
 * positions; an index set earlier through SetCurrentIndexByCard is kept if it is in range.
 */
#include "screens/SwipeSelector.h"

#include "platform/input/InputState.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiRect.h"
#include "screens/ShopCard.h"
#include "ui/AppearController.h"

#include <algorithm>
#include <cmath>

namespace tl {

namespace {
// A curve left empty in the data means linear motion.
float Ease(const EasingCurve& curve, float p) {
    return curve.Empty() ? p : curve.Evaluate(p);
}
} // namespace

SwipeSelector::SwipeSelector() = default;
SwipeSelector::~SwipeSelector() = default;

void SwipeSelector::Reflect(TypeBuilder<SwipeSelector>& t) {
    t.Field("_scrollRect", &SwipeSelector::_scrollRect)
        .Required()
        .Field("_appearer", &SwipeSelector::_appearer)
        .Required()
        .Field("_leftArrow", &SwipeSelector::_leftArrow)
        .Required()
        .Field("_rightArrow", &SwipeSelector::_rightArrow)
        .Required()
        .Field("_minAlignDuration", &SwipeSelector::_minAlignDuration)
        .Min(0)
        .Field("_defaultAlignDuration", &SwipeSelector::_defaultAlignDuration)
        .Min(0)
        .Field("_maxAlignDuration", &SwipeSelector::_maxAlignDuration)
        .Min(0)
        .Field("_fastAlignSpeedThreshold", &SwipeSelector::_fastAlignSpeedThreshold)
        .Min(0)
        .Field("_normalAlignCurve", &SwipeSelector::_normalAlignCurve)
        .Field("_fastAlignCurve", &SwipeSelector::_fastAlignCurve)
        .Field("_scaleMult", &SwipeSelector::_scaleMult)
        .Greater(0)
        .Field("_unscalingDuration", &SwipeSelector::_unscalingDuration)
        .Min(0)
        .Field("_upscalingCurve", &SwipeSelector::_upscalingCurve)
        .Field("_unscalingCurve", &SwipeSelector::_unscalingCurve)
        .Field("_cardSpacing", &SwipeSelector::_cardSpacing)
        .Min(0)
        .Method("SelectPrevious", &SwipeSelector::SelectPrevious)
        .Method("SelectNext", &SwipeSelector::SelectNext);
}

// The order matters, as each clamp uses a bound already corrected and std::clamp needs its low
// bound not above the high one. With a minimum of 2 and a maximum of 1, the minimum becomes 1 and
// so does the default.
void SwipeSelector::OnCreate() {
    // The three snap durations stay consistent whatever the data says.
    _maxAlignDuration = std::max(_maxAlignDuration, 0.01f);
    _minAlignDuration = std::clamp(_minAlignDuration, 0.01f, _maxAlignDuration);
    _defaultAlignDuration = std::clamp(_defaultAlignDuration, _minAlignDuration, _maxAlignDuration);
}

void SwipeSelector::AddElementSelected(const void* owner, ElementSelectedHandler handler) {
    _elementSelected.emplace_back(owner, std::move(handler));
}

void SwipeSelector::RemoveElementSelected(const void* owner) {
    std::erase_if(_elementSelected, [owner](const auto& e) { return e.first == owner; });
}

// Handlers run synchronously, in the order they were added. Callers set the current index first,
// so a handler that reads CurrentElementIndex gets the new card.
void SwipeSelector::Raise(int index, bool alreadySelected) {
    for (size_t i = 0; i < _elementSelected.size(); ++i)
        _elementSelected[i].second(index, alreadySelected);
}

// Returns null for an index out of range as well as for a card that no longer exists, so callers
// test the result instead of the index.
ShopCard* SwipeSelector::Card(int index) const {
    if (index < 0 || index >= static_cast<int>(_shopCards.size())) return nullptr;
    return _shopCards[static_cast<size_t>(index)].Get();
}

float SwipeSelector::ScrollPosition() const {
    return _scrollRect->HorizontalNormalizedPosition();
}

// Positions run evenly from 0 to 1: five cards get 0, 0.25, 0.5, 0.75 and 1. LayOut must use the
// same spacing, or a snap would stop beside its card.
void SwipeSelector::Initialize(const std::vector<ShopCard*>& shopCards) {
    _aligning =
        std::make_unique<CustomCoroutine<float>>(*this, [this](float speed) { return Aligning(speed); });
    _shopCards.assign(shopCards.begin(), shopCards.end());
    const int n = static_cast<int>(_shopCards.size());
    // The catalogue holds at least two kinds (it is refused at load otherwise); stay defined anyway.
    _normalizedDistanceBetweenElements = n > 1 ? 1.0f / static_cast<float>(n - 1) : 1.0f;
    _elementsNormalizedPositions.resize(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        _elementsNormalizedPositions[static_cast<size_t>(i)] =
            static_cast<float>(i) * _normalizedDistanceBetweenElements;
    // A preset index may come from a longer list: 7 with five cards becomes 4, and an empty list
    // gives 0.
    _currentElementIndex = std::clamp(_currentElementIndex, 0, std::max(n - 1, 0));
    LayOut();
    AlignInstantly();
}

void SwipeSelector::LayOut() {
    // Card i sits where the normalised position i/(n - 1) brings it to the viewport's middle: the
    // content is padded by half a viewport less half a card on each side.
    ScrollView* scroll = _scrollRect.Get();
    UiRect* content = scroll->Content();
    const UiRect* viewport = scroll->Object().Get<UiRect>();
    const ShopCard* first = Card(0);
    const UiRect* firstRect = first ? first->Object().Get<UiRect>() : nullptr;
    if (!content || !viewport || !firstRect) return;
    // The first card's width stands for all of them, so the cards must be equally wide. With a
    // view of 1000, cards of 200, a spacing of 80 and five cards, pad is 400, step is 280 and the
    // content is 2120 wide. That leaves 1120 to scroll, exactly four steps, so each position moves
    // the content by whole cards.
    const float cardWidth = firstRect->SizeDelta().x;
    const float view = viewport->CanvasBox().Size().x;
    const float pad = 0.5f * (view - cardWidth);
    const float step = cardWidth + _cardSpacing;
    const int n = static_cast<int>(_shopCards.size());
    content->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    content->SetPivot({0.0f, 0.5f});
    content->SetSizeDelta(
        {2.0f * pad + cardWidth + step * static_cast<float>(n - 1), content->SizeDelta().y});
    for (int i = 0; i < n; ++i)
        if (ShopCard* card = Card(i))
            if (UiRect* rect = card->Object().Get<UiRect>()) {
                rect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
                // Adding the pivot's share of the width puts the card's left edge at pad plus i
                // steps, whatever its pivot is.
                rect->SetAnchoredPosition({pad + rect->Pivot().x * cardWidth + step * static_cast<float>(i),
                                           rect->AnchoredPosition().y});
            }
}

// Puts the content and the enlarged card in their final state with no coroutine, for the first
// layout and for Show.
void SwipeSelector::AlignInstantly() {
    if (!_elementsNormalizedPositions.empty())
        _scrollRect->SetHorizontalNormalizedPosition(
            _elementsNormalizedPositions[static_cast<size_t>(_currentElementIndex)]);
    if (ShopCard* card = Card(_currentElementIndex)) card->Upscale(_scaleMult);
    UpdateArrows(true);
}

// A running snap is stopped first, otherwise it would go on setting the scroll position against
// the finger.
void SwipeSelector::OnBeginDrag(const PointerEvent& e) {
    if (_aligning) _aligning->Stop();
    _scrollRect->OnBeginDrag(e);
    _isOverScroller = true;
}

void SwipeSelector::OnDrag(const PointerEvent& e) {
    _scrollRect->OnDrag(e);
    _previousMousePositionX = e.position.x;
}

// The scroll view ends its drag before the closest card is looked up. All cards are shrunk before
// the snap starts, because Aligning enlarges the chosen one and a later UnscaleAll would undo
// that. The speed passed on is the pointer's travel between the last drag event and the release,
// in position units and not per second.
void SwipeSelector::OnEndDrag(const PointerEvent& e) {
    _scrollRect->OnEndDrag(e);
    SelectClosest();
    UnscaleAll();
    if (_aligning) _aligning->Start(std::fabs(_previousMousePositionX - e.position.x));
    // Cleared after the listeners have run, so during their call IsOverScroller is still true and
    // MoveBy still refuses.
    _isOverScroller = false;
    _previousMousePositionX = 0.0f;
}

void SwipeSelector::SelectClosest() {
    if (_elementsNormalizedPositions.empty()) return;
    const float pos = ScrollPosition();
    int best = 0;
    for (int i = 1; i < static_cast<int>(_elementsNormalizedPositions.size()); ++i)
        if (std::fabs(pos - _elementsNormalizedPositions[static_cast<size_t>(i)]) <
            std::fabs(pos - _elementsNormalizedPositions[static_cast<size_t>(best)]))
            best = i; // strictly closer only: a tie keeps the lower index
    _currentElementIndex = best;
    Raise(best, false);
    UpdateArrows(false);
}

void SwipeSelector::UnscaleAll() {
    for (const Ref<ShopCard>& ref : _shopCards)
        if (ShopCard* card = ref.Get()) card->Unscale(_unscalingDuration, _unscalingCurve);
}

// Whether the card was already current has to be found out before the index is overwritten. The
// sibling index is used as the list index, so the cards must lie under their parent in the order
// given to Initialize, with nothing in front of them.
void SwipeSelector::ClickSelect(ShopCard& card) {
    const bool alreadySelected = Card(_currentElementIndex) == &card;
    const int index = card.GetTransform().SiblingIndex();
    _currentElementIndex = index;
    Raise(index, alreadySelected);
    UnscaleAll();
    // There is no release speed here; 1 lies under the default threshold of 5 and so picks the
    // normal curve.
    if (_aligning) _aligning->Start(1.0f);
    UpdateArrows(false);
}

// Ignored while a drag is on, since the drag's end picks a card itself. At either end the clamp
// gives back the same index, and then no listener is called and no snap starts.
void SwipeSelector::MoveBy(int step) {
    if (_shopCards.empty() || _isOverScroller) return;
    const int index = std::clamp(_currentElementIndex + step, 0, static_cast<int>(_shopCards.size()) - 1);
    if (index == _currentElementIndex) return;
    _currentElementIndex = index;
    Raise(index, false);
    UnscaleAll();
    if (_aligning) _aligning->Start(1.0f);
    UpdateArrows(false);
}

Routine SwipeSelector::Aligning(float speed) {
    ScrollView* scroll = _scrollRect.Get();
    if (_elementsNormalizedPositions.empty()) co_return;
    const float start = scroll->HorizontalNormalizedPosition();
    const float final = _elementsNormalizedPositions[static_cast<size_t>(_currentElementIndex)];
    // The default duration is the time for one card's distance, scaled by the distance to cover.
    // With five cards and the default settings, two cards away takes 0.5 * 0.5 / 0.25 = 1 second,
    // while a rest of 0.05 gives 0.1 and is raised to the minimum of 0.2. The minimum is above
    // zero after OnCreate, which keeps the division by duration below defined.
    const float duration =
        std::clamp(_defaultAlignDuration * std::fabs(final - start) / _normalizedDistanceBetweenElements,
                   _minAlignDuration, _maxAlignDuration);
    const EasingCurve& curve = speed > _fastAlignSpeedThreshold ? _fastAlignCurve : _normalAlignCurve;
    if (ShopCard* card = Card(_currentElementIndex)) card->Upscale(_scaleMult, duration, _upscalingCurve);
    co_await NextFrame{};
    float t = 0.0f;
    for (;;) {
        t += GetEngine().Time().Delta();
        const float p = t / duration;
        if (p >= 1.0f) {
            // Sets the exact target instead of the curve's last value, so no rounding or curve
            // that ends off 1 leaves the card beside the middle.
            scroll->SetHorizontalNormalizedPosition(final);
            co_return;
        }
        scroll->SetHorizontalNormalizedPosition(start + (final - start) * Ease(curve, p));
        co_await NextFrame{};
    }
}

// The instant form switches the arrow objects on or off directly, the other one goes through their
// appear and disappear animations. With a single card or none, both arrows are hidden.
void SwipeSelector::UpdateArrows(bool instantly) {
    const int last = static_cast<int>(_shopCards.size()) - 1;
    auto show = [instantly](AppearController& arrow) {
        if (instantly)
            arrow.Object().SetActive(true);
        else
            arrow.Enable(0.0f);
    };
    auto hide = [instantly](AppearController& arrow) {
        if (instantly)
            arrow.Object().SetActive(false);
        else
            arrow.Disable(0.0f);
    };
    if (_currentElementIndex > 0 && _currentElementIndex < last) {
        show(*_leftArrow);
        show(*_rightArrow);
        return;
    }
    if (_currentElementIndex <= 0) hide(*_leftArrow);
    if (_currentElementIndex >= last) hide(*_rightArrow);
}

void SwipeSelector::Hide(bool instantly) {
    if (instantly)
        Object().SetActive(false);
    else
        _appearer->Disable(0.0f);
}

// The delay grows with the scroll position: none at the first card, half of the given delay at the
// last. GetDisappearDelay weights the disappearing duration in the same way.
void SwipeSelector::Show(float delay) {
    _appearer->Enable(delay * 0.5f * ScrollPosition());
    AlignInstantly();
}

float SwipeSelector::GetDisappearDelay() const {
    return _appearer->DisappearingDuration() * 0.5f * ScrollPosition();
}

void SwipeSelector::OnFrame() {
    // One card a press: a held key does not repeat.
    const InputState& input = GetEngine().Input();
    // Left and Right pressed in the same frame cancel out. Only the sign of the sum is used below,
    // so three wheel steps in one frame still move one card.
    int step = input.KeyPressed(Key::Right) - input.KeyPressed(Key::Left);
    // A wheel step towards the user shows the next card, as a swipe to the left would.
    step -= input.WheelSteps();
    if (step != 0) MoveBy(step > 0 ? 1 : -1);
}

// Leaves no snap running and every card at rest size; Show aligns and enlarges the current card
// again.
void SwipeSelector::OnSwitchOff() {
    if (_aligning) _aligning->Stop();
    for (const Ref<ShopCard>& ref : _shopCards)
        if (ShopCard* card = ref.Get()) card->Unscale();
}

} // namespace tl
