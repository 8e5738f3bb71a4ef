/*
 * Builds the device record from two Linux text files and sysconf, with a fallback value for each.
 */
#include "platform/outside/DeviceInfo.h"

#include <fstream>
#include <unistd.h>

namespace tl {

namespace {
// The first "model name" line wins; when the file can't be opened, the first getline fails and the
// result is "unknown".
std::string ReadProcessorName() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("model name", 0) == 0)
            if (const size_t colon = line.find(':'); colon != std::string::npos)
                return line.substr(line.find_first_not_of(" \t", colon + 1));
    return "unknown";
}

std::string ReadMachineId() {
    std::ifstream in("/etc/machine-id");
    std::string id;
    std::getline(in, id);
    return id.empty() ? "unknown" : id;
}
} // namespace

DeviceInfo DeviceInfo::FromSystem() {
    DeviceInfo d;
    d.processorType = ReadProcessorName();
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    // Widened before multiplying, so a 32-bit long can't overflow: 4194304 pages of 4096 bytes
    // give 16384.
    d.systemMemoryMegabytes =
        pages > 0 && pageSize > 0 ? int((long long)pages * pageSize / (1024 * 1024)) : 0;
    d.deviceUniqueIdentifier = ReadMachineId();
    return d;
}

} // namespace tl
