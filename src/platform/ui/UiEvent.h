#pragma once
// UiEvent<Args...>: the listeners of a control's notification: a button's
// click, a toggle's or slider's value change.
//
// Listeners run in the order added, synchronously, inside Invoke; the list
// is fixed when Invoke starts (one added meanwhile waits for the next).
//   button->onClick.AddListener([this] { Play(); });                  // runtime
//   button->onClick.AddListener(this, &UIManager::SelectLeaderBoard);  // runtime, by method
//   button->onClick.AddPersistentListener(manager, &UIManager::SelectMain, true);
// Runtime listeners belong to whoever added them and are not copied when an
// object template is instantiated (the copy starts without them). A
// persistent listener names its target object, as a binding made in a scene
// does: it is copied with the template and re-pointed at the copy's object
// when the target lies inside the copied tree. It may carry fixed arguments
// (then the event's own arguments are not passed); a persistent listener
// whose target is gone is skipped. RemoveAllListeners removes the runtime
// listeners only, as the scene's bindings stay.

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/event/Event.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <tuple>
#include <vector>

namespace Ostrel::Platform {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent& other) : nextId_(other.nextId_) {
        for (const Entry& e : other.entries_) {
            if (e.persistent) entries_.push_back(e);
        }
    }
    UiEvent& operator=(const UiEvent& other) {
        if (this == &other) return *this;
        entries_.clear();
        for (const Entry& e : other.entries_) {
            if (e.persistent) entries_.push_back(e);
        }
        nextId_ = other.nextId_;
        return *this;
    }

    // ---- Runtime listeners ------------------------------------------------------
    std::uint64_t AddListener(Listener listener) {
        Entry e;
        e.id = nextId_++;
        e.call = [listener = std::move(listener)](Object*, Args... args) { listener(args...); };
        entries_.push_back(std::move(e));
        return entries_.back().id;
    }
    template <class Owner, class R, class... M>
    std::uint64_t AddListener(Owner* owner, R (Owner::*method)(M...)) {
        Entry e;
        e.id = nextId_++;
        e.owner = owner;
        e.method = detail::MethodKey::of(method);
        e.call = [owner, method](Object*, Args... args) { (owner->*method)(args...); };
        entries_.push_back(std::move(e));
        return entries_.back().id;
    }
    void RemoveListener(std::uint64_t id) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; }),
                       entries_.end());
    }
    template <class Owner, class M>
    void RemoveListener(Owner* owner, M method) {
        const auto key = detail::MethodKey::of(method);
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [&](const Entry& e) { return !e.persistent && e.owner == owner && e.method == key; }),
                       entries_.end());
    }
    void RemoveAllListeners() {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.persistent; }),
                       entries_.end());
    }

    // ---- Persistent listeners ------------------------------------------------------
    template <class T, class R, class... M, class... Bound>
    std::uint64_t AddPersistentListener(T* target, R (T::*method)(M...), Bound... bound) {
        static_assert(std::is_base_of_v<Object, T>, "a persistent listener's target is a game object or component");
        Entry e;
        e.id = nextId_++;
        e.persistent = true;
        e.target = Ref<Object>(static_cast<Object*>(target));
        if constexpr (sizeof...(Bound) == 0) {
            e.call = [method](Object* o, Args... args) { (static_cast<T*>(o)->*method)(args...); };
        } else {
            e.call = [method, bound = std::make_tuple(bound...)](Object* o, Args...) {
                std::apply([&](const auto&... b) { (static_cast<T*>(o)->*method)(b...); }, bound);
            };
        }
        entries_.push_back(std::move(e));
        return entries_.back().id;
    }
    void RemovePersistentListeners() {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.persistent; }),
                       entries_.end());
    }

    // ---- Raising ----------------------------------------------------------------------
    void Invoke(Args... args) {
        const auto entries = entries_;
        for (const Entry& e : entries) {
            if (e.persistent) {
                Object* target = e.target.get();
                if (!target) continue;
                e.call(target, args...);
            } else {
                e.call(nullptr, args...);
            }
        }
    }
    std::size_t listenerCount() const { return entries_.size(); }

private:
    struct Entry {
        std::uint64_t id = 0;
        bool persistent = false;
        Ref<Object> target;
        const void* owner = nullptr;
        detail::MethodKey method;
        std::function<void(Object*, Args...)> call;
    };
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
};

} // namespace Ostrel::Platform
