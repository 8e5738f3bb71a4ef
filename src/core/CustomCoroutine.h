#pragma once
// A restartable handle binding one routine function to one owner component. Start(args) ends the
// run in progress (without raising Finished) and begins a new one; a run that completes on its
// own clears the handle and raises Finished. When the owner's object is switched off the engine
// ends the run, but the handle is not told: IsProcessing stays true until the next Start or Stop.

#include "platform/scene/Component.h"
#include "platform/scene/Notification.h"

#include <functional>
#include <tuple>

namespace tl {

class CustomCoroutineBase {
public:
    explicit CustomCoroutineBase(Component& owner) : _owner(&owner) {}
    virtual ~CustomCoroutineBase() = default;

    bool IsProcessing() const { return _coroutine.Valid(); }
    void Stop() {
        if (!_coroutine.Valid()) return;
        _owner->StopRoutine(_coroutine);
        _coroutine = {};
    }
    Notification& Finished() { return _finished; }

protected:
    Component* _owner;
    RoutineId _coroutine;
    uint64_t _run = 0; // tells a run's own completion from that of a run that replaced it
    Notification _finished;
};

template <class... Args> class CustomCoroutine : public CustomCoroutineBase {
public:
    using RoutineFunction = std::function<Routine(Args...)>;

    CustomCoroutine(Component& owner, RoutineFunction routine)
        : CustomCoroutineBase(owner), _routine(std::move(routine)) {}

    void Start(Args... args) {
        Stop();
        const uint64_t run = ++_run;
        const RoutineId id = _owner->StartRoutine(Process(run, args...));
        // A run that ended before its first wait has already cleared the handle.
        if (_run == run && _owner->IsRoutineRunning(id)) _coroutine = id;
    }

private:
    Routine Process(uint64_t run, Args... args) {
        co_await _routine(args...);
        if (_run != run) co_return;
        _coroutine = {};
        _finished.Raise();
    }

    RoutineFunction _routine;
};

} // namespace tl
