/*
 * Samples keyframed tracks of a node tree at a given clip time. The constructor sorts the events,
 * then derives everything sampling needs from the tracks: which channels each track has, which of
 * them hold one value throughout, and one flat array of rotation keys with precomputed spans.
 * Sample and SampleAll turn those channel bits into a mask of wanted channels and pass it to
 * SampleTrack, which picks the reader for each channel. The derived tables run parallel to the
 * tracks and are built once, so a change to the tracks after construction would leave them stale.
 * Sampling keeps no cursor, so times may be asked for in any sequence.
 */
#include "platform/animation/AnimationClip.h"

#include "platform/math/Euler.h"

#include <algorithm>
#include <cmath>

namespace tl {

// A channel counts as present once it has a single key: a track with only rotation and active keys
// gives 2 | 8 = 10.
uint8_t AnimationTrack::Channels() const {
    uint8_t c = 0;
    if (!position.empty()) c |= CHANNEL_POSITION;
    if (!rotation.empty()) c |= CHANNEL_ROTATION;
    if (!scale.empty()) c |= CHANNEL_SCALE;
    if (!active.empty()) c |= CHANNEL_ACTIVE;
    return c;
}

// The tables are built last because they read _tracks, which must already hold the moved-in
// vector. A default-constructed clip skips this, and its empty tables match its empty track list.
AnimationClip::AnimationClip(std::string name, float length, float frameRate, bool looping,
                             std::vector<AnimationTrack> tracks, std::vector<AnimationEvent> events)
    : _name(std::move(name)), _length(length), _frameRate(frameRate), _looping(looping),
      _tracks(std::move(tracks)), _events(std::move(events)) {
    std::stable_sort(_events.begin(), _events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    BuildRotationCurves();
}

namespace {

// Compares exactly, without a tolerance. An empty list also yields true, so callers test for keys
// first.
template <class Key> bool AllKeysEqual(const std::vector<Key>& keys) {
    for (const Key& k : keys)
        if (!(k.value == keys.front().value)) return false;
    return true;
}

// Curves up to this many keys are walked key by key: that costs less than a binary search.
constexpr size_t WALKED_KEYS = 16;

// The first key later than `time`, which lies after the first key and before the last: what a
// binary search finds, found by walking a short curve (most have a handful of keys).
template <class Key> [[gnu::always_inline]] inline size_t KeyAfter(const std::vector<Key>& keys, float time) {
    // Both branches return the same index. With keys at 0, 1, 1 and 2 and time 1, that is 3: of
    // two keys at one time the later starts the next pair, so the value jumps there.
    if (keys.size() > WALKED_KEYS) {
        const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                           [](float t, const Key& k) { return t < k.time; });
        return static_cast<size_t>(next - keys.begin());
    }
    // The walk has no bound of its own: it ends because the caller has already handled times at or
    // past the last key.
    size_t i = 1;
    while (!(time < keys[i].time))
        ++i;
    return i;
}

} // namespace

// Rebuilds every derived table from _tracks. Each has one entry per track, except _rotationKeys,
// which joins the keys of all tracks and is reached through the ranges in _rotations.
void AnimationClip::BuildRotationCurves() {
    static const glm::vec3 AXES[3] = {AXIS_RIGHT, AXIS_UP, AXIS_FORWARD};
    _rotations.assign(_tracks.size(), KeyRange{});
    _rotationKeys.clear();
    _constant.assign(_tracks.size(), 0);
    _channels.assign(_tracks.size(), 0);
    _varying.assign(_tracks.size(), 0);
    for (size_t t = 0; t < _tracks.size(); ++t) {
        const AnimationTrack& track = _tracks[t];
        uint8_t constant = 0;
        // The emptiness tests keep a channel without keys from being marked constant, since
        // SampleTrack reads the first key of a constant channel.
        if (!track.position.empty() && AllKeysEqual(track.position)) constant |= CHANNEL_POSITION;
        if (!track.rotation.empty() && AllKeysEqual(track.rotation)) constant |= CHANNEL_ROTATION;
        if (!track.scale.empty() && AllKeysEqual(track.scale)) constant |= CHANNEL_SCALE;
        if (!track.active.empty() && AllKeysEqual(track.active)) constant |= CHANNEL_ACTIVE;
        // Two tracks on one path both write the node, the later winning: skipping either
        // would change which one shows, so neither counts as constant.
        for (size_t other = 0; other < _tracks.size(); ++other)
            if (other != t && _tracks[other].path == track.path) constant = 0;
        _constant[t] = constant;
        _channels[t] = track.Channels();
        // For example channels 7 (position, rotation, scale) with constant 5 leave 2, so only
        // rotation is sampled when constants are skipped.
        _varying[t] = static_cast<uint8_t>(_channels[t] & ~constant);

        const std::vector<Vec3Key>& keys = track.rotation;
        // Must be taken before the array grows, while its size is still this track's start: tracks
        // of 3 and 2 keys get {0, 3} and {3, 2}.
        _rotations[t] = {static_cast<uint32_t>(_rotationKeys.size()), static_cast<uint32_t>(keys.size())};
        RotationKey* curve = nullptr;
        {
            const size_t first = _rotationKeys.size();
            // Growing may move the array, so the pointer into it is taken afterwards and serves
            // for this track only.
            _rotationKeys.resize(first + keys.size());
            curve = _rotationKeys.data() + first;
        }
        for (size_t i = 0; i < keys.size(); ++i) {
            curve[i].time = keys[i].time;
            curve[i].euler = keys[i].value;
            curve[i].rotation = EulerToQuat(keys[i].value);
        }
        // Written as i + 1 < size because size - 1 would wrap around for a track without rotation
        // keys. The last key has no successor and keeps its default span.
        for (size_t i = 0; i + 1 < keys.size(); ++i) {
            const glm::vec3& from = keys[i].value;
            const glm::vec3& to = keys[i + 1].value;
            // Starts as Euler, which is what a pair changing two or three angles keeps.
            RotationSpan span;
            int turning = -1;
            int count = 0;
            for (int axis = 0; axis < 3; ++axis)
                if (from[axis] != to[axis]) {
                    turning = axis;
                    ++count;
                }
            if (count == 0) {
                span.sweep = RotationSweep::Hold;
                span.a = curve[i].rotation;
            } else if (count == 1) {
                // Only the two angles that stay put are used from here, so either key of the pair
                // would do.
                const glm::vec3 r = glm::radians(from);
                glm::quat q[3];
                for (int axis = 0; axis < 3; ++axis)
                    q[axis] = axis == turning ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f)
                                              : glm::angleAxis(r[axis], AXES[axis]);
                // q = qY * qX * qZ with the turning factor split into its scalar and axis parts.
                glm::quat b[3] = {q[0], q[1], q[2]};
                // The product is linear in each factor, so the turning one can be replaced first
                // by the identity (the cosine part, span.a) and then by the pure axis (the sine
                // part, span.b).
                b[turning] = glm::quat(0.0f, AXES[turning]);
                span.a = q[1] * q[0] * q[2];
                span.b = b[1] * b[0] * b[2];
                // Counts on AboutX, AboutY and AboutZ being consecutive enum values in axis order:
                // axis 1 gives AboutY. RotationAt undoes the same sum.
                span.sweep = static_cast<RotationSweep>(static_cast<int>(RotationSweep::AboutX) + turning);
            }
            curve[i].span = span;
        }
    }
}

