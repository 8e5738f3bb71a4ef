/*
 * Works out where the bot should tap in the stages it cannot judge by itself, by turning the state
 * of menus, posts and overlays into screen pixels. Functions here read the scene through the
 * engine and return candidate points; an empty result means there is nothing to tap now, and
 * Bot::ChooseTap then asks its next finder or falls back to ground taps. When several points come
 * back, the bot draws one at random, so each of them has to be acceptable. BotPauseStep alone
 * remembers something between calls; the rest judge afresh from the current state.
 */
#include "app/BotTargets.h"

#include "app/BotCardChoice.h"

#include "core/GameStatesManager.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"
#include "screens/CampaignCompleteMenu.h"
#include "screens/CardsSelectorMenu.h"
#include "screens/FinishMenu.h"
#include "screens/GamePause.h"
#include "screens/ICard.h"
#include "screens/ShopCard.h"
#include "screens/ShopMenu.h"
#include "screens/SwipeSelector.h"
#include "screens/Tutorial.h"
#include "services/GDPR_screen_handler.h"
#include "services/LocalAdOverlay.h"
#include "services/VantrelLauncher.h"
#include "traps/TrapPost.h"
#include "traps/TrapsManager.h"
#include "ui/CustomButton.h"
#include "ui/TapCatcher.h"

#include <optional>

#include <algorithm>

namespace tl {

namespace {
bool InStage(LevelStages stage) {
    const GameStatesManager* states = GameStatesManager::Instance();
    return states && states->Stage() == stage;
}

// On the guided level a newcomer follows the hand: nothing is tapped before it has shown.
bool GuidedAndWaiting(bool (Tutorial::*shown)() const) {
    const Tutorial* tutorial = Tutorial::Instance();
    // With no Tutorial, or outside the guided level, this is false and holds nothing back. The
    // member pointer lets posts and cards share the rule while each waits for its own pointer.
    return tutorial && Tutorial::GuidedLevel() && !(tutorial->*shown)();
}
} // namespace

std::vector<glm::vec2> TutorialPushPoints(Engine& engine) {
    const Tutorial* tutorial = Tutorial::Instance();
    if (!tutorial || !tutorial->PushStepShown()) return {};
    // It reads the words and watches the hand tap once before it taps.
    if (engine.Time().RealTime() - tutorial->PushShownAt() < PUSH_READ_SECONDS) return {};
    return {tutorial->PushPoint()};
}

// Collects the free, active posts in front of the camera during post selection, narrowed to those
// that fit when the trap has been chosen first.
std::vector<glm::vec2> FreePostPoints(Engine& engine) {
    std::vector<glm::vec2> points;
    if (!InStage(LevelStages::TrapPostSelection) || GuidedAndWaiting(&Tutorial::PostPointerShown))
        return points;
    Camera* camera = Camera::Main(engine.GetScene());
    TrapsManager* traps = engine.GetScene().FindFirst<TrapsManager>();
    if (!camera || !traps) return points;
    // With the trap already picked, only the posts that carry its kind will take it.
    const GameStatesManager* states = GameStatesManager::Instance();
    const CardsSelectorMenu* menu = engine.GetScene().FindFirst<CardsSelectorMenu>();
    const bool picked = states && states->FinalSelection() && menu;
    // Tells whether the kind filter below can be applied at all. If no active post fits the picked
    // kind, the filter is dropped and every free post stays a candidate, so the bot still has
    // something to tap.
    const bool anyFits =
        picked && std::any_of(traps->Posts().begin(), traps->Posts().end(), [&](const Ref<TrapPost>& r) {
            return r.Get() && r->Object().ActiveInHierarchy() && PostFits(*r, menu->SelectedTrapIndex());
        });
    for (const auto& ref : traps->Posts()) {
        const TrapPost* post = ref.Get();
        if (!post || post->EnabledTrap() || !post->Object().ActiveInHierarchy()) continue;
        if (anyFits && !PostFits(*post, menu->SelectedTrapIndex())) continue;
        // Aims 0.6 units above the post's origin rather than at its foot.
        const glm::vec3 screen =
            camera->WorldToScreenPoint(post->GetTransform().Position() + glm::vec3(0, 0.6f, 0));
        // A depth of zero or less means the point is not in front of the camera, so its x and y
        // are no place to tap.
        if (screen.z > 0.0f) points.emplace_back(screen.x, screen.y);
    }
    return points;
}

std::vector<glm::vec2> ShownCardPoints(Engine& engine) {
    std::vector<glm::vec2> points;
    if (!InStage(LevelStages::TrapTypeSelection)) return points;
    CardsSelectorMenu* menu = engine.GetScene().FindFirst<CardsSelectorMenu>();
    // Like a player, it reads the cards before it taps one: not before they take presses.
    if (!menu || !menu->PicksOpen() || GuidedAndWaiting(&Tutorial::CardPointerShown)) return points;
    const UiSystem& ui = UiSystem::Of(engine.GetScene());
    CardChoiceContext context;
    context.traps = engine.GetScene().FindFirst<TrapsManager>();
    const GameStatesManager* states = GameStatesManager::Instance();
    // The selected post matters only when the trap comes second. Otherwise it stays null, and
    // PreferredCards weighs trap kinds against any free post.
    if (context.traps && states && states->FinalSelection())
        context.selectedPost = context.traps->SelectedTrapPost();
    // Cards of equal top weight all come back, which leaves the tie to the bot's seeded random
    // draw.
    for (ICard* card : PreferredCards(menu->ShownCards(), context))
        if (const UiRect* rect = card->CardComponent().Object().Get<UiRect>())
            points.push_back(ui.WidgetCenterPixels(*rect));
    return points;
}

} // namespace tl

