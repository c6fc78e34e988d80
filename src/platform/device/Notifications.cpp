/*
 * Keeps the registered channels and the player's permission, and shows a notification when both
 * allow it. The permission is read from a file in the data folder once and then answered from
 * memory; RequestPermission asks only while it is undecided and saves the answer. Post checks the
 * channel, then the permission, then hands over to the test poster or to notify-send. The shared
 * state sits behind one mutex, which is released before file access, prompts and posters.
 */
#include "platform/device/Notifications.h"

#include "platform/core/Log.h"
#include "platform/device/AppConfig.h"
#include "platform/device/ProcessLauncher.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/JsonFile.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <system_error>
#include <unistd.h>

namespace Ostrel::Platform {
namespace {

struct NotificationState {
    std::mutex mutex;
    std::map<std::string, NotificationChannel> channels;
    // Empty until the permission is first looked up, which keeps "not read yet" apart from a
    // stored NotAsked.
    std::optional<NotificationPermission> cached;
    Notifications::Prompt prompt;
    Notifications::Poster poster;
};

NotificationState& state() {
    static NotificationState s;
    return s;
}

// One answer; anything much larger is not a file the game wrote.
constexpr std::size_t maxPermissionFileBytes = 64 * 1024;

std::filesystem::path permissionFile() { return DataFolder::Get() / "notifications.json"; }

// A missing file is the normal first run and is not logged. A file that is malformed, too large or
// holds another value is logged and also counts as not asked.
NotificationPermission readStored() {
    JsonFile::Result read = JsonFile::Read(permissionFile(), maxPermissionFileBytes);
    if (read.status == JsonFile::Status::Missing) return NotificationPermission::NotAsked;
    const nlohmann::json& stored = read.value; // null unless parsed
    if (stored.is_object()) {
        auto permission = stored.find("permission");
        if (permission != stored.end() && permission->is_string()) {
            if (*permission == "granted") return NotificationPermission::Granted;
            if (*permission == "denied") return NotificationPermission::Denied;
        }
    }
    // The player will be asked again; the broken file is replaced by that answer.
    Log::Error("notifications.json in the data folder is unreadable; the notification permission will be asked again");
    return NotificationPermission::NotAsked;
}

// Written to a new file and renamed over the old one, so a crash never leaves half a file.
bool writeStored(NotificationPermission permission) {
    // The temporary file sits beside the real one, because a rename cannot move a file across file
    // systems.
    auto path = permissionFile();
    auto temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        // Writes {"permission":"granted"} or {"permission":"denied"}, the two texts readStored
        // accepts. Anything but Granted is written as denied, so call this only with a real
        // answer.
        out << nlohmann::json{{"permission", permission == NotificationPermission::Granted ? "granted" : "denied"}}
                   .dump()
            << '\n';
        // Pushes buffered text out now, so a failed write (a full disk, say) shows in the stream's
        // state before the old file is replaced.
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    return !ec;
}

// Looks for the address variable first, then for the usual socket of the current user, such as
// /run/user/1000/bus for user id 1000.
bool sessionBusRuns() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    std::error_code ec;
    return std::filesystem::exists("/run/user/" + std::to_string(getuid()) + "/bus", ec);
}

bool postToDesktop(const LocalNotification& notification, const NotificationChannel&) {
    std::string appName = AppConfig::String("notifications.appName", "Ostrel");
    // "--" ends the options: a title beginning with '-' stays a title.
    std::vector<std::string> argv{"notify-send", "--app-name=" + appName, "--", notification.title,
                                  notification.text};
    std::string error;
    if (!ProcessLauncher::Spawn(argv, &error)) {
        Log::Warning("Could not show the notification: " + error);
        return false;
    }
    return true;
}

} // namespace

// Registering an id again replaces the earlier channel.
void Notifications::RegisterChannel(NotificationChannel channel) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::string id = channel.id;
    s.channels[id] = std::move(channel);
}

// Returns a copy, so the caller can use it without the lock while other threads register channels.
std::optional<NotificationChannel> Notifications::FindChannel(const std::string& id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.channels.find(id);
    if (it == s.channels.end()) return std::nullopt;
    return it->second;
}

NotificationPermission Notifications::Permission() {
    auto& s = state();
    {
        std::lock_guard lock(s.mutex);
        if (s.cached) return *s.cached;
    }
    NotificationPermission stored = readStored();
    std::lock_guard lock(s.mutex);
    // Another thread may have filled the cache while the file was being read, perhaps with a fresh
    // answer from RequestPermission. That value wins over the one read here.
    if (!s.cached) s.cached = stored;
    return *s.cached;
}

// Runs to the end on the calling thread, so the returned task already holds its result. An earlier
// answer, granted or denied, is returned without asking again.
Task<NotificationPermission> Notifications::RequestPermission() {
    TaskSource<NotificationPermission> source;
    NotificationPermission current = Permission();
    if (current != NotificationPermission::NotAsked) {
        source.SetResult(current);
        return source.GetTask();
    }
    Prompt prompt;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        prompt = s.prompt;
    }
    // Without a prompt the answer comes from the configuration: "granted" when the key is missing,
    // and any other text means denied.
    bool granted = prompt ? prompt() : AppConfig::String("notifications.permissionAnswer", "granted") == "granted";
    NotificationPermission answer = granted ? NotificationPermission::Granted : NotificationPermission::Denied;
    if (!writeStored(answer)) {
        Log::Error("Could not keep the notification permission in the data folder; it will be asked again");
    }
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        // Cached even when the file could not be written, so the answer holds for the rest of this
        // run.
        s.cached = answer;
    }
    source.SetResult(answer);
    return source.GetTask();
}

// True only when the poster or the desktop launcher reports success; each refusal is logged and
// answers false.
bool Notifications::Post(const LocalNotification& notification) {
    auto channel = FindChannel(notification.channelId);
    if (!channel) {
        Log::Warning("Notification not shown: no channel \"" + notification.channelId + "\" is registered");
        return false;
    }
    if (!IsPermissionGranted()) {
        Log::Info("Notification not shown: notifications are not permitted");
        return false;
    }
    Poster poster;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        poster = s.poster;
    }
    // Comes before the desktop check, so a test poster works on a machine without notify-send or a
    // session bus.
    if (poster) return poster(notification, *channel);
    if (!DesktopServiceAvailable()) {
        Log::Info("Notification (no desktop notification service): " + notification.title + ": " + notification.text);
        return false;
    }
    return postToDesktop(notification, *channel);
}

// Both are needed: the program to send with and a session bus to carry the message.
bool Notifications::DesktopServiceAvailable() { return ProcessLauncher::IsOnPath("notify-send") && sessionBusRuns(); }

void Notifications::SetPromptForTests(Prompt prompt) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.prompt = std::move(prompt);
}

void Notifications::SetPosterForTests(Poster poster) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.poster = std::move(poster);
}

// Leaves notifications.json on disk, so the next Permission call reads the stored answer again.
void Notifications::ResetForTests() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.channels.clear();
    s.cached.reset();
    s.prompt = nullptr;
    s.poster = nullptr;
}

const char* ToString(NotificationPermission permission) {
    switch (permission) {
    case NotificationPermission::NotAsked: return "NotAsked";
    case NotificationPermission::Granted: return "Granted";
    case NotificationPermission::Denied: return "Denied";
    }
    // Reached only by a value outside the enumeration.
    return "NotAsked";
}

} // namespace Ostrel::Platform
