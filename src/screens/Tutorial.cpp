/*
 * Points a hand at free posts as a hint on ordinary levels, and leads the player through the first
 * steps while the save says the tutorial is not passed. Stage events drive it: post selection runs
 * the pointer, trap selection points at the cards in the guided level, and the first wave there
 * starts the push step. The pointer keeps itself going, as the hand's Completed event starts the
 * next round until _stopped is set. The push step goes from Off through Watching and Showing to
 * Done, and its end saves the tutorial as passed.
 */
#include "screens/Tutorial.h"

#include "core/GameStatesManager.h"
#include "core/SaveLoadManager.h"
#include "core/TimescaleManager.h"
#include "enemies/Enemy.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"
#include "screens/TutorialHand.h"
#include "traps/TrapPost.h"
#include "ui/AppearController.h"
#include "ui/GraphicFlickering.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace tl {

Tutorial::Tutorial() = default;
Tutorial::~Tutorial() = default;

void Tutorial::Reflect(TypeBuilder<Tutorial>& t) {
    t.Field("_pointerAnim", &Tutorial::_pointerAnim)
        .Required()
        .Field("_postTutorialDelay", &Tutorial::_postTutorialDelay)
        .Min(0)
        .Field("_cardTutorialDelay", &Tutorial::_cardTutorialDelay)
        .Min(0)
        .Field("_selectionPostHintDelay", &Tutorial::_selectionPostHintDelay)
        .Min(0)
        .Field("_pointerCooldown", &Tutorial::_pointerCooldown)
        .Min(0)
        .Field("_cardPanel", &Tutorial::_cardPanel)
        .Required()
        .Field("_cardPointer", &Tutorial::_cardPointer)
        .Required()
        .Field("_hintTextAppearer", &Tutorial::_hintTextAppearer)
        .Required()
        .Field("_hintTextFlicker", &Tutorial::_hintTextFlicker)
        .Required()
        .Field("_stepText", &Tutorial::_stepText)
        .Required()
        .Field("_pushHand", &Tutorial::_pushHand)
        .Required()
        .Field("_pushSlowScale", &Tutorial::_pushSlowScale)
        .Range(0, 1)
        .Method("StopPointing", &Tutorial::StopPointing);
}

TrapPost* Tutorial::PointedPost() const {
    return _pointedPost.Get();
}

// Read from the save on each call, not fixed at the level's start, so the answer changes within
// the level once Pass has saved. Without a save manager no level is guided.
bool Tutorial::GuidedLevel() {
    const SaveLoadManager* saves = SaveLoadManager::Instance();
    return saves && !saves->GeneralData().TutorialPassed;
}

void Tutorial::OnCreate() {
    SetInstance(this);
    _postPointing = std::make_unique<CustomCoroutine<glm::vec2, float>>(
        *this, [this](glm::vec2 position, float delay) { return PostPointing(position, delay); });
    _cardPointing = std::make_unique<CustomCoroutine<>>(*this, [this] { return CardPointing(); });
    // The scene is still switching its objects on: look at all of them.
    std::vector<TrapPost*> posts;
    GetScene().FindAll<TrapPost>(posts, true);
    _posts.assign(posts.begin(), posts.end());
    _availablePosts.reserve(_posts.size());
    _showedPosts.reserve(_posts.size());
    _rectangle = Object().Get<UiRect>();
    _pointerRT = _pointerAnim->Object().Get<UiRect>();
}

void Tutorial::OnStart() {
    _states = GameStatesManager::Instance();
    GameStatesManager* states = _states.Get();
    if (states) {
        states->TrapPostSelectionStart.Add(this, &Tutorial::OnTrapPostSelectionStart);
        states->TrapTypeSelectionStart.Add(this, &Tutorial::OnTrapTypeSelectionStart);
        states->EnemiesWaveStart.Add(this, &Tutorial::OnEnemiesWaveStart);
        _subscribed = true;
    }
    // Outside the check for the states manager, because the pointer has to repeat without one too;
    // OnDestroy likewise removes it before looking at _subscribed.
    _pointerAnim->Completed.Add(this, &Tutorial::OnPointerCompleted);

    if (!GuidedLevel()) return;
    _hintTextAppearer->Object().SetActive(false);
    PlayPointerAtRandomPost(_postTutorialDelay);
    GetEngine().Events().Emit("tutorial_step", {{"step", "start"}});
    // The stage machine leaves the guided level's first selection to the tutorial.
    if (states) states->CallTrapPostSelectionStart();
}

