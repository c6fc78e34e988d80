/*
 * Turns paths into references and passes seeding and idle waits to the document store. The
 * references it makes share its StoreClient, so they keep working after the CloudStore itself is
 * gone.
 */
#include "platform/cloud/CloudStore.h"

#include "platform/cloud/CloudBackend.h"
#include "platform/cloud/StoreClient.h"
#include "platform/cloud/StoreSeed.h"
#include "platform/core/Log.h"

namespace Ostrel::Platform {

CloudStore::CloudStore(std::shared_ptr<DocumentStore> backend, std::function<std::string()> currentUserId)
    : client_(std::make_shared<const StoreClient>(std::move(backend), std::move(currentUserId))) {}

CloudStore& CloudStore::DefaultInstance() { return CloudBackend::Default().Store(); }

CollectionReference CloudStore::Collection(std::string_view path) const {
    return CollectionReference(client_, std::string(path));
}

DocumentReference CloudStore::Document(std::string_view path) const {
    return DocumentReference(client_, std::string(path));
}

Task<int> CloudStore::SeedMissingDefaults(const std::filesystem::path& folder) const {
    StoreSeed::Result seed = StoreSeed::Load(folder);
    // A failed load seeds nothing at all, and the error goes both to the log and into the task.
    if (!seed.ok()) {
        Log::Error("Cloud store: the default documents cannot be read: " + seed.error);
        return Task<int>::FromError("invalid-argument: " + seed.error);
    }
    // Goes straight to the backend because SeedMissing takes no caller, so it does not depend on
    // who is signed in.
    return client_->Backend()->SeedMissing(std::move(seed.documents));
}

const std::shared_ptr<DocumentStore>& CloudStore::Backend() const { return client_->Backend(); }

bool CloudStore::WaitForIdle(std::chrono::milliseconds timeout) const { return client_->Backend()->WaitForIdle(timeout); }

} // namespace Ostrel::Platform
