#pragma once
// SoundController: keeps an audio source outside the catalogue (a scene's
// ambience, an effect's own sound) silent while its category is switched
// off. It asks SoundManager.OnSetSound when its scene starts and whenever
// the sound switch changes (OnMuteSound); the music switch raises nothing,
// so a music controller catches up at those moments only.

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Ostrel::Sound {

class SoundController : public Platform::Component {
public:
    // ---- Fields -----------------------------------------------------------------
    Platform::Ref<Platform::AudioSource> source;
    // true: follows the music switch; false: the sound switch.
    bool isMusic = false;

    // ---- Operations ---------------------------------------------------------------
    // Mutes the source exactly when its switch is off.
    void MuteSound();

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
};

} // namespace Ostrel::Sound
