#pragma once
// Notifications: local notifications, the desktop stand-in for the phone's
// notification channels and notification permission.
//
// Permission: the player is asked once; the answer is kept in the data
// folder ("notifications.json") and answered from there on every later
// request, as the phone keeps a runtime permission. This build has no dialog
// of its own, so the question is answered by the prompt, by default the
// configured "notifications.permissionAnswer" ("granted" or "denied"). Like
// the phone's request, the answer is not known inside the call: the request's
// task completes at a later frame.
//
// Posting: a notification goes to a registered channel and only with the
// permission granted. It is shown through the desktop's notification service
// (`notify-send`, started without a shell) when that program is installed and
// a session bus runs; otherwise it is only logged.

#include "platform/core/Task.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace Ostrel::Platform {

enum class NotificationPermission { NotAsked, Granted, Denied };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;   // the phone's "default"
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::string channelId;
    std::chrono::system_clock::time_point fireTime = std::chrono::system_clock::now();
};

class Notifications {
public:
    // Answers the permission question when nothing is stored yet: true grants.
    using Prompt = std::function<bool()>;
    // Shows one notification; false when it could not be shown.
    using Poster = std::function<bool(const LocalNotification&, const NotificationChannel&)>;

    // ---- Channels ----------------------------------------------------------
    // Registering an id again replaces the channel's texts.
    static void RegisterChannel(NotificationChannel channel);
    static std::optional<NotificationChannel> FindChannel(const std::string& id);

    // ---- Permission --------------------------------------------------------
    static NotificationPermission Permission();
    static bool IsPermissionGranted() { return Permission() == NotificationPermission::Granted; }
    // Asks when nothing is stored, and stores the answer; completes at a later frame.
    static Task<NotificationPermission> RequestPermission();

    // ---- Posting -----------------------------------------------------------
    // True when the notification was handed to the desktop (or the test poster).
    static bool Post(const LocalNotification& notification);
    // Whether the desktop's notification service can be reached.
    static bool DesktopServiceAvailable();

    // ---- Test hooks --------------------------------------------------------
    static void SetPromptForTests(Prompt prompt);
    static void SetPosterForTests(Poster poster);
    // Forgets channels, hooks and the cached answer (the stored file stays).
    static void ResetForTests();
};

const char* ToString(NotificationPermission permission);

} // namespace Ostrel::Platform
