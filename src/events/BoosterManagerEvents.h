#pragma once
// BoosterManagerEvents: the events of BoosterManager, the boosters chosen
// before a level and their stock. BoosterManager derives from this struct.

#include "platform/event/Event.h"
#include "shared/Enums.h"
#include "shared/Grid.h"

#include <string>
#include <vector>

namespace Ostrel::Booster {

struct BoosterManagerEvents {
    // ---- Events -------------------------------------------------------------
    // Places the boosters chosen for this level on plain pieces of the board
    // (the board's piece grid, cell kinds, live pieces, width and height).
    using GameCheckBooster =
        Platform::Event<void(ObjectGrid& objects, KindGrid& space, ObjectList& current, int w, int h)>;
    static inline GameCheckBooster onCheckBooster;
    // The pre-level panel opens for the 0-based level index: its booster
    // buttons lock or unlock for that level.
    using GameBoosterActiveted = Platform::Event<void(int index)>;
    static inline GameBoosterActiveted OnBoosterActiveted;
    // The pre-level panel was left or the level quit: the chosen boosters go
    // back to the stock.
    using GameResetBoosterData = Platform::Event<void()>;
    static inline GameResetBoosterData onResetBoosterData;
    // A panel that offers boosters opened (fail, pre-level, after a bought
    // life): the plus marks follow the stock again.
    using GameBoosterPlusButton = Platform::Event<void()>;
    static inline GameBoosterPlusButton OnBoosterPlusButton;
    // The boosters chosen for this level (the board's start record).
    using GameGetDBBoosterTypes = Platform::Event<std::vector<Enums::BoosterType>()>;
    static inline GameGetDBBoosterTypes onGetDBBoosterTypes;
    // Every tick while a timed booster runs: its buttons show the time left
    // ("00:00" when it ends).
    using GameBoosterTimer = Platform::Event<void(Enums::BoosterType type, std::string time)>;
    static inline GameBoosterTimer OnBoosterTimer;
    // The pre-level and fail panels opened: boosters whose time runs are
    // chosen free, the others released.
    using GameCheckBoosterTimer = Platform::Event<void(int bigBombTimer, int bombTimer, int rocketTimer)>;
    static inline GameCheckBoosterTimer OnCheckBoosterTimer;
};

} // namespace Ostrel::Booster
