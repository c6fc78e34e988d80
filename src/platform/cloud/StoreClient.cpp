/*
 * Puts a gate before the backend: each operation first asks Blocked() and, given a reason, returns
 * a task made from that error. Otherwise it passes the request on with a Caller() worked out for
 * that call. The gate is read once, when the operation is called, and not again when its result
 * arrives.
 */
#include "platform/cloud/StoreClient.h"

#include "platform/cloud/CloudFailureSwitch.h"
#include "platform/device/Reachability.h"

namespace Ostrel::Platform {

StoreClient::StoreClient(std::shared_ptr<DocumentStore> backend, std::function<std::string()> currentUserId)
    : backend_(std::move(backend)), currentUserId_(std::move(currentUserId)) {}

std::optional<std::string> StoreClient::Blocked() {
    // The failure switch is asked first, so its text wins when the device is offline too.
    if (auto failure = CloudFailureSwitch::Current()) return failure;
    if (Reachability::IsOffline()) return std::string("unavailable: offline");
    return std::nullopt;
}

StoreCaller StoreClient::Caller() const {
    return StoreCaller::User(currentUserId_ ? currentUserId_() : std::string());
}

Task<DocumentSnapshot> StoreClient::Get(std::string documentPath) const {
    if (auto why = Blocked()) return Task<DocumentSnapshot>::FromError(*why);
    return backend_->Get(Caller(), std::move(documentPath));
}

Task<QuerySnapshot> StoreClient::Query(std::string collectionPath) const {
    if (auto why = Blocked()) return Task<QuerySnapshot>::FromError(*why);
    return backend_->Query(Caller(), std::move(collectionPath));
}

Task<void> StoreClient::Write(DocumentWrite write) const {
    if (auto why = Blocked()) return Task<void>::FromError(*why);
    return backend_->Write(Caller(), std::move(write));
}

} // namespace Ostrel::Platform
