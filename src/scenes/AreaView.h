#pragma once
// AreaView: the renovation areas as the menu scene sets them up: the star
// costs (the designer's AreaSO), the drawn areas in the world behind the
// main page (the bare room and nine decoration items each), their build
// panels, the view's close and next-chapter buttons, the badge of the area
// button, and the reward chest with its presentation.

#include "ui/AreaSO.h"

#include <vector>

namespace Ostrel::Platform {
class GameObject;
class Transform;
} // namespace Ostrel::Platform
namespace Ostrel::UserInterface {
class UIManager;
}
class AreaManager;
class AreaRewardController;

namespace Ostrel::Scenes {

class AreaView {
public:
    AreaView() = delete;

    // Star costs per area: digit k is item k's price (item 0 is the bare room).
    static AreaSO Design();
    // The items each area needs first, as (item, needs) pairs: what stands
    // on the shelf or in the tub comes after it.
    static std::vector<std::pair<int, int>> Prerequisites();
    static constexpr int kItems = 10;

    struct Parts {
        AreaManager* manager = nullptr;
        AreaRewardController* chest = nullptr;
    };
    // The manager goes on the area holder (shown in the menu only), the
    // chest's controller on `managers` (it asks for its texts once the data
    // layer runs); the interface under the menu's canvas of `ui`.
    static Parts Build(UserInterface::UIManager* ui, Platform::GameObject* areaHolder, Platform::Transform* managers);
};

} // namespace Ostrel::Scenes
