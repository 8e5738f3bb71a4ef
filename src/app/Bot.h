#pragma once
// The built-in player of --autoplay. It plays through the real input path only: it presses and
// releases the primary pointer at screen positions, so every tap goes through the UI routing,
// the post taps and the tap attack as a person's would. Its choices come from the engine's seeded
// random source, so a run with the same seed is the same run.

#include <glm/vec2.hpp>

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

    explicit Bot(Engine& engine) : _engine(engine) {}

    // Adds a finder the bot asks before its own ground taps (first finder with targets wins).
    void AddTargetFinder(TargetFinder finder) { _finders.push_back(std::move(finder)); }
    // Off: the bot only taps what its finders name (a test hook answering one screen).
    void SetGroundTaps(bool on) { _groundTaps = on; }
    // Fills the input state for the coming frame.
    void BeforeFrame();

    static constexpr float TAP_INTERVAL = 0.35f; // seconds of real time between taps
    static constexpr float GROUP_RADIUS = 1.6f;  // the tap attack's reach, for picking the densest group
    static constexpr float NEAR_SHARE = 0.6f;    // only stickmen below this share of the screen height

private:
    std::optional<glm::vec2> ChooseTap();
    std::optional<glm::vec2> DensestStickmen();

    Engine& _engine;
    std::vector<TargetFinder> _finders;
    double _nextTapAt = 0.5;
    bool _pressed = false;
    bool _groundTaps = true;
    glm::vec2 _at{0.0f};
};

} // namespace tl
