#pragma once
// SafeCall: runs game code on the engine's behalf. An exception that escapes
// it is logged (as an exception, naming `what`) and goes no further, so one
// failing hook or callback never stops the frame.

#include "platform/core/Log.h"

#include <exception>
#include <string>

namespace Ostrel::Platform {

template <class F>
void SafeCall(const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Exception(std::string(what) + ": " + e.what());
    } catch (...) {
        Log::Exception(std::string(what) + ": unknown exception");
    }
}

} // namespace Ostrel::Platform
