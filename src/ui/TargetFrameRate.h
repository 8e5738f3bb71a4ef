#pragma once
// The application's wished frame rate, which the front end paces its frames by: a number of
// frames per second, or -1 for the platform's default rate (the display's refresh). The run's
// platform keeps it.

namespace tl {

class TargetFrameRate {
public:
    static constexpr int PLATFORM_DEFAULT = -1;

    static int Get();
    static void Set(int framesPerSecond);
};

} // namespace tl
