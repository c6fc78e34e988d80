/*
 * Registers a handler under the spy's own address, which is also the key for detaching it, and
 * keeps each raise's arguments as a tuple of decayed copies. The event is held by reference and
 * must outlive the spy.
 */
#pragma once
// EventSpy: attaches to an event for its lifetime and records every raise.

#include "platform/event/Event.h"

#include <functional>
#include <tuple>
#include <type_traits>
#include <vector>

namespace Ostrel::Testing {

template <class EventType>
class EventSpy;

template <class R, class... Args>
class EventSpy<Platform::Event<R(Args...)>> {
public:
    using Call = std::tuple<std::decay_t<Args>...>;

    // A spy on a query answers R{} (or `answer`, see answerWith).
    explicit EventSpy(Platform::Event<R(Args...)>& event) : event_(event) {
        event_.attach(this, [this](Args... args) -> R {
            calls_.emplace_back(args...);
            // Without an `answer_` an int query gets 0.
            if constexpr (!std::is_void_v<R>) return answer_ ? answer_() : R{};
        });
    }
    void answerWith(std::function<R()> answer) requires(!std::is_void_v<R>) { answer_ = std::move(answer); }
    ~EventSpy() { event_.detachAll(this); }
    // The handler captures `this`, so a copy would not be the object being recorded into.
    EventSpy(const EventSpy&) = delete;
    EventSpy& operator=(const EventSpy&) = delete;

    const std::vector<Call>& calls() const { return calls_; }
    std::size_t count() const { return calls_.size(); }
    // Needs at least one recorded call.
    const Call& last() const { return calls_.back(); }

private:
    Platform::Event<R(Args...)>& event_;
    std::vector<Call> calls_;
    std::function<R()> answer_;
};

// Lets `EventSpy spy(event)` deduce its type, since the primary template has no constructor to
// deduce from.
template <class R, class... Args>
EventSpy(Platform::Event<R(Args...)>&) -> EventSpy<Platform::Event<R(Args...)>>;

} // namespace Ostrel::Testing
