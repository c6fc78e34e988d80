#pragma once
// StoredRecord: the user record a crash test's child left in its SQLite
// store, read field by field ("group/field") as the store holds it. The
// player's id is the one the child kept in DATA/uid.

#include "platform/cloud/FieldValue.h"
#include "platform/cloud/SqliteDocumentStore.h"
#include "platform/core/MainThread.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace Ostrel::Testing {

class StoredRecord {
public:
    StoredRecord(const std::filesystem::path& dataFolder, const std::filesystem::path& storeFolder)
        : store_(std::make_shared<Platform::SqliteDocumentStore>(storeFolder)) {
        std::ifstream(dataFolder / "uid") >> uid_;
    }
    ~StoredRecord() {
        store_.reset();
        Platform::MainThread::Clear();
    }
    StoredRecord(const StoredRecord&) = delete;
    StoredRecord& operator=(const StoredRecord&) = delete;

    const std::string& uid() const { return uid_; }
    std::optional<Platform::FieldValue> field(const std::string& key) const {
        const std::string group = key.substr(0, key.find('/'));
        auto read = store_->Get(Platform::StoreCaller::Operator(), "users/" + uid_ + "/" + group + "/" + group);
        store_->WaitForIdle(std::chrono::seconds(20));
        Platform::MainThread::Drain();
        if (!read.IsSucceeded()) return std::nullopt;
        const Platform::FieldValue* value = read.Result().Find(key.substr(key.find('/') + 1));
        return value ? std::optional<Platform::FieldValue>(*value) : std::nullopt;
    }

private:
    std::shared_ptr<Platform::SqliteDocumentStore> store_;
    std::string uid_;
};

} // namespace Ostrel::Testing
