#pragma once
// Starts the analytics service: dependency check, the two user ids, collection on, the "idfv"
// user property.

#include "services/IInitilizable.h"

namespace tl {

class AnalyticsInitializer : public IInitilizable {
public:
    Routine Initilize(std::string uuid) override;
};

} // namespace tl