namespace tl {

namespace {
// The cheapest card whose upgrade button is enabled (the balance covers its price), if any.
ShopCard* CheapestAffordable(const ShopMenu& shop) {
    ShopCard* best = nullptr;
    // The strict comparison keeps the earlier card on a tie: with enabled cards priced 50, 30 and
    // 30, the second one wins. Null means no button is enabled.
    for (ShopCard* card : shop.ShopCards())
        if (card->ButtonEnabled() && (!best || card->UpgradePrice() < best->UpgradePrice())) best = card;
    return best;
}

// A point where the press lands on `handler` itself (nothing drawn over it there).
std::optional<glm::vec2> PointOn(const UiSystem& ui, const PointerHandler& handler, glm::vec2 screen) {
    // Fractions of the viewport, close to its edges and tried in order. On a 1000 by 2000 screen
    // the first is (500, 1940).
    static constexpr glm::vec2 SPOTS[] = {
        {0.5f, 0.97f}, {0.5f, 0.03f}, {0.06f, 0.5f}, {0.94f, 0.5f}, {0.06f, 0.97f}};
    for (glm::vec2 spot : SPOTS) {
        const glm::vec2 p = spot * screen;
        // The topmost graphic's own object must hold this very handler; a hit on another widget,
        // even one without a handler, rejects the spot.
        if (const Graphic* hit = ui.HitTest(p); hit && hit->Object().Get<PointerHandler>() == &handler)
            return p;
    }
    return std::nullopt;
}
} // namespace

// Buys at most one upgrade per shop visit, then taps the area around the cards. With buy off, or
// nothing affordable, it goes straight to that area.
std::vector<glm::vec2> ShopPoints(Engine& engine, bool buy) {
    std::vector<glm::vec2> points;
    const ShopMenu* shop = engine.GetScene().FindFirst<ShopMenu>();
    // A shop not started yet has no cards: wait for them rather than close it unseen.
    if (!shop || !shop->IsStarted() || shop->IsHidden()) return points;
    const UiSystem& ui = UiSystem::Of(engine.GetScene());
    if (ShopCard* card = buy && shop->Purchases() == 0 ? CheapestAffordable(*shop) : nullptr) {
        const SwipeSelector* selector = shop->Selector();
        const CustomButton* button = card->Button();
        const UiRect* viewport = selector ? selector->Object().Get<UiRect>() : nullptr;
        const UiRect* rect = button ? button->Object().Get<UiRect>() : nullptr;
        // Returning here also guarantees a selector for the arrow step below, since viewport is
        // null without one.
        if (!viewport || !rect) return points;
        // The button of a card off the carousel's view cannot be pressed: step towards it first.
        if (viewport->CanvasBox().Contains(rect->CanvasBox().Center())) {
            points.push_back(ui.WidgetCenterPixels(*rect));
            return points;
        }
        // One arrow tap per call; the view test above runs again next time. With element 3
        // current, a card of trap index 1 needs the left arrow and one of index 5 the right.
        const char* arrow = card->TrapIndex() < selector->CurrentElementIndex() ? "LeftArrow" : "RightArrow";
        for (Transform* child : selector->GetTransform().Children())
            if (child->Object().Name() == arrow)
                if (const UiRect* a = child->Object().Get<UiRect>(); a && child->Object().ActiveInHierarchy())
                    points.push_back(ui.WidgetCenterPixels(*a));
        return points;
    }
    // The widget's centre will not do, because whatever is drawn over the area would take the
    // press.
    if (const TapCatcher* area = shop->TapArea(); area && area->Object().ActiveInHierarchy())
        if (auto p = PointOn(ui, *area, ui.Viewport())) points.push_back(*p);
    return points;
}

std::vector<glm::vec2> CampaignClaimPoints(Engine& engine) {
    const CampaignCompleteMenu* menu = engine.GetScene().FindFirst<CampaignCompleteMenu>();
    const UiRect* button = menu ? menu->ClaimButton() : nullptr;
    if (!button) return {};
    return {UiSystem::Of(engine.GetScene()).WidgetCenterPixels(*button)};
}

std::vector<glm::vec2> FinishButtonPoints(Engine& engine) {
    std::vector<glm::vec2> points;
    if (!InStage(LevelStages::Endgame)) return points;
    const FinishMenu* menu = engine.GetScene().FindFirst<FinishMenu>();
    if (!menu) return points;
    if (const UiRect* button = menu->ButtonToPress())
        points.push_back(UiSystem::Of(engine.GetScene()).WidgetCenterPixels(*button));
    return points;
}

namespace {
// The centre of the widget at `path` when it is shown and not animating, else nothing.
std::vector<glm::vec2> ShownWidget(Engine& engine, const char* path) {
    SceneObject* o = engine.GetScene().FindObject(path);
    if (!o || !o->ActiveInHierarchy()) return {};
    // A widget without an AppearController counts as settled.
    if (const AppearController* a = o->Get<AppearController>(); a && a->IsAnimating()) return {};
    const UiRect* rect = o->Get<UiRect>();
    if (!rect) return {};
    return {UiSystem::Of(engine.GetScene()).WidgetCenterPixels(*rect)};
}
} // namespace

// Moves from Waiting to Paused to Done, once per GamePause instance. Phases change on what
// IsPaused reports, not on having returned a point, so a tap that had no effect is simply offered
// again.
std::vector<glm::vec2> BotPauseStep::operator()(Engine& engine) {
    GamePause* pause = GamePause::Instance();
    if (!pause) return {};
    if (_level.Get() != pause) { // a new level: pause once more
        _level = pause;
        _phase = Phase::Waiting;
        // A negative time means the wait has not started.
        _since = -1.0;
    }
    const double now = engine.Time().RealTime();
    switch (_phase) {
    case Phase::Waiting: {
        if (!InStage(LevelStages::EnemiesWave)) {
            // Leaving the wave restarts the wait, so only an unbroken stretch of it counts.
            _since = -1.0;
            return {};
        }
        if (_since < 0.0) _since = now;
        // The bot's own tap on the pause button is noticed here too, on a later call, and _since
        // then starts measuring the pause.
        if (pause->IsPaused()) { // paused by something else: count it
            _phase = Phase::Paused;
            _since = now;
            return {};
        }
        if (now - _since < WAVE_TIME_BEFORE_PAUSE) return {};
        return ShownWidget(engine, "Canvas/Menus/PauseButton");
    }
    case Phase::Paused:
        // Any end of the pause finishes the step, whether or not the bot pressed Resume.
        if (!pause->IsPaused()) {
            _phase = Phase::Done;
            return {};
        }
        if (now - _since < PAUSED_TIME) return {};
        return ShownWidget(engine, "Canvas/Menus/PauseMenu/Resume");
    case Phase::Done:
        break;
    }
    return {};
}

} // namespace tl

