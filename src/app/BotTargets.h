#pragma once
// What the bot can tap besides the ground: the free posts during a post selection and the shown
// cards during a card selection and the consent screen's buttons, as screen points.

#include <glm/vec2.hpp>

#include <vector>

namespace tl {

class Engine;

std::vector<glm::vec2> FreePostPoints(Engine& engine);
std::vector<glm::vec2> ShownCardPoints(Engine& engine);
// The accept (or decline) button of the consent screen while it is up.
std::vector<glm::vec2> ConsentButtonPoints(Engine& engine, bool accept);
// The close button of a shown full-screen ad once it can be pressed.
std::vector<glm::vec2> AdCloseButtonPoints(Engine& engine);

} // namespace tl
