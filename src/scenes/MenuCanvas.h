#pragma once
// MenuCanvas: the menu side of the interface, as the scene editor would hold
// it: the menu canvas with the main page (level label, difficulty label,
// Play and area buttons), the top bar counters (lives and timer, coins,
// stars), the bottom tab bar, the pre-level panel, the coming-soon panels,
// the more-lives and more-item panels, the shop page, the large shop, the
// purchase-failed panel and the other menu pages' holders. Every reference of the
// screen manager's menu side is assigned here and the buttons are bound to
// the screen manager's and the menu flow's operations.
//
// The canvas is 1080 units wide and 1920 to 2520 tall on phones: the top bar
// hangs from the top edge, the tab bar and the Play button stand on the
// bottom edge, and the popups sit in the middle, so every shape from 9:16 to
// 9:21 and the desktop window keeps them whole.

#include "scenes/ShopPages.h"

#include <vector>

namespace Ostrel::Booster {
class BoosterManager;
}
namespace Ostrel::MainMenu {
class MainMenu;
}
namespace Ostrel::Platform {
class Canvas;
class GameObject;
class Transform;
} // namespace Ostrel::Platform
namespace Ostrel::Shop {
class ShopManager;
}
namespace Ostrel::UserInterface {
class UIManager;
}

namespace Ostrel::Scenes {

class MenuCanvas {
public:
    MenuCanvas() = delete;

    // Sorting of the menu canvas on the layer "Dot" until the screen manager
    // sets its own.
    static constexpr int kSortingOrder = 100;
    // Where a full-screen view's title ribbon hangs: under the top bar.
    static constexpr float kTitleFromTop = 382.0f;

    struct Built {
        Platform::Canvas* canvas = nullptr;
        // Every entry of the shop page and the large shop, for the store to
        // show its prices on.
        std::vector<ShopPages::Entry> shopEntries;
        // The settings page's administrator area, for the administrator
        // list to show.
        Platform::GameObject* settingTestArea = nullptr;
    };

    // Builds the menu canvas under `parent` (a root when null) and assigns
    // the menu side's references of `ui`; `menu` takes the pre-level panel's
    // level label and its Play and close buttons; `boosters` the panel's
    // booster bar; `shop` the more-item offer's buy button and the
    // purchase-failed panel; `buyProduct` is called with the product of a
    // pressed shop entry.
    static Built Build(UserInterface::UIManager* ui, MainMenu::MainMenu* menu, Platform::Transform* parent = nullptr,
                       Booster::BoosterManager* boosters = nullptr, Shop::ShopManager* shop = nullptr,
                       ShopPages::BuyProduct buyProduct = {});
};

} // namespace Ostrel::Scenes
