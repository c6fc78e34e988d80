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
// marked with its own application id and format version. Every value reaches
// SQL as a bound parameter.
//
// A damaged file (not a database, failing its integrity check, another
// program's database, or damage found while running) is logged at error
// level, kept beside the store as "store.sqlite3.damaged-<time>" (with its
// write-ahead log) and replaced by a fresh store, which is then seeded with
// the defaults last handed to SeedMissing. The operations of a batch that
// met the damage fail with "data-loss: ...".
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

    // Starts the worker, which opens (or creates) dataFolder/store.sqlite3.
    explicit SqliteDocumentStore(std::filesystem::path dataFolder);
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

    const std::filesystem::path& File() const;

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

} // namespace Ostrel::Platform
