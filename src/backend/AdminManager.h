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

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/event/Event.h"

#include <string>
#include <vector>

namespace Ostrel::Admin {

class AdminManager : public Platform::Component {
public:
    // ---- Events -------------------------------------------------------------
    // Whether the signed-in user is on the administrator list. The developer
    // tools ask it before they write anything; with nobody answering the
    // answer is false, so nothing is written.
    using GameIsSignedInAdmin = Platform::Event<bool()>;
    static inline GameIsSignedInAdmin OnIsSignedInAdmin;
    // One administrator id fetched from the store.
    using GameAddAdmin = Platform::Event<void(std::string id)>;
    static inline GameAddAdmin OnAddAdmin;
    // The interface, when it starts: show the test area to an administrator.
    using GameCheckAdminAndActivateSettings = Platform::Event<void()>;
    static inline GameCheckAdminAndActivateSettings OnCheckAdminAndActivateSettings;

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
