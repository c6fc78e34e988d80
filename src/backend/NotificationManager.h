#pragma once
// NotificationManager: a component of the menu that shows incoming push
// messages as desktop notifications and tells the settings panel whether
// notifications are permitted (1 granted, 0 not; the panel stores it as
// "settings"/"n").
//
// At start it registers the channel "default_channel", asks for the
// notification permission and listens to the push-messaging client for the
// rest of the run. A message is posted only when it comes from the
// configured sender ("push.senderId"; empty accepts this desktop's local
// stand-in, the only sender there is here) and carries a notification part;
// anything else is logged and dropped. The registration token is never
// logged or kept.
//
// The permission state is reported when the request's answer arrives and
// again 1 s after start, so a granted permission reports 1 twice per start.

#include "platform/core/Component.h"
#include "platform/core/Task.h"
#include "platform/device/Notifications.h"
#include "platform/device/PushMessaging.h"

#include <cstdint>
#include <string>
#include <vector>

class NotificationManager : public Ostrel::Platform::Component {
public:
    static constexpr const char* ChannelId = "default_channel";
    static constexpr const char* ChannelName = "Default Channel";
    static constexpr const char* ChannelDescription = "Generic notifications";

    // ---- Buttons --------------------------------------------------------------
    void RequestPermissionButtonClicked();

    // ---- Operations -----------------------------------------------------------
    // Asks for the permission when it is not granted; reports the answer.
    void RequestNotificationPermission();
    // Logs the state and reports it.
    void CheckNotificationPermission();

    // ---- Push messages ----------------------------------------------------------
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const Ostrel::Platform::PushMessage& message);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetUpForTheRun();
    static void Report(bool granted);

    std::vector<std::uint64_t> subscriptions_;
};
