#pragma once
// AdminManagerEvents: the static events of AdminManager, which derives from this struct (so
// AdminManager::X and AdminManagerEvents::X name one event).

#include "platform/event/Event.h"

#include <string>

namespace Ostrel::Admin {

struct AdminManagerEvents {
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
};

} // namespace Ostrel::Admin
