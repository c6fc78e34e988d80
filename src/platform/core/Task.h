#pragma once
// Task<T>: the result of asynchronous work (a store read or write, an HTTP
// request, a sign-in).
//
// The work finishes through its TaskSource, from any thread; the task itself
// completes on the main thread at the start of a later frame (MainThread),
// never inside the call that started it, even when the answer is known at
// once. Continuations run on the main thread when it completes, in the order
// they were added; one added after completion is posted to the next frame.
// A routine can wait for a task with `co_await task`.

#include "platform/core/MainThread.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace Ostrel::Platform {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

template <class T>
class Task {
public:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    using Continuation = std::function<void(const Task&)>;

    Task() : state_(std::make_shared<State>()) {}

    TaskStatus Status() const { return state_->status; }
    bool IsCompleted() const { return state_->status != TaskStatus::Pending; }
    bool IsSucceeded() const { return state_->status == TaskStatus::Succeeded; }
    bool IsFaulted() const { return state_->status == TaskStatus::Faulted; }
    bool IsCanceled() const { return state_->status == TaskStatus::Canceled; }
    // The value of a succeeded task; a default value otherwise.
    const Value& Result() const { return state_->value; }
    // Why a faulted or canceled task failed.
    const std::string& Error() const { return state_->error; }

    void ContinueWithOnMainThread(Continuation next) const {
        if (IsCompleted()) {
            Task self = *this;
            MainThread::Post([self, next = std::move(next)] { next(self); });
        } else {
            state_->continuations.push_back(std::move(next));
        }
    }

    // A task already finished: it still completes only at the next frame.
    static Task FromResult(Value value);
    static Task FromError(std::string error);

private:
    template <class>
    friend class TaskSource;

    struct State {
        TaskStatus status = TaskStatus::Pending;
        Value value{};
        std::string error;
        std::vector<Continuation> continuations;
    };

    void completeNow(TaskStatus status, Value value, std::string error) const {
        if (IsCompleted()) return;
        state_->status = status;
        state_->value = std::move(value);
        state_->error = std::move(error);
        auto continuations = std::move(state_->continuations);
        for (auto& next : continuations) next(*this);
    }

    std::shared_ptr<State> state_;
};

// The finishing side of a Task. Any thread may finish it; the first finish wins.
template <class T>
class TaskSource {
public:
    using Value = typename Task<T>::Value;

    Task<T> GetTask() const { return task_; }

    void SetResult(Value value = Value{}) const { post(TaskStatus::Succeeded, std::move(value), {}); }
    void SetError(std::string error) const { post(TaskStatus::Faulted, Value{}, std::move(error)); }
    void SetCanceled(std::string why = "canceled") const { post(TaskStatus::Canceled, Value{}, std::move(why)); }

private:
    void post(TaskStatus status, Value value, std::string error) const {
        Task<T> task = task_;
        MainThread::Post([task, status, value = std::move(value), error = std::move(error)]() mutable {
            task.completeNow(status, std::move(value), std::move(error));
        });
    }

    Task<T> task_;
};

template <class T>
Task<T> Task<T>::FromResult(Value value) {
    TaskSource<T> source;
    source.SetResult(std::move(value));
    return source.GetTask();
}

template <class T>
Task<T> Task<T>::FromError(std::string error) {
    TaskSource<T> source;
    source.SetError(std::move(error));
    return source.GetTask();
}

} // namespace Ostrel::Platform
