// What the board asks while a lesson runs: the scripted new dots, whether a
// new special piece stays in its cell, and the marker that follows the dot
// the player presses.

#include "ui/TutorialManager.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace Ostrel::UserInterface {
using namespace Platform;
using Enums::TutorialType;

namespace {
constexpr int kScriptedColumn = 6;
} // namespace

// A null result means that no dot is scripted. sixCounter runs on through both first steps, so
// column 6 gives blue, yellow and orange in turn and then nothing, until SetTutorial(0) sets the
// counter back.
Ref<GameObject> TutorialManager::SetTutorialNewDot(int index) {
    const bool firstSlides = tutorialType == TutorialType::Beginning || tutorialType == TutorialType::BeginningSec;
    if (firstSlides && index == kScriptedColumn) {
        const int n = sixCounter++;
        if (n == 0) return blueDot;
        if (n == 1) return yellowDot;
        if (n == 2) return orangeDot;
        return nullptr;
    }
    if (tutorialType == TutorialType::BeginningSec) {
        switch (index) {
            case 2: return greenDot;
            case 3: return yellowDot;
            case 4:
            case 5: return blueDot;
            default: break;
        }
    }
    return nullptr;
}

bool TutorialManager::SetTutorialBomb() const {
    return tutorialType == TutorialType::RocketTutorial || tutorialType == TutorialType::BombTutorial ||
           tutorialType == TutorialType::BigBombTutorial;
}

void TutorialManager::FollowTargetDot(Transform* target) {
    if (tutorialList.empty() || !target) return;
    GameObject* overlay = tutorialList.front().get();
    if (!overlay) return;
    Log::Info(overlay->name());
    Transform* root = overlay->transform();
    if (root->childCount() == 0) return;
    // Child 0 is the marker and the last child is the finger holder, so an overlay with a single
    // child has no marker to give.
    GameObject* holder = FingerHolder(overlay);
    // Each overlay gives its marker once.
    if (root->childCount() > 1 && markerOwner_.get() != overlay) {
        markerOwner_ = overlay;
        Transform* marker = root->GetChild(0);
        marker->SetParent(target);
        marker->setPosition(target->position());
        // Once it hangs under the dot, the marker no longer goes away with its overlay, so it is
        // listed here for DestroyOverlays.
        movedMarkers_.push_back(marker->gameObject());
        if (tutorialType == TutorialType::SpecialBombTutorial) {
            StopCoroutine(markerDrop_);
            markerDrop_ = StartCoroutine(DropMarkerLater(marker->gameObject()));
        }
    }
    // The finger hides at a press even when this overlay has already given its marker.
    if (holder) holder->SetActive(false);
}

Routine TutorialManager::DropMarkerLater(Ref<GameObject> marker) {
    co_await WaitForSeconds{kMarkerLife};
    // The marker may be gone before the wait ends, for example when the lesson was cleared.
    if (marker) Destroy(marker.get());
}

} // namespace Ostrel::UserInterface
