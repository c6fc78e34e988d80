#pragma once
// StartScene: the first scene, "Start": it signs the player in (FireBaseInit,
// which stays for the whole run), shows the privacy policy on the first run
// (FirstOpen) and then loads the menu scene; the social SDK starts here too.

namespace Ostrel::Scenes {

class StartScene {
public:
    StartScene() = delete;
    static constexpr const char* Name = "Start";

    static void Build();
};

} // namespace Ostrel::Scenes