// Compares whole paths and returns the first match, even if a later track has the same path.
int AnimationClip::FindTrack(std::string_view path) const {
    for (size_t i = 0; i < _tracks.size(); ++i)
        if (_tracks[i].path == path) return static_cast<int>(i);
    return -1;
}

namespace {

// An empty list gives zero, also for a scale curve. SampleTrack avoids that case by asking only
// for channels that have keys.
[[gnu::always_inline]] inline glm::vec3 Vec3At(const std::vector<Vec3Key>& keys, float time) {
    if (keys.empty()) return glm::vec3(0.0f);
    // Written so a NaN time holds the first key: every comparison with NaN is false, and the
    // search below would run past the last key.
    if (!(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // From here a.time <= time < b.time, which both the search and the division below rely on.
    const size_t next = KeyAfter(keys, time);
    const Vec3Key& b = keys[next];
    const Vec3Key& a = keys[next - 1];
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    return glm::mix(a.value, b.value, (time - a.time) / span);
}

} // namespace

glm::vec3 AnimationClip::SampleVec3(const std::vector<Vec3Key>& keys, float time) {
    return Vec3At(keys, time);
}

// The track index is not checked and must be below the number of tracks.
glm::quat AnimationClip::SampleRotation(size_t track, float time) const {
    return RotationAt(track, time);
}

// Mirrors Vec3At on the flat key array: end values are held outside the keys, and a track without
// rotation keys gives the identity.
[[gnu::always_inline]] inline glm::quat AnimationClip::RotationAt(size_t track, float time) const {
    const KeyRange range = _rotations[track];
    if (range.count == 0) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const RotationKey* keys = _rotationKeys.data() + range.first;
    const size_t last = range.count - 1;
    if (!(time > keys[0].time)) return keys[0].rotation; // NaN too, as in SampleVec3
    if (time >= keys[last].time) return keys[last].rotation;
    size_t next = 1;
    if (range.count > WALKED_KEYS)
        next =
            static_cast<size_t>(std::upper_bound(keys, keys + range.count, time,
                                                 [](float t, const RotationKey& k) { return t < k.time; }) -
                                keys);
    else
        while (!(time < keys[next].time))
            ++next;
    const RotationKey& a = keys[next - 1];
    const RotationKey& b = keys[next];
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.rotation;
    const float f = (time - a.time) / span;
    // A span belongs to the key that begins the pair, so it is read from a and not from b.
    const RotationSpan& s = a.span;
    switch (s.sweep) {
    case RotationSweep::Hold:
        return s.a;
    case RotationSweep::Euler:
        return EulerToQuat(glm::mix(a.euler, b.euler, f));
    default: {
        const int axis = static_cast<int>(s.sweep) - static_cast<int>(RotationSweep::AboutX);
        // The angle is interpolated in degrees before it is halved, which keeps full turns: 0 to
        // 360 at f = 0.5 gives 180 degrees, so h is 90 degrees, the cosine is 0 and the result is
        // s.b, a half turn.
        const float h = glm::radians(glm::mix(a.euler[axis], b.euler[axis], f)) * 0.5f;
        return s.a * std::cos(h) + s.b * std::sin(h);
    }
    }
}

// A step lookup: the last key at or before the time decides. With true at 0 and false at 0.5, time
// 0.5 already gives false. Without keys the node counts as active.
bool AnimationClip::SampleBool(const std::vector<BoolKey>& keys, float time) {
    if (keys.empty()) return true;
    if (std::isnan(time)) return keys.front().value; // as the other channels hold it
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const BoolKey& k) { return t < k.time; });
    if (next == keys.begin()) return keys.front().value;
    return (next - 1)->value;
}

