#pragma once
// AppleManager: links the player's anonymous cloud account to an Apple ID
// and unlinks it again, from the settings panel's buttons, and keeps the
// link state in "settings"/"al" (1 linked, 0 not) for that panel.
//
// Each sign-in asks the sign-in-with-Apple service with the SHA-256 of a
// fresh nonce drawn from the device's entropy; the identity token that comes
// back is linked together with that raw nonce, so a token is only good for
// the request that asked for it. The cloud account accepts the credential
// only through the verifier registered for Apple (CloudAuth); where there is
// none, as on this desktop, linking fails with "not supported on this
// platform" and nothing is written.
//
// Tokens, codes and nonces are never logged or stored: only the Apple user
// id is kept, in the preference "appleUserId", and nothing reads it back.
//
// The sign-in marks the pause its sheet causes as expected
// (UserManager::onIsKnownPause) and takes the mark back when the request has
// ended (no service, an error, a cancelled sheet, or the link's answer), so
// a sign-in can never leave pause and resume ignored.

#include "platform/cloud/AppleSignIn.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/CloudUser.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"

#include <functional>
#include <memory>
#include <string>

class FireBaseInit;

class AppleManager : public Ostrel::Platform::Component {
public:
    // ---- Fields -------------------------------------------------------------
    // Set in the scene; its `auth` tells who is signed in (the default
    // authentication when it has none).
    Ostrel::Platform::Ref<FireBaseInit> init;
    // The sign-in-with-Apple service: made at start when this platform has
    // one (a service set before start is kept when it is supported).
    std::shared_ptr<Ostrel::Platform::AppleSignIn> appleService;

    // The preference key of the Apple user id.
    static constexpr const char* AppleUserIdKey = "appleUserId";

    // ---- Buttons --------------------------------------------------------------
    // Asks the service for an Apple ID and links it to the cloud account.
    void SignInApple();
    // Unlinks the Apple ID from the signed-in cloud account.
    void AppleSignOut();

    // ---- Operations -----------------------------------------------------------
    // Links the Apple credential (an identity token and the raw nonce its
    // request was hashed from) to the signed-in cloud account.
    void LinkWithApple(const std::string& idToken, const std::string& rawNonce);
    // Signs in to the cloud with an Apple credential and logs the outcome;
    // nothing in the game calls it.
    void SignInWithAppleCredential(const std::string& idToken, const std::string& rawNonce);

    // A fresh nonce: 32 bytes of the device's entropy as 64 hex digits.
    static std::string NewRawNonce();

protected:
    void Start() override;

private:
    Ostrel::Platform::CloudAuth& auth() const;
    // The link, then `finished` (on every outcome).
    void Link(const std::string& idToken, const std::string& rawNonce, std::function<void()> finished);
    void OnCredential(const Ostrel::Platform::Task<Ostrel::Platform::AppleCredential>& task,
                      const std::string& rawNonce);
    void OnLinked(const Ostrel::Platform::Task<Ostrel::Platform::CloudUser>& task, const std::string& error);
    void OnUnlinked(const Ostrel::Platform::Task<Ostrel::Platform::CloudUser>& task);
    // Writes "settings"/"al" and runs `written` once the write succeeded.
    void WriteLinkFlag(int value, std::function<void()> written);
    static void EndKnownPause();
};
