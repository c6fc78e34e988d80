#pragma once
// Event<R(Args...)>: the static events through which the game's parts talk.
//
// An owning class declares the event type nested in itself and one static
// field of it:
//     using GameCheckType = Event<void(GameType)>;
//     static inline GameCheckType onCheckType;
// A component attaches in OnEnable and detaches in OnDisable:
//     Board::onCheckType.attach(this, &UIManager::SetCheckType);
//     Board::onCheckType.detach(this, &UIManager::SetCheckType);  // or detachAll(this)
// Rules:
// - raise() calls every handler synchronously, in attachment order.
// - The handler list is fixed when a raise starts: a handler attached during
//   the raise is not called by it; one detached during the raise still is.
// - With no handler a raise does nothing; hasHandlers() tells.
// - A query (R not void) answers with the last handler's value, R{} with no
//   handler (false, 0, an empty Ref, the first enumerator, an empty Routine).
// - An event whose handlers take `int&` gathers a total: each adds its share.
// - A claim query (R = Claim<T>) asks every handler, and answers with the
//   last handler that claimed (returned a value); handlers that are "not
//   mine" return std::nullopt.
// Events belong to the main thread.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Ostrel::Platform {

template <class T>
using Claim = std::optional<T>;

namespace detail {
template <class T>
struct IsClaim : std::false_type {};
template <class T>
struct IsClaim<std::optional<T>> : std::true_type {};

// A member-function pointer kept as bytes, to detach by (owner, method)
// without comparing callables.
struct MethodKey {
    unsigned char bytes[2 * sizeof(void*)] = {};
    std::size_t size = 0;
    template <class M>
    static MethodKey of(M method) {
        static_assert(sizeof(M) <= sizeof(bytes));
        MethodKey key;
        std::memcpy(key.bytes, &method, sizeof(M));
        key.size = sizeof(M);
        return key;
    }
    bool operator==(const MethodKey& o) const {
        return size == o.size && std::memcmp(bytes, o.bytes, size) == 0;
    }
};
} // namespace detail

template <class Signature>
class Event;

template <class R, class... Args>
class Event<R(Args...)> {
public:
    using Result = R;
    using Function = std::function<R(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // ---- Attaching ---------------------------------------------------------
    // Returns an id that detach(id) accepts.
    template <class Owner, class Method>
        requires std::is_member_function_pointer_v<Method>
    std::uint64_t attach(Owner* owner, Method method) {
        auto call = [owner, method](Args... args) -> R { return (owner->*method)(std::forward<Args>(args)...); };
        return add(owner, detail::MethodKey::of(method), Function(std::move(call)));
    }
    // A free function or lambda bound to an owner (detach with detachAll(owner) or the id).
    std::uint64_t attach(const void* owner, Function function) { return add(owner, {}, std::move(function)); }

    template <class Owner, class Method>
        requires std::is_member_function_pointer_v<Method>
    void detach(Owner* owner, Method method) {
        const auto key = detail::MethodKey::of(method);
        const void* const sought = owner;
        // Only the latest attachment of this pair goes, as a delegate removes one.
        // The owners are looked through in their own dense list: a board's
        // hundreds of pieces each leave a dozen events when they go.
        for (std::size_t i = owners_.size(); i-- > 0;) {
            if (owners_[i] != sought) continue;
            Handler& h = handlers_[i];
            if (h.live() && h.method == key) {
                kill(h);
                break;
            }
        }
        compact();
    }
    void detach(std::uint64_t id) {
        for (auto& h : handlers_) {
            if (h.live() && h.id == id) kill(h);
        }
        compact();
    }
    void detachAll(const void* owner) {
        for (auto& h : handlers_) {
            if (h.live() && h.owner == owner) kill(h);
        }
        compact();
    }
    void clear() {
        for (auto& h : handlers_) {
            if (h.live()) kill(h);
        }
        compact();
    }

    bool hasHandlers() const { return live_ > 0; }
    std::size_t handlerCount() const { return live_; }

    // ---- Raising -------------------------------------------------------------
    R raise(Args... args) {
        const std::uint64_t stamp = ++clock_;
        const std::size_t count = handlers_.size();
        ++depth_;
        struct Leave {
            Event* self;
            ~Leave() {
                if (--self->depth_ == 0) self->compact();
            }
        } leave{this};
        if constexpr (std::is_void_v<R>) {
            for (std::size_t i = 0; i < count; ++i) {
                if (handlers_[i].callableAt(stamp)) handlers_[i].function(args...);
            }
        } else if constexpr (detail::IsClaim<R>::value) {
            R answer{};
            for (std::size_t i = 0; i < count; ++i) {
                if (!handlers_[i].callableAt(stamp)) continue;
                R reply = handlers_[i].function(args...);
                if (reply.has_value()) answer = std::move(reply);
            }
            return answer;
        } else {
            R answer{};
            for (std::size_t i = 0; i < count; ++i) {
                if (handlers_[i].callableAt(stamp)) answer = handlers_[i].function(args...);
            }
            return answer;
        }
    }
    R operator()(Args... args) { return raise(std::forward<Args>(args)...); }

private:
    static constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

    struct Handler {
        const void* owner;
        detail::MethodKey method;
        Function function;
        std::uint64_t id;
        std::uint64_t attachedAt;
        std::uint64_t detachedAt = kNever;
        bool live() const { return detachedAt == kNever; }
        bool callableAt(std::uint64_t stamp) const { return attachedAt < stamp && detachedAt > stamp; }
    };

    std::uint64_t add(const void* owner, detail::MethodKey key, Function function) {
        const std::uint64_t id = ++nextId_;
        handlers_.push_back(Handler{owner, key, std::move(function), id, ++clock_});
        owners_.push_back(owner);
        ++live_;
        return id;
    }
    void kill(Handler& h) {
        h.detachedAt = ++clock_;
        --live_;
        ++dead_;
    }
    // Dead entries leave only when no raise is running, so a running raise
    // keeps its indices (and the functions it calls stay where they are).
    void compact() {
        if (depth_ > 0 || dead_ == 0) return;
        if (dead_ * 2 < handlers_.size() && dead_ < 64 && live_ > 0) return;
        std::erase_if(handlers_, [](const Handler& h) { return !h.live(); });
        owners_.clear();
        for (const Handler& h : handlers_) owners_.push_back(h.owner);
        dead_ = 0;
    }

    // A deque, so that attaching during a raise never moves a handler that
    // is running.
    std::deque<Handler> handlers_;
    std::vector<const void*> owners_; // handlers_[i].owner, for detach's search
    std::uint64_t clock_ = 0;
    std::uint64_t nextId_ = 0;
    std::size_t live_ = 0;
    std::size_t dead_ = 0;
    int depth_ = 0;
};

} // namespace Ostrel::Platform
