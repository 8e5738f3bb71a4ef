#pragma once
// The state of a trap kind's card, shared by the shop and the card offer: locked until the level
// number reaches the kind's unlock level, then unlocked, and fully upgraded once every shop star
// is bought. `InProgress` is the shop's "next to unlock" look; trap cards never take it.

#include "platform/scene/FieldIO.h"

#include <array>
#include <cstdint>
#include <utility>

namespace tl {

enum class ShopCardState : int32_t { Locked = 0, InProgress = 1, Unlocked = 2, FullyUpgraded = 3 };

template <> struct EnumNames<ShopCardState> {
    static constexpr std::array<std::pair<const char*, ShopCardState>, 4> values{
        {{"Locked", ShopCardState::Locked},
         {"InProgress", ShopCardState::InProgress},
         {"Unlocked", ShopCardState::Unlocked},
         {"FullyUpgraded", ShopCardState::FullyUpgraded}}};
};

} // namespace tl
