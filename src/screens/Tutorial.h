#pragma once
// Guides a new player and hints a returning one. In the guided first level (the saved progress
// says the tutorial has not been passed) it opens the post selection itself, lets the pointing
// hand tap on the free posts one after another until a post is tapped, then points at the card
// panel, and marks the tutorial passed when the first wave starts. In later levels the hand shows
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
class GraphicFlickering;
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

    static void Reflect(TypeBuilder<Tutorial>& t);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    static bool GuidedLevel();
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
};

} // namespace tl
