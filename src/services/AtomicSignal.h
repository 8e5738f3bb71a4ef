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
        const std::shared_ptr<const List> list = Load();
        if (!list) return;
        for (const Handler& h : *list)
            if (h.fn) h.fn(args...);
    }
    size_t Count() const {
        const auto list = Load();
        return list ? list->size() : 0;
    }
    void Clear() { Store(nullptr); }

private:
    struct Handler {
        const void* owner;
        std::function<void(Args...)> fn;
    };
    using List = std::vector<Handler>;
    template <class F> void Change(F&& edit) {
        std::shared_ptr<const List> old = Load();
        for (;;) {
            auto next = old ? std::make_shared<List>(*old) : std::make_shared<List>();
            edit(*next);
            if (Exchange(old, std::shared_ptr<const List>(std::move(next)))) return;
        }
    }
#if defined(__cpp_lib_atomic_shared_ptr)
    std::shared_ptr<const List> Load() const {
        return _list.load();
    }
    void Store(std::shared_ptr<const List> list) {
        _list.store(std::move(list));
    }
    bool Exchange(std::shared_ptr<const List>& expected, std::shared_ptr<const List> next) {
        return _list.compare_exchange_weak(expected, std::move(next));
    }
    std::atomic<std::shared_ptr<const List>> _list;
#else // a C++ library without atomic<shared_ptr> (the browser build's): the free functions
    std::shared_ptr<const List> Load() const {
        return std::atomic_load(&_list);
    }
    void Store(std::shared_ptr<const List> list) {
        std::atomic_store(&_list, std::move(list));
    }
    bool Exchange(std::shared_ptr<const List>& expected, std::shared_ptr<const List> next) {
        return std::atomic_compare_exchange_weak(&_list, &expected, std::move(next));
    }
    std::shared_ptr<const List> _list;
#endif
};

} // namespace tl
