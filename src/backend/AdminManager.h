#pragma once
// AdminManager: the administrator list and the test controls it unlocks.
// Only its static events are declared so far.

#include "platform/event/Event.h"

namespace Ostrel::Admin {

class AdminManager {
public:
    // ---- Events -------------------------------------------------------------
    // Whether the signed-in user is on the administrator list. The developer
    // tools ask it before they write anything; with nobody answering the
    // answer is false, so nothing is written.
    using GameIsSignedInAdmin = Platform::Event<bool()>;
    static inline GameIsSignedInAdmin OnIsSignedInAdmin;
};

} // namespace Ostrel::Admin
