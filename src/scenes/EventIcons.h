#pragma once
// EventIcons: the event icons in the two columns beside the main page, in
// their locked look (lock shown, date hidden, dim backing, button not
// pressable, the reward track's picture hidden); the icon gate unlocks them
// as the player's level grows. Left: the prize wheel and the login calendar;
// right: the reward track and the ticket event with its turning clock hand.
// The event panels' frames they open stand here too: a backdrop and a close
// control each, their contents filled by the event screens.

namespace Ostrel::Platform {
class Transform;
class VerticalLayoutGroup;
} // namespace Ostrel::Platform
namespace Ostrel::UserInterface {
class UIManager;
}

namespace Ostrel::Scenes {

class EventIcons {
public:
    EventIcons() = delete;

    // Builds the icons into the columns and wires the screen manager's
    // icon and panel references; `popups` holds the panels.
    static void Build(Platform::VerticalLayoutGroup* left, Platform::VerticalLayoutGroup* right,
                      Platform::Transform* popups, UserInterface::UIManager* ui);
};

} // namespace Ostrel::Scenes
