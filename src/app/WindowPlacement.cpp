/*
 * Computes window rectangles from the screen's usable area and keeps one as four separate integers
 * in the preference store. Load and Save touch that store; the other functions are stateless
 * arithmetic on their arguments.
 */
#include "app/WindowPlacement.h"

#include "platform/storage/PreferenceStore.h"

#include <algorithm>
#include <cmath>

namespace tl {

ScreenRect WindowPlacement::First(const ScreenRect& usable) {
    int height = int(std::floor(float(usable.height) * SCREEN_SHARE));
    int width = int(std::lround(float(height) * ASPECT));
    const int widest = int(std::floor(float(usable.width) * SCREEN_SHARE));
    // Too wide, so width leads instead: a 505 x 1055 area first gives 534 x 949, then 454 x 807.
    if (width > widest) {
        width = widest;
        height = int(std::lround(float(width) / ASPECT));
    }
    width = std::max(width, MIN_WIDTH);
    height = std::max(height, MIN_HEIGHT);
    return {usable.x + (usable.width - width) / 2, usable.y + (usable.height - height) / 2, width, height};
}

ScreenRect WindowPlacement::Restore(const ScreenRect& saved, const ScreenRect& usable) {
    ScreenRect r = saved;
    r.width = std::max(MIN_WIDTH, std::min(r.width, usable.width));
    r.height = std::max(MIN_HEIGHT, std::min(r.height, usable.height));
    // The inner max keeps the clamp's bounds in order when the minimum size exceeds the area: 200
    // wide at x 0 gives bounds 0 and 0, not 0 and -70.
    r.x = std::clamp(r.x, usable.x, std::max(usable.x, usable.x + usable.width - r.width));
    r.y = std::clamp(r.y, usable.y, std::max(usable.y, usable.y + usable.height - r.height));
    return r;
}

ScreenRect WindowPlacement::Remembered(const ScreenRect& now, const ScreenRect& offset) {
    return {now.x - offset.x, now.y - offset.y, now.width, now.height};
}

bool WindowPlacement::Load(const PreferenceStore& prefs, ScreenRect& out) {
    for (const char* key : {PREFS_X, PREFS_Y, PREFS_WIDTH, PREFS_HEIGHT})
        if (!prefs.HasKey(key)) return false;
    // A missing key leaves `out` untouched, but a non-positive size returns false with `out`
    // already overwritten.
    out = {prefs.GetInt(PREFS_X), prefs.GetInt(PREFS_Y), prefs.GetInt(PREFS_WIDTH),
           prefs.GetInt(PREFS_HEIGHT)};
    return out.width > 0 && out.height > 0;
}

void WindowPlacement::Save(PreferenceStore& prefs, const ScreenRect& window) {
    ScreenRect saved;
    // A partial or unusable record makes Load fail, so it is written afresh.
    if (Load(prefs, saved) && saved == window) return; // every change rewrites the file
    prefs.SetInt(PREFS_X, window.x);
    prefs.SetInt(PREFS_Y, window.y);
    prefs.SetInt(PREFS_WIDTH, window.width);
    prefs.SetInt(PREFS_HEIGHT, window.height);
}

} // namespace tl
