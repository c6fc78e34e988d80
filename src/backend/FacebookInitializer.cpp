/*
 * Awake activates an SDK that is already up, or else starts it and leaves the activation to
 * InitCallback.
 */
#include "backend/FacebookInitializer.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/SocialSdk.h"

using Ostrel::Platform::Log;
using Ostrel::Platform::SocialSdk;
using Ostrel::Platform::Time;

void FacebookInitializer::Awake() {
    if (SocialSdk::IsInitialized()) {
        SocialSdk::ActivateApp();
        return;
    }
    SocialSdk::Init(&FacebookInitializer::InitCallback, &FacebookInitializer::OnHideUnity);
}

void FacebookInitializer::InitCallback() {
    if (SocialSdk::IsInitialized()) {
        SocialSdk::ActivateApp();
    } else {
        Log::Error("Failed to Initialize the social SDK");
    }
}

// Showing the game sets the scale to exactly 1, whatever it was before the SDK covered it.
void FacebookInitializer::OnHideUnity(bool isGameShown) { Time::setTimeScale(isGameShown ? 1.0f : 0.0f); }
