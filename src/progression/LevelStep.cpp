#include "progression/LevelStep.h"

#include "events/MainMenuEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/EventSystem.h"

using namespace Ostrel::Platform;

void LevelStep::PlayVFX() {
    if (vfx) vfx->Play();
}

void LevelStep::OnMouseDown() {
    // Only taps test the interface; a drag that starts over it still turns the drum.
    const Vector3 pointer = Input::mousePosition();
    if (!EventSystem::RaycastAll({pointer.x, pointer.y}).empty()) return;
    Log::Info("Tıklanan obje: " + gameObject()->name());
    Ostrel::MainMenu::MainMenuEvents::OnLevelTreeStartGame.raise(levelNo);
}
