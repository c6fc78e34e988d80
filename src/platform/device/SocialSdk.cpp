/*
 * Keeps two process-wide flags and a callback; Init sets the initialized flag before it posts the
 * completion callback, so that callback can already rely on IsInitialized.
 */
#include "platform/device/SocialSdk.h"

#include "platform/core/MainThread.h"

#include <atomic>
#include <mutex>

namespace Ostrel::Platform {
namespace {

std::atomic<bool> initialized{false};
std::atomic<bool> activated{false};
// Guards hideCallback alone; the two flags are atomics and need no lock.
std::mutex hideMutex;
SocialSdk::HideCallback hideCallback;

} // namespace

void SocialSdk::Init(InitCallback onInitComplete, HideCallback onHide) {
    {
        std::lock_guard lock(hideMutex);
        hideCallback = std::move(onHide);
    }
    initialized = true;
    if (onInitComplete) MainThread::Post(std::move(onInitComplete));
}

bool SocialSdk::IsInitialized() { return initialized; }

void SocialSdk::ActivateApp() { activated = true; }

bool SocialSdk::IsAppActivated() { return activated; }

void SocialSdk::ResetForTests() {
    initialized = false;
    activated = false;
    std::lock_guard lock(hideMutex);
    hideCallback = nullptr;
}

} // namespace Ostrel::Platform
