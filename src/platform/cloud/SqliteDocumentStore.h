#pragma once
// SqliteDocumentStore: the embedded document store, one SQLite file in the
// player's data folder ("store.sqlite3").
//
// Threads: a worker thread of its own opens its own connection and runs every
// operation, in the order the operations were made; results are posted to
// the main thread (MainThread), so they complete at the start of a later
// frame. Operations queued together run as one transaction (group commit),
// each still checked and answered on its own. After a batch the worker
// watches the queue for 0.2 ms before it sleeps, so requests that follow each
// other closely (the start-up read) do not each wait for a thread wake-up.
//
// Durability: WAL journal with synchronous=FULL, so the log is flushed to
// disk by every commit; a write is reported as succeeded only after the
// commit of its transaction has returned. A process killed at any moment
// keeps every write it reported.
//
// File format: a table documents(collection, id, fields), one row per
// document keyed by the path of its collection and its id; fields hold the
// document in FieldCodec's storage form (JSON with type tags). The file is
// marked with its own application id and format version. A second table,
// quarantine(collection, id, fields, reason, time), keeps documents that could
// not be decoded. Every value reaches SQL as a bound parameter.
//
// Damage: a file that is not a database, another program's database, a file
// that fails its integrity check, or damage met while running, is logged at
// error level. In the Repairing access (the game's) the file is kept beside
// the store as "store.sqlite3.damaged-<time>" (with its write-ahead log), a
// fresh store is started, every document that can still be read is copied
// into it one by one (StoreSalvage), and it is seeded with the defaults last
// handed to SeedMissing; one error line says how many documents were kept and
// which were lost. The other accesses never repair: their operations fail
// with "data-loss: ..." and the file stays as it is. The operations of a
// batch that met the damage fail with "data-loss: ...".
//
// A stored document that cannot be decoded is, in the Repairing access,
// moved to the table quarantine (kept, never served), logged at error level
// and read as missing; elsewhere its reads fail with "data-loss: ...".
//
// Files: the data folder is created readable by its owner only (0700), the
// store's files (the database, its log and shared-memory index) 0600.
//
// Destroying the store finishes every queued operation first.

#include "platform/cloud/DocumentStore.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Ostrel::Platform {

class SqliteDocumentStore : public DocumentStore {
public:
    static constexpr const char* FileName = "store.sqlite3";

    enum class Access {
        Repairing, // the game and `ostrel-store repair`: salvages and quarantines
        Writing,   // the store tool's writing commands: damage is reported, never repaired
        Reading,   // the store tool's reading commands: read-only, the file never changes
    };

    // What the tool's repair found and did.
    struct RepairReport {
        std::string salvage;                  // the salvage's log line; empty when the file was sound
        std::vector<std::string> quarantined; // documents moved to the quarantine now
    };

    // Starts the worker, which opens dataFolder/store.sqlite3 (creating it,
    // except in the Reading access).
    explicit SqliteDocumentStore(std::filesystem::path dataFolder, Access access = Access::Repairing);
    ~SqliteDocumentStore() override;
    SqliteDocumentStore(const SqliteDocumentStore&) = delete;
    SqliteDocumentStore& operator=(const SqliteDocumentStore&) = delete;

    // ---- DocumentStore -----------------------------------------------------
    Task<DocumentSnapshot> Get(StoreCaller caller, std::string documentPath) override;
    Task<QuerySnapshot> Query(StoreCaller caller, std::string collectionPath) override;
    Task<void> Write(StoreCaller caller, DocumentWrite write) override;
    Task<int> SeedMissing(std::vector<SeedDocument> defaults) override;
    bool WaitForIdle(std::chrono::milliseconds timeout) override;

    // ---- Store tool --------------------------------------------------------
    // Every document at or below a path (a collection or a document; empty
    // for all), ordered by collection and id. Bound by no access rule.
    Task<std::vector<SeedDocument>> Export(std::string underPath);
    // Checks the whole file (a full integrity check) and decodes every
    // document: salvages a damaged file and quarantines what cannot be
    // decoded. Repairing access only; it runs in a transaction of its own.
    Task<RepairReport> Repair();

    const std::filesystem::path& File() const;

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
    int settleId_ = 0; // the worker as a deterministic run settles it
};

} // namespace Ostrel::Platform
