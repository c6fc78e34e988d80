#pragma once
// StoreClient: what every reference of one CloudStore shares: the backend,
// who is asking, and the switches that make operations fail.
//
// Each call asks as the user signed in at that moment. With the failure
// switch set (CloudFailureSwitch) or the device offline (Reachability), the
// operation fails at a later frame without reaching the backend.

#include "platform/cloud/DocumentStore.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Ostrel::Platform {

class StoreClient {
public:
    StoreClient(std::shared_ptr<DocumentStore> backend, std::function<std::string()> currentUserId);

    Task<DocumentSnapshot> Get(std::string documentPath) const;
    Task<QuerySnapshot> Query(std::string collectionPath) const;
    Task<void> Write(DocumentWrite write) const;

    StoreCaller Caller() const;
    const std::shared_ptr<DocumentStore>& Backend() const { return backend_; }

    // Why operations fail right now (failure switch, offline), if they do.
    static std::optional<std::string> Blocked();

private:
    std::shared_ptr<DocumentStore> backend_;
    std::function<std::string()> currentUserId_;
};

} // namespace Ostrel::Platform
