#pragma once
// What the bot can tap besides the ground: the free posts during a post selection and the shown
// cards during a card selection, as screen points.

#include <glm/vec2.hpp>

#include <vector>

namespace tl {

class Engine;

std::vector<glm::vec2> FreePostPoints(Engine& engine);
std::vector<glm::vec2> ShownCardPoints(Engine& engine);

} // namespace tl
