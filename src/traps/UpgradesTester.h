#pragma once
// Test scenes only: fixed upgrade levels that the card selection applies once when a level runs
// without the level loader. -1 means "not applied".

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

class UpgradesTester : public Component {
public:
    int SizeUpgrade = -1;
    int SpeedUpgrade = -1;
    int SpawnUpgrade = -1;

    static void Reflect(TypeBuilder<UpgradesTester>& t) {
        t.Field("SizeUpgrade", &UpgradesTester::SizeUpgrade)
            .Field("SpeedUpgrade", &UpgradesTester::SpeedUpgrade)
            .Field("SpawnUpgrade", &UpgradesTester::SpawnUpgrade);
    }
};

} // namespace tl
