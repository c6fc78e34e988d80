/*
 * Wraps the SQLite store and passes each call on to it, counting only the writes that the
 * `watched` predicate accepts. Reads, queries and seeding never count. A write is waited for
 * before its task is handed back, so a kill after it strikes before the caller has received that
 * task.
 */
#pragma once
// CrashingStore: the SQLite store for a crash test's child, each write
// waited for; the process kills itself with SIGKILL once `killAfter` of
// the writes the test watches have landed (0: before the first of them).

#include "platform/cloud/DocumentStore.h"
#include "platform/cloud/SqliteDocumentStore.h"

#include <csignal>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>

namespace Ostrel::Testing {

[[noreturn]] inline void CrashNow() {
    ::kill(::getpid(), SIGKILL);
    ::_exit(5);
}

class CrashingStore : public Platform::DocumentStore {
public:
    using Watched = std::function<bool(const Platform::DocumentWrite&)>;
    static constexpr std::chrono::seconds kBound{20};

    CrashingStore(std::shared_ptr<Platform::SqliteDocumentStore> inner, int killAfter, Watched watched)
        : inner_(std::move(inner)), killAfter_(killAfter), watched_(std::move(watched)) {}

    Platform::Task<Platform::DocumentSnapshot> Get(Platform::StoreCaller caller, std::string path) override {
        return inner_->Get(std::move(caller), std::move(path));
    }
    Platform::Task<Platform::QuerySnapshot> Query(Platform::StoreCaller caller, std::string path) override {
        return inner_->Query(std::move(caller), std::move(path));
    }
    Platform::Task<void> Write(Platform::StoreCaller caller, Platform::DocumentWrite write) override {
        // Judged before forwarding, because `write` is moved from below.
        const bool watched = watched_(write);
        // Matches only for `killAfter` 0: the first watched write dies here, unforwarded.
        if (watched && landed_ == killAfter_) CrashNow();
        Platform::Task<void> task = inner_->Write(std::move(caller), std::move(write));
        inner_->WaitForIdle(kBound);
        // With `killAfter` 2, the first watched write raises `landed_` to 1 and returns; the
        // second makes it 2 and ends the process.
        if (watched && ++landed_ == killAfter_) CrashNow();
        return task;
    }
    Platform::Task<int> SeedMissing(std::vector<Platform::SeedDocument> defaults) override {
        return inner_->SeedMissing(std::move(defaults));
    }
    bool WaitForIdle(std::chrono::milliseconds timeout) override { return inner_->WaitForIdle(timeout); }

private:
    std::shared_ptr<Platform::SqliteDocumentStore> inner_;
    int killAfter_;
    Watched watched_;
    int landed_ = 0;
};

} // namespace Ostrel::Testing
