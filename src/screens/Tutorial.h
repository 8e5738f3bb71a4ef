#pragma once
// Guides a new player and hints a returning one. In the guided first level (the saved progress
// says the tutorial has not been passed) it opens the post selection itself, lets the pointing
// hand tap on the free posts one after another until a post is tapped, then points at the card
// panel, and once the first wave is on, at its first stickman, slows the game down and shows the
// hand tapping beside it with the words to push it, until the player taps the ground (or a few
// seconds pass); then the tutorial is passed. Each step has its short line. In later levels the hand shows
// a free post only after the player has left a post selection idle for a while, and the start
// hint text fades once the first selection begins.

#include "core/CustomCoroutine.h"
#include "core/SceneInstance.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <glm/vec2.hpp>

#include <memory>
#include <vector>

namespace tl {

class AppearController;
class Camera;
class GameStatesManager;
class Enemy;
class GraphicFlickering;
class Text;
class TrapPost;
class TutorialHand;
class UiRect;

class Tutorial : public Component, public SceneInstance<Tutorial> {
public:
    using SceneInstance::Instance;

    Tutorial();
    ~Tutorial() override;

    // Bound to taps that should end the pointing: the tap in progress finishes, no new one starts.
    void StopPointing() { _stopped = true; }

    // The post the hand was last sent to (none before the first).
    TrapPost* PointedPost() const;

    // The guided level's steps as a player sees them: whether the post hand and the card pointer
    // have shown, and, while the push step waits for its tap, the screen point the hand taps.
    static bool GuidedLevel();
    bool PostPointerShown() const { return _postPointerShown; }
    bool CardPointerShown() const { return _cardPointerShown; }
    bool PushStepShown() const { return _push == PushStep::Showing; }
    glm::vec2 PushPoint() const { return _pushPixel; }
    double PushShownAt() const { return _pushShownAt; } // real time

    static constexpr float PUSH_WAIT_SECONDS = 6.0f; // real time the push step waits for a tap

    static void Reflect(TypeBuilder<Tutorial>& t);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnFrame() override; // the push step

private:
    enum class PushStep { Off, Watching, Showing, Done };
    void WatchForFirstStickman();
    void FollowPushTarget();
    void EndPushStep();
    void Pass();
    void ShowStepLine(const char* line);
    void HideStepLine();
    void OnTrapPostSelectionStart();
    void OnTrapTypeSelectionStart();
    void OnEnemiesWaveStart();
    void OnPointerCompleted();
    void FadeHintText();
    void PlayPointerAtRandomPost(float delay);
    TrapPost* GetRandomPost();
    glm::vec2 LocalPoint(glm::vec2 screenPixel) const;
    Routine PostPointing(glm::vec2 position, float delay);
    Routine CardPointing();

    Ref<TutorialHand> _pointerAnim;
    float _postTutorialDelay = 0.5f;
    float _cardTutorialDelay = 0.5f;
    float _selectionPostHintDelay = 5.0f;
    float _pointerCooldown = 0.3f;
    Ref<UiRect> _cardPanel;
    Ref<UiRect> _cardPointer;
    Ref<AppearController> _hintTextAppearer;
    Ref<GraphicFlickering> _hintTextFlicker;
    Ref<Text> _stepText;         // the short line of the post and card steps
    Ref<TutorialHand> _pushHand; // taps beside the first stickman; carries the push words
    float _pushSlowScale = 0.2f; // game speed while the push step waits

    std::vector<Ref<TrapPost>> _posts;
    std::vector<TrapPost*> _availablePosts;
    std::vector<Ref<TrapPost>> _showedPosts;
    Ref<UiRect> _rectangle;
    Ref<UiRect> _pointerRT;
    Ref<TrapPost> _pointedPost;
    bool _stopped = false;
    std::unique_ptr<CustomCoroutine<glm::vec2, float>> _postPointing;
    std::unique_ptr<CustomCoroutine<>> _cardPointing;
    Ref<GameStatesManager> _states;
    bool _subscribed = false;

    bool _postPointerShown = false;
    bool _cardPointerShown = false;
    PushStep _push = PushStep::Off;
    Ref<Enemy> _pushTarget;
    glm::vec2 _pushPixel{0.0f};
    double _pushShownAt = 0.0;
    std::vector<Enemy*> _enemies; // reused every frame while watching
};

} // namespace tl
