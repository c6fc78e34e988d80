// The menu lessons: the area button and the item it leads to, the prize
// wheel's button and its turn. The screen manager's gates lock the menu
// before they hand it over; each lesson gives the buttons back, also when
// it does not start.

#include "ui/TutorialManager.h"

#include "events/UIManagerEvents.h"
#include "events/UserManagerEvents.h"
#include "platform/ui/RectTransform.h"

namespace Ostrel::UserInterface {
using namespace Platform;
using Enums::TutorialType;

void TutorialManager::SetAreaTutorial() {
    if (User::UserManagerEvents::OnSetInputPanelOpen.raise()) {
        UIManagerEvents::OnSetMainButtons.raise(true); // the gate locked them; nothing else would unlock them
        return;
    }
    NewShadow();
    StartStep(TutorialType::AreaTutorial);
    if (!tutorialList.empty()) PlaceOn(tutorialList.back().get(), areaButtonRect.get());
}

void TutorialManager::SetStarAreaTutorial() {
    if (tutorialType != TutorialType::AreaTutorial) return;
    StopFinger();
    CloseTutorial();
    ShowShadow(true);
    StartStep(TutorialType::AreaStarTutorial);
    UIManagerEvents::OnSetMainButtons.raise(true);
}

void TutorialManager::SetEventTutorial(TutorialType type) {
    if (type != TutorialType::TutorialSpin) {
        UIManagerEvents::OnSetMainButtons.raise(true);
        return;
    }
    NewShadow();
    StartStep(TutorialType::TutorialSpin);
    if (!tutorialList.empty()) PlaceOn(tutorialList.back().get(), spinRect.get());
}

void TutorialManager::SetEventSecTutorial() {
    if (tutorialType != TutorialType::TutorialSpin) return;
    StopFinger();
    CloseTutorial();
    StartStep(TutorialType::TutorialSpinSec);
    UIManagerEvents::OnSetMainButtons.raise(true);
}

} // namespace Ostrel::UserInterface
