/*
 * Turns an offer of cards into the ones worth tapping. PreferredCards gives each shown card a
 * weight through CardPreference and keeps those that share the highest. A trap card's weight
 * depends on whether a post can take its kind, which PostFits decides for one post; an upgrade
 * card's weight depends on its type alone.
 */
#include "app/BotCardChoice.h"

#include "screens/ICard.h"
#include "screens/TrapCard.h"
#include "screens/UpgradeCard.h"
#include "traps/TrapPost.h"
#include "traps/TrapsManager.h"

#include <algorithm>

namespace tl {

namespace {
// Weights are only compared with each other, so their order matters and not their distances: 120
// beats 100 just as 101 would.
constexpr int TRAP = 100;
constexpr int FULLY_UPGRADED_TRAP = 120;
constexpr int SPEED = 60;
constexpr int SIZE = 50;
constexpr int DAMAGE = 20;
constexpr int ENEMY_COUNT = 10;
constexpr int USELESS = 0;

bool SomeFreePostFits(const TrapsManager* traps, int trapIndex) {
    if (!traps) return false;
    return std::any_of(traps->Posts().begin(), traps->Posts().end(), [trapIndex](const Ref<TrapPost>& ref) {
        const TrapPost* post = ref.Get();
        return post && post->Object().ActiveInHierarchy() && PostFits(*post, trapIndex);
    });
}

int UpgradePreference(UpgradeType type) {
    switch (type) {
    case UpgradeType::Speed:
        return SPEED;
    case UpgradeType::Size:
        return SIZE;
    case UpgradeType::Damage:
        return DAMAGE;
    case UpgradeType::EnemyCount:
        return ENEMY_COUNT;
    }
    return USELESS;
}
} // namespace

// A post whose trap is already enabled fits nothing, whatever models it carries.
bool PostFits(const TrapPost& post, int trapIndex) {
    if (post.EnabledTrap()) return false;
    return std::any_of(post.Traps().begin(), post.Traps().end(), [trapIndex](const Ref<Trap>& ref) {
        const Trap* trap = ref.Get();
        return trap && trap->TrapIndex() == trapIndex;
    });
}

// A card that is neither a trap nor an upgrade weighs 0, the same as a trap without a place.
int CardPreference(ICard& card, const CardChoiceContext& context) {
    if (auto* trap = dynamic_cast<TrapCard*>(&card)) {
        if (context.traps && context.traps->AllPostsEnabledTraps()) return USELESS;
        const bool fits = context.selectedPost ? PostFits(*context.selectedPost, trap->TrapIndex())
                                               : SomeFreePostFits(context.traps, trap->TrapIndex());
        if (!fits) return USELESS;
        return trap->State() == ShopCardState::FullyUpgraded ? FULLY_UPGRADED_TRAP : TRAP;
    }
    if (auto* upgrade = dynamic_cast<UpgradeCard*>(&card)) return UpgradePreference(upgrade->UpgradeType());
    return USELESS;
}

std::vector<ICard*> PreferredCards(const std::vector<ICard*>& shown, const CardChoiceContext& context) {
    std::vector<int> weights;
    weights.reserve(shown.size());
    for (ICard* card : shown)
        weights.push_back(CardPreference(*card, context));
    std::vector<ICard*> best;
    // max_element on an empty list returns the end iterator, which must not be dereferenced.
    if (weights.empty()) return best;
    // Weights 100, 60, 100 keep the first and third cards. If all weigh 0, all are kept, so a
    // non-empty offer still yields a choice.
    const int top = *std::max_element(weights.begin(), weights.end());
    for (size_t i = 0; i < shown.size(); ++i)
        if (weights[i] == top) best.push_back(shown[i]);
    return best;
}

} // namespace tl
