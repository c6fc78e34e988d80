/*
 * Sign-in runs as a chain of main-thread continuations. Awake starts the dependency check;
 * OnDependencies sets auth, then hands over for a user already signed in or starts the anonymous
 * sign-in, whose answer OnSignedIn handles. Each failure on the way is logged and ends in
 * ShowDeadEnd, with no retry. Until the check succeeds auth is null, so readers must allow for
 * that.
 */
#include "backend/FireBaseInit.h"

#include "backend/FirstOpen.h"
#include "foundation/GameManager.h"
#include "platform/core/Log.h"

using Ostrel::Platform::CloudAuth;
using Ostrel::Platform::CloudBackend;
using Ostrel::Platform::CloudUser;
using Ostrel::Platform::DependencyStatus;
using Ostrel::Platform::Log;
using Ostrel::Platform::Object;
using Ostrel::Platform::Ref;
using Ostrel::Platform::Task;

namespace {

std::string Describe(const CloudUser& user) { return user.displayName + " (" + user.userId + ")"; }

} // namespace

// ===== Start-up =====

void FireBaseInit::Awake() {
    if (_isStart) return;
    _isStart = true;
    Object::DontDestroyOnLoad(gameObject());
    // The answers come at a later frame; the component may be gone by then.
    Ref<FireBaseInit> self = this;
    CloudBackend::CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
        [self](const Task<DependencyStatus>& task) {
            if (self) self->OnDependencies(task);
        });
}

void FireBaseInit::OnDependencies(const Task<DependencyStatus>& task) {
    // A failed task has no status to read, so it counts as UnavailableOther and takes the same
    // dead end, with its error text added.
    const DependencyStatus status = task.IsSucceeded() ? task.Result() : DependencyStatus::UnavailableOther;
    if (status != DependencyStatus::Available) {
        std::string text = std::string("Failed to initialize the cloud backend: ") + ToString(status);
        if (!task.IsSucceeded()) text += " (" + task.Error() + ")";
        Log::Error(text);
        ShowDeadEnd();
        return;
    }
    Log::Info("Cloud backend initialized");
    auth = &CloudAuth::DefaultInstance();

    // A user who is already signed in keeps the same id, and no sign-in request is made.
    if (auto user = auth->CurrentUser()) {
        HandOver();
        Log::Info("User is already signed in: " + Describe(*user));
        return;
    }
    Ref<FireBaseInit> self = this;
    auth->SignInAnonymouslyAsync().ContinueWithOnMainThread([self](const Task<CloudUser>& signIn) {
        if (self) self->OnSignedIn(signIn);
    });
}

void FireBaseInit::OnSignedIn(const Task<CloudUser>& task) {
    // Cancellation and fault are both ruled out before Result() is read below.
    if (task.IsCanceled()) {
        Log::Error("Anonymous sign-in was canceled.");
        ShowDeadEnd();
        return;
    }
    if (task.IsFaulted()) {
        Log::Error("Anonymous sign-in failed: " + task.Error());
        ShowDeadEnd();
        return;
    }
    Log::Info("User signed in successfully: " + Describe(task.Result()));
    HandOver();
}

void FireBaseInit::HandOver() {
    if (firstOpen) {
        firstOpen->InitializeGame();
    } else {
        Log::Error("FireBaseInit has no FirstOpen to hand over to");
    }
}

// The player should not face a frozen start scene without a word.
void FireBaseInit::ShowDeadEnd() {
    if (serverPanel) serverPanel->SetActive(true);
    if (auto* manager = Ostrel::GameManager::GameManager::instance.get()) {
        manager->TryErrorPanel(true, Ostrel::Enums::ErrorType::Server);
    }
}

// ===== Sign-out =====

void FireBaseInit::SignOutAnonymously() {
    // Falling back to the default instance lets this work before the dependency check has set
    // auth.
    CloudAuth& handle = auth ? *auth : CloudAuth::DefaultInstance();
    auto user = handle.CurrentUser();
    // A user signed in by another means than anonymously stays signed in.
    if (!user || !user->isAnonymous) return;
    handle.SignOut();
    Log::Info("SignOutAnonymously");
}
