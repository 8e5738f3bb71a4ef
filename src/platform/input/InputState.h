#pragma once
// The input of one frame, filled by whoever drives the engine (the window's events, the headless
// bot or a test script) before the frame runs. Positions are in window pixels, origin top-left.

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>

namespace tl {

enum class Key : uint8_t { Num1, Num2, Num3, Num4, Escape, Space, F1, F11, Left, Right, Count };

class InputState {
public:
    // Pointer (mouse button or first touch).
    bool PointerDown() const { return _pointerDown; } // went down this frame
    bool PointerUp() const { return _pointerUp; }     // went up this frame
    bool PointerHeld() const { return _pointerHeld; }
    glm::vec2 PointerPosition() const { return _pointerPosition; }

    bool KeyHeld(Key k) const { return _keys[static_cast<size_t>(k)]; }
    // Went down this frame (also when it came back up within the same frame).
    bool KeyPressed(Key k) const { return _keysPressed[static_cast<size_t>(k)]; }
    // Mouse wheel notches turned this frame; positive away from the user.
    int WheelSteps() const { return _wheelSteps; }

    // Called by the driver.
    void SetPointerPosition(glm::vec2 p) { _pointerPosition = p; }
    void PressPointer(glm::vec2 p);
    void ReleasePointer(glm::vec2 p);
    void SetKey(Key k, bool held) {
        if (held && !_keys[static_cast<size_t>(k)]) _keysPressed[static_cast<size_t>(k)] = true;
        _keys[static_cast<size_t>(k)] = held;
    }
    void AddWheelSteps(int steps) { _wheelSteps += steps; }
    // Clears the one-frame edges; the frame loop calls it after each frame.
    void EndFrame() { _pointerDown = _pointerUp = false, _wheelSteps = 0, _keysPressed = {}; }

private:
    bool _pointerDown = false;
    bool _pointerUp = false;
    bool _pointerHeld = false;
    glm::vec2 _pointerPosition{0.0f};
    int _wheelSteps = 0;
    std::array<bool, static_cast<size_t>(Key::Count)> _keys{};
    std::array<bool, static_cast<size_t>(Key::Count)> _keysPressed{};
};

inline void InputState::PressPointer(glm::vec2 p) {
    _pointerPosition = p;
    _pointerDown = true;
    _pointerHeld = true;
}

inline void InputState::ReleasePointer(glm::vec2 p) {
    _pointerPosition = p;
    _pointerUp = true;
    _pointerHeld = false;
}

} // namespace tl
