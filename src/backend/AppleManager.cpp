/*
 * Runs the Apple account flows as chains of main-thread continuations. SignInApple gets a
 * credential from the service, OnCredential checks it, Link hands it to the cloud account, and
 * OnLinked has WriteLinkFlag store the new state before the settings panel is told. AppleSignOut
 * takes the shorter way through OnUnlinked to the same flag. Most continuations hold a Ref to the
 * manager and test it first, because the manager may be destroyed while a request is under way.
 */
#include "backend/AppleManager.h"

#include "backend/DataBaseManager.h"
#include "backend/FireBaseInit.h"
#include "events/SettingsManagerEvents.h"
#include "events/UserManagerEvents.h"
#include "platform/cloud/Credential.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Sha256.h"
#include "platform/prefs/PlayerPrefs.h"

#include <initializer_list>
#include <random>

using Ostrel::Platform::AppleCredential;
using Ostrel::Platform::AppleSignIn;
using Ostrel::Platform::AppleSignInRequest;
using Ostrel::Platform::CloudAuth;
using Ostrel::Platform::CloudUser;
using Ostrel::Platform::Credential;
using Ostrel::Platform::FieldValue;
using Ostrel::Platform::Log;
using Ostrel::Platform::PlayerPrefs;
using Ostrel::Platform::Ref;
using Ostrel::Platform::Routine;
using Ostrel::Platform::Sha256;
using Ostrel::Platform::Task;
using Ostrel::User::UserManagerEvents;

namespace {

// An error text may quote what it was handed; the secrets never leave here.
std::string WithoutSecrets(std::string text, std::initializer_list<std::string_view> secrets) {
    // Replaces each occurrence of each secret, so a text holding both the token and the nonce
    // loses both.
    for (std::string_view secret : secrets) {
        // An empty string is found at every position, so without this test the inner loop would
        // not end.
        if (secret.empty()) continue;
        for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) {
            text.replace(at, secret.size(), "[hidden]");
        }
    }
    return text;
}

std::string Describe(const CloudUser& user) { return user.displayName + " (" + user.userId + ")"; }

} // namespace

// ===== Start =====

void AppleManager::Start() {
    if (!appleService) appleService = AppleSignIn::ForThisPlatform();
    // Without the service there is no handle: a sign-in only marks the pause.
    if (!appleService->IsSupported()) appleService.reset();
}

CloudAuth& AppleManager::auth() const {
    // The scene's init object wins only if it has an auth of its own; in every other case the
    // default instance is used.
    if (init && init->auth) return *init->auth;
    return CloudAuth::DefaultInstance();
}

std::string AppleManager::NewRawNonce() {
    std::random_device entropy;
    std::uniform_int_distribution<int> nibble(0, 15);
    std::string nonce;
    // Each draw gives one digit from 0 to 15, so 10 becomes 'a'. The digits come straight from the
    // random device, not from a seeded generator whose output could be repeated.
    for (int i = 0; i < 64; ++i) nonce += "0123456789abcdef"[nibble(entropy)];
    return nonce;
}

void AppleManager::EndKnownPause() { UserManagerEvents::onIsKnownPause.raise(false); }

// ===== Sign-in =====

void AppleManager::SignInApple() {
    // The sheet pauses the app; that pause is not the player leaving.
    UserManagerEvents::onIsKnownPause.raise(true);
    // The pause was marked as expected just above, so leaving here without EndKnownPause would
    // keep the mark set. The same holds for every early return in OnCredential.
    if (!appleService) {
        EndKnownPause();
        return;
    }
    const std::string rawNonce = NewRawNonce();
    AppleSignInRequest request;
    request.fullName = true;
    request.email = true;
    // The service only sees the hash. The raw nonce stays in the continuation and is shown to the
    // cloud account with the token, which lets the two be matched.
    request.nonce = Sha256::Hex(rawNonce);
    Ref<AppleManager> self = this;
    appleService->SignInAsync(request).ContinueWithOnMainThread(
        [self, rawNonce](const Task<AppleCredential>& task) {
            if (self) {
                self->OnCredential(task, rawNonce);
            } else {
                // The manager is gone but the pause mark is not part of it, so it still has to be
                // taken back. EndKnownPause is static for this reason.
                EndKnownPause();
            }
        });
}

void AppleManager::OnCredential(const Task<AppleCredential>& task, const std::string& rawNonce) {
    if (!task.IsSucceeded()) {
        // The flag, the panel and the account stay as they were.
        Log::Warning(std::string(task.IsCanceled() ? "Sign in with Apple was canceled: " : "Sign in with Apple failed: ") +
                     WithoutSecrets(task.Error(), {rawNonce}));
        EndKnownPause();
        return;
    }
    const AppleCredential& credential = task.Result();
    // The token arrives as a sequence of bytes and is turned into text for the credential.
    const std::string idToken(credential.identityToken.begin(), credential.identityToken.end());
    if (credential.userId.empty() || idToken.empty()) {
        // Not an Apple ID credential: nothing to link.
        EndKnownPause();
        return;
    }
    // Saved before linking starts, so the id stays in the preferences even when the link then
    // fails.
    PlayerPrefs::SetString(AppleUserIdKey, credential.userId);
    PlayerPrefs::Save();
    // From here Link owns the duty to end the pause mark: it calls EndKnownPause on each of its
    // outcomes.
    Link(idToken, rawNonce, EndKnownPause);
}

