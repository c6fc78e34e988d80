#pragma once
// GameScenes: the game's scene list, registered with the scene manager, and
// the rules that hold in every scene (a press the interface took never
// reaches the world's colliders).

#include "scenes/ShopPages.h"

#include <optional>
#include <string>

namespace Ostrel::Scenes {

class GameScenes {
public:
    GameScenes() = delete;

    // Registers every scene of the game and the world's press blocker, for
    // the normal start. `developerTools` (`--dev`) switches on the developer
    // overlays (the gear on the moves tile, the grid's labels, the
    // smart-drop figures) and the developer keys; off, a build of any kind
    // shows none of them.
    static void Register(bool developerTools = false);
    static bool DeveloperTools();

    // What a press on a shop entry does with the entry's store product, for
    // the interface built from now on; nothing by default, and Register
    // clears it.
    static void SetShopPurchase(ShopPages::BuyProduct buyProduct);
    static const ShopPages::BuyProduct& ShopPurchase();

    // Whether the scenes built from now on guide the player through the
    // lessons (on by default, and Register sets it on again); off, every
    // level plays freely (`--no-lessons`, the level tools, tests that play
    // a lesson level as a free board).
    static void SetLessons(bool on);
    static bool Lessons();

    // A start straight on `level` (1-based, `--level N`) instead of the
    // normal one: the game comes up through the menu scene's persistent
    // managers and interface, and when start-up ends the level is launched
    // as the menu launches one, without showing the menu. The player must
    // be signed in before the first scene loads. A message, and the normal
    // start kept, when no level file has that number. After Register.
    static std::optional<std::string> StartOnLevel(int level);

    // The scene the game starts on.
    static const char* First();
};

} // namespace Ostrel::Scenes
