#pragma once
// What the bot can tap besides the ground: the shop's controls while it is open, the free posts
// during a post selection and the shown cards during a card selection, as screen points.

#include <glm/vec2.hpp>

#include <vector>

namespace tl {

class Engine;

std::vector<glm::vec2> FreePostPoints(Engine& engine);
std::vector<glm::vec2> ShownCardPoints(Engine& engine);
// While the shop is open: with `buy`, until one star is bought on this visit, the upgrade button
// of the cheapest star the balance covers (or the arrow towards its card); then, or without
// `buy`, a point of the shop's tap area, which closes it.
std::vector<glm::vec2> ShopPoints(Engine& engine, bool buy);

} // namespace tl
