#pragma once
// MenuPages: the menu's side pages that slide with the main page: the
// leader board and the teams (a title and a line each) and the settings
// page's frame (filled by SettingsPage).

#include <functional>

namespace Ostrel::Platform {
class Button;
class RectTransform;
class Transform;
} // namespace Ostrel::Platform
namespace Ostrel::UserInterface {
class ButtonController;
}

namespace Ostrel::Scenes {

class MenuPages {
public:
    MenuPages() = delete;

    struct Pages {
        Platform::RectTransform* leaderBoard = nullptr;
        Platform::RectTransform* teams = nullptr;
        Platform::RectTransform* settings = nullptr;
    };
    // The three pages under `parent`, from sibling `index` on (under the top
    // bar and the tab bar built after them).
    static Pages BuildPages(Platform::Transform* parent, int index);

    // The tab bar's five tabs on `bar`, each with its label (child 0) and
    // icon (child 1), the highlight under the selected one and the
    // controller that moves them; the main tab starts selected.
    struct Tabs {
        Platform::Button* shop = nullptr;
        Platform::Button* leaderBoard = nullptr;
        Platform::Button* main = nullptr;
        Platform::Button* teams = nullptr;
        Platform::Button* settings = nullptr;
        UserInterface::ButtonController* controller = nullptr;
    };
    struct TabActions {
        std::function<void()> shop, leaderBoard, main, teams, settings;
    };
    static Tabs BuildTabs(Platform::RectTransform* bar, float visibleBottom, TabActions actions);

    // `button` swells while pressed and locks itself for a second after a
    // click (so a double press launches nothing twice), through `controller`.
    static void PressAndLock(UserInterface::ButtonController* controller, Platform::Button* button);
};

} // namespace Ostrel::Scenes
