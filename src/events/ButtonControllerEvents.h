#pragma once
// ButtonControllerEvents: the events of ButtonController, the highlight of
// the menu's bottom tab buttons. The manager itself is not built yet; until
// it attaches, a raise finds no handler and does nothing.

#include "platform/event/Event.h"

namespace Ostrel::Platform {
class Button;
}

namespace Ostrel::UserInterface {

struct ButtonControllerEvents {
    // ---- Events -------------------------------------------------------------
    // Highlights the tab of button, with the click sound when isSound is set.
    using GameMainButtons = Platform::Event<void(Platform::Button* button, bool isSound)>;
    static inline GameMainButtons OnMainButtons;
};

} // namespace Ostrel::UserInterface
