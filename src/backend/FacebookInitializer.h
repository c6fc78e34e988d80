#pragma once
// FacebookInitializer: brings up the social-network SDK once at launch and
// freezes the game's time while that SDK covers the game.

#include "platform/core/Component.h"

class FacebookInitializer : public Ostrel::Platform::Component {
public:
    // ---- SDK callbacks --------------------------------------------------------
    // Initialisation finished: activate app events, or log that it failed.
    static void InitCallback();
    // The SDK shows (true) or hides (false) the game: time runs or stops.
    // Neither callback needs the component: the SDK may answer after the
    // start scene that made it is gone.
    static void OnHideUnity(bool isGameShown);

protected:
    void Awake() override;
};
