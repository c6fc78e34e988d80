#pragma once
// ButtonController: the highlight of the menu's bottom tab buttons. Only its
// static events are declared so far.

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
