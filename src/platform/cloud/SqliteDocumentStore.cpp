#include "platform/cloud/SqliteDocumentStore.h"

#include "platform/cloud/AccessRules.h"
#include "platform/cloud/FieldCodec.h"
#include "platform/cloud/StorePath.h"
#include "platform/core/Log.h"
#include "platform/prefs/AtomicFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace Ostrel::Platform {
namespace {

// Marks our files ("OSTL") so that another program's database is told apart.
constexpr int applicationId = 0x4F53544C;
constexpr int formatVersion = 1;
// Operations queued together share one transaction, up to this many.
constexpr std::size_t maxBatch = 512;
constexpr int busyTimeoutMs = 5000;
constexpr std::chrono::microseconds spinBeforeSleep{200};

// An operation's own failure (a refusal, a bad argument): only it fails.
struct StoreError {
    std::string text;
};

// The connection failed: the whole batch is rolled back and fails.
struct SqliteFailure {
    int code;
    std::string text;
};

bool isDamage(int code) {
    int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

[[noreturn]] void fail(sqlite3* db, int rc, const std::string& what) {
    throw SqliteFailure{rc, what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))};
}

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const char* sql) {
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
        if (rc != SQLITE_OK) fail(db, rc, "preparing a statement");
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(Statement&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)) {}
    Statement& operator=(Statement&& other) noexcept {
        std::swap(stmt_, other.stmt_);
        return *this;
    }

    Statement& Bind(int index, std::string_view text) {
        int rc = sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        if (rc != SQLITE_OK) fail(sqlite3_db_handle(stmt_), rc, "binding a value");
        return *this;
    }
    // True while there is a row.
    bool Step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        fail(sqlite3_db_handle(stmt_), rc, "running a statement");
    }
    std::string_view Text(int column) const {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string_view();
    }
    std::int64_t Integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    void Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    explicit operator bool() const { return stmt_ != nullptr; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement when a use of it ends, also by an exception.
struct ResetOnExit {
    Statement& statement;
    ~ResetOnExit() { statement.Reset(); }
};

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &parts);
    return buffer;
}

} // namespace

// ---- Worker -----------------------------------------------------------------

struct SqliteDocumentStore::Worker {
    // One queued operation: it runs inside its batch's transaction, may be
    // failed with the whole batch, and then posts its outcome.
    struct Job {
        bool writes = false;
        virtual ~Job() = default;
        virtual void Run(Worker& worker) = 0;
        virtual void Abort(const std::string& error) = 0;
        virtual void Post() = 0;
    };

    template <class T>
    struct TaskJob final : Job {
        using Value = typename Task<T>::Value;

        TaskSource<T> source;
        std::function<Value(Worker&)> body;
        Value value{};
        std::string error;
        bool failed = false;

        void Run(Worker& worker) override {
            try {
                value = body(worker);
            } catch (const StoreError& e) {
                failed = true;
                error = e.text;
            } catch (const std::exception& e) {
                // Never let the worker die: the operation fails, the store goes on.
                failed = true;
                error = std::string("internal: ") + e.what();
            }
        }
        void Abort(const std::string& why) override {
            failed = true;
            error = why;
            value = Value{};
        }
        void Post() override {
            if (failed) source.SetError(std::move(error));
            else source.SetResult(std::move(value));
        }
    };

    std::filesystem::path folder;
    std::filesystem::path file;

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::unique_ptr<Job>> queue;
    std::atomic<std::size_t> queued{0}; // queue.size(), readable without the lock
    bool busy = false;
    bool stopping = false;
    std::vector<SeedDocument> defaults; // under mutex
    std::thread thread;

    // Worker thread only.
    sqlite3* db = nullptr;
    std::string openError;
    Statement getDocument, putDocument, insertMissing, listCollection, listAll;
    Statement beginRead, beginWrite, commit;

