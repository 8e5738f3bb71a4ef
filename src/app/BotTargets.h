#pragma once
// What the bot can tap besides the ground: the free posts during a post selection and the shown
// cards during a card selection, as screen points.

#include "platform/scene/EngineObject.h"

#include <glm/vec2.hpp>

#include <vector>

namespace tl {

class Engine;
class GamePause;

std::vector<glm::vec2> FreePostPoints(Engine& engine);
std::vector<glm::vec2> ShownCardPoints(Engine& engine);
// The finish screen's claim (or restart) button, once it can be pressed.
std::vector<glm::vec2> FinishButtonPoints(Engine& engine);

// Once per level, during a wave: presses the pause button, waits, then presses resume.
class BotPauseStep {
public:
    std::vector<glm::vec2> operator()(Engine& engine);

    static constexpr double WAVE_TIME_BEFORE_PAUSE = 1.5; // seconds of real time into a wave
    static constexpr double PAUSED_TIME = 1.0;

private:
    enum class Phase { Waiting, Paused, Done };
    Ref<GamePause> _level; // the pause controls of the level this phase belongs to
    Phase _phase = Phase::Waiting;
    double _since = -1.0;
};

} // namespace tl
