#pragma once
// UnsupportedAppleSignIn: the stand-in for the sign-in-with-Apple service on a
// platform without it. Reports itself unsupported; a sign-in fails (at a
// later frame) with "not-supported: Sign in with Apple is not supported on
// this platform".

#include "platform/cloud/AppleSignIn.h"

namespace Ostrel::Platform {

class UnsupportedAppleSignIn : public AppleSignIn {
public:
    static constexpr const char* Error = "not-supported: Sign in with Apple is not supported on this platform";

    bool IsSupported() const override { return false; }
    Task<AppleCredential> SignInAsync(AppleSignInRequest request) override;
};

} // namespace Ostrel::Platform
