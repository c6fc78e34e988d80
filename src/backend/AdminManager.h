#pragma once
// AdminManager: the administrator list and the settings test area it unlocks.
//
// The list holds the ids set in the scene followed by every id the data layer
// fetched from gameupdates/admin this run. The test area is shown once the
// signed-in user is found in the list; nothing hides it again.
//
// Whether the developer tools may write is a different question: only ids the
// store itself lists count there (the store checks the same document for
// administrator writes), so an id set in the scene alone opens the test area
// but unlocks no operation.

#include "events/AdminManagerEvents.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace Ostrel::Admin {

class AdminManager : public Platform::Component, public AdminManagerEvents {
public:
    // ---- Fields -------------------------------------------------------------
    // Set in the scene, then extended by the fetch (an id may stand twice).
    std::vector<std::string> adminIDs;
    // Hidden until the signed-in user is an administrator; set in the scene.
    Platform::Ref<Platform::GameObject> settingTestArea;

    // ---- Operations ---------------------------------------------------------
    void AddAdminFromDatabase(std::string id);
    void CheckAdminAndActivateSettings();
    // True only when the signed-in user is among the ids the store listed.
    bool IsSignedInAdmin() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Ids that came from the store this run.
    std::vector<std::string> fetchedIDs_;
};

} // namespace Ostrel::Admin
