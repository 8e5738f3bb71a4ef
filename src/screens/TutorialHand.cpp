/*
 * Plays one keyframed tap of a hand sprite. Switching the object on resets the clock and flags and
 * poses the sprite at time 0; each frame then advances the clock, poses the sprite through Apply,
 * invokes the press and release lists once per tap as their times pass, and raises Completed when
 * the last key is reached. A looping hand rewinds itself; any other stays idle until it is
 * switched on again.
 */
#include "screens/TutorialHand.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiRect.h"

#include <glm/vec3.hpp>

namespace tl {

void TutorialHandKey::Reflect(TypeBuilder<TutorialHandKey>& t) {
    t.Field("Time", &TutorialHandKey::Time)
        .Min(0)
        .Field("Offset", &TutorialHandKey::Offset)
        .Field("Scale", &TutorialHandKey::Scale)
        .Min(0)
        .Field("Alpha", &TutorialHandKey::Alpha)
        .Range(0, 1);
}

void TutorialHand::Reflect(TypeBuilder<TutorialHand>& t) {
    t.Field("_sprite", &TutorialHand::_sprite)
        .Required()
        .Field("_graphic", &TutorialHand::_graphic)
        .Required()
        .Field("_keys", &TutorialHand::_keys)
        .Field("_pressTime", &TutorialHand::_pressTime)
        .Min(0)
        .Field("_releaseTime", &TutorialHand::_releaseTime)
        .Min(0)
        .Field("_onPressed", &TutorialHand::_onPressed)
        .Field("_onReleased", &TutorialHand::_onReleased)
        .Field("_loop", &TutorialHand::_loop);
}

void TutorialHand::OnSwitchOn() {
    _time = 0.0f;
    _playing = true;
    _pressed = _released = false;
    Apply(0.0f);
}

void TutorialHand::OnFrame() {
    if (!_playing) return;
    _time += GetEngine().Time().RealDelta();
    Apply(_time);
    if (!_pressed && _time >= _pressTime) {
        _pressed = true;
        _onPressed.Invoke();
    }
    if (!_released && _time >= _releaseTime) {
        _released = true;
        _onReleased.Invoke();
    }
    if (_time < Duration()) return;
    // The rewind starts from 0 and drops the overshoot of the last frame. Clearing both flags lets
    // the press and release lists run again in the next tap.
    if (_loop) {
        _time = 0.0f;
        _pressed = _released = false;
    } else {
        _playing = false;
    }
    Completed.Raise(); // a listener may switch the hand off from here
}

void TutorialHand::Apply(float time) {
    if (_keys.empty()) return;
    // The pair of keys around `time`, held at the ends.
    size_t next = 0;
    while (next < _keys.size() && _keys[next].Time <= time)
        ++next;
    const TutorialHandKey& a = _keys[next == 0 ? 0 : next - 1];
    const TutorialHandKey& b = _keys[next == _keys.size() ? _keys.size() - 1 : next];
    const float span = b.Time - a.Time;
    // Keys at 0.2 and 0.6 with time 0.3 give k = 0.25. Before the first key and after the last, a
    // and b are the same key, so the span is 0 and the division is skipped.
    const float k = span > 0.0f ? (time - a.Time) / span : 1.0f;
    UiRect& sprite = *_sprite;
    sprite.SetAnchoredPosition(a.Offset + (b.Offset - a.Offset) * k);
    const float scale = a.Scale + (b.Scale - a.Scale) * k;
    sprite.GetTransform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
    Graphic& graphic = *_graphic;
    Color c = graphic.GetColor();
    c.a = a.Alpha + (b.Alpha - a.Alpha) * k;
    graphic.SetColor(c);
}

} // namespace tl
