/*
 * Hooks MuteSound to a static SoundManager event while enabled, and reads the switch afresh on
 * every run.
 */
#include "foundation/SoundController.h"

#include "foundation/SoundManager.h"

namespace Ostrel::Sound {

void SoundController::OnEnable() { SoundManager::OnMuteSound.attach(this, &SoundController::MuteSound); }

void SoundController::OnDisable() { SoundManager::OnMuteSound.detach(this, &SoundController::MuteSound); }

void SoundController::Start() { MuteSound(); }

void SoundController::MuteSound() {
    // OnSetSound answers whether the switch is on, so setMute takes the opposite.
    if (source) source->setMute(!SoundManager::OnSetSound.raise(isMusic));
}

} // namespace Ostrel::Sound
