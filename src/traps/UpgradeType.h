#pragma once
// The four upgrades a card can offer. Size scales the posts and the area attacks, Speed makes the
// placed traps act faster, Damage is recorded only, EnemyCount belongs to the spawning.

#include "platform/scene/FieldIO.h"

#include <array>
#include <cstdint>
#include <utility>

namespace tl {

enum class UpgradeType : int32_t { Size = 0, Speed = 1, Damage = 2, EnemyCount = 3 };

const char* UpgradeTypeName(UpgradeType type);

template <> struct EnumNames<UpgradeType> {
    static constexpr std::array<std::pair<const char*, UpgradeType>, 4> values{
        {{"Size", UpgradeType::Size},
         {"Speed", UpgradeType::Speed},
         {"Damage", UpgradeType::Damage},
         {"EnemyCount", UpgradeType::EnemyCount}}};
};

} // namespace tl
