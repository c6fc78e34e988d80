#pragma once
// SettingsManagerEvents: the events of SettingsManager, which runs the sound,
// music, account and notification controls of both scenes. Raisers skip
// these while no handler is attached.

#include "platform/event/Event.h"

struct SettingsManagerEvents {
    // ---- Events -------------------------------------------------------------
    // The Apple account was linked and "settings"/"al" = 1 stored.
    using GameAppleSignIn = Ostrel::Platform::Event<void()>;
    static inline GameAppleSignIn onAppleSignIn;
    // The Apple account was unlinked and "settings"/"al" = 0 stored.
    using GameAppleSignOut = Ostrel::Platform::Event<void()>;
    static inline GameAppleSignOut onAppleSignOut;
    // Social-network sign-in and sign-out; nothing raises them.
    using GameFacebookSignIn = Ostrel::Platform::Event<void()>;
    static inline GameFacebookSignIn onFacebookSignIn;
    using GameFacebookSignOut = Ostrel::Platform::Event<void()>;
    static inline GameFacebookSignOut onFacebookSignOut;
    // The notification permission state: 1 granted, 0 not granted.
    using GameSetNotifacationData = Ostrel::Platform::Event<void(int data)>;
    static inline GameSetNotifacationData OnSetNotifacationData;
    // Query: the stored notification setting, 0 off and 1 on.
    using GameGetNotifacationData = Ostrel::Platform::Event<int()>;
    static inline GameGetNotifacationData OnGetNotifacationData;
};
