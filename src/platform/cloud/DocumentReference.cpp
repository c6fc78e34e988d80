/*
 * Derives neighbouring addresses by cutting or extending the path text, and sends reads and writes
 * to the shared StoreClient. The write methods differ only in the kind, the fields and the
 * administrator flag they give to one helper, which builds the DocumentWrite.
 */
#include "platform/cloud/DocumentReference.h"

#include "platform/cloud/CollectionReference.h"
#include "platform/cloud/StoreClient.h"

namespace Ostrel::Platform {
namespace {

// Holds the null-client check for all the write methods, so an empty reference gives a failed task
// rather than a crash.
Task<void> write(const std::shared_ptr<const StoreClient>& client, WriteKind kind, const std::string& path, FieldMap fields,
                 bool asAdministrator) {
    if (!client) return Task<void>::FromError("invalid-argument: an empty document reference");
    return client->Write(DocumentWrite{kind, path, std::move(fields), asAdministrator});
}

} // namespace

DocumentReference::DocumentReference(std::shared_ptr<const StoreClient> client, std::string path)
    : client_(std::move(client)), path_(std::move(path)) {}

std::string DocumentReference::Id() const {
    auto slash = path_.rfind('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

CollectionReference DocumentReference::Parent() const {
    // Dropping the last segment turns "users/u1/general/main" into "users/u1/general"; a path
    // without a slash gives a collection with an empty path.
    auto slash = path_.rfind('/');
    return CollectionReference(client_, slash == std::string::npos ? std::string() : path_.substr(0, slash));
}

CollectionReference DocumentReference::Collection(std::string_view relativePath) const {
    return CollectionReference(client_, path_ + "/" + std::string(relativePath));
}

Task<DocumentSnapshot> DocumentReference::GetSnapshotAsync() const {
    if (!client_) return Task<DocumentSnapshot>::FromError("invalid-argument: an empty document reference");
    return client_->Get(path_);
}

Task<void> DocumentReference::SetAsync(FieldMap fields) const {
    return write(client_, WriteKind::Set, path_, std::move(fields), false);
}

Task<void> DocumentReference::MergeAsync(FieldMap fields) const {
    return write(client_, WriteKind::Merge, path_, std::move(fields), false);
}

// Wraps the values as a one-entry field map, the form DocumentWrite expects for ArrayUnion: field
// name to array of additions.
Task<void> DocumentReference::ArrayUnionAsync(std::string field, FieldArray values) const {
    FieldMap fields;
    fields.emplace(std::move(field), FieldValue(std::move(values)));
    return write(client_, WriteKind::ArrayUnion, path_, std::move(fields), false);
}

// The flag only asks for administrator treatment; nothing here checks the user.
Task<void> DocumentReference::AdminSetAsync(FieldMap fields) const {
    return write(client_, WriteKind::Set, path_, std::move(fields), true);
}

Task<void> DocumentReference::AdminMergeAsync(FieldMap fields) const {
    return write(client_, WriteKind::Merge, path_, std::move(fields), true);
}

} // namespace Ostrel::Platform