    explicit Worker(std::filesystem::path dataFolder)
        : folder(std::move(dataFolder)), file(folder / SqliteDocumentStore::FileName) {
        thread = std::thread([this] { Loop(); });
    }

    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        thread.join();
    }

    template <class T>
    Task<T> Enqueue(bool writes, std::function<typename Task<T>::Value(Worker&)> body) {
        auto job = std::make_unique<TaskJob<T>>();
        job->writes = writes;
        job->body = std::move(body);
        Task<T> task = job->source.GetTask();
        {
            std::lock_guard lock(mutex);
            queue.push_back(std::move(job));
            queued = queue.size();
        }
        wake.notify_one();
        return task;
    }

    void Loop() {
        Open();
        while (true) {
            std::vector<std::unique_ptr<Job>> batch;
            // Requests often come in quick succession (the start-up read is
            // seven queries, each sent when the last one answered): look for
            // the next one for a moment before going to sleep.
            for (auto until = std::chrono::steady_clock::now() + spinBeforeSleep;
                 queued == 0 && std::chrono::steady_clock::now() < until;) {
                std::this_thread::yield();
            }
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || !queue.empty(); });
                if (queue.empty()) break;
                while (!queue.empty() && batch.size() < maxBatch) {
                    batch.push_back(std::move(queue.front()));
                    queue.pop_front();
                }
                queued = queue.size();
                busy = true;
            }
            RunBatch(batch);
            for (auto& job : batch) job->Post();
            batch.clear();
            {
                std::lock_guard lock(mutex);
                busy = false;
                if (queue.empty()) idle.notify_all();
            }
        }
        Close();
    }

    void RunBatch(std::vector<std::unique_ptr<Job>>& batch) {
        if (!db && !Open()) {
            for (auto& job : batch) job->Abort("unavailable: the store cannot be opened: " + openError);
            return;
        }
        bool writes = std::any_of(batch.begin(), batch.end(), [](const auto& job) { return job->writes; });
        // A lone read needs no transaction of its own: its statement is one.
        bool transaction = writes || batch.size() > 1;
        try {
            if (transaction) Run(writes ? beginWrite : beginRead);
            for (auto& job : batch) job->Run(*this);
            if (transaction) Run(commit);
        } catch (const SqliteFailure& failure) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            std::string text;
            if (isDamage(failure.code)) text = "data-loss: the store file is damaged (" + failure.text + ")";
            else if ((failure.code & 0xFF) == SQLITE_BUSY) text = "unavailable: the store is held by another program";
            else if ((failure.code & 0xFF) == SQLITE_FULL) text = "internal: the disk is full";
            else text = "internal: " + failure.text;
            for (auto& job : batch) job->Abort(text);
            if (isDamage(failure.code)) Replace(failure.text);
        }
    }

    static void Run(Statement& statement) {
        ResetOnExit reset{statement};
        statement.Step();
    }

    void Exec(const char* sql) {
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) fail(db, rc, sql);
    }

    // ---- Opening, damage ----------------------------------------------------

    bool Open() {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            openError = "cannot create the folder " + folder.string() + ": " + ec.message();
            return false;
        }
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            openError = std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + " (" + file.string() + ")";
            Close();
            return false;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, busyTimeoutMs);
        std::string damage;
        try {
            damage = Prepare();
        } catch (const SqliteFailure& failure) {
            if (!isDamage(failure.code)) {
                openError = failure.text + " (" + file.string() + ")";
                Close();
                return false;
            }
            damage = failure.text;
        }
        if (!damage.empty()) return Replace(damage);
        openError.clear();
        return true;
    }

    // Sets the connection up; answers why the file is not a sound store, or
    // empty when it is.
    std::string Prepare() {
        // Look before changing anything: another program's file stays as it is.
        std::int64_t appId = QueryInteger("PRAGMA application_id");
        std::int64_t version = QueryInteger("PRAGMA user_version");
        std::int64_t tables = QueryInteger("SELECT count(*) FROM sqlite_master");
        bool fresh = appId == 0 && tables == 0;
        if (!fresh) {
            if (appId != applicationId) return "it is another program's database";
            if (version != formatVersion) return "it has the unknown format version " + std::to_string(version);
            Statement check(db, "PRAGMA quick_check");
            check.Step();
            if (check.Text(0) != "ok") return "its integrity check found: " + std::string(check.Text(0));
        }
        {
            Statement mode(db, "PRAGMA journal_mode=WAL");
            if (!mode.Step() || mode.Text(0) != "wal") return "it cannot be switched to write-ahead logging";
        }
        Exec("PRAGMA synchronous=FULL");
        if (fresh) {
            Exec("BEGIN IMMEDIATE");
            Exec("CREATE TABLE documents ("
                 " collection TEXT NOT NULL,"
                 " id TEXT NOT NULL,"
                 " fields TEXT NOT NULL,"
                 " PRIMARY KEY (collection, id)) WITHOUT ROWID");
            Exec(("PRAGMA application_id=" + std::to_string(applicationId)).c_str());
            Exec(("PRAGMA user_version=" + std::to_string(formatVersion)).c_str());
            Exec("COMMIT");
        }
        getDocument = Statement(db, "SELECT fields FROM documents WHERE collection = ?1 AND id = ?2");
        putDocument = Statement(db, "INSERT INTO documents (collection, id, fields) VALUES (?1, ?2, ?3)"
                                    " ON CONFLICT (collection, id) DO UPDATE SET fields = excluded.fields");
        insertMissing = Statement(db, "INSERT OR IGNORE INTO documents (collection, id, fields) VALUES (?1, ?2, ?3)");
        listCollection = Statement(db, "SELECT id, fields FROM documents WHERE collection = ?1 ORDER BY id");
        listAll = Statement(db, "SELECT collection, id, fields FROM documents ORDER BY collection, id");
        beginRead = Statement(db, "BEGIN");
        beginWrite = Statement(db, "BEGIN IMMEDIATE");
        commit = Statement(db, "COMMIT");
        return {};
    }

    std::int64_t QueryInteger(const char* sql) {
        Statement statement(db, sql);
        return statement.Step() ? statement.Integer(0) : 0;
    }

    void Close() {
        getDocument = {};
        putDocument = {};
        insertMissing = {};
        listCollection = {};
        listAll = {};
        beginRead = {};
        beginWrite = {};
        commit = {};
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    // Keeps the damaged file aside and starts a fresh, seeded store.
    bool Replace(const std::string& reason) {
        Close();
        std::string error;
        std::filesystem::path aside = AtomicFile::MoveAside(file, "damaged-" + timeStamp(), error);
        if (aside.empty()) {
            openError = "the store file " + file.string() + " is damaged (" + reason + ") and cannot be set aside: " + error;
            Log::Error("Cloud store: " + openError);
            return false;
        }
        // The write-ahead log holds part of the damaged store: it goes along.
        auto withSuffix = [](std::filesystem::path p, const char* suffix) { return p += suffix; };
        std::error_code ec;
        if (std::filesystem::exists(withSuffix(file, "-wal"), ec)) {
            std::filesystem::rename(withSuffix(file, "-wal"), withSuffix(aside, "-wal"), ec);
        }
        std::filesystem::remove(withSuffix(file, "-shm"), ec);
        Log::Error("Cloud store: the store file " + file.string() + " is damaged (" + reason + "); it was kept as " +
                   aside.filename().string() + " and a fresh store was started");
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        try {
            if (rc != SQLITE_OK) fail(db, rc, "opening a fresh store");
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, busyTimeoutMs);
            if (auto problem = Prepare(); !problem.empty()) throw SqliteFailure{SQLITE_ERROR, problem};
            std::vector<SeedDocument> seed;
            {
                std::lock_guard lock(mutex);
                seed = defaults;
            }
            if (!seed.empty()) {
                Exec("BEGIN IMMEDIATE");
                int added = InsertMissing(seed);
                Exec("COMMIT");
                Log::Info("Cloud store: the fresh store was seeded with " + std::to_string(added) + " default documents");
            }
        } catch (const SqliteFailure& failure) {
            if (db) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            openError = "a fresh store cannot be started: " + failure.text;
            Log::Error("Cloud store: " + openError);
            Close();
            return false;
        }
        openError.clear();
        return true;
    }

    // ---- Document access (inside a batch) -----------------------------------

    std::optional<FieldMap> Load(const StorePath& path) {
        ResetOnExit reset{getDocument};
        getDocument.Bind(1, path.Parent().Text()).Bind(2, path.Id());
        if (!getDocument.Step()) return std::nullopt;
        FieldMap fields;
        std::string error;
        if (!FieldCodec::DecodeDocument(getDocument.Text(0), fields, error)) {
            Log::Error("Cloud store: the stored document " + path.Text() + " is unreadable: " + error);
            throw StoreError{"data-loss: the stored document " + path.Text() + " is unreadable: " + error};
        }
        return fields;
    }

    void Put(const StorePath& path, const std::string& encoded) {
        ResetOnExit reset{putDocument};
        putDocument.Bind(1, path.Parent().Text()).Bind(2, path.Id()).Bind(3, encoded);
        putDocument.Step();
    }

    int InsertMissing(const std::vector<SeedDocument>& documents) {
        int added = 0;
        for (const auto& document : documents) {
            StorePath path = StorePath::Parse(document.path);
            if (!path.IsDocument() || !FieldCodec::Validate(document.fields).empty()) continue;
            ResetOnExit reset{insertMissing};
            insertMissing.Bind(1, path.Parent().Text()).Bind(2, path.Id()).Bind(3, FieldCodec::EncodeDocument(document.fields));
            insertMissing.Step();
            added += sqlite3_changes(db);
        }
        return added;
    }

    bool IsAdministrator(const StoreCaller& caller) {
        if (caller.isOperator || caller.userId.empty()) return false;
        auto admin = Load(StorePath::Parse(AccessRules::AdminDocumentPath));
        return admin && AccessRules::IsAdministrator(*admin, caller.userId);
    }

    // ---- Operations ---------------------------------------------------------

    static StorePath DocumentPath(const std::string& text) {
        StorePath path = StorePath::Parse(text);
        if (!path.IsValid()) throw StoreError{"invalid-argument: " + path.Error()};
        if (!path.IsDocument()) throw StoreError{"invalid-argument: \"" + text + "\" does not name a document"};
        return path;
    }

    DocumentSnapshot DoGet(const StoreCaller& caller, const std::string& text) {
        StorePath path = DocumentPath(text);
        if (auto refusal = AccessRules::CheckRead(caller, path); !refusal.empty()) throw StoreError{refusal};
        auto fields = Load(path);
        bool exists = fields.has_value();
        return DocumentSnapshot(path.Text(), exists, exists ? std::move(*fields) : FieldMap{});
    }

    QuerySnapshot DoQuery(const StoreCaller& caller, const std::string& text) {
        StorePath path = StorePath::Parse(text);
        if (!path.IsValid()) throw StoreError{"invalid-argument: " + path.Error()};
        if (!path.IsCollection()) throw StoreError{"invalid-argument: \"" + text + "\" does not name a collection"};
        if (auto refusal = AccessRules::CheckRead(caller, path); !refusal.empty()) throw StoreError{refusal};
        std::vector<DocumentSnapshot> documents;
        ResetOnExit reset{listCollection};
        listCollection.Bind(1, path.Text());
        while (listCollection.Step()) {
            std::string id(listCollection.Text(0));
            std::string docPath = path.Text() + "/" + id;
            FieldMap fields;
            std::string error;
            if (!FieldCodec::DecodeDocument(listCollection.Text(1), fields, error)) {
                Log::Error("Cloud store: the stored document " + docPath + " is unreadable: " + error);
                throw StoreError{"data-loss: the stored document " + docPath + " is unreadable: " + error};
            }
            documents.emplace_back(std::move(docPath), true, std::move(fields));
        }
        return QuerySnapshot(path.Text(), std::move(documents));
    }

    void DoWrite(const StoreCaller& caller, const DocumentWrite& write) {
        StorePath path = DocumentPath(write.path);
        if (auto problem = FieldCodec::Validate(write.fields); !problem.empty()) {
            throw StoreError{"invalid-argument: " + problem};
        }
        if (write.kind == WriteKind::ArrayUnion) {
            if (write.fields.empty()) throw StoreError{"invalid-argument: an array union names no field"};
            for (const auto& [name, values] : write.fields) {
                if (!values.IsArray()) {
                    throw StoreError{"invalid-argument: an array union needs an array of values for \"" + name + "\""};
                }
            }
        }
        bool administrator = write.asAdministrator && IsAdministrator(caller);
        if (auto refusal = AccessRules::CheckWritePath(caller, write, path, administrator); !refusal.empty()) {
            throw StoreError{refusal};
        }
        std::optional<FieldMap> before;
        try {
            before = Load(path);
        } catch (const StoreError&) {
            // An unreadable document can only be replaced whole (which repairs
            // it), and not where its old contents decide who may write.
            if (write.kind != WriteKind::Set || AccessRules::IsPlayRecordCollection(path.Segments()[0])) throw;
        }
        FieldMap after;
        switch (write.kind) {
        case WriteKind::Set: after = write.fields; break;
        case WriteKind::Merge:
            if (before) after = *before;
            for (const auto& [name, value] : write.fields) after.insert_or_assign(name, value);
            break;
        case WriteKind::ArrayUnion:
            if (!before) throw StoreError{"not-found: no document to update: " + path.Text()};
            after = *before;
            for (const auto& [name, values] : write.fields) {
                auto it = after.find(name);
                FieldArray merged = (it != after.end() && it->second.IsArray()) ? it->second.AsArray() : FieldArray{};
                for (const auto& value : values.AsArray()) {
                    if (std::find(merged.begin(), merged.end(), value) == merged.end()) merged.push_back(value);
                }
                after.insert_or_assign(name, FieldValue(std::move(merged)));
            }
            break;
        }
        if (auto refusal = AccessRules::CheckWrite(caller, write, path, before ? &*before : nullptr, after, administrator);
            !refusal.empty()) {
            throw StoreError{refusal};
        }
        std::string encoded = FieldCodec::EncodeDocument(after);
        if (encoded.size() > FieldCodec::MaxDocumentBytes) {
            throw StoreError{"invalid-argument: the document " + path.Text() + " would be larger than 1 MiB"};
        }
        Put(path, encoded);
    }

    std::vector<SeedDocument> DoExport(const std::string& under) {
        StorePath root = StorePath::Parse(under);
        if (!root.IsValid()) throw StoreError{"invalid-argument: " + root.Error()};
        std::vector<SeedDocument> documents;
        ResetOnExit reset{listAll};
        while (listAll.Step()) {
            std::string docPath = std::string(listAll.Text(0)) + "/" + std::string(listAll.Text(1));
            if (!root.IsRoot() && docPath != root.Text() && !docPath.starts_with(root.Text() + "/")) continue;
            SeedDocument document{docPath, {}};
            std::string error;
            if (!FieldCodec::DecodeDocument(listAll.Text(2), document.fields, error)) {
                throw StoreError{"data-loss: the stored document " + docPath + " is unreadable: " + error};
            }
            documents.push_back(std::move(document));
        }
        return documents;
    }
};

