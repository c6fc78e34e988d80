#pragma once
// GameManagerObject: the menu scene's persistent root as the scene sets it
// up: the "GameManager" object with its own canvas (privacy policy and the
// error panels), the holder of the managers that serve both scenes, the
// holder of the backend's objects, the area holder, the level tree map and
// the main-menu items it switches on when start-up ends.
//
// The holders are children of the manager's object, so they go wherever it
// goes; the canvas, area holder and level tree map are roots of their own,
// which the manager keeps across scene loads itself.

#include "scenes/ShopPages.h"

#include <vector>

namespace Ostrel::GameManager {
class GameManager;
}
namespace Ostrel::MainMenu {
class MainMenu;
}
namespace Ostrel::Platform {
class Transform;
}

namespace Ostrel::Scenes {

class GameManagerObject {
public:
    GameManagerObject() = delete;

    struct Parts {
        GameManager::GameManager* manager = nullptr;
        Platform::Transform* managers = nullptr;    // managers' holder (off until the record is read)
        Platform::Transform* backend = nullptr;     // backend holder (off until the start step passes)
        Platform::Transform* mainMenu = nullptr;    // the first main-menu item (off until start-up ends)
        Platform::Transform* canvas = nullptr;
        MainMenu::MainMenu* menu = nullptr;         // the menu flow, when this copy made the interface
        // The shop's entries, when this copy made the interface: the store
        // shows its prices on them and sells from their buttons.
        std::vector<ShopPages::Entry> shopEntries;
    };

    // Builds it all in the scene being built.
    static Parts Create();
};

} // namespace Ostrel::Scenes
