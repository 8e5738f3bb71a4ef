#include "platform/animation/AnimationClip.h"

#include "platform/math/Euler.h"

#include <algorithm>

namespace tl {

uint8_t AnimationTrack::Channels() const {
    uint8_t c = 0;
    if (!position.empty()) c |= CHANNEL_POSITION;
    if (!rotation.empty()) c |= CHANNEL_ROTATION;
    if (!scale.empty()) c |= CHANNEL_SCALE;
    if (!active.empty()) c |= CHANNEL_ACTIVE;
    return c;
}

AnimationClip::AnimationClip(std::string name, float length, float frameRate, bool looping,
                             std::vector<AnimationTrack> tracks, std::vector<AnimationEvent> events)
    : _name(std::move(name)), _length(length), _frameRate(frameRate), _looping(looping),
      _tracks(std::move(tracks)), _events(std::move(events)) {
    std::stable_sort(_events.begin(), _events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

int AnimationClip::FindTrack(std::string_view path) const {
    for (size_t i = 0; i < _tracks.size(); ++i)
        if (_tracks[i].path == path) return static_cast<int>(i);
    return -1;
}

void AnimationClip::Sample(size_t track, float time, NodePose& out) const {
    const AnimationTrack& t = _tracks[track];
    if (!t.position.empty()) out.position = SampleVec3(t.position, time);
    if (!t.rotation.empty()) out.rotation = EulerToQuat(SampleVec3(t.rotation, time));
    if (!t.scale.empty()) out.scale = SampleVec3(t.scale, time);
    if (!t.active.empty()) out.active = SampleBool(t.active, time);
}

glm::vec3 AnimationClip::SampleVec3(const std::vector<Vec3Key>& keys, float time) {
    if (keys.empty()) return glm::vec3(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Vec3Key& k) { return t < k.time; });
    const Vec3Key& b = *next;
    const Vec3Key& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    return glm::mix(a.value, b.value, (time - a.time) / span);
}

bool AnimationClip::SampleBool(const std::vector<BoolKey>& keys, float time) {
    if (keys.empty()) return true;
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const BoolKey& k) { return t < k.time; });
    if (next == keys.begin()) return keys.front().value;
    return (next - 1)->value;
}

} // namespace tl
