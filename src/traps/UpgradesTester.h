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
            .Range(-1, 10)
            .Field("SpeedUpgrade", &UpgradesTester::SpeedUpgrade)
            .Range(-1, 10)
            .Field("SpawnUpgrade", &UpgradesTester::SpawnUpgrade)
            .Range(-1, 10);
    }
};

} // namespace tl
