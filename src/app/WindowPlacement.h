#pragma once
// Where the game window opens: the first time, portrait and as tall as 90 % of the screen's usable
// height allows (narrower screens limit it by width); later, where the player left it, kept
// inside the screen and never below the minimum size. Pure arithmetic; the front end reads the
// screen and the preferences.

namespace tl {

class PreferenceStore;

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenRect&) const = default;
};

struct WindowPlacement {
    static constexpr int MIN_WIDTH = 270;
    static constexpr int MIN_HEIGHT = 480;
    static constexpr float SCREEN_SHARE = 0.9f;
    static constexpr float ASPECT = 9.0f / 16.0f; // width over height
    static constexpr const char* PREFS_X = "WindowX";
    static constexpr const char* PREFS_Y = "WindowY";
    static constexpr const char* PREFS_WIDTH = "WindowWidth";
    static constexpr const char* PREFS_HEIGHT = "WindowHeight";

    // The first window on a screen whose usable area is `usable`, centred on it.
    static ScreenRect First(const ScreenRect& usable);
    // A remembered window moved and shrunk as needed to lie whole inside `usable`.
    static ScreenRect Restore(const ScreenRect& saved, const ScreenRect& usable);

    // What to remember of a window whose client area is at `now`: a window manager that frames
    // the window puts its client area elsewhere than asked (inside the border, below the title
    // bar), and `offset` is how far it put it (where it reported the client after placing it,
    // less where it was asked to go). Taking it off means that asking for the remembered place
    // next time brings the window back exactly where it was, instead of a title bar lower.
    static ScreenRect Remembered(const ScreenRect& now, const ScreenRect& offset);

    // The remembered window, when all four values are saved.
    static bool Load(const PreferenceStore& prefs, ScreenRect& out);
    static void Save(PreferenceStore& prefs, const ScreenRect& window);
};

} // namespace tl
