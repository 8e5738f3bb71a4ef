#pragma once
// The built-in player of --autoplay. It plays through the real input path only: it presses and
// releases the primary pointer at screen positions, so every tap goes through the UI routing,
// the post taps and the tap attack as a person's would. Its choices come from a random source of
// its own seeded from the run's seed, so a run with the same seed is the same run, and the game's
// own random source goes the same way whether the bot or a replay of its input plays.

#include "platform/scene/Random.h"

#include <glm/vec2.hpp>

#include <cstdint>

#include <functional>
#include <optional>
#include <vector>

namespace tl {

class Engine;

class Bot {
public:
    // Finds where to tap in a stage the bot knows nothing about (posts, cards): returns screen
    // points to choose from, or nothing.
    using TargetFinder = std::function<std::vector<glm::vec2>(Engine&)>;

    Bot(Engine& engine, uint64_t seed) : _engine(engine), _random(seed ^ SEED_MIX) {}

    // Adds a finder the bot asks before its own ground taps (first finder with targets wins).
    void AddTargetFinder(TargetFinder finder) { _finders.push_back(std::move(finder)); }
    // Off: the bot only taps what its finders name (a test hook answering one screen).
    void SetGroundTaps(bool on) { _groundTaps = on; }
    // Fills the input state for the coming frame.
    void BeforeFrame();

    static constexpr float TAP_INTERVAL = 0.35f; // seconds of real time between taps
    static constexpr float GROUP_RADIUS = 1.6f;  // the tap attack's reach, for picking the densest group
    static constexpr float NEAR_SHARE = 0.6f;    // only stickmen below this share of the screen height
    static constexpr uint64_t SEED_MIX = 0x9E3779B97F4A7C15ull; // keeps its sequence apart from the game's

private:
    std::optional<glm::vec2> ChooseTap();
    std::optional<glm::vec2> DensestStickmen();

    Engine& _engine;
    Random _random;
    std::vector<TargetFinder> _finders;
    double _nextTapAt = 0.5;
    bool _pressed = false;
    bool _groundTaps = true;
    glm::vec2 _at{0.0f};
};

} // namespace tl