void Tutorial::OnDestroy() {
    _pointerAnim->Completed.Remove(this, &Tutorial::OnPointerCompleted);
    if (!_subscribed) return;
    if (GameStatesManager* states = _states.Get()) {
        states->TrapPostSelectionStart.Remove(this, &Tutorial::OnTrapPostSelectionStart);
        states->TrapTypeSelectionStart.Remove(this, &Tutorial::OnTrapTypeSelectionStart);
        states->EnemiesWaveStart.Remove(this, &Tutorial::OnEnemiesWaveStart);
    }
    _subscribed = false;
}

// The flicker is switched off before the fade so that it does not go on during it. A text already
// hidden is left alone.
void Tutorial::FadeHintText() {
    _hintTextFlicker->SetEnabled(false);
    if (_hintTextAppearer->Object().ActiveInHierarchy()) _hintTextAppearer->Disable(0.0f);
}

void Tutorial::OnTrapPostSelectionStart() {
    FadeHintText();
    if (GuidedLevel()) return; // the pointer started with the level
    _stopped = false;
    PlayPointerAtRandomPost(_selectionPostHintDelay);
}

// An unfinished push step is ended before GuidedLevel is asked: ending it saves the tutorial as
// passed, and the card pointer is then not started again for the next selection.
void Tutorial::OnTrapTypeSelectionStart() {
    _stopped = true;
    FadeHintText();
    // The first wave ended before its push step could end: the tutorial is passed with it.
    if (_push == PushStep::Watching || _push == PushStep::Showing) EndPushStep();
    if (!GuidedLevel()) return;
    HideStepLine();
    if (_cardPointing) _cardPointing->Start();
}

void Tutorial::OnEnemiesWaveStart() {
    _stopped = true;
    // The push step leaves Off once and does not return to it, so later waves do not teach it
    // again.
    if (!GuidedLevel() || _push != PushStep::Off) return;
    if (_cardPointing) _cardPointing->Stop();
    _cardPointer->Object().SetActive(false);
    HideStepLine();
    // The push is taught at the first stickman of this wave; the tutorial is passed after it.
    _push = PushStep::Watching;
    _enemies.reserve(64);
}

// Done is set before the save manager is looked up, so the step ends even when there is nothing to
// save to. The saved data is copied, changed and written back whole, which keeps its other fields.
void Tutorial::Pass() {
    _push = PushStep::Done;
    SaveLoadManager* saves = SaveLoadManager::Instance();
    if (!saves) return;
    JsonGeneralData data = saves->GeneralData();
    data.TutorialPassed = true;
    saves->SaveGeneralData(data);
    GetEngine().Events().Emit("tutorial_step", {{"step", "passed"}});
}

void Tutorial::OnFrame() {
    if (_push != PushStep::Watching && _push != PushStep::Showing) return;
    const GameStatesManager* states = _states.Get();
    if (!states || states->Stage() != LevelStages::EnemiesWave) { // the wave ended first
        EndPushStep();
        return;
    }
    // Returning here leaves the tap check to the next frame, so a press made in the frame that
    // brings up the hand does not dismiss it.
    if (_push == PushStep::Watching) {
        WatchForFirstStickman();
        return;
    }
    FollowPushTarget();
    const InputState& input = GetEngine().Input();
    const UiSystem* ui = GetScene().FindSystem<UiSystem>();
    // A press taken by the interface does not end the step. Without a UI system every press counts
    // as one on the ground.
    const bool groundTap = input.PointerDown() && (!ui || ui->PressReachesWorld());
    // The wait is measured in real time because the game is slowed meanwhile; at a slow scale of
    // 0, game time would never reach the limit.
    if (groundTap || GetEngine().Time().RealTime() - _pushShownAt >= PUSH_WAIT_SECONDS) EndPushStep();
}

