// The app's lifecycle as the user record sees it: the play session opened at
// the first run, closed on every pause and on quit and reopened on resume; the
// letter a running level records when the app leaves it; and the capture that
// turns every error logged on the main thread into an error record.

#include "backend/DataBaseManager.h"
#include "backend/FailedWriteLog.h"
#include "backend/TimeManager.h"
#include "backend/UserManager.h"
#include "events/BoardEvents.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/AppLifecycle.h"

#include <charconv>
#include <chrono>
#include <string_view>

namespace Ostrel::User {

using Platform::AppLifecycle;
using Platform::Log;
using Platform::LogMessage;
using Platform::LogType;
using Platform::Time;

namespace {

// What the data layer logs when an error record is refused. Sending it would
// let a store that refuses error records feed itself new ones for ever.
constexpr std::string_view kErrorWriteFailure = "Failed to log error: ";

// A running level records how it was left; without a level nobody listens.
void TellRunningLevel(const char* status) {
    if (Board::BoardEvents::onWriteFinishedDataBase.hasHandlers()) Board::BoardEvents::onWriteFinishedDataBase.raise(status);
}

std::string SecondsText(double seconds) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    return ec == std::errc{} ? std::string(buffer, end) : std::to_string(seconds);
}

} // namespace

// ===== Hooks =====

void UserManager::AttachSessionHooks() {
    pauseHook_ = AppLifecycle::OnPause([this](bool paused) { OnApplicationPause(paused); });
    quitHook_ = AppLifecycle::OnQuit([this] { OnApplicationQuit(); });
    // The log calls its hooks from whichever thread logged, under its lock:
    // only main-thread errors go on, and nothing thrown may leave the hook.
    logHook_ = Log::AddHook([this](const LogMessage& message) {
        if (!message.mainThread) return;
        if (message.type != LogType::Error && message.type != LogType::Exception) return;
        try {
            HandleLog(message.text, message.origin, message.type);
        } catch (...) {
        }
    });
}

void UserManager::DetachSessionHooks() {
    AppLifecycle::Remove(pauseHook_);
    AppLifecycle::Remove(quitHook_);
    Log::RemoveHook(logHook_);
    pauseHook_ = quitHook_ = logHook_ = 0;
}

// ===== Session =====

void UserManager::StartUserSession() {
    DataBaseManager::onDBUserStartSession.raise(TimeManager::onCurrentLife.raise());
    if (motivation > 0) {
        motivation -= 5;
        UpdateMotivation(2);
    }
}

void UserManager::ApplicationQuit() {
    const double sinceStart = Time::realtimeSinceStartupAsDouble();
    Log::Info("Application ending after " + SecondsText(sinceStart) + " seconds");
    DataBaseManager::onDBUserFinishedSession.raise(static_cast<int>(sinceStart), 0,
                                                   TimeManager::onCurrentLife.raise());
    TimeManager::onSaveTimeLife.raise();
}

void UserManager::OnApplicationQuit() {
    // A quit is never passed over: it may come while the sign-in sheet is up.
    ApplicationQuit();
    TellRunningLevel("Q");
}

void UserManager::OnApplicationPause(bool pause) {
    if (pause) {
        if (isKnownPause && !knownPauseHeld_) {
            if (Time::realtimeSinceStartupAsDouble() - knownPauseSetAt_ <= kKnownPauseWindowSeconds) {
                // The sign-in sheet's own pause: the session and the level go on.
                knownPauseHeld_ = true;
                return;
            }
            isKnownPause = false;
        }
        Log::Info("Application paused");
        TellRunningLevel("P");
        ApplicationQuit();
        return;
    }

    if (knownPauseHeld_) {
        // Back from the sign-in sheet: the mark has done its work.
        knownPauseHeld_ = false;
        isKnownPause = false;
        return;
    }
    Log::Info("Application resumed");
    DataBaseManager::onDBUserFinishedSession.raise(0, 1, TimeManager::onCurrentLife.raise());
    TimeManager::onGetServerTime.raise();
}

void UserManager::SetKnownPause(bool value) {
    isKnownPause = value;
    knownPauseSetAt_ = Time::realtimeSinceStartupAsDouble();
    // Taken back while the sheet's pause is held: its resume is a plain
    // resume (the session was not closed, so reopening it changes nothing).
    if (!value) knownPauseHeld_ = false;
}

// ===== Error capture =====

void UserManager::HandleLog(const std::string& logString, const std::string& stackTrace, LogType type) {
    if (type != LogType::Error && type != LogType::Exception) return;
    if (std::string_view(logString).starts_with(kErrorWriteFailure)) return;
    if (Backend::FailedWriteLog::Logging()) return;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::int64_t deviceUnix = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    // The writer leaves out secrets and repeats within the minute.
    DataBaseManager::onDBSendErrorLog.raise("Error: " + logString + "\nStackTrace: " + stackTrace, deviceUnix);
}

} // namespace Ostrel::User
