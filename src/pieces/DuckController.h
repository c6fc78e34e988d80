#pragma once
// DuckController: the mascot beside the board. The win panel makes it cheer,
// a lesson gives it its lesson pose (no blue mask, "isTutorial" set), and
// the interface shows and hides its hands with it. Its pose is whatever the
// last event set.

#include "events/DuckControllerEvents.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <vector>

namespace Ostrel::Platform {
class Animator;
}

class DuckController : public Ostrel::Platform::Component, public DuckControllerEvents {
public:
    // ---- Set in the scene ------------------------------------------------------------------
    Ostrel::Platform::Ref<Ostrel::Platform::Animator> anim; // trigger "Win", bool "isTutorial"
    Ostrel::Platform::Ref<Ostrel::Platform::GameObject> dcMaskBlue; // shown in the normal pose
    std::vector<Ostrel::Platform::Ref<Ostrel::Platform::GameObject>> duckHands;

    void DuckWinAnim();
    void SetDuckTutorialDisplay(bool isActiveted);
    void SetDuckHands(bool isActiveted);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
