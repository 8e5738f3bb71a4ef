#pragma once
// A chain of live objects, newest first, threaded through each one's own `previous` pointer: the
// newest live one is current, and whichever goes first leaves the chain whole (none is left
// pointing at it). The engines and the platforms of a process are chained this way.

namespace tl {

// Puts `item` at the head of the chain.
template <class T> void LinkNewest(T*& newest, T& item, T* T::*previous) {
    item.*previous = newest;
    newest = &item;
}

// Takes `item` out of the chain, wherever it stands in it.
template <class T> void Unlink(T*& newest, T& item, T* T::*previous) {
    if (newest == &item) {
        newest = item.*previous;
        return;
    }
    for (T* other = newest; other; other = other->*previous)
        if (other->*previous == &item) {
            other->*previous = item.*previous;
            return;
        }
}

} // namespace tl
