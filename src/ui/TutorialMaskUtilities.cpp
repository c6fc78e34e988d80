/*
 * Ties the closing event to the mask's enabled time: OnEnable attaches SetActiveted and OnDisable
 * detaches it, so a mask that has switched itself off stops listening.
 */
#include "ui/TutorialMaskUtilities.h"

#include "events/TutorialManagerEvents.h"
#include "platform/core/GameObject.h"

namespace Ostrel::UserInterface {

void TutorialMaskUtilities::OnEnable() {
    TutorialManagerEvents::OnTutorialMaskClosed.attach(this, &TutorialMaskUtilities::SetActiveted);
}

void TutorialMaskUtilities::OnDisable() {
    TutorialManagerEvents::OnTutorialMaskClosed.detach(this, &TutorialMaskUtilities::SetActiveted);
}

void TutorialMaskUtilities::SetActiveted() { gameObject()->SetActive(false); }

} // namespace Ostrel::UserInterface