// The first stickman alive in the middle of the screen, clear of the top bars and of the bottom
// edge, is the one the push is taught on.
void Tutorial::WatchForFirstStickman() {
    Camera* camera = Camera::Main(GetScene());
    if (!camera) return;
    _enemies.clear();
    GetScene().FindAll<Enemy>(_enemies);
    const glm::vec2 view = camera->Viewport();
    for (Enemy* enemy : _enemies) {
        if (enemy->IsDead()) continue;
        const glm::vec3 s = camera->WorldToScreenPoint(enemy->GetTransform().Position());
        // In a view 1000 high the stickman must be between 400 and 800, and within the full width.
        // A depth of zero or less means it is not in front of the camera, where the projected x
        // and y say nothing useful.
        if (s.z <= 0.0f || s.x < 0.0f || s.x > view.x || s.y < 0.4f * view.y || s.y > 0.8f * view.y) continue;
        // The first match in the scene's search order is taken, not the one nearest the middle.
        // The speed held here is given back in EndPushStep, and the hand is placed before it is
        // switched on so that it does not appear at an old spot.
        _pushTarget = enemy;
        _push = PushStep::Showing;
        _pushShownAt = GetEngine().Time().RealTime();
        if (TimescaleManager* speed = TimescaleManager::Instance()) speed->HoldSpeed(_pushSlowScale);
        FollowPushTarget();
        _pushHand->Object().SetActive(true);
        GetEngine().Events().Emit("tutorial_step", {{"step", "push"}});
        return;
    }
}

// The hand taps on the ground just in front of the stickman, and follows it as it runs.
void Tutorial::FollowPushTarget() {
    const Enemy* enemy = _pushTarget.Get();
    Camera* camera = Camera::Main(GetScene());
    // If the stickman dies or is gone, the hand stays at its last place and the step waits for a
    // tap or the time limit.
    if (!enemy || enemy->IsDead() || !camera) return;
    const glm::vec3 s = camera->WorldToScreenPoint(enemy->GetTransform().Position());
    if (s.z <= 0.0f) return;
    _pushPixel = glm::vec2(s.x, s.y);
    if (UiRect* rect = _pushHand->Object().Get<UiRect>()) rect->SetAnchoredPosition(LocalPoint(_pushPixel));
}

void Tutorial::EndPushStep() {
    _pushHand->Object().SetActive(false);
    // The speed is held in Showing alone, so a step that ends while still Watching has nothing to
    // release. The check has to come before Pass, which overwrites the state.
    if (_push == PushStep::Showing)
        if (TimescaleManager* speed = TimescaleManager::Instance()) speed->ReleaseSpeed();
    _pushTarget = nullptr;
    Pass();
}

void Tutorial::ShowStepLine(const char* line) {
    _stepText->SetText(line);
    _stepText->Object().SetActive(true);
}

void Tutorial::HideStepLine() {
    _stepText->Object().SetActive(false);
}

void Tutorial::OnPointerCompleted() {
    _pointerAnim->Object().SetActive(false);
    if (!_stopped) PlayPointerAtRandomPost(_pointerCooldown);
}

// With no free post or no camera nothing is started, and the chain of rounds rests, since the next
// one would come from the hand's completion. The screen position is taken now, before the delay.
void Tutorial::PlayPointerAtRandomPost(float delay) {
    TrapPost* post = GetRandomPost();
    if (!post) return;
    _pointedPost = post;
    Camera* camera = Camera::Main(GetScene());
    if (!camera) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(post->GetTransform().Position());
    if (_postPointing) _postPointing->Start(LocalPoint(glm::vec2(screen.x, screen.y)), delay);
}

