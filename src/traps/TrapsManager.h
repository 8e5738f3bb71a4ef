#pragma once
// Connects the player's choices to the posts: a tap on a free post in the post-selection stage
// selects it and either places the picked trap or opens the card offer; picked upgrades reach all
// posts; free posts rise after a cleared wave and sink when a wave starts. It also decides from
// the level number how many posts may carry a trap, and owns the run's size multiplier.

#include "core/GameStatesManager.h"
#include "platform/scene/AssetCache.h"
#include "platform/scene/Component.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/TypeRegistry.h"
#include "traps/MinMaxUpgradesPreset.h"
#include "traps/PostsCountPreset.h"
#include "traps/TrapPost.h"
#include "traps/UpgradeType.h"

#include <vector>

namespace tl {

class Camera;
class TrapsSelection;

class TrapsManager : public Component {
public:
    static constexpr float TAP_RAY_LENGTH = 100.0f;

    // Size multiplier of posts, projectiles, area radii and effects. Kept by the run's platform:
    // it survives level loads, only a Size upgrade changes it, and a new run starts at 1.
    static float ScaleMult();
    // The curve of the size upgrade, or none.
    const MinMaxUpgradesPreset* SizeUpgradePreset() const { return _sizeUpgradePreset.get(); }

    // How many posts of this level may carry a trap: the level's post count, but never more
    // than the posts the scene has.
    int UsablePostsCount() const;
    // No further trap can be placed: the posts carrying a trap have reached the usable count, or
    // no free post is left to tap.
    bool AllPostsEnabledTraps() const;
    // Places the trap picked on the card offer on the post tapped last.
    void EnableTrap();
    // The same with the pick given directly.
    void EnableTrap(int trapIndex, bool fullyUpgraded);
    // Applies the upgrade picked last to every post; starts the wave unless `testUpgrade`.
    void UpgradeTraps(bool testUpgrade);
    // The same with the upgrade given directly.
    void UpgradeTraps(UpgradeType type, int level, bool testUpgrade);

    // Test hook (--call): sets catalogue kind i on the i-th free post, for as many kinds as there
    // are free posts, beyond the level's post count.
    void PlaceEveryKind();

    const std::vector<Ref<TrapPost>>& Posts() const { return _trapPosts; }
    TrapPost* SelectedTrapPost() const { return _selectedTrapPost.Get(); }
    const PostsCountData& CurrentPostsCountData() const { return _currentPostsCountData; }

    static void Reflect(TypeBuilder<TrapsManager>& t);
    // The catalogue, every post's models and the offer's trap cards must agree: every post has one
    // model of every catalogue kind, and every model and card names a kind of the one catalogue.
    std::optional<LoadProblem> CheckLoaded() const override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void OnEnemiesWaveCleared();
    void OnEnemiesWaveStart();
    void HandleTap();
    TrapsSelection* Selection();
    void CallPostStatus(const char* method, MethodArg arg = {});

    AssetRef<MinMaxUpgradesPreset> _sizeUpgradePreset;
    AssetRef<PostsCountPreset> _postsCountPreset;
    LayerMask _trapDetecterLayer;

    std::vector<Ref<TrapPost>> _trapPosts;
    PostsCountData _currentPostsCountData;
    // The post-count icons and the card selector live in the screens above this library: the
    // icons are reached by their registered methods, the selector through TrapsSelection. The
    // icons are optional: a level without them plays the same.
    Ref<Component> _postStatusController;
    // Found at run time: the stage machine, the selector, the tapped post and the main camera.
    Ref<GameStatesManager> _statesManager;
    Ref<Component> _selectorMenu;
    Ref<TrapPost> _selectedTrapPost;
    Ref<Camera> _camera;
};

} // namespace tl
