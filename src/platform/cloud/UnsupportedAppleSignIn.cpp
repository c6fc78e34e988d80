/*
 * Answers a sign-in with a task made from the fixed error text.
 */
#include "platform/cloud/UnsupportedAppleSignIn.h"

namespace Ostrel::Platform {

Task<AppleCredential> UnsupportedAppleSignIn::SignInAsync(AppleSignInRequest) {
    return Task<AppleCredential>::FromError(Error);
}

} // namespace Ostrel::Platform
