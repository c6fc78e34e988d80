#pragma once
// BoosterManager: the boosters chosen before a level and their stock. Only
// its static events are declared so far.

#include "board/Grid.h"
#include "platform/event/Event.h"

namespace Ostrel::Booster {

class BoosterManager {
public:
    // ---- Events -------------------------------------------------------------
    // Places the boosters chosen for this level on plain pieces of the board
    // (the board's piece grid, cell kinds, live pieces, width and height).
    using GameCheckBooster =
        Platform::Event<void(ObjectGrid& objects, KindGrid& space, ObjectList& current, int w, int h)>;
    static inline GameCheckBooster onCheckBooster;
};

} // namespace Ostrel::Booster
