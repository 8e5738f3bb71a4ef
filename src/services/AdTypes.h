/*
 * Defines the ad-related enums and turns their values into text: reward types through a table
 * indexed by the enum value, the two smaller enums through comparisons.
 */
#pragma once
// The names that travel with ads: reward types of rewarded ads and placements of interstitials.

#include <array>
#include <string>

namespace tl {

// Values run from 0 to 23 without gaps and serve as indexes into the name table, so a new one
// needs its name at the same position there.
enum class AdRewardType {
    revive = 0,
    multiply,
    skin,
    skin_1,
    skin_2,
    skin_3,
    coins_1,
    coins_2,
    coins_3,
    bonus_level,
    upgrade_attack,
    upgrade_def,
    upgrade_speed,
    upgrade_spawn,
    upgrade_hp,
    upgrade_income,
    other,
    win_screen_coinsx2,
    lab_upgrade,
    win_screen_getSkin,
    daily_claimx3,
    daily_restore,
    daily,
    milestone
};
// Must follow the enum's order: coins_1 is 6, and entry 6 is "coins_1". Too many names fail to
// compile, but too few leave null pointers at the end.
inline constexpr std::array<const char*, 24> AD_REWARD_TYPE_NAMES{"revive",         "multiply",
                                                                  "skin",           "skin_1",
                                                                  "skin_2",         "skin_3",
                                                                  "coins_1",        "coins_2",
                                                                  "coins_3",        "bonus_level",
                                                                  "upgrade_attack", "upgrade_def",
                                                                  "upgrade_speed",  "upgrade_spawn",
                                                                  "upgrade_hp",     "upgrade_income",
                                                                  "other",          "win_screen_coinsx2",
                                                                  "lab_upgrade",    "win_screen_getSkin",
                                                                  "daily_claimx3",  "daily_restore",
                                                                  "daily",          "milestone"};
// `t` must be a declared value, because the index is not checked.
inline const char* AdRewardTypeName(AdRewardType t) {
    return AD_REWARD_TYPE_NAMES[static_cast<size_t>(t)];
}

enum class InterstitialTypes { game = 0, menu = 1 };
// Any value other than game is named "menu".
inline const char* InterstitialTypeName(InterstitialTypes t) {
    return t == InterstitialTypes::game ? "game" : "menu";
}

enum class ChangeCondition { milestone = 0, buy = 1, ad_watch = 2 };
// "ad_watch" is reached by elimination, so a new condition would get that name until it has its
// own comparison.
inline const char* ChangeConditionName(ChangeCondition c) {
    return c == ChangeCondition::milestone ? "milestone" : c == ChangeCondition::buy ? "buy" : "ad_watch";
}

} // namespace tl
