#pragma once
// How the bot weighs the cards of an offer, the way a player who has learnt the game does: while
// the level has room for another trap, a trap kind that a free post can carry beats every upgrade
// (a fully upgraded kind first); then the upgrades that change the traps on the track (speed, then
// size); damage, which no trap reads, after those; and an enemy-count card, which only makes the
// level longer, last. The bot taps one of the best cards; the seeded random source breaks ties.

#include <vector>

namespace tl {

class ICard;
class TrapPost;
class TrapsManager;

// What the weighing looks at besides the card.
struct CardChoiceContext {
    const TrapsManager* traps = nullptr;
    // The post already tapped when the trap comes second (the first offer of a level), else none:
    // then only a kind that this post carries fits.
    const TrapPost* selectedPost = nullptr;
};

// Larger is better; a trap card that no usable post could carry weighs nothing.
int CardPreference(ICard& card, const CardChoiceContext& context);
// The cards of `shown` that weigh most, in their shown order.
std::vector<ICard*> PreferredCards(const std::vector<ICard*>& shown, const CardChoiceContext& context);
// Whether `post` is free and carries a model of the trap kind `trapIndex`.
bool PostFits(const TrapPost& post, int trapIndex);

} // namespace tl
