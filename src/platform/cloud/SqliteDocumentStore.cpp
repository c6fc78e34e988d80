/*
 * Keeps documents as rows of JSON text in one SQLite file and does the database work on a single
 * worker thread. A public operation wraps its arguments in a job, queues it under the mutex and
 * returns a Task at once. The worker takes queued jobs in order as a batch, runs them in one
 * transaction where one is needed, and posts the outcomes after the commit. A StoreError fails
 * just its own job, while an SQLite Failure rolls back and fails the whole batch. With repairing
 * access, a damaged file is set aside and a fresh one is filled with what can be salvaged.
 */
#include "platform/cloud/SqliteDocumentStore.h"

#include "platform/core/BackgroundWork.h"

#include "platform/cloud/AccessRules.h"
#include "platform/cloud/FieldCodec.h"
#include "platform/cloud/SqliteStatement.h"
#include "platform/cloud/StoreSalvage.h"
#include "platform/cloud/StorePath.h"
#include "platform/core/Log.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/DataFolder.h"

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

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Ostrel::Platform {
namespace {

// Marks our files ("OSTL") so that another program's database is told apart.
constexpr int applicationId = 0x4F53544C;
// Written into a fresh file as user_version. Prepare reports a file of ours with another number as
// not sound, so raising this needs a migration step there first.
constexpr int formatVersion = 1;
// Operations queued together share one transaction, up to this many.
constexpr std::size_t maxBatch = 512;
// How long SQLite keeps retrying a lock held by another connection before a statement fails with
// SQLITE_BUSY.
constexpr int busyTimeoutMs = 5000;
// Bounds the busy looking in both Loop and WaitForIdle; after it the thread sleeps on a condition
// variable.
constexpr std::chrono::microseconds spinBeforeSleep{200};

// An operation's own failure (a refusal, a bad argument): only it fails.
struct StoreError {
    // Starts with a code word and a colon, such as "invalid-argument: ", and reaches the caller
    // unchanged as the task's error.
    std::string text;
};

using Sqlite::Failure;
using Sqlite::ResetOnExit;
using Sqlite::Statement;
using Sqlite::IsDamage;

[[noreturn]] void fail(sqlite3* db, int rc, const std::string& what) { Sqlite::Fail(db, rc, what); }

// += appends to the file name without a separator, so "a.db" becomes "a.db-wal"; the operator /
// would name a file inside a folder instead.
std::filesystem::path withSuffix(std::filesystem::path file, const char* suffix) { return file += suffix; }

// Local time as year, month, day, a dash, hours, minutes and seconds: 15 characters, used to name
// a damaged file that is set aside.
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
        // One writing job is enough to make its whole batch start with BEGIN IMMEDIATE.
        bool writes = false;
        bool alone = false; // runs in a batch of its own, outside any transaction
        virtual ~Job() = default;
        virtual void Run(Worker& worker) = 0;
        // May come after a successful Run: when a later job or the commit fails, the rollback
        // undoes this job's work too, so its outcome has to be replaced.
        virtual void Abort(const std::string& error) = 0;
        virtual void Post() = 0;
    };

    // Joins the operation's body, which runs on the worker, to the Task the caller holds. Run and
    // Abort just record the outcome, and Post hands it over, so a caller does not see a result
    // that is later rolled back.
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
                // The batch's transaction goes on after this, so anything the body already wrote
                // will be committed. DoWrite therefore makes its Put the last step, after the
                // checks that can refuse.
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
            // Drops a result computed inside the transaction that was rolled back.
            value = Value{};
        }
        void Post() override {
            if (failed) source.SetError(std::move(error));
            else source.SetResult(std::move(value));
        }
    };

    std::filesystem::path folder;
    std::filesystem::path file;
    // Decides what may happen to the file: Reading opens it read-only and creates nothing,
    // Repairing may replace a damaged file and quarantine documents, and other access writes but
    // leaves damage as it is.
    const Access access;

    // Guards queue, busy, stopping and defaults, which callers' threads share with the worker.
    std::mutex mutex;
    std::condition_variable wake;
    // Signalled when a batch is finished and nothing is queued; WaitForIdle sleeps on it.
    std::condition_variable idle;
    std::deque<std::unique_ptr<Job>> queue;
    std::atomic<std::size_t> queued{0}; // queue.size(), readable without the lock
    bool busy = false;
    // busy, readable without the lock: set before a taken batch empties
    // `queued`, so that seeing nothing queued and not working means idle.
    std::atomic<bool> working{false};
    // Ends the loop once the queue is empty, so jobs queued before destruction still run and post.
    bool stopping = false;
    // The last list given to SeedMissing, kept so that Replace can seed a fresh store at any later
    // time.
    std::vector<SeedDocument> defaults; // under mutex
    std::thread thread;

    // Worker thread only.
    sqlite3* db = nullptr;
    // Why the last attempt to open or replace the file failed; RunBatch puts it into the error of
    // the jobs it aborts.
    std::string openError;
    bool openDamaged = false; // the file is damaged and this access may not repair it
    std::string lastSalvage; // the log line of the last salvage, for the tool's repair
    Statement getDocument, putDocument, insertMissing, listCollection, listAll;
    Statement quarantineDocument, dropDocument;
    Statement beginRead, beginWrite, commit;

    Worker(std::filesystem::path dataFolder, Access how)
        : folder(std::move(dataFolder)), file(folder / SqliteDocumentStore::FileName), access(how) {
        // Started in the constructor's body, when the members below it in the class are
        // initialised too, because Loop uses them at once.
        thread = std::thread([this] { Loop(); });
    }

    // Waits for the worker to finish the queued jobs and close the database; the members must
    // outlive the thread, hence the join.
    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        thread.join();
    }

    template <class T>
    Task<T> Enqueue(bool writes, std::function<typename Task<T>::Value(Worker&)> body, bool alone = false) {
        auto job = std::make_unique<TaskJob<T>>();
        job->writes = writes;
        job->alone = alone;
        job->body = std::move(body);
        // Taken before the job is queued: from then on the worker owns it and may have run and
        // destroyed it before this method returns.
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
        // Opens before the first job arrives, so damage is found early. The result is not needed
        // here, as RunBatch tries again while db is null.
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
                // The wait ended with an empty queue, which means stopping is set and there is
                // nothing left to run.
                if (queue.empty()) break;
                while (!queue.empty() && batch.size() < maxBatch) {
                    // Keeps a lone job by itself on both sides. With a read, a repair and a write
                    // queued, the batches are the read, then the repair, then the write, and the
                    // order is kept.
                    if (!batch.empty() && (batch.back()->alone || queue.front()->alone)) break;
                    batch.push_back(std::move(queue.front()));
                    queue.pop_front();
                }
                working = true;
                queued = queue.size();
                busy = true;
            }
            RunBatch(batch);
            // Outcomes are posted after RunBatch has committed or rolled back, and before busy is
            // cleared, so a successful WaitForIdle means the finished jobs' tasks have been
            // answered.
            for (auto& job : batch) job->Post();
            batch.clear();
            {
                std::lock_guard lock(mutex);
                busy = false;
                working = false;
                if (queue.empty()) idle.notify_all();
            }
        }
        Close();
    }

    void RunBatch(std::vector<std::unique_ptr<Job>>& batch) {
        // A damaged file this access may not repair stays damaged: said once.
        if (!db && (openDamaged || !Open())) {
            std::string why = openDamaged ? "data-loss: " + openError : "unavailable: the store cannot be opened: " + openError;
            // The jobs never ran, but they are still posted by Loop, so their callers get an
            // answer. After a failure other than damage the next batch tries to open the file
            // again.
            for (auto& job : batch) job->Abort(why);
            return;
        }
        // Jobs marked as reads may still write when Decode quarantines a document;
        // MoveToQuarantine brings its own savepoint for that.
        bool writes = std::any_of(batch.begin(), batch.end(), [](const auto& job) { return job->writes; });
        // A lone read needs no transaction of its own: its statement is one.
        bool transaction = (writes || batch.size() > 1) && !batch.front()->alone;
        try {
            // BEGIN IMMEDIATE takes the write lock at the start, so another program's lock shows
            // up here and not halfway through the batch, after some jobs have read.
            if (transaction) Run(writes ? beginWrite : beginRead);
            for (auto& job : batch) job->Run(*this);
            // Inside the try because a commit can fail as well, for instance on a full disk; the
            // jobs that ran are then aborted like the others.
            if (transaction) Run(commit);
        } catch (const Failure& failure) {
            // Its own result is ignored: if BEGIN failed or SQLite has already rolled back, there
            // is no transaction left to undo.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            std::string text;
            if (IsDamage(failure.code)) text = "data-loss: the store file is damaged (" + failure.text + ")";
            else if ((failure.code & 0xFF) == SQLITE_BUSY) text = "unavailable: the store is held by another program";
            else if ((failure.code & 0xFF) == SQLITE_FULL) text = "internal: the disk is full";
            else text = "internal: " + failure.text;
            for (auto& job : batch) job->Abort(text);
            // The aborted jobs are not run again on the fresh store; their callers see the error
            // and the next batch works on the new file. If Replace fails, db is null and that
            // batch tries to open again.
            if (IsDamage(failure.code) && access == Access::Repairing) Replace(failure.text);
        }
    }

    static void Run(Statement& statement) {
        // Puts the prepared statement back to its start even when Step throws, so that the next
        // batch can use it again.
        ResetOnExit reset{statement};
        statement.Step();
    }

    void Exec(const char* sql) {
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) fail(db, rc, sql);
    }

    // ---- Opening, damage ----------------------------------------------------

    bool Open() {
        // Open is the place where the connection is made and judged. It answers true with a
        // prepared store in db, or false with db closed and openError set. Problems other than
        // damage leave this flag false, which lets RunBatch retry.
        openDamaged = false;
        // Read-only access must leave the disk as it found it, so neither the folder nor the file
        // is made and no mode is changed.
        if (access != Access::Reading) {
            if (std::string error; !DataFolder::Create(folder, error)) {
                openError = "cannot create the folder " + folder.string() + ": " + error;
                return false;
            }
            KeepFilesPrivate();
        }
        int flags = access == Access::Reading ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        // SQLITE_OPEN_NOMUTEX drops SQLite's own locking of the connection, which is why db may be
        // used from one thread at a time only.
        int rc = sqlite3_open_v2(file.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            // SQLite usually hands out a connection even when opening fails. It holds the error
            // text, read here first, and must still be closed; without one, the text comes from
            // the result code.
            openError = std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + " (" + file.string() + ")";
            Close();
            return false;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, busyTimeoutMs);
        std::string damage;
        try {
            // Damage arrives in two ways, as a returned reason or as a Failure with a damage code,
            // and both end up in the same variable. Another Failure, such as a busy file, must not
            // lead to Replace.
            damage = Prepare();
        } catch (const Failure& failure) {
            if (!IsDamage(failure.code)) {
                openError = failure.text + " (" + file.string() + ")";
                Close();
                return false;
            }
            damage = failure.text;
        }
        if (damage.empty()) {
            openError.clear();
            return true;
        }
        if (access == Access::Repairing) return Replace(damage);
        openError = "the store file " + file.string() + " is damaged (" + damage +
                    "); it was left as it is (`ostrel-store repair` salvages what can be read)";
        // Stops RunBatch from opening the file again for later batches, which would repeat the
        // check and the log line each time.
        openDamaged = true;
        Log::Error("Cloud store: " + openError);
        Close();
        return false;
    }

    // The log and shared-memory files SQLite makes take the database file's
    // mode, so the database is made 0600 before SQLite first opens it; files
    // an older build left readable by others are narrowed to their owner.
    void KeepFilesPrivate() const {
        // O_EXCL makes this fail harmlessly when the file exists, so its contents are never
        // touched. SQLite takes the new empty file for an empty database.
        int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::path each = withSuffix(file, suffix);
            struct stat st;
            // Removes the group's and others' bits and keeps the owner's: 0644 & 077 is 044, not
            // zero, so the mode becomes 0644 & 0700, which is 0600.
            if (::stat(each.c_str(), &st) == 0 && (st.st_mode & 077) != 0) ::chmod(each.c_str(), st.st_mode & 0700);
        }
    }

    // Sets the connection up; answers why the file is not a sound store, or
    // empty when it is.
    std::string Prepare() {
        // Look before changing anything: another program's file stays as it is.
        std::int64_t appId = QueryInteger("PRAGMA application_id");
        std::int64_t version = QueryInteger("PRAGMA user_version");
        std::int64_t tables = QueryInteger("SELECT count(*) FROM sqlite_master");
        // SQLite reports application_id 0 for a database that never set one. A file with id 0 but
        // with tables is therefore somebody else's and not fresh.
        bool fresh = appId == 0 && tables == 0;
        if (!fresh) {
            if (appId != applicationId) return "it is another program's database";
            if (version != formatVersion) return "it has the unknown format version " + std::to_string(version);
            // quick_check leaves out the comparison of indexes with their tables, which makes it
            // cheaper at each opening than the integrity_check that DoRepair runs. A sound file
            // gives the single row "ok".
            Statement check(db, "PRAGMA quick_check");
            check.Step();
            if (check.Text(0) != "ok") return "its integrity check found: " + std::string(check.Text(0));
        }
        if (access == Access::Reading) {
            // Thrown, not returned, because Open takes a returned reason for damage.
            if (fresh) throw Failure{SQLITE_ERROR, "the store file is empty"};
        } else {
            {
                Statement mode(db, "PRAGMA journal_mode=WAL");
                if (!mode.Step() || mode.Text(0) != "wal") return "it cannot be switched to write-ahead logging";
            }
            // In WAL mode FULL syncs the log at each commit, so a write whose task has succeeded
            // survives a power cut.
            Exec("PRAGMA synchronous=FULL");
            // The tables and both marks are made in one transaction. A crash in between leaves the
            // file fresh, not one with tables but no id, which the check above would reject as
            // another program's.
            Exec("BEGIN IMMEDIATE");
            if (fresh) {
                // WITHOUT ROWID keeps the rows in the tree of the primary key itself, sorted by
                // collection and then id, so a collection is read as one sorted range. The key
                // also drives the conflict clauses of the statements below.
                Exec("CREATE TABLE documents ("
                     " collection TEXT NOT NULL,"
                     " id TEXT NOT NULL,"
                     " fields TEXT NOT NULL,"
                     " PRIMARY KEY (collection, id)) WITHOUT ROWID");
                Exec(("PRAGMA application_id=" + std::to_string(applicationId)).c_str());
                Exec(("PRAGMA user_version=" + std::to_string(formatVersion)).c_str());
            }
            // Documents that could not be decoded, kept for a person to look
            // at and never served (a store of an older build gains it here).
            Exec("CREATE TABLE IF NOT EXISTS quarantine ("
                 " collection TEXT NOT NULL,"
                 " id TEXT NOT NULL,"
                 " fields TEXT NOT NULL,"
                 " reason TEXT NOT NULL,"
                 " time TEXT NOT NULL)");
            Exec("COMMIT");
            // SQLite cannot prepare a statement for a table that does not exist, so this follows
            // the CREATE statements. Read-only access skips it, since its file may lack the
            // quarantine table.
            quarantineDocument = Statement(db, "INSERT INTO quarantine (collection, id, fields, reason, time)"
                                               " VALUES (?1, ?2, ?3, ?4, datetime('now'))");
            dropDocument = Statement(db, "DELETE FROM documents WHERE collection = ?1 AND id = ?2");
        }
        getDocument = Statement(db, "SELECT fields FROM documents WHERE collection = ?1 AND id = ?2");
        putDocument = Statement(db, "INSERT INTO documents (collection, id, fields) VALUES (?1, ?2, ?3)"
                                    " ON CONFLICT (collection, id) DO UPDATE SET fields = excluded.fields");
        // An existing row is left untouched, so defaults never overwrite what was stored.
        insertMissing = Statement(db, "INSERT OR IGNORE INTO documents (collection, id, fields) VALUES (?1, ?2, ?3)");
        // Text columns compare bytewise unless told otherwise, which gives the id order that
        // QuerySnapshot promises.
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

    // May be called when nothing is open. The statements go before the connection, because
    // sqlite3_close_v2 keeps a connection alive while statements on it remain, and Replace needs
    // the file released before moving it.
    void Close() {
        getDocument = {};
        putDocument = {};
        insertMissing = {};
        listCollection = {};
        listAll = {};
        quarantineDocument = {};
        dropDocument = {};
        beginRead = {};
        beginWrite = {};
        commit = {};
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    // Keeps the damaged file aside, starts a fresh store with every document
    // that can still be read from it, and seeds it.
    bool Replace(const std::string& reason) {
        // The old connection has to be gone first, or SQLite would go on using the moved file and
        // its log.
        Close();
        std::string error;
        std::filesystem::path aside = AtomicFile::MoveAside(file, "damaged-" + timeStamp(), error);
        if (aside.empty()) {
            openError = "the store file " + file.string() + " is damaged (" + reason + ") and cannot be set aside: " + error;
            Log::Error("Cloud store: " + openError);
            return false;
        }
        // The write-ahead log holds part of the damaged store: it goes along.
        std::error_code ec;
        if (std::filesystem::exists(withSuffix(file, "-wal"), ec)) {
            std::filesystem::rename(withSuffix(file, "-wal"), withSuffix(aside, "-wal"), ec);
        }
        // The shared-memory file is just an index of the log that SQLite can rebuild, so it is
        // deleted; left here it would meet a database it does not belong to.
        std::filesystem::remove(withSuffix(file, "-shm"), ec);
        KeepFilesPrivate();
        // Opened directly and not through Open, which would answer a problem in the new file with
        // another Replace.
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        try {
            if (rc != SQLITE_OK) fail(db, rc, "opening a fresh store");
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, busyTimeoutMs);
            // Turned into a Failure so that the handler below cleans up after this case as well.
            if (auto problem = Prepare(); !problem.empty()) throw Failure{SQLITE_ERROR, problem};
            // Salvage comes after Prepare, as it needs the new tables and prepared statements, and
            // before seeding, so that a salvaged document wins over the default of the same path.
            lastSalvage = "the store file " + file.string() + " is damaged (" + reason + "); it was kept as " +
                          aside.filename().string() + " and a fresh store was started" + Salvage(aside);
            Log::Error("Cloud store: " + lastSalvage);
            std::vector<SeedDocument> seed;
            {
                std::lock_guard lock(mutex);
                // Copied so that the mutex is not held during the disk work below. The list is
                // empty if SeedMissing has not been called yet; its own job then does the seeding.
                seed = defaults;
            }
            if (!seed.empty()) {
                Exec("BEGIN IMMEDIATE");
                int added = InsertMissing(seed);
                Exec("COMMIT");
                Log::Info("Cloud store: the fresh store was seeded with " + std::to_string(added) + " default documents");
            }
        } catch (const Failure& failure) {
            // Undoes whichever transaction was open, be it from Prepare, Salvage or the seeding.
            if (db) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            openError = "a fresh store cannot be started: " + failure.text;
            Log::Error("Cloud store: " + openError);
            Close();
            return false;
        }
        openError.clear();
        return true;
    }

    // Copies what can still be read of the damaged file into the fresh
    // store; answers the rest of the log line: how many documents were kept
    // and which were lost.
    std::string Salvage(const std::filesystem::path& aside) {
        // The expected marks are passed along, and a refusal means no document is taken over; the
        // fresh store then starts with the defaults alone.
        StoreSalvage::Result found = StoreSalvage::Read(aside, applicationId, formatVersion);
        if (!found.refusal.empty()) return "; nothing could be taken from it: " + found.refusal;
        std::vector<std::string> lost = found.unreadable;
        int kept = 0;
        Exec("BEGIN IMMEDIATE");
        for (const auto& document : found.documents) {
            FieldMap fields;
            std::string error;
            // Decoding serves as a test only: the stored text itself is copied, so a kept document
            // stays the same byte for byte.
            if (FieldCodec::DecodeDocument(document.fields, fields, error)) {
                ResetOnExit reset{putDocument};
                putDocument.Bind(1, document.key.collection).Bind(2, document.key.id).Bind(3, document.fields);
                putDocument.Step();
                ++kept;
            } else {
                // The last argument is false because the document was never put into the fresh
                // store, so there is no row to remove.
                MoveToQuarantine(document.key.collection, document.key.id, document.fields, error, false);
                lost.push_back(document.key.Path() + " (undecodable, quarantined)");
            }
        }
        Exec("COMMIT");
        std::string text = " with the " + std::to_string(kept) + " documents that could still be read";
        if (lost.empty() && found.damagedStretches.empty()) return text + "; no document was lost";
        text += "; lost: ";
        // Limits the log line: with 23 lost documents, 20 are named and " and 3 more" follows.
        constexpr std::size_t named = 20;
        for (std::size_t i = 0; i < std::min(lost.size(), named); ++i) text += (i ? ", " : "") + lost[i];
        if (lost.size() > named) text += " and " + std::to_string(lost.size() - named) + " more";
        for (std::size_t i = 0; i < found.damagedStretches.size(); ++i) {
            // The two ends are the neighbours around a damaged stretch; an empty one means that
            // the stretch reaches the start or the end of the table.
            const auto& [after, before] = found.damagedStretches[i];
            text += (i || !lost.empty() ? "; " : "") + std::string("the documents on damaged pages between ") +
                    (after.empty() ? "the start" : after) + " and " + (before.empty() ? "the end" : before);
        }
        return text;
    }

    // Keeps a stored document that cannot be decoded in the quarantine
    // table, and (unless it was never stored here) takes it out of the
    // documents. Inside the batch's transaction when there is one.
    void MoveToQuarantine(const std::string& collection, const std::string& id, const std::string& stored,
                          const std::string& reason, bool storedHere = true) {
        // Makes the copy and the removal one step. Within a batch's transaction the savepoint
        // nests; outside one, as for a lone read, it opens a transaction that RELEASE commits.
        Exec("SAVEPOINT quarantine");
        try {
            {
                // The inner block ends before RELEASE so that the statement is reset by then;
                // SQLite refuses to commit while a writing statement is still active.
                ResetOnExit reset{quarantineDocument};
                quarantineDocument.Bind(1, collection).Bind(2, id).Bind(3, stored).Bind(4, reason);
                quarantineDocument.Step();
            }
            if (storedHere) {
                ResetOnExit reset{dropDocument};
                dropDocument.Bind(1, collection).Bind(2, id);
                dropDocument.Step();
            }
            Exec("RELEASE quarantine");
        } catch (const Failure&) {
            // ROLLBACK TO undoes the work but leaves the savepoint open, so it is released as
            // well. The batch's transaction goes on, and the other jobs' writes in it are kept.
            sqlite3_exec(db, "ROLLBACK TO quarantine; RELEASE quarantine", nullptr, nullptr, nullptr);
            throw;
        }
    }

    // A stored document decoded; one that cannot be is, when the store may
    // repair, quarantined and answered as missing, otherwise the operation
    // fails.
    std::optional<FieldMap> Decode(const std::string& collection, const std::string& id, const std::string& stored) {
        FieldMap fields;
        std::string error;
        if (FieldCodec::DecodeDocument(stored, fields, error)) return fields;
        const std::string path = collection + "/" + id;
        // Without the right to repair, the document stays in place and just the operation that
        // needed it fails.
        if (access != Access::Repairing) {
            Log::Error("Cloud store: the stored document " + path + " is unreadable: " + error);
            throw StoreError{"data-loss: the stored document " + path + " is unreadable: " + error};
        }
        try {
            MoveToQuarantine(collection, id, stored, error);
            Log::Error("Cloud store: the stored document " + path + " is unreadable (" + error +
                       "); it was moved to the quarantine and is read as missing");
        } catch (const Failure& failure) {
            // Damage has to reach RunBatch, which replaces the file. After other failures the
            // document stays where it is and reading goes on.
            if (IsDamage(failure.code)) throw;
            Log::Error("Cloud store: the stored document " + path + " is unreadable (" + error +
                       ") and cannot be moved to the quarantine (" + failure.text + "); it is read as missing");
        }
        return std::nullopt;
    }

    // ---- Document access (inside a batch) -----------------------------------

    std::optional<FieldMap> Load(const StorePath& path) {
        const std::string collection = path.Parent().Text();
        std::string stored;
        {
            // The statement is reset at the end of this block, before Decode, which may delete the
            // very row that was read. The text is copied out for the same reason: SQLite keeps
            // column text only until the next step or reset.
            ResetOnExit reset{getDocument};
            getDocument.Bind(1, collection).Bind(2, path.Id());
            if (!getDocument.Step()) return std::nullopt;
            stored = getDocument.Text(0);
        }
        return Decode(collection, path.Id(), stored);
    }

    void Put(const StorePath& path, const std::string& encoded) {
        ResetOnExit reset{putDocument};
        putDocument.Bind(1, path.Parent().Text()).Bind(2, path.Id()).Bind(3, encoded);
        putDocument.Step();
    }

    // Adds the documents whose path is not yet taken and answers how many were added. Entries with
    // a path that is no document or with fields that may not be stored are skipped. It starts no
    // transaction; the batch or Replace provides it.
    int InsertMissing(const std::vector<SeedDocument>& documents) {
        int added = 0;
        for (const auto& document : documents) {
            StorePath path = StorePath::Parse(document.path);
            if (!path.IsDocument() || !FieldCodec::Validate(document.fields).empty()) continue;
            ResetOnExit reset{insertMissing};
            insertMissing.Bind(1, path.Parent().Text()).Bind(2, path.Id()).Bind(3, FieldCodec::EncodeDocument(document.fields));
            insertMissing.Step();
            // An ignored insert counts as 0 changes and a real one as 1, so three defaults of
            // which one is already stored give 2.
            added += sqlite3_changes(db);
        }
        return added;
    }

    // Answers from the stored admin document, read in the same transaction as the write it decides
    // about. A caller without a user id, an operator, or a store without that document gives
    // false.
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
        // Checked before the store is read, so a refusal does not reveal whether the document
        // exists.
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
        // Read first, decode after: a quarantine changes the table.
        std::vector<std::pair<std::string, std::string>> rows;
        {
            ResetOnExit reset{listCollection};
            listCollection.Bind(1, path.Text());
            while (listCollection.Step()) rows.emplace_back(listCollection.Text(0), listCollection.Text(1));
        }
        std::vector<DocumentSnapshot> documents;
        for (const auto& [id, stored] : rows) {
            // With repairing access an undecodable document is left out of the result; with other
            // access Decode throws and the whole query fails.
            if (auto fields = Decode(path.Text(), id, stored)) documents.emplace_back(path.Text() + "/" + id, true, std::move(*fields));
        }
        return QuerySnapshot(path.Text(), std::move(documents));
    }

    // Checks the arguments, then the caller's right to the path, loads the old document, builds
    // the new one in memory, checks the change itself and stores it last. A throw at an earlier
    // step therefore leaves the target document as it was, unless Load has quarantined it.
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
        // Administrator rights count only when the write asks for them; otherwise the admin
        // document is not even read.
        bool administrator = write.asAdministrator && IsAdministrator(caller);
        if (auto refusal = AccessRules::CheckWritePath(caller, write, path, administrator); !refusal.empty()) {
            throw StoreError{refusal};
        }
        // Stays empty when there is no document, and also when an unreadable one is being replaced
        // by a Set; CheckWrite gets a null pointer in both cases.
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
        // Replaces the whole document: fields that the write does not name are gone.
        case WriteKind::Set: after = write.fields; break;
        case WriteKind::Merge:
            // Works on top-level fields and creates a missing document. {a:1, b:2} merged with
            // {b:3} gives {a:1, b:3}; a field holding a map is replaced whole, not merged inside.
            if (before) after = *before;
            for (const auto& [name, value] : write.fields) after.insert_or_assign(name, value);
            break;
        case WriteKind::ArrayUnion:
            if (!before) throw StoreError{"not-found: no document to update: " + path.Text()};
            after = *before;
            for (const auto& [name, values] : write.fields) {
                auto it = after.find(name);
                // A missing field starts as an empty array, and so does one that holds something
                // other than an array, whose old value is then replaced.
                FieldArray merged = (it != after.end() && it->second.IsArray()) ? it->second.AsArray() : FieldArray{};
                for (const auto& value : values.AsArray()) {
                    // Searching the growing list also drops repeats within the write: [1, 2]
                    // united with [2, 3, 3] gives [1, 2, 3]. The comparison includes the type, so
                    // 1.0 would be added beside 1.
                    if (std::find(merged.begin(), merged.end(), value) == merged.end()) merged.push_back(value);
                }
                after.insert_or_assign(name, FieldValue(std::move(merged)));
            }
            break;
        }
        // The second check sees the contents before and after, which CheckWritePath could not know
        // yet.
        if (auto refusal = AccessRules::CheckWrite(caller, write, path, before ? &*before : nullptr, after, administrator);
            !refusal.empty()) {
            throw StoreError{refusal};
        }
        std::string encoded = FieldCodec::EncodeDocument(after);
        // Measured on the encoded result and not on the write, since a merge or union can grow a
        // document past the limit with small writes. Exactly 1048576 bytes still pass.
        if (encoded.size() > FieldCodec::MaxDocumentBytes) {
            throw StoreError{"invalid-argument: the document " + path.Text() + " would be larger than 1 MiB"};
        }
        Put(path, encoded);
    }

    std::vector<SeedDocument> DoExport(const std::string& under) {
        StorePath root = StorePath::Parse(under);
        if (!root.IsValid()) throw StoreError{"invalid-argument: " + root.Error()};
        std::vector<SeedDocument> documents;
        for (const auto& row : ReadAll()) {
            std::string docPath = row.collection + "/" + row.id;
            // Keeps the named document or collection and what lies below it. The added slash
            // matters: under "a/1", the path "a/1/b/2" is kept but "a/10" is not.
            if (!root.IsRoot() && docPath != root.Text() && !docPath.starts_with(root.Text() + "/")) continue;
            if (auto fields = Decode(row.collection, row.id, row.stored)) documents.push_back({docPath, std::move(*fields)});
        }
        return documents;
    }

    struct StoredRow {
        std::string collection, id, stored;
    };
    // Every document as stored, read before any is decoded (a quarantine
    // changes the table).
    std::vector<StoredRow> ReadAll() {
        std::vector<StoredRow> rows;
        ResetOnExit reset{listAll};
        while (listAll.Step()) rows.push_back({std::string(listAll.Text(0)), std::string(listAll.Text(1)), std::string(listAll.Text(2))});
        return rows;
    }

    // Checks the file thoroughly, replaces it if damaged, then decodes each stored document so
    // that unreadable ones go to the quarantine. It must run alone, outside a transaction, because
    // Replace closes the connection.
    RepairReport DoRepair() {
        if (access != Access::Repairing) throw StoreError{"failed-precondition: this store may not repair its file"};
        std::string damage;
        try {
            // Lives inside the try block so that it is gone before Replace closes the connection
            // it belongs to.
            Statement check(db, "PRAGMA integrity_check");
            check.Step();
            if (check.Text(0) != "ok") damage = "its integrity check found: " + std::string(check.Text(0));
        } catch (const Failure& failure) {
            if (!IsDamage(failure.code)) throw;
            damage = failure.text;
        }
        if (!damage.empty() && !Replace(damage)) throw StoreError{"internal: " + openError};
        RepairReport report;
        // Also reports a salvage done earlier by this worker, for instance when the file was
        // opened; empty if there was none.
        report.salvage = lastSalvage;
        for (const auto& row : ReadAll()) {
            if (!Decode(row.collection, row.id, row.stored)) report.quarantined.push_back(row.collection + "/" + row.id);
        }
        return report;
    }
};

