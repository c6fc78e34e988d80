#pragma once
// Credential: proof of an identity at a sign-in provider, handed to CloudAuth
// to link that identity to the signed-in account or to sign in with it.
//
// Holds tokens: never log, show or store one. CloudAuth keeps only the
// provider's id of the person, once a CredentialVerifier has checked it.

#include <string>

namespace Ostrel::Platform {

struct Credential {
    static constexpr const char* AppleProvider = "apple.com";

    std::string providerId;
    std::string idToken;
    std::string rawNonce;
    std::string accessToken;

    // An OAuth credential of the named provider.
    static Credential OAuth(std::string providerId, std::string idToken, std::string rawNonce, std::string accessToken = {}) {
        return {std::move(providerId), std::move(idToken), std::move(rawNonce), std::move(accessToken)};
    }
};

} // namespace Ostrel::Platform
