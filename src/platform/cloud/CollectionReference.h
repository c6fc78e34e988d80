#pragma once
// CollectionReference: the address of a collection (top-level or below a
// document), with the query of every document in it.

#include "platform/cloud/QuerySnapshot.h"
#include "platform/core/Task.h"

#include <memory>
#include <string>
#include <string_view>

namespace Ostrel::Platform {

class DocumentReference;
class StoreClient;

class CollectionReference {
public:
    CollectionReference() = default;
    CollectionReference(std::shared_ptr<const StoreClient> client, std::string path);

    // ---- Address -----------------------------------------------------------
    const std::string& Path() const { return path_; }
    std::string Id() const;
    // A document in this collection ("00007", or "u1/general/general").
    DocumentReference Document(std::string_view relativePath) const;

    // ---- Reading -----------------------------------------------------------
    // Every document of the collection, in id order; an empty snapshot when
    // there is none.
    Task<QuerySnapshot> GetSnapshotAsync() const;

private:
    std::shared_ptr<const StoreClient> client_;
    std::string path_;
};

} // namespace Ostrel::Platform
