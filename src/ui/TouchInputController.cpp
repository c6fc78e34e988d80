/*
 * Polls the input each frame and raises the close event on the frame a press begins, so a held
 * press does not repeat it.
 */
#include "ui/TouchInputController.h"

#include "events/AreaRewardControllerEvents.h"
#include "platform/input/Input.h"

using Ostrel::Platform::Input;
using Ostrel::Platform::TouchPhase;

void TouchInputController::Update() {
    if (Input::GetMouseButtonDown(0)) AreaRewardControllerEvents::OnDestroyInfoPanel.raise();
    // The count is tested first, as touch 0 exists only while there is a touch.
    if (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began) {
        AreaRewardControllerEvents::OnDestroyInfoPanel.raise();
    }
}
