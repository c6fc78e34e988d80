#pragma once
// SocialSdk: the stand-in for the social network's SDK. Initialisation
// succeeds at once (its callback still comes at a later frame, on the main
// thread, as every platform answer does), app events are merely noted, and
// the SDK never covers the game: the hide callback is kept but never called,
// so the game's time scale is never touched from here.

#include <functional>

namespace Ostrel::Platform {

class SocialSdk {
public:
    using InitCallback = std::function<void()>;
    // isGameShown: false while the SDK covers the game.
    using HideCallback = std::function<void(bool isGameShown)>;

    static void Init(InitCallback onInitComplete, HideCallback onHide = {});
    static bool IsInitialized();
    static void ActivateApp();
    static bool IsAppActivated();

    static void ResetForTests();
};

} // namespace Ostrel::Platform