// ---- SqliteDocumentStore ----------------------------------------------------

SqliteDocumentStore::SqliteDocumentStore(std::filesystem::path dataFolder, Access access)
    : worker_(std::make_unique<Worker>(std::move(dataFolder), access)),
      settleId_(BackgroundWork::Add([this](std::chrono::milliseconds timeout) { return WaitForIdle(timeout); })) {}

// The callback uses this object, so it is removed before worker_ is destroyed, which then finishes
// the queued jobs.
SqliteDocumentStore::~SqliteDocumentStore() { BackgroundWork::Remove(settleId_); }

const std::filesystem::path& SqliteDocumentStore::File() const { return worker_->file; }

Task<DocumentSnapshot> SqliteDocumentStore::Get(StoreCaller caller, std::string documentPath) {
    // The arguments are moved into the body because it runs later on the worker, after this call
    // has returned.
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
        // A Task<void> carries std::monostate as its value, so TaskJob needs no special case for
        // operations without a result.
        return std::monostate{};
    });
}

Task<int> SqliteDocumentStore::SeedMissing(std::vector<SeedDocument> defaults) {
    {
        std::lock_guard lock(worker_->mutex);
        // Stored before the job is queued, so that a Replace happening ahead of the job already
        // has the defaults to seed with.
        worker_->defaults = defaults;
    }
    return worker_->Enqueue<int>(true, [defaults = std::move(defaults)](Worker& w) { return w.InsertMissing(defaults); });
}