// Climbs to the nearest canvas, turns the pixel into canvas units and returns its offset from this
// object's pivot point. For a box from (100, 50) of size (400, 200) with a centred pivot, that
// point is (300, 150), so a canvas point of (350, 170) gives (50, 20). Without a canvas the result
// is zero.
glm::vec2 Tutorial::LocalPoint(glm::vec2 screenPixel) const {
    const UiRect* rect = _rectangle.Get();
    if (!rect) return glm::vec2(0.0f);
    for (const SceneObject* o = &rect->Object(); o; o = o->Parent())
        if (Canvas* canvas = o->Get<Canvas>()) {
            canvas->SetViewport(UiSystem::Of(GetScene()).Viewport());
            const UiBox box = rect->CanvasBox();
            return canvas->FromPixels(screenPixel) - (box.min + rect->Pivot() * box.Size());
        }
    return glm::vec2(0.0f);
}

// Posts that already hold a trap or are inactive are left out each time, so the choice follows
// what the player has built. With three free posts all shown, the list is cut to the last one and
// the draw is between the other two. A single free post is returned without being recorded.
TrapPost* Tutorial::GetRandomPost() {
    _availablePosts.clear();
    for (const Ref<TrapPost>& ref : _posts)
        if (TrapPost* post = ref.Get(); post && !post->EnabledTrap() && post->Object().ActiveInHierarchy())
            _availablePosts.push_back(post);
    if (_availablePosts.empty()) return nullptr;
    // A new cycle keeps only the post shown last, so it is never shown twice in a row.
    if (_showedPosts.size() >= _availablePosts.size())
        _showedPosts.erase(_showedPosts.begin(), _showedPosts.end() - 1);
    if (_availablePosts.size() == 1) return _availablePosts.front();
    auto shown = [this](const TrapPost* post) {
        return std::any_of(_showedPosts.begin(), _showedPosts.end(),
                           [post](const Ref<TrapPost>& r) { return r.Get() == post; });
    };
    // Some free post has not been shown in this cycle (the cycle was cut to one entry above).
    if (std::all_of(_availablePosts.begin(), _availablePosts.end(), shown)) _showedPosts.clear();
    Random& rng = GetEngine().Rng();
    // Draws again until the pick is not in the shown list. It ends because at least one candidate
    // is missing from that list, so any change to the cutting above must keep this true.
    for (;;) {
        TrapPost* post =
            _availablePosts[static_cast<size_t>(rng.Range(0, static_cast<int>(_availablePosts.size())))];
        if (shown(post)) continue;
        _showedPosts.emplace_back(post);
        return post;
    }
}

Routine Tutorial::PostPointing(glm::vec2 position, float delay) {
    co_await RealSeconds{delay};
    // Pointing may have been stopped during the wait, and the hand must not appear after that.
    if (_stopped) co_return;
    TutorialHand* hand = _pointerAnim.Get();
    if (UiRect* rect = _pointerRT.Get()) rect->SetAnchoredPosition(position);
    hand->Object().SetActive(true);
    const TrapPost* post = _pointedPost.Get();
    const std::string name = post ? post->Object().Name() : std::string();
    if (GuidedLevel()) {
        // The line is shown with the first pointing alone; later rounds repeat the hand without
        // it.
        if (!_postPointerShown) ShowStepLine("TAP A GLOWING POST");
        _postPointerShown = true;
        GetEngine().Events().Emit("tutorial_step", {{"step", "post"}, {"post", name}});
    } else
        GetEngine().Events().Emit("hint_shown", {{"post", name}});
}

// Waits in real time, so a slowed game does not hold it back. OnEnemiesWaveStart stops this
// coroutine and hides both the pointer and the line, whether or not the wait is over.
Routine Tutorial::CardPointing() {
    co_await RealSeconds{_cardTutorialDelay};
    UiRect* pointer = _cardPointer.Get();
    // The panel's anchored position is copied as it is, which lands on the panel if both rects
    // share the same anchors and parent space.
    pointer->SetAnchoredPosition(_cardPanel->AnchoredPosition());
    pointer->Object().SetActive(true);
    ShowStepLine("PICK A TRAP");
    _cardPointerShown = true;
    GetEngine().Events().Emit("tutorial_step", {{"step", "card"}});
}

} // namespace tl
