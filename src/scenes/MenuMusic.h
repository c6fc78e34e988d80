#pragma once
// MenuMusic: part of the main menu's items, which start-up switches on once
// the main menu first opens; then it starts the menu music, as the game
// scene's board starts the game music. Later returns to the menu start the
// music themselves, when their curtain lifts.

#include "platform/core/Component.h"

namespace Ostrel::MainMenu {
class MainMenu;
}

namespace Ostrel::Scenes {

class MenuMusic : public Platform::Component {
public:
    // A development start goes straight into a level: no menu music.
    MainMenu::MainMenu* menu = nullptr;

protected:
    void Start() override;
};

} // namespace Ostrel::Scenes
