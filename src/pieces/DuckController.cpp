/*
 * Turns three duck events into animator parameters and scene objects being switched on or off. The
 * handlers are attached only while the component is enabled, and the win handler goes through the
 * pose handler before it fires its own trigger.
 */
#include "pieces/DuckController.h"

#include "platform/render/Animator.h"

using namespace Ostrel::Platform;

void DuckController::OnEnable() {
    OnDuckWinAnim.attach(this, &DuckController::DuckWinAnim);
    OnSetDuckTutorialdisplay.attach(this, &DuckController::SetDuckTutorialDisplay);
    OnSetDuckHands.attach(this, &DuckController::SetDuckHands);
}

void DuckController::OnDisable() {
    OnDuckWinAnim.detach(this, &DuckController::DuckWinAnim);
    OnSetDuckTutorialdisplay.detach(this, &DuckController::SetDuckTutorialDisplay);
    OnSetDuckHands.detach(this, &DuckController::SetDuckHands);
}

void DuckController::DuckWinAnim() {
    // A cheer always comes out of the normal pose.
    SetDuckTutorialDisplay(true);
    // The pose call above has already set "isTutorial" to false, so the trigger fires with the
    // lesson flag cleared.
    if (anim) anim->SetTrigger("Win");
}

// True means the normal pose: the mask shows and "isTutorial" becomes false. False hides the mask
// and sets the flag, hence the negation.
void DuckController::SetDuckTutorialDisplay(bool isActiveted) {
    if (dcMaskBlue) dcMaskBlue->SetActive(isActiveted);
    if (anim) anim->SetBool("isTutorial", !isActiveted);
}

void DuckController::SetDuckHands(bool isActiveted) {
    for (const Ref<GameObject>& hand : duckHands) {
        if (hand) hand->SetActive(isActiveted);
    }
}
