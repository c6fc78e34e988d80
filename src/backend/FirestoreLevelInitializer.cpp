/*
 * Waits for the cloud backend's dependency check, asks whether an administrator is signed in, and
 * then starts one write per seeded document id, with the same fields in each. A failed check or a
 * missing sign-in ends the run before a write. The check and the writes answer later on the main
 * thread, so the outcomes may be logged in a different order from the ids.
 */
#include "backend/FirestoreLevelInitializer.h"

#include "backend/LevelTuningSeed.h"
#include "events/AdminManagerEvents.h"
#include "platform/cloud/CloudBackend.h"
#include "platform/cloud/CloudStore.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"

using Ostrel::Admin::AdminManagerEvents;
using Ostrel::Platform::CloudBackend;
using Ostrel::Platform::CloudStore;
using Ostrel::Platform::DependencyStatus;
using Ostrel::Platform::Log;
using Ostrel::Platform::Ref;
using Ostrel::Platform::Task;

void FirestoreLevelInitializer::Start() {
    Ref<FirestoreLevelInitializer> self = this;
    CloudBackend::CheckAndFixDependenciesAsync().ContinueWithOnMainThread([self](const Task<DependencyStatus>& task) {
        // The check answers later, when the component may be gone, so the captured Ref is tested
        // before it is used.
        if (!self) return;
        if (!task.IsSucceeded() || task.Result() != DependencyStatus::Available) {
            Log::Error("Failed to initialize the cloud backend: " +
                       (task.IsSucceeded() ? std::string(ToString(task.Result())) : task.Error()));
            return;
        }
        if (!AdminManagerEvents::OnIsSignedInAdmin.raise()) {
            Log::Warning("The level tuning documents are reset only for a signed-in administrator; nothing was written.");
            return;
        }
        self->InitializeLevels();
    });
}

void FirestoreLevelInitializer::InitializeLevels() {
    for (const std::string& id : LevelTuningSeed::DocumentIds()) CreateOrUpdateLevelDocument(id);
}

void FirestoreLevelInitializer::CreateOrUpdateLevelDocument(const std::string& documentId) {
    // The callback keeps its own copy of the id, since the caller's string need not outlive the
    // write. It uses nothing of the component and so needs no Ref.
    CloudStore::DefaultInstance()
        .Collection(LevelTuningSeed::Collection)
        .Document(documentId)
        .AdminSetAsync(LevelTuningSeed::Fields())
        .ContinueWithOnMainThread([documentId](const Task<void>& write) {
            if (write.IsSucceeded()) {
                Log::Info("Successfully created/updated document: " + documentId);
            } else {
                Log::Error("Error creating/updating document " + documentId + ": " + write.Error());
            }
        });
}
