/*
 * Runs two independent paths from Start: a timed check that reports the permission state, and a
 * setup that waits for the cloud backend before it registers the channel, asks for permission and
 * subscribes to push messages. Both report through the same settings event. Incoming messages are
 * compared with the expected sender and then rebuilt as local notifications. The subscription ids
 * are kept so that OnDestroy can undo them.
 */
#include "backend/NotificationManager.h"

#include "events/SettingsManagerEvents.h"
#include "platform/cloud/CloudBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/device/AppConfig.h"

#include <chrono>

using Ostrel::Platform::AppConfig;
using Ostrel::Platform::CloudBackend;
using Ostrel::Platform::DependencyStatus;
using Ostrel::Platform::LocalNotification;
using Ostrel::Platform::Log;
using Ostrel::Platform::NotificationChannel;
using Ostrel::Platform::NotificationPermission;
using Ostrel::Platform::Notifications;
using Ostrel::Platform::PushMessage;
using Ostrel::Platform::PushMessaging;
using Ostrel::Platform::Ref;
using Ostrel::Platform::Task;

// ===== Start =====

void NotificationManager::Start() {
    // Scheduled before the backend check and apart from it, so the settings panel gets a state
    // whatever that check answers.
    Invoke("CheckNotificationPermission", 1.0f, [this] { CheckNotificationPermission(); });
    Ref<NotificationManager> self = this;
    CloudBackend::CheckAndFixDependenciesAsync().ContinueWithOnMainThread([self](const Task<DependencyStatus>& task) {
        if (!self) return;
        // A failed task has no result to read, so it is mapped to a status that takes the same
        // error path as an unavailable backend.
        const DependencyStatus status = task.IsSucceeded() ? task.Result() : DependencyStatus::UnavailableOther;
        if (status != DependencyStatus::Available) {
            // No notifications this run; the 1 s check still reports.
            Log::Error(std::string("Could not resolve all the cloud backend's dependencies: ") + ToString(status));
            return;
        }
        self->SetUpForTheRun();
    });
}

void NotificationManager::SetUpForTheRun() {
    // Registered before the subscriptions, because OnMessageReceived posts to this channel.
    Notifications::RegisterChannel(NotificationChannel{ChannelId, ChannelName, ChannelDescription, 3});
    RequestNotificationPermission();
    Ref<NotificationManager> self = this;
    // The callbacks capture a Ref and test it, since the messaging client holds them outside this
    // component.
    subscriptions_.push_back(PushMessaging::OnTokenReceived([self](const std::string& token) {
        if (self) self->OnTokenReceived(token);
    }));
    subscriptions_.push_back(PushMessaging::OnMessageReceived([self](const PushMessage& message) {
        if (self) self->OnMessageReceived(message);
    }));
}

void NotificationManager::OnDestroy() {
    // Removes just the callbacks this component added, by the ids it was given.
    for (std::uint64_t subscription : subscriptions_) PushMessaging::Remove(subscription);
    subscriptions_.clear();
}

// ===== Permission =====

void NotificationManager::RequestPermissionButtonClicked() { RequestNotificationPermission(); }

void NotificationManager::RequestNotificationPermission() {
    if (Notifications::IsPermissionGranted()) {
        Log::Info("Notification permission already granted.");
        Report(true);
        return;
    }
    // The answer comes at a later frame; the panel hears it then.
    Notifications::RequestPermission().ContinueWithOnMainThread([](const Task<NotificationPermission>& task) {
        // A request that fails counts as not granted. The lambda captures nothing and Report is
        // static, so the answer can still be passed on after the component is gone.
        Report(task.IsSucceeded() && task.Result() == NotificationPermission::Granted);
    });
}

void NotificationManager::CheckNotificationPermission() {
    const bool granted = Notifications::IsPermissionGranted();
    Log::Warning(granted ? "Notification permission is granted." : "Notification permission is not granted.");
    Report(granted);
}

void NotificationManager::Report(bool granted) { SettingsManagerEvents::OnSetNotifacationData.raise(granted ? 1 : 0); }

// ===== Push messages =====

void NotificationManager::OnTokenReceived(const std::string&) { Log::Info("Received a push registration token."); }

void NotificationManager::OnMessageReceived(const PushMessage& message) {
    Log::Info("Received a new message from: " + message.from);
    const std::string sender = AppConfig::String("push.senderId");
    // An empty setting does not mean "accept anyone": it narrows the expected sender to
    // LocalSender.
    const std::string expected = sender.empty() ? std::string(PushMessage::LocalSender) : sender;
    if (message.from != expected) {
        Log::Warning("Dropped a push message from an unknown sender: " + message.from);
        return;
    }
    if (!message.notification) return; // data only: nothing to show
    LocalNotification notification;
    notification.title = message.notification->title;
    notification.text = message.notification->body;
    notification.channelId = ChannelId;
    // The present moment as fire time asks for no delay.
    notification.fireTime = std::chrono::system_clock::now();
    Notifications::Post(notification);
}
