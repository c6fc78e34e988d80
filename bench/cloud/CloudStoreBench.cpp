// The embedded store's speed, on this machine's disk with durability on
// (WAL, synchronous=FULL), measured in wall time:
// - a confirmed single-field write (merge-set, waited for until its result
//   has reached the main thread): target at most 2 ms;
// - reading a user record of seven groups the way the game does at start
//   (seven collection queries, each waited for before the next): at most 1 ms;
// - 1000 writes queued in one frame, until every result has arrived: at most 1 s.
// - beside them, the bare sync of the same disk (a page written to a file in
//   the same temp folder, then fdatasync, the call the store's commit
//   makes): the confirmed write is bound by it and should stay within 1.3
//   times of it;
// - and the same disk's sync of what a write-ahead log commit of one page
//   writes (a 24-byte frame header and a 4096-byte page at the log's next
//   frame, in a log that wraps at 1000 frames): the write's distance from
//   this row is what the log's format costs;
// - and a bare SQLite commit of the same row in a table of the store's shape
//   with the store's settings (write-ahead log, synchronous=FULL), from one
//   thread: the confirmed write's distance from this row is the store's own
//   cost (its queue, its worker, its field codec, the result's way back).

#include "platform/cloud/CloudStore.h"
#include "platform/cloud/SqliteDocumentStore.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace Ostrel::Platform;

