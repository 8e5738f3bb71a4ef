#pragma once
// The built-in player of --autoplay. It plays through the real input path only: it presses and
// releases the primary pointer at screen positions, so every tap goes through the UI routing,
// the post taps and the tap attack as a person's would. Its choices come from a random source of
// its own seeded from the run's seed, so a run with the same seed is the same run, and the game's
// own random source goes the same way whether the bot or a replay of its input plays.

#include "platform/scene/Random.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace tl {

class Engine;

// How the bot makes its ground taps. The default is a tireless, exact player: it taps the densest
// group the moment it may. A human-like player taps less often, reacts late (it aims where a group
// was when it looked), misses by a seeded error and watches only the lower part of the screen.
struct BotPlayer {
    float tapInterval = 0.35f; // seconds of real time between ground taps
    float reaction = 0.0f;     // seconds from choosing a group to tapping where it was
    float aimError = 0.0f;     // metres: a tap lands up to this far from the aimed point
    float nearShare =
        0.6f; // only stickmen lower than this share of the screen height from its top are watched

    // "exact" (the default player) or "casual" (a person playing with one thumb); nothing for
    // another name.
    static std::optional<BotPlayer> Named(std::string_view name) {
        if (name == "exact") return BotPlayer{};
        if (name == "casual") return BotPlayer{0.9f, 0.45f, 0.9f, 0.7f};
        return std::nullopt;
    }
};

class Bot {
public:
    // Finds where to tap in a stage the bot knows nothing about (posts, cards): returns screen
    // points to choose from, or nothing.
    using TargetFinder = std::function<std::vector<glm::vec2>(Engine&)>;

    Bot(Engine& engine, uint64_t seed)
        : _engine(engine), _random(seed ^ SEED_MIX), _aimRandom(seed ^ AIM_MIX) {}

    // Adds a finder the bot asks before its own ground taps (first finder with targets wins).
    void AddTargetFinder(TargetFinder finder) { _finders.push_back(std::move(finder)); }
    // Off: the bot only taps what its finders name (a test hook answering one screen).
    void SetGroundTaps(bool on) { _groundTaps = on; }
    // How the ground taps are made (before the first frame).
    void SetPlayer(const BotPlayer& player) { _player = player; }
    // Fills the input state for the coming frame.
    void BeforeFrame();

    static constexpr float GROUP_RADIUS = 1.6f; // the tap attack's reach, for picking the densest group
    static constexpr uint64_t SEED_MIX = 0x9E3779B97F4A7C15ull; // keeps its sequence apart from the game's
    static constexpr uint64_t AIM_MIX = 0xD1B54A32D192ED03ull;  // the aim error's own sequence

private:
    // A tap to make now: a screen point, or a world point to tap after the reaction time.
    struct Choice {
        std::optional<glm::vec2> screen;
        std::optional<glm::vec3> ground;
    };
    Choice ChooseTap();
    bool GroundTapsNow() const;
    std::optional<glm::vec3> DensestStickmen();
    std::optional<glm::vec2> ScreenPointOf(glm::vec3 ground);
    void Press(glm::vec2 at, float interval);

    Engine& _engine;
    Random _random;
    Random _aimRandom; // drawn from only by a player with an aim error
    BotPlayer _player;
    std::vector<TargetFinder> _finders;
    double _nextTapAt = 0.5;
    std::optional<glm::vec3> _aimed; // a ground tap waiting for the reaction time
    double _aimedTapAt = 0.0;
    bool _pressed = false;
    bool _groundTaps = true;
    glm::vec2 _at{0.0f};
};

} // namespace tl
