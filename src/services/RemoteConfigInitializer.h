#pragma once
// Starts the remote configuration with its two keys and reads the A/B values.

#include "services/IInitilizable.h"

#include <optional>

namespace tl {

class RemoteConfigInitializer : public IInitilizable {
public:
    Routine Initilize(std::string uuid) override;
    // The values of the last start-up, or nothing when it failed.
    const std::optional<RemoteConfigInitResult>& Result() const { return _result; }

private:
    std::optional<RemoteConfigInitResult> _result;
};

} // namespace tl
