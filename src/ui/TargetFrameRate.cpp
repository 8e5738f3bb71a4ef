/*
 * Get and Set share one slot of the current platform, which holds PLATFORM_DEFAULT until Set
 * stores something else.
 */
#include "ui/TargetFrameRate.h"

#include "platform/outside/Platform.h"

namespace tl {

namespace {
struct Wished {
    int framesPerSecond = TargetFrameRate::PLATFORM_DEFAULT;
};
} // namespace

int TargetFrameRate::Get() {
    return Platform::Current().Slot<Wished>().framesPerSecond;
}
void TargetFrameRate::Set(int framesPerSecond) {
    Platform::Current().Slot<Wished>().framesPerSecond = framesPerSecond;
}

} // namespace tl
