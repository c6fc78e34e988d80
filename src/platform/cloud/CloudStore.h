#pragma once
// CloudStore: the game's document database: collections, documents and
// sub-collections by path, with reads, queries and writes on them.
//
// A cheap handle; copies share one backend. Each operation asks as the user
// signed in at that moment (CloudAuth), and the backend checks the access
// rules (AccessRules) for that user. Results complete at the start of a later
// frame on the main thread, never inside the call.
//
//   CloudStore& db = CloudStore::DefaultInstance();
//   db.Collection("users").Document(uid).Collection("general").GetSnapshotAsync()
//   db.Collection("levels").Document("00007").GetSnapshotAsync()

#include "platform/cloud/CollectionReference.h"
#include "platform/cloud/DocumentReference.h"
#include "platform/cloud/DocumentStore.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Ostrel::Platform {

class StoreClient;

class CloudStore {
public:
    // A store over `backend` that asks as whoever `currentUserId` names
    // (empty: nobody signed in).
    CloudStore(std::shared_ptr<DocumentStore> backend, std::function<std::string()> currentUserId);

    // The default backend's store (CloudBackend::Default()).
    static CloudStore& DefaultInstance();

    // ---- References --------------------------------------------------------
    CollectionReference Collection(std::string_view path) const;
    DocumentReference Document(std::string_view path) const;

    // ---- Defaults ----------------------------------------------------------
    // Adds every document of the seed folder (StoreSeed) that the store lacks,
    // never replacing one; the game calls it at start-up with
    // assets/config/store. The store keeps the documents to seed a fresh store
    // with should its file ever be found damaged. Answers the count added; a
    // folder that cannot be read is logged and fails the task.
    Task<int> SeedMissingDefaults(const std::filesystem::path& folder) const;

    // ---- Tools and tests ---------------------------------------------------
    const std::shared_ptr<DocumentStore>& Backend() const;
    bool WaitForIdle(std::chrono::milliseconds timeout) const;

private:
    std::shared_ptr<const StoreClient> client_;
};

} // namespace Ostrel::Platform
