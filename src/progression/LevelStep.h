#pragma once
// LevelStep: one numbered step on the level tree's drum. A press on its
// collider opens the pre-level panel of its level (the menu flow decides
// whether that level may be played); a press the interface took does
// nothing. The drum numbers, colours, places and hides the step.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/PointerPressListener.h"

namespace Ostrel::Platform {
class ParticleSystem;
class TextMesh;
class Transform;
} // namespace Ostrel::Platform

class LevelStep : public Ostrel::Platform::Component, public Ostrel::Platform::PointerPressListener {
public:
    // ---- Set in the scene -----------------------------------------------------
    Ostrel::Platform::Ref<Ostrel::Platform::TextMesh> levelText; // shows levelNo + 1
    int levelNo = 0;                                             // 0-based level index
    Ostrel::Platform::Ref<Ostrel::Platform::Transform> charPos;  // where the character stands
    Ostrel::Platform::Ref<Ostrel::Platform::ParticleSystem> vfx; // the step's burst

    // ---- Operations -------------------------------------------------------------
    void PlayVFX();
    void OnMouseDown() override;
};
