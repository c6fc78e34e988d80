#pragma once
// GameCanvas: the game side of the interface, as the scene editor would hold
// it: the game canvas with the top bar (moves counter, goal panel, coins),
// the mascot holder, the bottom bar with the settings fly-out and the joker
// bar (five jokers, their dark overlay with a panel each), the busy mask,
// the end-of-level panels (win banner, success panel, out-of-moves offer,
// fail panel, two-step quit panel), the scene curtain,
// the data-load overlay with its spinner, and the developer overlays
// (shown only when the screen manager's developerOverlays is set before
// the build). Every reference of the screen manager's game side is
// assigned here and the buttons are bound to the screen manager's, the level
// progression's and the menu flow's operations.
//
// The top bar hangs from the top edge and the bottom bar stands on the
// bottom edge, so the board between them has the room a phone from 9:16 to
// 9:21 gives; the panels sit in the middle.

namespace Ostrel::Booster {
class BoosterManager;
}
namespace Ostrel::Joker {
class JokerManager;
}
namespace Ostrel::Level {
class LevelManager;
}
namespace Ostrel::MainMenu {
class MainMenu;
}
namespace Ostrel::Platform {
class Canvas;
class Transform;
} // namespace Ostrel::Platform
namespace Ostrel::UserInterface {
class UIManager;
}

namespace Ostrel::MissionSystem {
class MissionManager;
}

namespace Ostrel::Scenes {

class GameCanvas {
public:
    GameCanvas() = delete;

    // On the layer "Dot": the game side just under the menu canvas's 300
    // (so a menu popup shown over a level, more lives at a retry, draws above
    // the game bars), the end-of-level panels at 500 under the more-lives
    // panel's 501, and the curtain and the data-load cover above everything.
    static constexpr int kSortingOrder = 290;
    static constexpr int kEndPanelsOrder = 500;
    static constexpr int kOverlayOrder = 900;

    // Builds the game canvas and, beside it, the overlay canvas under
    // `parent` (roots when null) and assigns the game side's references of `ui`. The fail and
    // success buttons call `levels` (retry, continue) and `menu` (home); the
    // joker bar and its overlay are assigned to `jokers` and call it;
    // `boosters` takes the fail panel's booster bar. Returns the game canvas.
    static Platform::Canvas* Build(UserInterface::UIManager* ui, MainMenu::MainMenu* menu,
                                   Level::LevelManager* levels, Platform::Transform* parent = nullptr,
                                   Joker::JokerManager* jokers = nullptr,
                                   Booster::BoosterManager* boosters = nullptr,
                                   MissionSystem::MissionManager* missions = nullptr);
};

} // namespace Ostrel::Scenes
