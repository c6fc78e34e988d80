/*
 * Gives each caller a new UnsupportedAppleSignIn, owned through the interface's pointer.
 */
#include "platform/cloud/AppleSignIn.h"

#include "platform/cloud/UnsupportedAppleSignIn.h"

namespace Ostrel::Platform {

std::unique_ptr<AppleSignIn> AppleSignIn::ForThisPlatform() { return std::make_unique<UnsupportedAppleSignIn>(); }

} // namespace Ostrel::Platform
