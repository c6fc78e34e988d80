/*
 * Decides who pulls sound out of the mixer: the frame loop while silent, SDL's audio thread once a
 * device is open, or the caller of MixForTest. output_ holds that choice and keeps two of them
 * from advancing the voices at once. Finished voices are cleared on the main thread in every mode.
 * Clips are cached by name, and one-shots are built from ordinary AudioSource components with a
 * timed destruction.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>

#ifndef OSTREL_SOUND_DIR
#define OSTREL_SOUND_DIR "assets/sounds"
#endif

namespace Ostrel::Platform {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {
    // Voices advance at the start of each frame by the real time of that
    // frame, so a sound started in frame N has played one frame's worth
    // when frame N+1's Update reads it.
    engine_.onStage(FrameStage::Input, [this] { frame(); });
}

// The device must be closed before the members go, because its callback mixes through mixer_ on
// another thread.
AudioSystem::~AudioSystem() { CloseDevice(); }

// ---- Output ---------------------------------------------------------------------------

bool AudioSystem::OpenDevice() {
    if (output_ == AudioOutput::Device) return true;
    if (!audioInitialised_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning(std::string("audio: no audio system (") + SDL_GetError() + "); sound stays silent");
            return false;
        }
        // Remembers that the subsystem is up, so that each successful init is matched by one quit,
        // here on failure or in CloseDevice.
        audioInitialised_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = silentRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::channels;
    // 1024 frames per callback are about 21 ms at 48000 Hz.
    want.samples = 1024;
    want.callback = &AudioSystem::deviceCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Only the rate may differ from the request. SDL converts format and channels itself if the
    // hardware needs it, so the callback can rely on stereo float.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        Log::Warning(std::string("audio: no audio device (") + SDL_GetError() + "); sound stays silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioInitialised_ = false;
        return false;
    }
    // SDL opens devices paused, so the real rate is in place before the first callback. Unpausing
    // any earlier could play sounds at the wrong speed.
    mixer_.setOutputRate(have.freq);
    output_ = AudioOutput::Device;
    SDL_PauseAudioDevice(device_, paused_ ? 1 : 0);
    Log::Info("audio: device open at " + std::to_string(have.freq) + " Hz");
    return true;
}

void AudioSystem::CloseDevice() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_); // waits for the callback to return
        device_ = 0;
        output_ = AudioOutput::Silent;
        // Drops the leftover fraction of a frame, so silent mixing starts afresh.
        pendingFrames_ = 0.0;
    }
    if (audioInitialised_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioInitialised_ = false;
    }
}

void AudioSystem::deviceCallback(void* self, std::uint8_t* stream, int length) {
    auto* system = static_cast<AudioSystem*>(self);
    // SDL gives the length in bytes, and a stereo float frame takes 8: 8192 bytes are 1024 frames.
    system->mixer_.mix(reinterpret_cast<float*>(stream),
                       length / static_cast<int>(sizeof(float) * AudioMixer::channels));
}

void AudioSystem::setPaused(bool paused) {
    // Kept even without a device: frame() then stops advancing the voices, and OpenDevice applies
    // it to a device opened later.
    paused_ = paused;
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

std::vector<float> AudioSystem::MixForTest(int frames) {
    if (output_ == AudioOutput::Device) {
        Log::Error("audio: MixForTest while a device is open");
        return {};
    }
    output_ = AudioOutput::Manual;
    std::vector<float> out(static_cast<std::size_t>(frames > 0 ? frames : 0) * AudioMixer::channels);
    mixer_.mix(out.data(), frames);
    mixer_.reap();
    return out;
}

void AudioSystem::frame() {
    if (output_ == AudioOutput::Silent && !paused_) {
        // Whole frames are mixed and the fraction is carried over: 0.0167 s at 48000 Hz is 801.6
        // frames, so 801 are mixed now and 0.6 is added to the next frame's share. Without the
        // carry, silent playback would slowly fall behind real time.
        pendingFrames_ += engine_.clock().unscaledDeltaTime * static_cast<double>(mixer_.outputRate());
        const int frames = static_cast<int>(std::floor(pendingFrames_));
        if (frames > 0) {
            pendingFrames_ -= frames;
            scratch_.resize(static_cast<std::size_t>(frames) * AudioMixer::channels);
            mixer_.mix(scratch_.data(), frames);
        }
    }
    // Runs while paused and with a device too, since mix only marks the voices that have ended.
    mixer_.reap();
}

// ---- Clips ----------------------------------------------------------------------------------

std::filesystem::path AudioSystem::SoundFolder() {
    // A variable that is set but empty counts as not set.
    if (const char* dir = std::getenv("OSTREL_SOUND_DIR"); dir && *dir) return dir;
    return OSTREL_SOUND_DIR;
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(std::string_view name) {
    std::string key(name);
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
    std::string error;
    auto clip = AudioClip::LoadWav(SoundFolder() / (key + ".wav"), &error);
    if (!clip) {
        // Only the message is held back after the first failure. The file is tried again on each
        // call, so a sound that appears later still loads.
        if (missing_.insert(key).second) Log::Error("audio: " + error);
        return nullptr;
    }
    clips_.emplace(key, clip);
    return clip;
}

// ---- One-shots -------------------------------------------------------------------------------

AudioSource* AudioSystem::PlayOneShot(std::shared_ptr<AudioClip> clip, float volume, float pitch, GameObject* holder) {
    if (!clip) {
        Log::Warning("audio: PlayOneShot without a clip");
        return nullptr;
    }
    GameObject* object = holder ? holder : GameObject::Create("One shot audio");
    auto* source = object->AddComponent<AudioSource>();
    // Passed as a copy because the clip's length is still needed below.
    source->setClip(clip);
    source->setVolume(volume);
    source->setPitch(pitch);
    source->Play();
    // A holder belongs to the caller, so only the added source is removed from it; an object
    // created here goes as a whole.
    if (holder) {
        Object::Destroy(source, clip->length());
    } else {
        Object::Destroy(object, clip->length());
    }
    return source;
}

} // namespace Ostrel::Platform
