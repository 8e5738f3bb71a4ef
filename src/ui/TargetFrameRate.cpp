/*
 * Keeps the wish in one process-wide variable, the platform default until Set is called.
 */
#include "ui/TargetFrameRate.h"

namespace tl {

namespace {
int g_targetFrameRate = TargetFrameRate::PLATFORM_DEFAULT;
} // namespace

int TargetFrameRate::Get() {
    return g_targetFrameRate;
}
void TargetFrameRate::Set(int framesPerSecond) {
    g_targetFrameRate = framesPerSecond;
}

} // namespace tl
