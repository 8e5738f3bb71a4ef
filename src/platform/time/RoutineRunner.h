#pragma once
// Owns every started routine of a scene and steps each once per frame, in start order. Each run
// belongs to an owner key (the component that started it); ending the owner's runs at once is
// how switching an object off stops its routines.

#include "platform/time/Routine.h"

#include <cstdint>
#include <vector>

namespace tl {

class Clock;

struct RoutineRun {
    Routine::Handle root;
    Routine::Handle active; // innermost frame, the one that is resumed
    RoutineWait wait;
    const void* owner = nullptr;
    uint32_t generation = 0;
    uint32_t index = 0;
    bool live = false;
    bool stopRequested = false;
    bool transfer = false; // `active` changed to a child that starts or a parent that goes on
    RoutineRunner* runner = nullptr;
};

class RoutineRunner {
public:
    explicit RoutineRunner(const Clock& clock);
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the routine's body up to its first wait. A routine that ends before waiting returns
    // an id that is already finished.
    RoutineId Start(const void* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const void* owner);
    bool IsRunning(RoutineId id) const;
    // Steps every run whose wait is over, once, in start order.
    void Step();

    size_t RunningCount() const { return _order.size() - _deadInOrder; }
    const Clock& GetClock() const { return _clock; }

    // Used by the awaitables.
    void SetWait(RoutineRun& run, RoutineWait::Kind kind, double seconds);

private:
    bool WaitOver(const RoutineRun& run) const;
    void Resume(RoutineRun& run);
    void Finish(RoutineRun& run);
    RoutineRun& Slot(uint32_t index) { return *_slots[index]; }
    bool OnStack(const RoutineRun& run) const;
    void Compact();

    const Clock& _clock;
    std::vector<RoutineRun*> _slots; // stable storage, reused through _free
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _order; // runs in start order; dead ones leave at the next compaction
    size_t _deadInOrder = 0;
    std::vector<RoutineRun*> _executing; // runs whose bodies are on the call stack
};

} // namespace tl
