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
};

} // namespace Ostrel::Scenes
