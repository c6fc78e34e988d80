#pragma once
// DocumentStore: the backend behind CloudStore (SqliteDocumentStore by
// default; tests may put a double here).
//
// Every operation answers through a Task that completes on the main thread at
// the start of a later frame, never inside the call. A backend
// - applies operations in the order they were made (so writes to one document
//   land in that order, and a read sees every write made before it);
// - reports a write as succeeded only once it is durable;
// - enforces the access rules (AccessRules) for the caller it is given.
// Error texts begin with a short code: "permission-denied: ...",
// "not-found: ...", "invalid-argument: ...", "unavailable: ...",
// "data-loss: ...", "internal: ...".

#include "platform/cloud/DocumentSnapshot.h"
#include "platform/cloud/FieldValue.h"
#include "platform/cloud/QuerySnapshot.h"
#include "platform/cloud/StoreSeed.h"
#include "platform/core/Task.h"

#include <chrono>
#include <string>
#include <vector>

namespace Ostrel::Platform {

// Who asks: the signed-in user (an empty id when nobody is), or the local
// store tool, which maintains the file and is bound by no access rule.
struct StoreCaller {
    std::string userId;
    bool isOperator = false;

    static StoreCaller User(std::string id) { return {std::move(id), false}; }
    static StoreCaller Operator() { return {{}, true}; }
};

enum class WriteKind {
    Set,        // replace the whole document (creating it)
    Merge,      // replace the named top-level fields, keep the others (creating it)
    ArrayUnion, // add values to array fields; fails on a missing document
};

struct DocumentWrite {
    WriteKind kind = WriteKind::Set;
    std::string path;
    // Set, Merge: the fields written. ArrayUnion: field name -> array of the
    // values to add (each added unless an equal value is there already).
    FieldMap fields;
    // The developer tools' entry point: an administrator may also write the
    // configuration collections this way.
    bool asAdministrator = false;
};

class DocumentStore {
public:
    virtual ~DocumentStore() = default;

    // ---- Operations --------------------------------------------------------
    virtual Task<DocumentSnapshot> Get(StoreCaller caller, std::string documentPath) = 0;
    virtual Task<QuerySnapshot> Query(StoreCaller caller, std::string collectionPath) = 0;
    virtual Task<void> Write(StoreCaller caller, DocumentWrite write) = 0;
    // Adds each of these documents that the store lacks, never replacing one,
    // and keeps them to seed a fresh store with should the file ever have to
    // be replaced. Answers how many were added.
    virtual Task<int> SeedMissing(std::vector<SeedDocument> defaults) = 0;

    // ---- Tools and tests ---------------------------------------------------
    // Blocks until every operation made so far has finished and posted its
    // result (which the next MainThread::Drain delivers); false on time-out.
    // The game never waits on the store.
    virtual bool WaitForIdle(std::chrono::milliseconds timeout) = 0;
};

} // namespace Ostrel::Platform
