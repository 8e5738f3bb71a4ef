#pragma once
// A multicast list of parameterless handlers. Handlers run in the order they were added; raising
// an empty list does nothing. The list is replaced whole on every change, so a handler may add or
// remove handlers while the list is being raised (the raise goes on over the old list).

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace tl {

class Notification {
public:
    // Adds a member function of `object`; removal takes the same pair.
    template <class T> void Add(T* object, void (T::*method)()) {
        Entry e{object, KeyOf(method), [object, method] { (object->*method)(); }};
        Change([&](std::vector<Entry>& list) { list.push_back(std::move(e)); });
    }
    template <class T> void Remove(T* object, void (T::*method)()) {
        const auto key = KeyOf(method);
        Change([&](std::vector<Entry>& list) {
            for (size_t i = list.size(); i-- > 0;)
                if (list[i].owner == object && list[i].key == key) {
                    list.erase(list.begin() + static_cast<long>(i));
                    return;
                }
        });
    }
    // Adds a free handler tagged by `owner`; RemoveAll(owner) drops every handler with that tag.
    void Add(const void* owner, std::function<void()> fn) {
        Entry e{owner, {}, std::move(fn)};
        Change([&](std::vector<Entry>& list) { list.push_back(std::move(e)); });
    }
    void RemoveAll(const void* owner) {
        Change([&](std::vector<Entry>& list) {
            std::erase_if(list, [owner](const Entry& e) { return e.owner == owner; });
        });
    }

    void Raise() const {
        const std::shared_ptr<const std::vector<Entry>> list = _list;
        if (!list) return;
        for (const Entry& e : *list)
            e.fn();
    }
    size_t Count() const { return _list ? _list->size() : 0; }

private:
    using Key = std::array<unsigned char, 16>;
    struct Entry {
        const void* owner;
        Key key;
        std::function<void()> fn;
    };
    template <class M> static Key KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }
    template <class F> void Change(F&& edit) {
        auto next =
            _list ? std::make_shared<std::vector<Entry>>(*_list) : std::make_shared<std::vector<Entry>>();
        edit(*next);
        _list = std::move(next);
    }

    std::shared_ptr<const std::vector<Entry>> _list;
};

} // namespace tl
