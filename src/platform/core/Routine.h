#pragma once
// Routines: frame-spanning work written as C++20 coroutines.
//
// A function returning Routine is a routine body; nothing runs until a
// component starts it with StartCoroutine, which runs it synchronously up to
// its first wait. Waits:
//   co_await NextFrame{};                  the next frame
//   co_await WaitForSeconds{0.5f};         seconds of game time (scaled)
//   co_await WaitForSecondsRealtime{1.0f}; seconds of real time
//   co_await WaitUntil{[&] { return ready; }};  co_await WaitWhile{...};
//   co_await otherHandle;                  a started routine to finish
//   co_await SubRoutine();                 starts it on the same owner and waits
//   co_await task;                         a Task or AsyncOperation to complete
// Rules:
// - A wait never resumes in the frame it began. A timed wait resumes at step 6
//   of the first frame at which at least its time has elapsed since it began
//   (to within 1e-6 s, so that exact multiples of the frame time are kept).
// - Predicates are checked once a frame, at step 6.
// - Waiting on a routine resumes right after that routine ends (or is
//   stopped); if it has already ended, the wait does not suspend.
// - A routine stops when stopped by handle, when its owner's object is
//   deactivated or destroyed, or when all the owner's routines are stopped.
//   Disabling only the component does not stop it.
// - An exception that escapes a routine is logged and ends that routine.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <memory>
#include <vector>

namespace Ostrel::Platform {

class Component;
class Routine;

struct NextFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
// Predicate waits. g++ 12 destroys a closure twice when it is a temporary
// inside a co_await expression and captures by value anything with a
// destructor (a string, a shared pointer, a function), so such a predicate
// must be named before the wait:
//   auto arrived = [name] { return Ready(name); };
//   co_await WaitUntil{arrived};
// Predicates that capture only references, pointers and plain values may be
// written in place. The constructor refuses the unsafe form at compile time.
namespace detail {
template <class F>
constexpr bool SafePredicateArgument =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;
}
struct WaitUntil {
    template <class F>
    explicit WaitUntil(F&& condition) : predicate(std::forward<F>(condition)) {
        static_assert(detail::SafePredicateArgument<F>,
                      "name this predicate before co_await: it captures values with destructors");
    }
    std::function<bool()> predicate;
};
struct WaitWhile {
    template <class F>
    explicit WaitWhile(F&& condition) : predicate(std::forward<F>(condition)) {
        static_assert(detail::SafePredicateArgument<F>,
                      "name this predicate before co_await: it captures values with destructors");
    }
    std::function<bool()> predicate;
};

namespace detail {

enum class WaitKind { None, NextFrame, GameTime, RealTime, Until, While, Routine, Completion };

struct RoutineState {
    std::coroutine_handle<> handle;
    Component* owner = nullptr;
    std::uint64_t order = 0;
    WaitKind wait = WaitKind::None;
    double until = 0.0;          // game or real time at which a timed wait ends
    std::int64_t beganFrame = 0; // frame in which the current wait began
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> awaited;
    std::vector<std::weak_ptr<RoutineState>> waiters;
    bool started = false;
    bool running = false;
    bool done = false;
    bool stopped = false;
};

// Anything a routine can wait on until it reports completion.
template <class T>
concept Completable = requires(const T& t) {
    { t.IsCompleted() } -> std::convertible_to<bool>;
};

} // namespace detail

// A started routine: stop it or wait for it. An empty handle counts as done.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
    bool isDone() const { return !state_ || state_->done; }
    bool isRunning() const { return !isDone(); }
    explicit operator bool() const { return state_ != nullptr; }
    const std::shared_ptr<detail::RoutineState>& state() const { return state_; }
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.state_ == b.state_; }

private:
    std::shared_ptr<detail::RoutineState> state_;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        std::shared_ptr<detail::RoutineState> state = std::make_shared<detail::RoutineState>();

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Suspend {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Suspend await_transform(NextFrame);
        Suspend await_transform(WaitForSeconds wait);
        Suspend await_transform(WaitForSecondsRealtime wait);
        Suspend await_transform(WaitUntil wait);
        Suspend await_transform(WaitWhile wait);
        Suspend await_transform(const RoutineHandle& other);
        Suspend await_transform(Routine&& sub);
        template <detail::Completable T>
        Suspend await_transform(const T& completable) {
            return awaitCompletion([completable] { return completable.IsCompleted(); });
        }
        Suspend awaitCompletion(std::function<bool()> completed);
    };

    // An empty routine: starting it gives a handle that is already done.
    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool empty() const { return !handle_; }
    explicit operator bool() const { return !empty(); }

    // The scheduler takes the coroutine over when it starts it.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

} // namespace Ostrel::Platform
