#pragma once
// One outside service's start-up, awaited by the launcher's start-up sequence. Failures are
// caught and logged inside; the sequence goes on.

#include "platform/time/Routine.h"

#include <optional>
#include <string>

namespace tl {

class IInitilizable {
public:
    virtual ~IInitilizable() = default;
    virtual Routine Initilize(std::string uuid) = 0;
};

struct RemoteConfigInitResult {
    std::string m_ab_group;
    int m_ab_test = 0;
    const std::string& AB_group() const { return m_ab_group; }
    int AB_test() const { return m_ab_test; }
};

} // namespace tl
