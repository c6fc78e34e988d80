#pragma once
// DocumentReference: the address of one document, with the operations on it.
//
// Making a reference touches nothing; an invalid path shows only when an
// operation on it fails ("invalid-argument: ..."). Every operation completes
// at the start of a later frame, on the main thread, never inside the call;
// operations apply in the order they are made.
//
//   auto doc = db.Collection("users").Document(uid).Collection("general").Document("general");
//   doc.MergeAsync({{"coin", 2000}}).ContinueWithOnMainThread([](const Task<void>& t) { ... });

#include "platform/cloud/DocumentSnapshot.h"
#include "platform/cloud/FieldValue.h"
#include "platform/core/Task.h"

#include <memory>
#include <string>
#include <string_view>

namespace Ostrel::Platform {

class CollectionReference;
class StoreClient;

class DocumentReference {
public:
    DocumentReference() = default;
    DocumentReference(std::shared_ptr<const StoreClient> client, std::string path);

    // ---- Address -----------------------------------------------------------
    const std::string& Path() const { return path_; }
    std::string Id() const;
    CollectionReference Parent() const;
    // A sub-collection below this document ("general", or "a/b/c").
    CollectionReference Collection(std::string_view relativePath) const;
    bool IsEmpty() const { return !client_; }

    // ---- Reading -----------------------------------------------------------
    // Succeeds also for a missing document (Exists() false).
    Task<DocumentSnapshot> GetSnapshotAsync() const;

    // ---- Writing -----------------------------------------------------------
    // Replaces the whole document with these fields (creating it).
    Task<void> SetAsync(FieldMap fields) const;
    // Writes these top-level fields and keeps the others (creating the
    // document when missing). A map value replaces the field whole.
    Task<void> MergeAsync(FieldMap fields) const;
    // Adds each value to the array field unless an equal value is there
    // already, in order; a field that is missing or no array becomes one.
    // Fails with "not-found: ..." when the document does not exist.
    Task<void> ArrayUnionAsync(std::string field, FieldArray values) const;

    // ---- Developer tools ---------------------------------------------------
    // As SetAsync and MergeAsync, but an administrator (a user listed in
    // gameupdates/admin, checked by the store) may write configuration this
    // way too; for anybody else they are the plain writes.
    Task<void> AdminSetAsync(FieldMap fields) const;
    Task<void> AdminMergeAsync(FieldMap fields) const;

    friend bool operator==(const DocumentReference& a, const DocumentReference& b) {
        return a.client_ == b.client_ && a.path_ == b.path_;
    }

private:
    std::shared_ptr<const StoreClient> client_;
    std::string path_;
};

} // namespace Ostrel::Platform
