#pragma once
// BoosterBar: the three booster buttons of the pre-level panel and of the
// fail panel, the pictures and piece templates the booster manager places,
// and its basket, as the scene editor would hold them.
//
// A button: its background (plain, chosen) on the button itself, a glossy
// shine as child 0, the icon as child 1 (the lock on the first levels), the
// count badge as child 2 with the stock label and the plus mark shown at
// stock 0, and the tick shown while chosen as child 3.

#include "platform/core/Vector2.h"

namespace Ostrel::Booster {
class BoosterManager;
}
namespace Ostrel::Platform {
class Transform;
}

namespace Ostrel::Scenes {

class BoosterBar {
public:
    BoosterBar() = delete;

    // Template name of the basket.
    static constexpr const char* kBasket = "BoosterBasket";

    // The three buttons (big bomb, bomb, rocket from the left), `spacing`
    // apart around `centre`, each `size` units square; assigned to the menu
    // bar of `boosters`, or to its game bar when `gameBar`.
    static void Build(Platform::Transform* parent, Platform::Vector2 centre, float spacing, float size, bool gameBar,
                      Booster::BoosterManager* boosters);
    // The booster manager's pictures, piece templates and basket (the
    // board's templates must be registered).
    static void Assign(Booster::BoosterManager& boosters);
    // The basket template: world pictures above the board.
    static void Register();
};

} // namespace Ostrel::Scenes