Task<std::vector<SeedDocument>> SqliteDocumentStore::Export(std::string underPath) {
    return worker_->Enqueue<std::vector<SeedDocument>>(false, [under = std::move(underPath)](Worker& w) {
        return w.DoExport(under);
    });
}

Task<SqliteDocumentStore::RepairReport> SqliteDocumentStore::Repair() {
    // Marked as writing and, through the last argument, to run alone, as DoRepair requires.
    return worker_->Enqueue<RepairReport>(true, [](Worker& w) { return w.DoRepair(); }, true);
}

bool SqliteDocumentStore::WaitForIdle(std::chrono::milliseconds timeout) {
    // A single write is done in about a disk sync: look for its end for a
    // moment before sleeping, as waking a sleeping thread costs about as much.
    for (auto until = std::chrono::steady_clock::now() + std::min<std::chrono::microseconds>(spinBeforeSleep, timeout);
         (worker_->queued != 0 || worker_->working) && std::chrono::steady_clock::now() < until;) {
        std::this_thread::yield();
    }
    std::unique_lock lock(worker_->mutex);
    // The state is judged again under the mutex, whatever the quick look above saw. The condition
    // is tested before sleeping, so an idle store answers true at once; false means the time ran
    // out with work still pending.
    return worker_->idle.wait_for(lock, timeout, [&] { return worker_->queue.empty() && !worker_->busy; });
}

} // namespace Ostrel::Platform
