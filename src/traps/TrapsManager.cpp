/*
 * Holds the scene's posts and turns stage events, taps and picked upgrades into calls on them.
 * OnCreate looks up the selector, the icons and the camera; OnStart collects the posts and
 * subscribes to the wave events, and the counting methods are meaningful only after that. A tap
 * stores the post in `_selectedTrapPost`, which the later placement reads, so a tap must come
 * before EnableTrap. The size multiplier is not a member but sits in a platform slot, from which
 * the static ScaleMult reads it.
 */
#include "traps/TrapsManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/LevelManager.h"
#include "platform/outside/Platform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiSystem.h"
#include "traps/TrapsSelection.h"
#include "ui/HapticManager.h"

#include <algorithm>

namespace tl {
namespace {

// Matched against the registered type name, so no include of that class is needed; if the
// registration is renamed, the icons are simply not found and no error is raised.
constexpr const char* POST_STATUS_TYPE = "PostStatusController";

// A type of its own, since the platform's slots are picked by type; the initial 1 means unscaled.
struct SizeMultiplier {
    float value = 1.0f;
};

// Returns a reference so that a size upgrade writes straight into the slot that ScaleMult reads.
float& HeldScaleMult() {
    return Platform::Current().Slot<SizeMultiplier>().value;
}

} // namespace

float TrapsManager::ScaleMult() {
    return HeldScaleMult();
}

void TrapsManager::Reflect(TypeBuilder<TrapsManager>& t) {
    // The cast picks the EnableTrap overload without arguments; the bare name would be ambiguous
    // between the two.
    t.Field("_sizeUpgradePreset", &TrapsManager::_sizeUpgradePreset)
        .Required()
        .Field("_postsCountPreset", &TrapsManager::_postsCountPreset)
        .Required()
        .Field("_trapDetecterLayer", &TrapsManager::_trapDetecterLayer)
        .Method("EnableTrap", static_cast<void (TrapsManager::*)()>(&TrapsManager::EnableTrap))
        .Method("PlaceEveryKind", &TrapsManager::PlaceEveryKind);
}

// Works in two passes and returns the first problem found. The first pass settles the catalogue
// and the range of each index, the second counts the models on each post. The order matters,
// because the second uses a model's index to address an array without checking it again.
std::optional<LoadProblem> TrapsManager::CheckLoaded() const {
    std::vector<TrapInfo*> infos;
    GetScene().FindAll<TrapInfo>(infos, true);
    const TrapInfo* first = nullptr;
    for (const TrapInfo* info : infos)
        if (info->TrapsPreset()) {
            // The first card or model that names a catalogue sets the one that the others are
            // compared with.
            first = info;
            break;
        }
    if (!first) return std::nullopt; // no catalogue in this scene: nothing to agree on
    const TrapsDataPreset& catalogue = *first->TrapsPreset();
    const int kinds = catalogue.Count();
    // Checked: the trap cards, and the models on posts; a model standing elsewhere places nothing.
    for (const TrapInfo* info : infos) {
        if (dynamic_cast<const Trap*>(info) && !info->Object().FindInParents<TrapPost>()) continue;
        if (!info->TrapsPreset())
            return LoadProblem{info, "_trapsPreset",
                               "the trap catalogue (every trap model and card names one)"};
        // Compares addresses, not contents: two catalogue assets with equal entries still count as
        // different.
        if (&*info->TrapsPreset() != &catalogue)
            return LoadProblem{info, "_trapsPreset",
                               "the same trap catalogue as \"" + first->Object().Path() + "\""};
        if (info->TrapIndex() < 0 || info->TrapIndex() >= kinds)
            return LoadProblem{
                info, "_trapIndex",
                fmt::format("a kind of the catalogue, 0 to {} (it has {} kinds)", kinds - 1, kinds)};
    }
    std::vector<TrapPost*> posts;
    GetScene().FindAll<TrapPost>(posts, true);
    std::vector<Trap*> models;
    std::vector<const Trap*> byKind;
    for (const TrapPost* post : posts) {
        models.clear();
        post->Object().FindAllInSubtree<Trap>(models, true);
        // Cleared for each post, so the same kind on two different posts is not taken for a
        // duplicate.
        byKind.assign(static_cast<size_t>(kinds), nullptr);
        for (const Trap* model : models) {
            // A reference to the array element, so that the assignment after the duplicate test
            // records the model in `byKind`.
            const Trap*& slot = byKind[static_cast<size_t>(model->TrapIndex())];
            if (slot)
                return LoadProblem{model, "_trapIndex",
                                   fmt::format("one model per kind on a post (\"{}\" is kind {} too)",
                                               slot->Object().Path(), model->TrapIndex())};
            slot = model;
        }
        // Reports the lowest kind without a model: with three kinds and models for 0 and 2, kind 1
        // is named.
        for (int k = 0; k < kinds; ++k)
            if (!byKind[static_cast<size_t>(k)]) {
                const TrapData& kind = catalogue.Traps[static_cast<size_t>(k)];
                // The shipped post's models are written from the catalogue's "Model" names.
                const std::string written =
                    kind.Model.empty()
                        ? ""
                        : fmt::format("; the catalogue names its model \"{}\": run tools/regen", kind.Model);
                return LoadProblem{post, "",
                                   fmt::format("a model of every catalogue kind on the post \"{}\" (kind {} "
                                               "\"{}\" has none: its card would place nothing{})",
                                               post->Object().Path(), k, kind.Name, written)};
            }
    }
    return std::nullopt;
}

// `kind` advances only when a trap is placed, so a skipped post uses up no kind: if the first post
// is taken, kind 0 goes to the second. It calls the posts directly, leaving the tapped post and
// the icons as they were.
void TrapsManager::PlaceEveryKind() {
    int kind = 0;
    for (const Ref<TrapPost>& ref : _trapPosts) {
        TrapPost* post = ref.Get();
        if (!post || post->IsActivated() || post->Traps().empty()) continue;
        const int kinds = static_cast<int>(post->Traps().size());
        if (kind >= kinds) break;
        post->EnableTrap(kind++, false);
    }
}

void TrapsManager::OnCreate() {
    std::vector<Component*> all;
    GetScene().FindAll<Component>(all, true);
    for (Component* c : all) {
        // Keeps the first selector met and holds it as a plain Component, which Selection casts
        // back when it is needed.
        if (!_selectorMenu && dynamic_cast<TrapsSelection*>(c)) _selectorMenu = c;
        if (!_postStatusController && c->Type() && c->Type()->IsA(POST_STATUS_TYPE))
            _postStatusController = c;
    }
    // May find no camera yet; HandleTap then looks again.
    _camera = Camera::Main(GetScene());
}

void TrapsManager::OnStart() {
    // The posts are gathered here rather than on creation: during a scene load this component is
    // created before the objects after it are switched on.
    std::vector<TrapPost*> posts;
    GetScene().FindAll<TrapPost>(posts, false);
    // Must be filled before the icons are set up at the end of this method, since UsablePostsCount
    // counts this list.
    _trapPosts.assign(posts.begin(), posts.end());

    _statesManager = GameStatesManager::Instance();
    if (GameStatesManager* states = _statesManager.Get()) {
        // The handlers are registered with `this`, so OnDestroy has to remove the same pairs, or
        // the stage manager would be left calling a destroyed component.
        states->EnemiesWaveCleared.Add(this, &TrapsManager::OnEnemiesWaveCleared);
        states->EnemiesWaveStart.Add(this, &TrapsManager::OnEnemiesWaveStart);
    }
    const int level = CurrentLevelNumber();
    _currentPostsCountData = _postsCountPreset->ForLevel(level);
    CallPostStatus("InitPostsCount", MethodArg(UsablePostsCount()));
}

void TrapsManager::OnDestroy() {
    if (GameStatesManager* states = _statesManager.Get()) {
        states->EnemiesWaveCleared.Remove(this, &TrapsManager::OnEnemiesWaveCleared);
        states->EnemiesWaveStart.Remove(this, &TrapsManager::OnEnemiesWaveStart);
    }
}

// Searches again if OnCreate found no selector or the held one is gone. The result is null when
// the scene has none, and the callers then do nothing.
TrapsSelection* TrapsManager::Selection() {
    if (!_selectorMenu) {
        std::vector<Component*> all;
        GetScene().FindAll<Component>(all, true);
        for (Component* c : all)
            if (dynamic_cast<TrapsSelection*>(c)) {
                _selectorMenu = c;
                break;
            }
    }
    return dynamic_cast<TrapsSelection*>(_selectorMenu.Get());
}

// Does nothing when the icons, their type or the method is absent, so a misspelt method name
// passes silently.
void TrapsManager::CallPostStatus(const char* method, MethodArg arg) {
    Component* icons = _postStatusController.Get();
    if (!icons || !icons->Type()) return;
    if (const MethodInfo* m = icons->Type()->FindMethod(method)) m->invoke(*icons, arg);
}

int TrapsManager::UsablePostsCount() const {
    // The post-count table goes by level number, but the scenes of the later levels are drawn
    // from the whole list: a row may allow more posts than the scene drawn for it has.
    int posts = 0;
    for (const Ref<TrapPost>& ref : _trapPosts)
        if (ref.Get()) ++posts;
    // A row allowing 6 posts in a scene with 4 gives 4; one allowing 2 gives 2.
    return std::min(_currentPostsCountData.PostCount, posts);
}

bool TrapsManager::AllPostsEnabledTraps() const {
    int taken = 0;
    int free = 0;
    for (const Ref<TrapPost>& ref : _trapPosts) {
        const TrapPost* post = ref.Get();
        if (!post) continue;
        // A post that is activated but holds no trap counts as neither taken nor free. With four
        // usable posts, three taken and one in that state, no free post is left and the answer is
        // true.
        if (post->EnabledTrap())
            ++taken;
        else if (!post->IsActivated())
            ++free;
    }
    // A trap card offered with no free post would leave the level waiting for a tap for ever.
    return taken >= UsablePostsCount() || free == 0;
}

void TrapsManager::EnableTrap() {
    TrapsSelection* selection = Selection();
    if (!selection) return;
    EnableTrap(selection->SelectedTrapIndex(), selection->SelectedTrapFullyUpgraded());
}

// Without a tapped post nothing is placed and the icons do not advance. The selection is kept
// afterwards, so another call addresses the same post until a new tap.
void TrapsManager::EnableTrap(int trapIndex, bool fullyUpgraded) {
    TrapPost* post = _selectedTrapPost.Get();
    if (!post) return;
    post->EnableTrap(trapIndex, fullyUpgraded);
    CallPostStatus("IncreaseEnabledPostsIcons");
}

void TrapsManager::UpgradeTraps(bool testUpgrade) {
    TrapsSelection* selection = Selection();
    if (!selection) return;
    UpgradeTraps(selection->SelectedUpgradeType(), selection->SelectedUpgradeLevel(), testUpgrade);
}

void TrapsManager::UpgradeTraps(UpgradeType type, int level, bool testUpgrade) {
    if (type == UpgradeType::Size) {
        float& scaleMult = HeldScaleMult();
        // The value for the level replaces the old multiplier and is not multiplied into it, so
        // applying the same level twice gives the same size.
        scaleMult = _sizeUpgradePreset->Growing(level);
        for (const Ref<TrapPost>& ref : _trapPosts)
            if (TrapPost* post = ref.Get()) post->UpgradeSize(scaleMult);
    } else {
        for (const Ref<TrapPost>& ref : _trapPosts)
            if (TrapPost* post = ref.Get()) post->UpgradeTrap(type, level);
    }
    // Sent for test upgrades too; the flag only holds back the wave. The wave is started last,
    // when the posts already have the upgrade.
    GetEngine().Events().Emit("upgrade", {{"type", UpgradeTypeName(type)}, {"level", level}});
    if (!testUpgrade)
        if (GameStatesManager* states = _statesManager.Get()) states->CallEnemiesWaveStart();
}

void TrapsManager::OnEnemiesWaveCleared() {
    // Once no further trap can be placed, the remaining free posts stay down.
    if (AllPostsEnabledTraps()) return;
    for (const Ref<TrapPost>& ref : _trapPosts)
        if (TrapPost* post = ref.Get()) post->AppearPost();
}

void TrapsManager::OnEnemiesWaveStart() {
    for (const Ref<TrapPost>& ref : _trapPosts)
        if (TrapPost* post = ref.Get()) post->DisappearPost();
}

void TrapsManager::OnFrame() {
    GameStatesManager* states = _statesManager.Get();
    // Limits taps to the post-selection stage, and also guarantees the stage manager that
    // HandleTap uses without a null check.
    if (!states || states->Stage() != LevelStages::TrapPostSelection) return;
    const InputState& input = GetEngine().Input();
    if (!input.PointerDown()) return;
    // A press on a widget that takes pointer events does not select a post behind it.
    if (const UiSystem* ui = GetScene().FindSystem<UiSystem>(); ui && !ui->PressReachesWorld()) return;
    HandleTap();
}

void TrapsManager::HandleTap() {
    Camera* camera = _camera.Get();
    // The fallback camera is not stored, so it is looked up on each tap for as long as the held
    // one is missing.
    if (!camera) camera = Camera::Main(GetScene());
    if (!camera) return;
    const Ray ray = camera->ScreenPointToRay(GetEngine().Input().PointerPosition());
    // Only colliders on the tap layer and within TAP_RAY_LENGTH of the ray's origin can be hit.
    const auto hit = PhysicsSystem::Of(GetScene())
                         .Raycast(ray.origin, ray.direction, TAP_RAY_LENGTH, _trapDetecterLayer, true);
    if (!hit || !hit->collider) return;
    // Something on the tap layer that is not a post (a misplaced collider) is not a selection.
    TrapPost* post = hit->collider->Object().Get<TrapPost>();
    if (!post) return;
    // Stored before the branch below, because EnableTrap takes its post from here.
    _selectedTrapPost = post;
    GetEngine().Events().Emit("post_tapped", {{"post", post->Object().Name()}});
    GameStatesManager* states = _statesManager.Get();
    // In the final selection the trap is already picked, so it goes onto the post at once;
    // otherwise the tap only opens the choice of trap, and the stored post waits for it.
    if (states->FinalSelection()) {
        EnableTrap();
        // Comes after the placement: a post still free when the wave starts would be told to sink.
        states->CallEnemiesWaveStart();
    } else {
        states->CallTrapTypeSelectionStart();
    }
    // Reached only by a tap that hit a post, since the misses have returned above; it plays for
    // both branches.
    if (HapticManager* haptics = HapticManager::Instance()) haptics->Play(VibroImpact::TrapTap);
}

} // namespace tl
