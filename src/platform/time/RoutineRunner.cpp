#include "platform/time/RoutineRunner.h"

#include "platform/time/Clock.h"

#include <algorithm>

namespace tl {

RoutineRunner::RoutineRunner(const Clock& clock) : _clock(clock) {
    _executing.reserve(16);
}

RoutineRunner::~RoutineRunner() {
    for (RoutineRun* run : _slots) {
        if (run->live && run->root) run->root.destroy();
        delete run;
    }
}

RoutineId RoutineRunner::Start(const void* owner, Routine routine) {
    if (!routine.Valid()) return {};
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.push_back(new RoutineRun());
        _slots.back()->index = index;
    }
    RoutineRun& run = Slot(index);
    run.root = routine.Release();
    run.active = run.root;
    run.wait = {};
    run.owner = owner;
    run.live = true;
    run.stopRequested = false;
    run.runner = this;
    run.root.promise().run = &run;
    _order.push_back(index);
    const RoutineId id{index, run.generation};
    Resume(run);
    return id;
}

void RoutineRunner::SetWait(RoutineRun& run, RoutineWait::Kind kind, double seconds) {
    run.wait.kind = kind;
    run.wait.notBeforeFrame = _clock.Frame() + 1;
    if (kind == RoutineWait::Kind::GameTime)
        run.wait.until = _clock.GameTime() + seconds;
    else if (kind == RoutineWait::Kind::RealTime)
        run.wait.until = _clock.RealTime() + seconds;
    else
        run.wait.until = 0.0;
}

bool RoutineRunner::WaitOver(const RoutineRun& run) const {
    if (_clock.Frame() < run.wait.notBeforeFrame) return false;
    switch (run.wait.kind) {
    case RoutineWait::Kind::GameTime:
        return _clock.GameTime() >= run.wait.until;
    case RoutineWait::Kind::RealTime:
        return _clock.RealTime() >= run.wait.until;
    default:
        return true;
    }
}

bool RoutineRunner::OnStack(const RoutineRun& run) const {
    return std::find(_executing.begin(), _executing.end(), &run) != _executing.end();
}

void RoutineRunner::Resume(RoutineRun& run) {
    _executing.push_back(&run);
    run.wait = {};
    // A nested routine starting or ending hands over to `active` by setting `transfer`; the
    // hand-overs are resumed here, one after another, until the run waits or ends.
    do {
        run.transfer = false;
        run.active.resume();
    } while (run.transfer && run.active);
    _executing.pop_back();
    if (!run.active || run.stopRequested) Finish(run);
}

void RoutineRunner::Finish(RoutineRun& run) {
    if (!run.live) return;
    run.live = false;
    if (run.root) run.root.destroy();
    run.root = {};
    run.active = {};
    run.owner = nullptr;
    run.stopRequested = false;
    ++run.generation;
    ++_deadInOrder;
}

bool RoutineRunner::IsRunning(RoutineId id) const {
    if (!id.Valid() || id.slot >= _slots.size()) return false;
    const RoutineRun& run = *_slots[id.slot];
    return run.live && run.generation == id.generation && !run.stopRequested;
}

void RoutineRunner::Stop(RoutineId id) {
    if (!IsRunning(id)) return;
    RoutineRun& run = Slot(id.slot);
    // A run whose body is on the call stack cannot be destroyed yet: it never resumes again and
    // is destroyed as soon as control leaves it.
    if (OnStack(run)) {
        run.stopRequested = true;
        return;
    }
    Finish(run);
}

void RoutineRunner::StopAll(const void* owner) {
    for (uint32_t index : _order) {
        RoutineRun& run = Slot(index);
        if (run.live && run.owner == owner) Stop({index, run.generation});
    }
}

void RoutineRunner::Step() {
    // Runs started during this step are appended and looked at too; their waits are not over
    // before the next frame, so nothing steps twice in one frame.
    for (size_t i = 0; i < _order.size(); ++i) {
        RoutineRun& run = Slot(_order[i]);
        if (!run.live || run.stopRequested) continue;
        if (WaitOver(run)) Resume(run);
    }
    if (_deadInOrder > 0 && _executing.empty()) Compact();
}

void RoutineRunner::Compact() {
    // Slots return to the free list only here, so a slot never stands twice in _order.
    size_t out = 0;
    for (uint32_t index : _order) {
        if (Slot(index).live)
            _order[out++] = index;
        else
            _free.push_back(index);
    }
    _order.resize(out);
    _deadInOrder = 0;
}

} // namespace tl
