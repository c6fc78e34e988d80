#pragma once
// FirestoreLevelInitializer: a developer tool that, when started, resets the
// level tuning documents to their uniform starting values (LevelTuningSeed).
// It is placed in no scene of the game.
//
// It writes only for a signed-in administrator: it asks
// AdminManager::OnIsSignedInAdmin first, and the store checks each write
// again against its own administrator list (a refused write is logged like
// any failed one). The writes go out together, without waiting for each
// other; each outcome is logged, nothing is retried.

#include "platform/core/Component.h"

#include <string>

class FirestoreLevelInitializer : public Ostrel::Platform::Component {
public:
    // ---- Operations -----------------------------------------------------------
    void InitializeLevels();
    void CreateOrUpdateLevelDocument(const std::string& documentId);

protected:
    void Start() override;
};
