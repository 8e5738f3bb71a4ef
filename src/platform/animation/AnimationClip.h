#pragma once
// A keyframed animation of a small node tree: per child path, tracks of local position, rotation,
// scale and the active flag, plus events at times that name a method to call.
//
// Position and scale interpolate linearly. Rotation keys are Euler degrees (the convention of
// platform/math/Euler.h) and interpolate linearly per angle before the result becomes a
// quaternion, so a key pair 0 -> 360 turns once around instead of standing still; authors key
// rotations the way they want them to sweep. The active flag is a step track: a key holds until
// the next one. Before the first key and after the last a track holds the end value.
//
// Rotation keys become quaternions once, at construction. A key pair that turns about one Euler
// axis only (the common case: a limb swinging) samples with one sine and cosine of that angle
// instead of three; pairs that turn about several axes go through the Euler angles per sample.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

struct Vec3Key {
    float time = 0.0f;
    glm::vec3 value{0.0f};
};

struct BoolKey {
    float time = 0.0f;
    bool value = true;
};

// Bits naming the channels a track (or a pose node) carries.
enum AnimationChannel : uint8_t {
    CHANNEL_POSITION = 1,
    CHANNEL_ROTATION = 2,
    CHANNEL_SCALE = 4,
    CHANNEL_ACTIVE = 8,
};

struct AnimationTrack {
    std::string path; // relative to the animated root; "" is the root itself
    std::vector<Vec3Key> position;
    std::vector<Vec3Key> rotation; // Euler degrees
    std::vector<Vec3Key> scale;
    std::vector<BoolKey> active;

    uint8_t Channels() const;
};

enum class AnimationEventArgType : uint8_t { None, Float, Int, String };

struct AnimationEvent {
    float time = 0.0f;
    std::string method;
    AnimationEventArgType argType = AnimationEventArgType::None;
    float floatArg = 0.0f;
    int intArg = 0;
    std::string stringArg;
};

// Local position, rotation, scale and active flag of one animated node.
struct NodePose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    bool active = true;
};

class AnimationClip {
public:
    AnimationClip() = default;
    AnimationClip(std::string name, float length, float frameRate, bool looping,
                  std::vector<AnimationTrack> tracks, std::vector<AnimationEvent> events);

    const std::string& Name() const { return _name; }
    float Length() const { return _length; }
    float FrameRate() const { return _frameRate; }
    bool Looping() const { return _looping; }

    const std::vector<AnimationTrack>& Tracks() const { return _tracks; }
    int FindTrack(std::string_view path) const; // -1 if the clip does not animate that path
    // Events sorted by time; events at the same time keep their authored order.
    const std::vector<AnimationEvent>& Events() const { return _events; }

    // Samples track `track` at clip time `time` (seconds, not wrapped: callers wrap loops) into
    // `out`; channels the track lacks, and those named in `skip`, are left as they were.
    void Sample(size_t track, float time, NodePose& out, uint8_t skip = 0) const;
    // Samples every track at once into the pose node `nodes[track]` of `out`, as Sample does
    // track by track; with `skipConstant` the channels ConstantChannels names are left alone too.
    void SampleAll(float time, const std::vector<int>& nodes, std::vector<NodePose>& out,
                   bool skipConstant) const;

    static glm::vec3 SampleVec3(const std::vector<Vec3Key>& keys, float time);
    static bool SampleBool(const std::vector<BoolKey>& keys, float time);
    glm::quat SampleRotation(size_t track, float time) const;

    // Bits of the channels of track `track` whose keys all hold one value: sampling them gives
    // that value, bit for bit, at every time.
    uint8_t ConstantChannels(size_t track) const { return _constant[track]; }

private:
    // How the rotation between two keys is sampled. For a turn about one axis the rotation is
    // qY * qX * qZ with one factor cos(h) + sin(h) * axis, so it is cos(h) * a + sin(h) * b with
    // a and b fixed for the pair (h: half that axis's angle, in radians).
    enum class RotationSweep : uint8_t { Hold, AboutX, AboutY, AboutZ, Euler };
    struct RotationSpan {
        glm::quat a{1.0f, 0.0f, 0.0f, 0.0f};
        glm::quat b{0.0f, 0.0f, 0.0f, 0.0f};
        RotationSweep sweep = RotationSweep::Euler;
    };
    // One rotation key with what sampling needs of it side by side: its time, its Euler angles,
    // its rotation and the span to the next key. A track's keys lie together in _rotationKeys.
    struct RotationKey {
        float time = 0.0f;
        glm::vec3 euler{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        RotationSpan span; // to the next key (unused on the last)
    };
    struct KeyRange {
        uint32_t first = 0;
        uint32_t count = 0;
    };
    void BuildRotationCurves();
    void SampleTrack(size_t track, float time, NodePose& out, uint8_t wanted) const;
    glm::quat RotationAt(size_t track, float time) const;

    std::string _name;
    float _length = 0.0f;
    float _frameRate = 30.0f;
    bool _looping = false;
    std::vector<AnimationTrack> _tracks;
    std::vector<AnimationEvent> _events;
    std::vector<RotationKey> _rotationKeys; // every track's rotation keys, track after track
    std::vector<KeyRange> _rotations;       // one per track: its keys in _rotationKeys
    std::vector<uint8_t> _constant;         // one per track
    std::vector<uint8_t> _channels;         // one per track: the channels it has
    std::vector<uint8_t> _varying;          // one per track: those of them not constant
};

} // namespace tl
