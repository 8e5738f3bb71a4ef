#include "platform/time/Routine.h"

#include "platform/time/RoutineRunner.h"

#include <cstdlib>
#include <exception>
#include <new>
#include <vector>

#include "platform/log/Log.h"

namespace tl {

namespace {

// Coroutine frames are recycled through free lists by size class so that routines started during
// a wave do not reach the heap once the lists are warm.
constexpr std::size_t FRAME_GRANULE = 64;
constexpr std::size_t POOLED_CLASSES = 32; // frames up to 2 KiB are pooled

std::vector<void*>& FreeList(std::size_t sizeClass) {
    // Never destroyed: frames freed after static destruction still have somewhere to go, and the
    // recycled frames stay reachable until the process ends.
    static auto* const lists = new std::vector<void*>[POOLED_CLASSES];
    return lists[sizeClass];
}

std::size_t SizeClass(std::size_t size) {
    return (size + FRAME_GRANULE - 1) / FRAME_GRANULE;
}

} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = SizeClass(size);
    if (c < POOLED_CLASSES) {
        auto& list = FreeList(c);
        if (!list.empty()) {
            void* p = list.back();
            list.pop_back();
            return p;
        }
        return ::operator new(c* FRAME_GRANULE);
    }
    return ::operator new(size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) {
    const std::size_t c = SizeClass(size);
    if (c < POOLED_CLASSES) {
        FreeList(c).push_back(p);
        return;
    }
    ::operator delete(p);
}

void Routine::promise_type::unhandled_exception() {
    // Routines of this engine do not throw; an escaping exception is a programming error.
    Log::Error("a routine let an exception escape");
    std::terminate();
}

void Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    RoutineRun* run = p.run;
    if (!run) return; // a child run on the spot: its parent goes on from its own await
    if (p.parent) {
        run->active = Handle::from_address(p.parent.address());
        run->transfer = true;
        return;
    }
    run->active = {};
}

bool Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    promise_type& child = _handle.promise();
    child.parent = parent;
    child.run = parent.promise().run;
    if (!child.run) { // not started by a runner: the child runs now, as far as it goes
        _handle.resume();
        return !_handle.done();
    }
    child.run->active = _handle;
    child.run->transfer = true;
    return true;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    if (RoutineRun* run = h.promise().run) run->runner->SetWait(*run, RoutineWait::Kind::Frame, 0.0);
}

void GameSeconds::await_suspend(Routine::Handle h) const noexcept {
    if (RoutineRun* run = h.promise().run) run->runner->SetWait(*run, RoutineWait::Kind::GameTime, seconds);
}

void RealSeconds::await_suspend(Routine::Handle h) const noexcept {
    if (RoutineRun* run = h.promise().run) run->runner->SetWait(*run, RoutineWait::Kind::RealTime, seconds);
}

} // namespace tl