// Every bit in wanted must name a channel the track has, because the constant branches read a
// first key unchecked. Channels not wanted keep what out held.
[[gnu::always_inline]] inline void AnimationClip::SampleTrack(size_t track, float time, NodePose& out,
                                                              uint8_t wanted) const {
    const AnimationTrack& t = _tracks[track];
    const uint8_t constant = _constant[track];
    // A constant channel reads its first key: interpolating between equal keys could round.
    if (wanted & CHANNEL_POSITION)
        out.position = constant & CHANNEL_POSITION ? t.position.front().value : Vec3At(t.position, time);
    if (wanted & CHANNEL_ROTATION)
        out.rotation = constant & CHANNEL_ROTATION ? _rotationKeys[_rotations[track].first].rotation
                                                   : RotationAt(track, time);
    if (wanted & CHANNEL_SCALE)
        out.scale = constant & CHANNEL_SCALE ? t.scale.front().value : Vec3At(t.scale, time);
    if (wanted & CHANNEL_ACTIVE) out.active = SampleBool(t.active, time);
}

// Masking with the track's own channels upholds SampleTrack's precondition whatever the caller
// passes: channels 11 with skip 1 leave 10.
void AnimationClip::Sample(size_t track, float time, NodePose& out, uint8_t skip) const {
    SampleTrack(track, time, out, static_cast<uint8_t>(_channels[track] & ~skip));
}

void AnimationClip::SampleAll(float time, const std::vector<int>& nodes, std::vector<NodePose>& out,
                              bool skipConstant) const {
    // Skipping constants suits a pose that already holds their values, since those channels of out
    // are not written.
    const std::vector<uint8_t>& channels = skipConstant ? _varying : _channels;
    // A node list shorter than the track list is allowed: the remaining tracks are not sampled.
    // The entries used must be valid indices into out.
    const size_t count = std::min(nodes.size(), _tracks.size());
    for (size_t i = 0; i < count; ++i)
        if (const uint8_t wanted = channels[i])
            SampleTrack(i, time, out[static_cast<size_t>(nodes[i])], wanted);
}

} // namespace tl
