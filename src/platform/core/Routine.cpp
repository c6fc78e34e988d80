/*
 * Turns each co_await into a record in the shared RoutineState: an overload stores the deadline,
 * predicate or awaited routine, and beginWait adds the kind and the current frame. Nothing here
 * resumes a coroutine. The state is separate from the coroutine frame, so a handle can still ask
 * for it after the frame is gone.
 */
#include "platform/core/Routine.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <exception>

namespace Ostrel::Platform {

// Reached after an escaped exception too, since unhandled_exception returns normally. The frame
// stays suspended here until its handle is destroyed.
void Routine::FinalAwaiter::await_suspend(Handle h) noexcept { h.promise().state->done = true; }

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrowing inside the active handler recovers the exception's type for the catches
        // below.
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("routine: ") + e.what());
    } catch (...) {
        Log::Exception("routine: unknown exception");
    }
}

namespace {
Routine::promise_type::Suspend beginWait(detail::RoutineState& s, detail::WaitKind kind) {
    s.wait = kind;
    s.beganFrame = Engine::exists() ? Engine::current().clock().frameCount : 0;
    // False means not ready, so the coroutine suspends.
    return {false};
}
} // namespace

Routine::promise_type::Suspend Routine::promise_type::await_transform(NextFrame) {
    return beginWait(*state, detail::WaitKind::NextFrame);
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForSeconds wait) {
    state->until = Engine::current().clock().time + wait.seconds;
    return beginWait(*state, detail::WaitKind::GameTime);
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForSecondsRealtime wait) {
    state->until = Engine::current().clock().unscaledTime + wait.seconds;
    return beginWait(*state, detail::WaitKind::RealTime);
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitUntil wait) {
    state->predicate = std::move(wait.predicate);
    return beginWait(*state, detail::WaitKind::Until);
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitWhile wait) {
    state->predicate = std::move(wait.predicate);
    return beginWait(*state, detail::WaitKind::While);
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(const RoutineHandle& other) {
    // This also covers an empty handle, so the state used below is not null.
    if (other.isDone()) return {true};
    state->awaited = other.state();
    // The link back is weak, while awaited is strong; two strong links would keep both states
    // alive in a cycle.
    other.state()->waiters.push_back(state);
    return beginWait(*state, detail::WaitKind::Routine);
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(Routine&& sub) {
    RoutineHandle handle = Engine::current().startRoutine(state->owner, std::move(sub));
    // If the sub-routine has already finished when startRoutine returns, the outer one continues
    // without suspending.
    return await_transform(handle);
}

Routine::promise_type::Suspend Routine::promise_type::awaitCompletion(std::function<bool()> completed) {
    state->predicate = std::move(completed);
    return beginWait(*state, detail::WaitKind::Completion);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        // Both objects would otherwise destroy the same frame.
        other.handle_ = {};
    }
    return *this;
}

// Frees a frame that was never handed over; release() empties the handle, so a started routine is
// untouched.
Routine::~Routine() {
    if (handle_) handle_.destroy();
}

} // namespace Ostrel::Platform
