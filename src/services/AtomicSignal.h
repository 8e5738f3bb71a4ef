#pragma once
// A callback list whose whole list is swapped in one compare-and-exchange on every change, so a
// subscription made from another thread is never lost. Raising goes over the list as it was.

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace tl {

template <class... Args> class AtomicSignal {
public:
    void Add(const void* owner, std::function<void(Args...)> fn) {
        Change([&](List& l) { l.push_back({owner, fn}); });
    }
    void RemoveAll(const void* owner) {
        Change([&](List& l) { std::erase_if(l, [owner](const Handler& h) { return h.owner == owner; }); });
    }
    void Raise(const Args&... args) const {
        const std::shared_ptr<const List> list = _list.load();
        if (!list) return;
        for (const Handler& h : *list)
            if (h.fn) h.fn(args...);
    }
    size_t Count() const {
        const auto list = _list.load();
        return list ? list->size() : 0;
    }
    void Clear() { _list.store(nullptr); }

private:
    struct Handler {
        const void* owner;
        std::function<void(Args...)> fn;
    };
    using List = std::vector<Handler>;
    template <class F> void Change(F&& edit) {
        std::shared_ptr<const List> old = _list.load();
        for (;;) {
            auto next = old ? std::make_shared<List>(*old) : std::make_shared<List>();
            edit(*next);
            if (_list.compare_exchange_weak(old, std::shared_ptr<const List>(std::move(next)))) return;
        }
    }
    std::atomic<std::shared_ptr<const List>> _list;
};

} // namespace tl