namespace {

const std::string user = "BenchBenchBenchBenchBenchBen";
const std::vector<std::string> groups = {"general", "settings", "booster", "joker", "reward", "ticket", "spin"};

// A store in a fresh folder on disk (the temp folder is on the same disk
// here), removed afterwards.
class BenchStore {
public:
    BenchStore() {
        Log::SetEcho(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "ostrel-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder_ = pattern;
        backend = std::make_shared<SqliteDocumentStore>(folder_);
        db = std::make_unique<CloudStore>(backend, [] { return user; });
    }
    ~BenchStore() {
        db.reset();
        backend.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // Frames until the task has completed.
    template <class T>
    void await(const Task<T>& task) {
        while (!task.IsCompleted()) {
            backend->WaitForIdle(std::chrono::seconds(30));
            MainThread::Drain();
        }
    }

    DocumentReference group(const std::string& name) const {
        return db->Collection("users").Document(user).Collection(name).Document(name);
    }

    std::shared_ptr<SqliteDocumentStore> backend;
    std::unique_ptr<CloudStore> db;

private:
    std::filesystem::path folder_;
};

void BM_ConfirmedSingleFieldWrite(benchmark::State& state) {
    BenchStore store;
    auto general = store.group("general");
    store.await(general.MergeAsync({{"coin", 2000}}));
    std::int64_t coins = 2000;
    for (auto _ : state) {
        auto write = general.MergeAsync({{"coin", ++coins}});
        store.await(write);
        if (!write.IsSucceeded()) state.SkipWithError(write.Error().c_str());
    }
}
BENCHMARK(BM_ConfirmedSingleFieldWrite)->UseRealTime()->Unit(benchmark::kMillisecond);

// A file of its own in a fresh folder beside the store's, removed afterwards.
class BareFile {
public:
    BareFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ostrel-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder_ = pattern;
        fd = ::open((folder_ / "sync").c_str(), O_CREAT | O_RDWR, 0600);
        if (fd < 0) std::abort();
    }
    ~BareFile() {
        ::close(fd);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    const std::filesystem::path& Folder() const { return folder_; }
    bool Write(const std::vector<char>& bytes, std::size_t size, off_t at) const {
        return ::pwrite(fd, bytes.data(), size, at) == ssize_t(size);
    }

    int fd = -1;

private:
    std::filesystem::path folder_;
};

void BM_BareDiskSync(benchmark::State& state) {
    BareFile file;
    std::vector<char> page(4096, 'x');
    for (auto _ : state) {
        if (!file.Write(page, page.size(), 0) || ::fdatasync(file.fd) != 0) state.SkipWithError("the sync failed");
        ++page[0];
    }
}
BENCHMARK(BM_BareDiskSync)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BareLogFrameSync(benchmark::State& state) {
    constexpr off_t frame = 24 + 4096;
    constexpr int frames = 1000;
    BareFile file;
    std::vector<char> page(4096, 'x');
    auto writeFrame = [&](int at) {
        return file.Write(page, 24, at * frame) && file.Write(page, page.size(), at * frame + 24);
    };
    // The log has reached its full length, as the store's has after its first round.
    for (int i = 0; i < frames; ++i) {
        if (!writeFrame(i)) std::abort();
    }
    if (::fdatasync(file.fd) != 0) std::abort();
    int next = 0;
    for (auto _ : state) {
        if (!writeFrame(next) || ::fdatasync(file.fd) != 0) state.SkipWithError("the sync failed");
        next = (next + 1) % frames;
        ++page[0];
    }
}
BENCHMARK(BM_BareLogFrameSync)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BareSqliteCommit(benchmark::State& state) {
    BareFile folder; // its folder holds the database beside the sync file
    const std::string file = (std::filesystem::path(folder.Folder()) / "bare.sqlite3").string();
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) std::abort();
    auto exec = [db](const char* sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    };
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
    exec("CREATE TABLE documents (collection TEXT NOT NULL, id TEXT NOT NULL, fields TEXT NOT NULL,"
         " PRIMARY KEY (collection, id)) WITHOUT ROWID");
    sqlite3_stmt *begin = nullptr, *put = nullptr, *commit = nullptr;
    sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO documents VALUES ('users/bench/general', 'general', ?1)", -1, &put, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
    std::int64_t coins = 2000;
    for (auto _ : state) {
        char fields[64];
        std::snprintf(fields, sizeof fields, "{\"coin\":{\"int\":%lld}}", static_cast<long long>(++coins));
        sqlite3_step(begin);
        sqlite3_reset(begin);
        sqlite3_bind_text(put, 1, fields, -1, SQLITE_TRANSIENT);
        sqlite3_step(put);
        sqlite3_reset(put);
        if (sqlite3_step(commit) != SQLITE_DONE) state.SkipWithError("the commit failed");
        sqlite3_reset(commit);
    }
    sqlite3_finalize(begin);
    sqlite3_finalize(put);
    sqlite3_finalize(commit);
    sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteCommit)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ReadSevenGroupUserRecord(benchmark::State& state) {
    BenchStore store;
    // A full record: about the fields the game keeps per group.
    const std::vector<int> fieldsPerGroup = {20, 15, 6, 5, 6, 5, 2};
    std::vector<Task<void>> writes;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        FieldMap fields;
        for (int f = 0; f < fieldsPerGroup[g]; ++f) {
            if (f % 3 == 0) fields.emplace("f" + std::to_string(f), "0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0");
            else fields.emplace("f" + std::to_string(f), std::int64_t{1'700'000'000} + f);
        }
        writes.push_back(store.group(groups[g]).SetAsync(std::move(fields)));
    }
    for (const auto& w : writes) store.await(w);
    std::size_t read = 0;
    for (auto _ : state) {
        for (const auto& name : groups) {
            auto query = store.db->Collection("users").Document(user).Collection(name).GetSnapshotAsync();
            store.await(query);
            for (const auto& document : query.Result()) read += document.ToDictionary().size();
        }
    }
    benchmark::DoNotOptimize(read);
}
BENCHMARK(BM_ReadSevenGroupUserRecord)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ThousandQueuedWritesDrain(benchmark::State& state) {
    BenchStore store;
    int round = 0;
    for (auto _ : state) {
        std::vector<Task<void>> writes;
        writes.reserve(1000);
        for (int i = 0; i < 1000; ++i) {
            writes.push_back(store.group(groups[i % groups.size()]).MergeAsync({{"f" + std::to_string(i % 40), round * 1000 + i}}));
        }
        for (const auto& w : writes) store.await(w);
        ++round;
    }
}
BENCHMARK(BM_ThousandQueuedWritesDrain)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
