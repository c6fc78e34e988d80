#pragma once
// MainMenuScene: the menu scene "MainMenu": its camera and the persistent
// game manager with everything it holds. The menu's own screens join the
// main-menu items as the interface is built.

namespace Ostrel::Scenes {

class MainMenuScene {
public:
    MainMenuScene() = delete;
    static constexpr const char* Name = "MainMenu";

    static void Build();
    // The first scene of a start straight on a level (`--level N`, 1-based),
    // in place of the start scene: the menu scene as ever, with the start
    // scene's sign-in holder for the signed-in player, no privacy question
    // (a development start asks nothing and records nothing) and the menu
    // set to launch the level when start-up ends.
    static void BuildStartingOnLevel(int level);
};

} // namespace Ostrel::Scenes
