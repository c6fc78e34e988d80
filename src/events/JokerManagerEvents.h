#pragma once
// JokerManagerEvents: the events of JokerManager, the joker bar, its
// selection overlay and the jokers' stock (src/progression/JokerManager).

#include "platform/event/Event.h"
#include "shared/Enums.h"

#include <string>

namespace Ostrel::Joker {

struct JokerManagerEvents {
    // ---- Events -------------------------------------------------------------
    // The board used a joker (the shuffle: when it fires): the stock drops,
    // except on that joker's lesson level, and the overlay closes.
    using GameJokerCount = Platform::Event<void(Enums::JokerType type)>;
    static inline GameJokerCount onJokerCount;
    // The board refused a joker (a move is being resolved) or the touched
    // cell takes none (a basket, toy, letter or wall): the overlay closes and
    // the armed joker stays armed.
    using GameSetJokerDarkPanel = Platform::Event<void()>;
    static inline GameSetJokerDarkPanel OnSetJokerDarkPanel;
    // Every tile moves its picture to this sorting layer and order ("Dot", -1
    // while a chosen joker's dark panel is open, "Default", -1 after).
    using GameSetTileLayer = Platform::Event<void(std::string layerName, int layerOrder)>;
    static inline GameSetTileLayer OnSetTileLayer;
    // A level is launched (0-based index): which jokers its bar offers.
    using GameJokerSprite = Platform::Event<void(int index)>;
    static inline GameJokerSprite onJokerSprite;
    // A joker lesson starts: its button is highlighted and free, the others wait.
    using GameJokerTutorial = Platform::Event<void(Enums::TutorialType type)>;
    static inline GameJokerTutorial OnJokerTutorial;
    // The lesson's next step: the jokers it held back can be pressed again.
    using GameJokerTutorialNextStep = Platform::Event<void(Enums::TutorialType type)>;
    static inline GameJokerTutorialNextStep OnJokerTutorialNextStep;
};

} // namespace Ostrel::Joker
