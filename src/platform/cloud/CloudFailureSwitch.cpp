/*
 * Keeps one optional error text for the whole process behind a mutex; Current hands out a copy, so
 * a caller's text survives a later Set or Clear.
 */
#include "platform/cloud/CloudFailureSwitch.h"

#include <mutex>

namespace Ostrel::Platform {
namespace {
std::mutex switchMutex;
std::optional<std::string> failure;
} // namespace

void CloudFailureSwitch::Set(std::string errorText) {
    std::lock_guard lock(switchMutex);
    failure = std::move(errorText);
}

void CloudFailureSwitch::Clear() {
    std::lock_guard lock(switchMutex);
    failure.reset();
}

std::optional<std::string> CloudFailureSwitch::Current() {
    std::lock_guard lock(switchMutex);
    return failure;
}

} // namespace Ostrel::Platform