// ---- SqliteDocumentStore ----------------------------------------------------

SqliteDocumentStore::SqliteDocumentStore(std::filesystem::path dataFolder)
    : worker_(std::make_unique<Worker>(std::move(dataFolder))) {}

SqliteDocumentStore::~SqliteDocumentStore() = default;

const std::filesystem::path& SqliteDocumentStore::File() const { return worker_->file; }

Task<DocumentSnapshot> SqliteDocumentStore::Get(StoreCaller caller, std::string documentPath) {
    return worker_->Enqueue<DocumentSnapshot>(false, [caller = std::move(caller), path = std::move(documentPath)](Worker& w) {
        return w.DoGet(caller, path);
    });
}

Task<QuerySnapshot> SqliteDocumentStore::Query(StoreCaller caller, std::string collectionPath) {
    return worker_->Enqueue<QuerySnapshot>(false, [caller = std::move(caller), path = std::move(collectionPath)](Worker& w) {
        return w.DoQuery(caller, path);
    });
}

Task<void> SqliteDocumentStore::Write(StoreCaller caller, DocumentWrite write) {
    return worker_->Enqueue<void>(true, [caller = std::move(caller), write = std::move(write)](Worker& w) {
        w.DoWrite(caller, write);
        return std::monostate{};
    });
}

Task<int> SqliteDocumentStore::SeedMissing(std::vector<SeedDocument> defaults) {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->defaults = defaults;
    }
    return worker_->Enqueue<int>(true, [defaults = std::move(defaults)](Worker& w) { return w.InsertMissing(defaults); });
}

Task<std::vector<SeedDocument>> SqliteDocumentStore::Export(std::string underPath) {
    return worker_->Enqueue<std::vector<SeedDocument>>(false, [under = std::move(underPath)](Worker& w) {
        return w.DoExport(under);
    });
}

bool SqliteDocumentStore::WaitForIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(worker_->mutex);
    return worker_->idle.wait_for(lock, timeout, [&] { return worker_->queue.empty() && !worker_->busy; });
}

} // namespace Ostrel::Platform
