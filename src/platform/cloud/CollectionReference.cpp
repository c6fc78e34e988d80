/*
 * Builds document addresses below a collection path and forwards the collection's query to the
 * shared StoreClient. Paths are joined as plain text, without any check here.
 */
#include "platform/cloud/CollectionReference.h"

#include "platform/cloud/DocumentReference.h"
#include "platform/cloud/StoreClient.h"

namespace Ostrel::Platform {

CollectionReference::CollectionReference(std::shared_ptr<const StoreClient> client, std::string path)
    : client_(std::move(client)), path_(std::move(path)) {}

std::string CollectionReference::Id() const {
    auto slash = path_.rfind('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

DocumentReference CollectionReference::Document(std::string_view relativePath) const {
    return DocumentReference(client_, path_ + "/" + std::string(relativePath));
}

Task<QuerySnapshot> CollectionReference::GetSnapshotAsync() const {
    // A default-constructed reference has no client, so the query fails through its task instead
    // of dereferencing null.
    if (!client_) return Task<QuerySnapshot>::FromError("invalid-argument: an empty collection reference");
    return client_->Query(path_);
}

} // namespace Ostrel::Platform
