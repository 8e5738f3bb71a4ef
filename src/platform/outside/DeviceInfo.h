#pragma once
// What the device is: graphics device, processor, memory and screen size. The front end fills in
// the graphics device and screen it opened; the rest is read from the system.

#include <string>

namespace tl {

struct DeviceInfo {
    std::string graphicsDeviceName = "none";
    std::string processorType;
    int systemMemoryMegabytes = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    std::string deviceUniqueIdentifier;

    // A record with the system's values (processor, memory, machine id) read now.
    static DeviceInfo FromSystem();
};

} // namespace tl
