#pragma once
// CredentialVerifier: checks a provider's credential and says whose it is.
//
// CloudAuth links or signs in with a credential only after the verifier
// registered for its provider vouches for it; a provider without a verifier
// is not supported on this platform. Nothing here can check a sign-in
// provider's tokens, so none is registered by default; tests register a
// scripted one.

#include "platform/cloud/Credential.h"

#include <string>

namespace Ostrel::Platform {

class CredentialVerifier {
public:
    struct Identity {
        std::string providerUserId; // the provider's id of the person
        std::string displayName;    // may be empty
        std::string error;          // set when the credential proves nobody
    };

    virtual ~CredentialVerifier() = default;
    // Called on the main thread inside the sign-in or link call.
    virtual Identity Verify(const Credential& credential) = 0;
};

} // namespace Ostrel::Platform
