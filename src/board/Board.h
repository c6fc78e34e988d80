#pragma once
// Board: plays one level in the game scene. Only the static events the other
// subsystems already use are declared so far; the board's body comes later.

#include "platform/event/Event.h"
#include "shared/Enums.h"

namespace Ostrel::Board {

class Board {
public:
    // ---- Events -------------------------------------------------------------
    // Whether the board is busy (Play) or accepts input (Wait); asked by the
    // touch reader every frame.
    using SetGameType = Platform::Event<Enums::GameType()>;
    static inline SetGameType OnGameType;
};

} // namespace Ostrel::Board