// ===== Linking =====

void AppleManager::LinkWithApple(const std::string& idToken, const std::string& rawNonce) { Link(idToken, rawNonce, {}); }

// An empty `finished` is allowed, and LinkWithApple passes one because it has set no pause mark.
// Linking needs a signed-in user, since it adds the credential to that account and does not create
// one.
void AppleManager::Link(const std::string& idToken, const std::string& rawNonce, std::function<void()> finished) {
    CloudAuth& authentication = auth();
    if (!authentication.CurrentUser()) {
        Log::Error("No anonymous session found to link with Apple ID.");
        if (finished) finished();
        return;
    }
    Ref<AppleManager> self = this;
    authentication.LinkWithCredentialAsync(Credential::OAuth(Credential::AppleProvider, idToken, rawNonce))
        .ContinueWithOnMainThread([self, idToken, rawNonce, finished](const Task<CloudUser>& task) {
            // The secrets are taken out of the error here because OnLinked does not get them.
            // `finished` runs outside the test for self, so it is called even when the manager no
            // longer exists.
            if (self) self->OnLinked(task, WithoutSecrets(task.Error(), {idToken, rawNonce}));
            if (finished) finished();
        });
}

// Logs the cleaned `error` and not the task's own text, which may quote the token or nonce. A
// cancelled or failed link leaves the flag as it was.
void AppleManager::OnLinked(const Task<CloudUser>& task, const std::string& error) {
    if (task.IsCanceled()) {
        Log::Error("LinkWithCredentialAsync was canceled.");
        return;
    }
    if (task.IsFaulted()) {
        Log::Error("LinkWithCredentialAsync encountered an error: " + error);
        return;
    }
    Log::Info("Apple account linked successfully: " + Describe(task.Result()));
    // The panel hears of the link only once the flag is stored, so what it shows and what the
    // store holds agree.
    WriteLinkFlag(1, [] { SettingsManagerEvents::onAppleSignIn.raise(); });
}

// ===== Unlinking =====

void AppleManager::AppleSignOut() {
    CloudAuth& authentication = auth();
    // Without a signed-in user there is nothing to unlink; this returns quietly, where Link logs
    // an error.
    if (!authentication.CurrentUser()) return;
    Ref<AppleManager> self = this;
    authentication.UnlinkAsync(Credential::AppleProvider).ContinueWithOnMainThread([self](const Task<CloudUser>& task) {
        if (self) self->OnUnlinked(task);
    });
}

void AppleManager::OnUnlinked(const Task<CloudUser>& task) {
    if (task.IsCanceled()) {
        Log::Error("Unlink was canceled.");
        return;
    }
    if (task.IsFaulted()) {
        Log::Error("Unlink encountered an error: " + task.Error());
        return;
    }
    // Works as in OnLinked: value 0 is written first, and only a successful write logs the unlink
    // and raises the event.
    WriteLinkFlag(0, [] {
        Log::Info("Apple account unlink successful");
        SettingsManagerEvents::onAppleSignOut.raise();
    });
}

// ===== Backend sign-in =====

void AppleManager::SignInWithAppleCredential(const std::string& idToken, const std::string& rawNonce) {
    // The continuation captures no manager, since it only logs. It writes no link flag and raises
    // no event.
    auth()
        .SignInWithCredentialAsync(Credential::OAuth(Credential::AppleProvider, idToken, rawNonce))
        .ContinueWithOnMainThread([idToken, rawNonce](const Task<CloudUser>& task) {
            if (task.IsCanceled()) {
                Log::Error("SignInWithCredentialAsync was canceled.");
            } else if (task.IsFaulted()) {
                Log::Error("SignInWithCredentialAsync encountered an error: " +
                           WithoutSecrets(task.Error(), {idToken, rawNonce}));
            } else {
                Log::Info("User signed in successfully: " + Describe(task.Result()));
            }
        });
}

// ===== The link flag =====

void AppleManager::WriteLinkFlag(int value, std::function<void()> written) {
    // A false answer has been logged by the data layer; the panel stays.
    Routine write = DataBaseManager::OnUpdateUserField.raise("settings", "al", FieldValue(value),
                                                             [written](bool ok) {
                                                                 if (ok) written();
                                                             });
    // An empty routine is not started; in a started one, `written` waits for the answer true.
    if (!write.empty()) StartCoroutine(std::move(write));
}
