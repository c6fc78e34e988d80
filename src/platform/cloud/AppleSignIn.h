#pragma once
// AppleSignIn: the operating system's sign-in-with-Apple service.
//
// This platform has no such service: ForThisPlatform gives the stand-in
// (UnsupportedAppleSignIn), which says so. Tests put a scripted double
// behind the same interface. Its answers, like every task's, complete on the
// main thread at the start of a later frame.

#include "platform/core/Task.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ostrel::Platform {

struct AppleSignInRequest {
    bool fullName = true;
    bool email = true;
    // The SHA-256 (hex) of a fresh random nonce: the identity token comes
    // back bound to it, and only the holder of the raw nonce can use it.
    std::string nonce;
};

// What the service hands back. The token and the code are UTF-8 bytes, as
// the service delivers them; both are secrets (never logged or stored).
struct AppleCredential {
    std::string userId;
    std::vector<std::uint8_t> identityToken;
    std::vector<std::uint8_t> authorizationCode;
    std::string email;
    std::string fullName;
};

class AppleSignIn {
public:
    virtual ~AppleSignIn() = default;

    // Whether this platform offers the service at all.
    virtual bool IsSupported() const = 0;
    // Shows the system's sign-in sheet; fails when the player declines or
    // the service is missing.
    virtual Task<AppleCredential> SignInAsync(AppleSignInRequest request) = 0;

    static std::unique_ptr<AppleSignIn> ForThisPlatform();
};

} // namespace Ostrel::Platform
