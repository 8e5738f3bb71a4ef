#pragma once
// Starts the analytics service: dependency check, the two user ids, collection on, the "idfv"
// user property.

#include "services/IInitilizable.h"

namespace tl {

class AnalyticsInitializer : public IInitilizable {
public:
    Routine Initilize(std::string uuid) override;
};

// Starts the remote configuration with its two keys and reads the A/B values.
class RemoteConfigInitializer : public IInitilizable {
public:
    Routine Initilize(std::string uuid) override;
    // The values of the last start-up, or nothing when it failed.
    const std::optional<RemoteConfigInitResult>& Result() const { return _result; }

private:
    std::optional<RemoteConfigInitResult> _result;
};

} // namespace tl
