#pragma once
// Frame-stepped routines as C++20 coroutines. A routine is a function returning `Routine` that
// waits with `co_await NextFrame{}`, `co_await GameSeconds{t}`, `co_await RealSeconds{t}` or
// `co_await OtherRoutine(...)` (nested: the parent resumes in the frame the child ends).
// A `RoutineRunner` owns started routines and steps each once per frame.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace tl {

class RoutineRunner;
struct RoutineRun;

// What the innermost frame of a run waits for.
struct RoutineWait {
    enum class Kind : uint8_t { None, Frame, GameTime, RealTime };
    Kind kind = Kind::None;
    uint64_t notBeforeFrame = 0;
    double until = 0.0;
};

class Routine {
public:
    struct promise_type {
        RoutineRun* run = nullptr;
        std::coroutine_handle<> parent;

        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(_handle); }
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a routine runs it as a nested child of the awaiting routine. The runner resumes
    // the child, and the parent again once the child ends, in its resume loop: no handle is
    // returned from a suspension, so the stack stays flat without tail calls.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    bool await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle h) : _handle(h) {}
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

// Waits one frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits this many seconds of game time (scaled; frozen at time scale 0). At least one frame.
struct GameSeconds {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits this many seconds of real time (unaffected by the time scale). At least one frame.
struct RealSeconds {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Identifies one run; stale ids are harmless (generation-checked).
struct RoutineId {
    uint32_t slot = UINT32_MAX;
    uint32_t generation = 0;
    bool Valid() const { return slot != UINT32_MAX; }
    bool operator==(const RoutineId&) const = default;
};

} // namespace tl
