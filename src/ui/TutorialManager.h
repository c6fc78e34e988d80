#pragma once
// TutorialManager: the guided steps of the first levels and the jokers. Only
// its static events are declared so far.

#include "platform/event/Event.h"

namespace Ostrel::UserInterface {

class TutorialManager {
public:
    // ---- Events -------------------------------------------------------------
    // Starts the tutorial of level index count; other indices close it.
    using GameTutorial = Platform::Event<void(int count)>;
    static inline GameTutorial onTutorial;
};

} // namespace Ostrel::UserInterface
