#pragma once
// SettingsPage: the settings screens of both scenes, wired to the settings
// manager: the main menu's settings page (sound and music, notifications,
// the Apple and social accounts, the administrator's test area) and the
// level's settings fly-out (sound, music, restart and quit).

#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"

namespace Ostrel::UserInterface {
class UIManager;
}
namespace Ostrel::Settings {
class SettingsManager;
}
namespace Ostrel::Admin {
class AdminManager;
}
namespace Ostrel::Platform {
class GameObject;
class RectTransform;
}

namespace Ostrel::Scenes {

class SettingsPage {
public:
    SettingsPage() = delete;

    // Fills the main menu's settings page; the clear-data panel (built by
    // the menu) gets its text and confirm button here. Answers the
    // administrator's test area, built hidden.
    static Platform::GameObject* BuildPage(Platform::RectTransform* page, Platform::RectTransform* clearDataPanel,
                          UserInterface::UIManager* ui, Settings::SettingsManager* settings);

    // The fly-out's three flying holders, folded at `foldedAt` behind the
    // settings button: the sound pair, the music pair, and restart with quit
    // one step above it.
    struct FlyOut {
        Platform::RectTransform* sound = nullptr;
        Platform::RectTransform* music = nullptr;
        Platform::RectTransform* restart = nullptr;
    };
    static FlyOut BuildFlyOut(Platform::Transform* parent, Platform::Vector2 foldedAt, float step,
                              UserInterface::UIManager* ui, Settings::SettingsManager* settings);
};

} // namespace Ostrel::Scenes
