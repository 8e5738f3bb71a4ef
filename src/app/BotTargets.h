#pragma once
// What the bot can tap besides the ground: the shop's controls while it is open, the free posts
// during a post selection, the shown cards during a card selection (on the guided level only once
// the tutorial's hand has shown them, and the push where its hand taps) and the consent screen's
// buttons, as screen points.

#include "platform/scene/EngineObject.h"

#include <glm/vec2.hpp>

#include <vector>

namespace tl {

class Engine;
class GamePause;

std::vector<glm::vec2> FreePostPoints(Engine& engine);
std::vector<glm::vec2> ShownCardPoints(Engine& engine);
// While the guided level's push step waits for its tap: the point the tutorial's hand taps.
std::vector<glm::vec2> TutorialPushPoints(Engine& engine);
constexpr double PUSH_READ_SECONDS = 1.2;
// While the shop is open: with `buy`, until one star is bought on this visit, the upgrade button
// of the cheapest star the balance covers (or the arrow towards its card); then, or without
// `buy`, a point of the shop's tap area, which closes it.
std::vector<glm::vec2> ShopPoints(Engine& engine, bool buy);
// The accept (or decline) button of the consent screen while it is up.
std::vector<glm::vec2> ConsentButtonPoints(Engine& engine, bool accept);
// The close button of a shown full-screen ad once it can be pressed.
std::vector<glm::vec2> AdCloseButtonPoints(Engine& engine);
// The claim button of the campaign-complete panel while it is up.
std::vector<glm::vec2> CampaignClaimPoints(Engine& engine);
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
