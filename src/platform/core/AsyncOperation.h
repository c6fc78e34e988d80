#pragma once
// AsyncOperation: progress of an asynchronous scene load. A routine can wait
// for it with `co_await operation` or `WaitUntil{[op] { return op.isDone(); }}`.

#include <memory>

namespace Ostrel::Platform {

class AsyncOperation {
public:
    struct State {
        bool done = false;
        float progress = 0.0f;
    };

    AsyncOperation() : state_(std::make_shared<State>()) {}
    bool isDone() const { return state_->done; }
    bool IsCompleted() const { return state_->done; }
    float progress() const { return state_->progress; }
    const std::shared_ptr<State>& state() const { return state_; }

private:
    std::shared_ptr<State> state_;
};

} // namespace Ostrel::Platform
