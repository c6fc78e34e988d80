#pragma once
// KillingStore: the SQLite store of a crash test's child, each write waited
// for, that kills its own process with SIGKILL once a number of the writes
// it counts have landed (before the game hears of the last one). Only the
// writes `counts` accepts are counted, and only while `armed`.

#include "platform/cloud/SqliteDocumentStore.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>

namespace Ostrel::Testing {

[[noreturn]] inline void KillThisProcess() {
    ::kill(::getpid(), SIGKILL);
    ::_exit(5);
}

class KillingStore : public Platform::DocumentStore {
public:
    static constexpr std::chrono::seconds kBound{20};

    KillingStore(std::shared_ptr<Platform::SqliteDocumentStore> inner, int killAfter,
                 std::function<bool(const Platform::DocumentWrite&)> counts)
        : inner_(std::move(inner)), killAfter_(killAfter), counts_(std::move(counts)) {}

    Platform::Task<Platform::DocumentSnapshot> Get(Platform::StoreCaller caller, std::string path) override {
        return inner_->Get(std::move(caller), std::move(path));
    }
    Platform::Task<Platform::QuerySnapshot> Query(Platform::StoreCaller caller, std::string path) override {
        return inner_->Query(std::move(caller), std::move(path));
    }
    Platform::Task<void> Write(Platform::StoreCaller caller, Platform::DocumentWrite write) override {
        const bool counted = armed && counts_(write);
        if (counted && landed_ == killAfter_) KillThisProcess();
        Platform::Task<void> task = inner_->Write(std::move(caller), std::move(write));
        inner_->WaitForIdle(kBound);
        if (counted && ++landed_ == killAfter_) KillThisProcess();
        return task;
    }
    Platform::Task<int> SeedMissing(std::vector<Platform::SeedDocument> defaults) override {
        return inner_->SeedMissing(std::move(defaults));
    }
    bool WaitForIdle(std::chrono::milliseconds timeout) override { return inner_->WaitForIdle(timeout); }

    bool armed = true;

private:
    std::shared_ptr<Platform::SqliteDocumentStore> inner_;
    int killAfter_;
    std::function<bool(const Platform::DocumentWrite&)> counts_;
    int landed_ = 0;
};

} // namespace Ostrel::Testing