namespace tl {

std::vector<glm::vec2> ConsentButtonPoints(Engine& engine, bool accept) {
    std::vector<glm::vec2> points;
    const VantrelLauncher* launcher = VantrelLauncher::Instance();
    const GDPR_screen_handler* screen = launcher ? launcher->ConsentScreen() : nullptr;
    const CustomButton* button =
        screen ? (accept ? screen->AcceptButton() : screen->DeclineButton()) : nullptr;
    // A missing launcher, screen or button all end up as a null button here, so there is nothing
    // to tap until the chosen button is active.
    if (!button || !button->Object().ActiveInHierarchy()) return points;
    if (const UiRect* rect = button->Object().Get<UiRect>())
        points.push_back(UiSystem::Of(engine.GetScene()).WidgetCenterPixels(*rect));
    return points;
}

std::vector<glm::vec2> AdCloseButtonPoints(Engine& engine) {
    std::vector<glm::vec2> points;
    const LocalAdOverlay* ad = engine.GetScene().FindFirst<LocalAdOverlay>();
    // Until the ad may be closed this yields nothing, and the bot's later finders get their turn.
    if (!ad || !ad->CanClose()) return points;
    if (const UiRect* rect = ad->CloseButton()->Get<UiRect>())
        points.push_back(UiSystem::Of(engine.GetScene()).WidgetCenterPixels(*rect));
    return points;
}

} // namespace tl
