#pragma once
// MenuPages: the menu's side pages that slide with the main page: the
// leader board and the teams (a title and a line each) and the settings
// page's frame (filled by SettingsPage).

namespace Ostrel::Platform {
class RectTransform;
class Transform;
} // namespace Ostrel::Platform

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
};

} // namespace Ostrel::Scenes
