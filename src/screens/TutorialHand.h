#pragma once
// The tutorial's pointing hand: a sprite that plays one keyframed tap each time its object is
// switched on (or taps on and on when looping) (it comes in, presses, releases, fades) and then tells its
// listeners the tap is done. The keys move, scale and fade the sprite; the press and the release invoke their
// bound lists (a ripple under the finger). It runs on real time, so it also plays while the game is frozen
// between waves.

#include "platform/scene/CallbackList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Notification.h"
#include "platform/scene/TypeRegistry.h"

#include <glm/vec2.hpp>

#include <vector>

namespace tl {

class Graphic;
class UiRect;

struct TutorialHandKey {
    float Time = 0.0f;      // seconds from the start of the tap
    glm::vec2 Offset{0.0f}; // the sprite's anchored position, reference units
    float Scale = 1.0f;
    float Alpha = 1.0f;

    static void Reflect(TypeBuilder<TutorialHandKey>& t);
};

class TutorialHand : public Component {
public:
    // Raised once at the end of every tap.
    Notification Completed;

    bool IsPlaying() const { return _playing; }
    float Duration() const { return _keys.empty() ? 0.0f : _keys.back().Time; }

    static void Reflect(TypeBuilder<TutorialHand>& t);

protected:
    void OnSwitchOn() override;
    void OnFrame() override;

private:
    void Apply(float time);

    Ref<UiRect> _sprite;
    Ref<Graphic> _graphic;
    std::vector<TutorialHandKey> _keys; // in time order
    float _pressTime = 0.0f;
    float _releaseTime = 0.0f;
    CallbackList _onPressed;
    CallbackList _onReleased;
    bool _loop = false; // taps again after each completion until switched off

    float _time = 0.0f;
    bool _playing = false;
    bool _pressed = false;
    bool _released = false;
};

} // namespace tl
