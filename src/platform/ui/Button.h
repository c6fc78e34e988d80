#pragma once
// Button: a control that runs its click listeners when clicked (pressed and
// released over it, without dragging away) while interactable.
//
//   button->onClick.AddListener([this] { PlayGame(); });
//   button->onClick.AddListener(this, &UIManager::SelectTeams);
//   button->onClick.AddPersistentListener(menu, &MainMenu::StartGame, 3);

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace Ostrel::Platform {

class Button : public Selectable, public PointerClickHandler {
public:
    // ---- Events ----------------------------------------------------------------
    UiEvent<> onClick;

    Button() = default;
    Button(const Button&) = default;

    // Clicks the button from code (as a press would, also only when interactable).
    void Press();

    void OnPointerClick(PointerEventData& data) override;
};

} // namespace Ostrel::Platform
