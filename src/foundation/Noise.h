#pragma once
// Noise: one entry of the sound catalogue. The source carries the clip,
// volume, pitch and loop setting the designer gave it; the name is only a
// label for people reading the catalogue.

#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"

#include <string>

namespace Ostrel::Sound {

struct Noise {
    std::string name;
    Platform::Ref<Platform::AudioSource> audioClip;
};

} // namespace Ostrel::Sound
