#pragma once
// JokerManagerEvents: the events of JokerManager, the joker bar, its
// selection overlay and the jokers' stock. The manager itself is not built
// yet; until it attaches, a raise finds no handler and does nothing.

#include "platform/event/Event.h"
#include "shared/Enums.h"

#include <string>

namespace Ostrel::Joker {

struct JokerManagerEvents {
    // ---- Events -------------------------------------------------------------
    // Every tile moves its picture to this sorting layer and order ("Dot", -1
    // while a chosen joker's dark panel is open, "Default", -1 after).
    using GameSetTileLayer = Platform::Event<void(std::string layerName, int layerOrder)>;
    static inline GameSetTileLayer OnSetTileLayer;
    // A level is launched (0-based index): which jokers its bar offers.
    using GameJokerSprite = Platform::Event<void(int index)>;
    static inline GameJokerSprite onJokerSprite;
    // The board used a joker of this type (the shuffle when it fires): the
    // bar closes its overlay and takes one from the stock.
    using GameJokerCount = Platform::Event<void(Enums::JokerType type)>;
    static inline GameJokerCount onJokerCount;
    // The board refused the chosen joker (a move is resolving) or the touched
    // cell (a basket, toy, letter or wall): the bar closes its overlay and
    // the armed joker is left as it is.
    using GameSetJokerDarkPanel = Platform::Event<void()>;
    static inline GameSetJokerDarkPanel OnSetJokerDarkPanel;
};

} // namespace Ostrel::Joker
