#pragma once
// A list of callbacks with arguments, for the outside services' callbacks. Handlers are tagged
// by an owner so a subscriber can drop all of its own; raising goes over a copy, so a handler
// may subscribe or unsubscribe while it runs.

#include <functional>
#include <utility>
#include <vector>

namespace tl {

template <class... Args> class Signal {
public:
    void Add(const void* owner, std::function<void(Args...)> fn) {
        _handlers.push_back({owner, std::move(fn)});
    }
    void RemoveAll(const void* owner) {
        std::erase_if(_handlers, [owner](const Handler& h) { return h.owner == owner; });
    }
    void Raise(const Args&... args) const {
        const std::vector<Handler> copy = _handlers;
        for (const Handler& h : copy)
            h.fn(args...);
    }
    size_t Count() const { return _handlers.size(); }
    void Clear() { _handlers.clear(); }

private:
    struct Handler {
        const void* owner;
        std::function<void(Args...)> fn;
    };
    std::vector<Handler> _handlers;
};

} // namespace tl
