#pragma once
// AreaStarButton: one build button of the area view. A press asks the area
// manager to build item `index`; the button then stays unpressable until the
// view offers it again.

#include "events/AreaManagerEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace Ostrel::Platform {
class Button;
}

class AreaStarButton : public Ostrel::Platform::Component {
public:
    // ---- Set in the scene -----------------------------------------------------------
    Ostrel::Platform::Ref<Ostrel::Platform::Button> button;
    int index = 0;
    // Entry j true: item j must be built first (only entries below index count).
    std::vector<bool> prerequisite;

    void ButtonClicked();
    void ActivetedButton();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
};
