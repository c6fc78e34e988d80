#pragma once
// Fixtures for the cloud tests: a fresh data folder per test, a real SQLite
// store in it, and ways to let its answers arrive without sleeping: wait
// (bounded) until the worker has posted everything, then run a frame's
// main-thread drain.

#include "platform/cloud/AppleSignIn.h"
#include "platform/cloud/CloudFailureSwitch.h"
#include "platform/cloud/CloudStore.h"
#include "platform/cloud/CredentialVerifier.h"
#include "platform/cloud/SqliteDocumentStore.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/device/Reachability.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ostrel::Testing {

using namespace Platform;

inline constexpr std::chrono::seconds storeBound{20};

// Frames until the task completes: each frame first waits (bounded) for the
// store to post what it has, then drains. False when it never completed.
template <class T>
bool settle(DocumentStore& store, const Task<T>& task, int frames = 50) {
    for (int i = 0; i < frames && !task.IsCompleted(); ++i) {
        if (!store.WaitForIdle(storeBound)) return false;
        MainThread::Drain();
    }
    return task.IsCompleted();
}

// A test with its own data folder, a store in it, and a signed-in user id of
// its choosing ("" for nobody).
class StoreTest : public ::testing::Test {
protected:
    StoreTest() {
        Log::MarkMainThread();
        Log::SetEcho(false);
        MainThread::Clear();
        open();
    }
    ~StoreTest() override {
        if (backend) backend->WaitForIdle(storeBound);
        MainThread::Drain();
        MainThread::Clear();
        CloudFailureSwitch::Clear();
        Reachability::SetOffline(false);
        Log::SetEcho(true);
    }

    void open() {
        db.reset();
        backend.reset();
        backend = std::make_shared<SqliteDocumentStore>(folder.path());
        db = std::make_unique<CloudStore>(backend, [this] { return userId; });
    }
    // Closes the store (finishing its queue) and opens the file again.
    void reopen() {
        backend->WaitForIdle(storeBound);
        MainThread::Drain();
        open();
    }

    template <class T>
    Task<T> await(const Task<T>& task) {
        EXPECT_TRUE(settle(*backend, task)) << "the store never answered";
        return task;
    }

    // Direct access as the store tool has it, bound by no rule.
    void put(const std::string& path, FieldMap fields) {
        auto task = backend->Write(StoreCaller::Operator(), DocumentWrite{WriteKind::Set, path, std::move(fields), false});
        ASSERT_TRUE(settle(*backend, task));
        ASSERT_TRUE(task.IsSucceeded()) << task.Error();
    }
    DocumentSnapshot peek(const std::string& path) {
        auto task = backend->Get(StoreCaller::Operator(), path);
        EXPECT_TRUE(settle(*backend, task));
        EXPECT_TRUE(task.IsSucceeded()) << task.Error();
        return task.Result();
    }

    TempFolder folder;
    std::string userId = "UserAAAAAAAAAAAAAAAAAAAAAAAA";
    std::shared_ptr<SqliteDocumentStore> backend;
    std::unique_ptr<CloudStore> db;
    LogCapture log;
};

// Vouches for credentials whose id token it was told about.
class ScriptedVerifier : public CredentialVerifier {
public:
    std::map<std::string, Identity> byToken;
    int calls = 0;

    Identity Verify(const Credential& credential) override {
        ++calls;
        auto it = byToken.find(credential.idToken);
        if (it == byToken.end()) return {{}, {}, "the token is not valid"};
        return it->second;
    }
};

// Answers sign-in requests with the scripted outcomes, in order.
class ScriptedAppleSignIn : public AppleSignIn {
public:
    struct Outcome {
        bool canceled = false;
        std::string error;
        AppleCredential credential;
    };
    std::deque<Outcome> outcomes;
    std::vector<AppleSignInRequest> requests;

    bool IsSupported() const override { return true; }
    Task<AppleCredential> SignInAsync(AppleSignInRequest request) override {
        requests.push_back(request);
        TaskSource<AppleCredential> source;
        if (outcomes.empty()) {
            source.SetError("no scripted outcome");
            return source.GetTask();
        }
        Outcome next = outcomes.front();
        outcomes.pop_front();
        if (next.canceled) source.SetCanceled("the player closed the sign-in sheet");
        else if (!next.error.empty()) source.SetError(next.error);
        else source.SetResult(next.credential);
        return source.GetTask();
    }
};

// The leaf pages of the documents table in a closed store file, in key order
// (SQLite's dbstat table), with the number of documents on each.
struct LeafPage {
    int number = 0;
    int documents = 0;
};
inline std::vector<LeafPage> documentLeaves(const std::filesystem::path& file) {
    std::vector<LeafPage> leaves;
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* list = nullptr;
        sqlite3_prepare_v2(raw, "SELECT pageno, ncell FROM dbstat WHERE name = 'documents' AND pagetype = 'leaf' ORDER BY path",
                           -1, &list, nullptr);
        while (list && sqlite3_step(list) == SQLITE_ROW) leaves.push_back({sqlite3_column_int(list, 0), sqlite3_column_int(list, 1)});
        sqlite3_finalize(list);
    }
    sqlite3_close(raw);
    return leaves;
}
// Overwrites whole pages of a closed store file with garbage.
inline void garblePages(const std::filesystem::path& file, const std::vector<int>& pages) {
    constexpr std::size_t pageSize = 4096;
    std::string bytes = TempFolder::ReadFile(file);
    for (int page : pages) bytes.replace((page - 1) * pageSize, pageSize, pageSize, static_cast<char>(0xA5));
    TempFolder::WriteFile(file, bytes);
}
// Runs SQL on a store file behind the store's back (as damage would).
inline bool runSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* raw = nullptr;
    bool ok = sqlite3_open(file.c_str(), &raw) == SQLITE_OK && sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(raw);
    return ok;
}
inline int countRows(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* raw = nullptr;
    int count = -1;
    if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(raw, sql.c_str(), -1, &query, nullptr) == SQLITE_OK && sqlite3_step(query) == SQLITE_ROW) {
            count = sqlite3_column_int(query, 0);
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(raw);
    return count;
}

inline std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

} // namespace Ostrel::Testing
