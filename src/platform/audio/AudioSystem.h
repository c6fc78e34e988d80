#pragma once
// AudioSystem: the game's audio output and its clips.
//
// It starts silent: voices play and run out in step with the frames (each
// frame's real time is mixed into nothing at the start of the next frame),
// so isPlaying and time behave as with sound, but nothing is heard and no
// device is needed. This is the headless mode; the app calls OpenDevice()
// when it has a window, and falls back to silent when no device opens.
// With a device, SDL's audio thread pulls the mix from AudioMixer.
//
// Tests take the mixer's clock over with MixForTest: from its first call the
// frames no longer advance the voices, and each call mixes exactly the
// frames asked for at the output rate (48000 Hz when no device is open).
//
// Clips come from the sound folder the build writes (tools/synth), unless
// the environment variable OSTREL_SOUND_DIR names another one; LoadClip
// reads each file once and shares it.

#include "platform/audio/AudioMixer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Ostrel::Platform {

class AudioClip;
class AudioSource;
class Engine;
class GameObject;

enum class AudioOutput { Silent, Device, Manual };

class AudioSystem {
public:
    static constexpr int silentRate = 48000;

    explicit AudioSystem(Engine& engine);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // ---- Output -----------------------------------------------------------------
    // Opens the default SDL audio device (stereo float, 48000 Hz requested,
    // the device may choose another rate). On failure a warning is logged
    // and the output stays silent; answers whether a device opened.
    bool OpenDevice();
    void CloseDevice();
    AudioOutput output() const { return output_; }
    int sampleRate() const { return mixer_.outputRate(); }
    // The app's pause (window minimised or focus lost) holds every voice.
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    // Master volume, 0..1.
    float volume() const { return mixer_.masterVolume(); }
    void setVolume(float volume) { mixer_.setMasterVolume(volume); }
    // Mixes `frames` stereo frames now and answers them (interleaved L, R).
    // Switches a silent system to manual mixing; refused (empty) while a
    // device is open.
    std::vector<float> MixForTest(int frames);
    AudioMixer& mixer() { return mixer_; }

    // ---- Clips ----------------------------------------------------------------------
    static std::filesystem::path SoundFolder();
    // "<name>.wav" from the sound folder; null (an error logged once per name)
    // when it cannot be loaded.
    std::shared_ptr<AudioClip> LoadClip(std::string_view name);

    // ---- One-shots --------------------------------------------------------------------
    // Plays `clip` once on a transient source: a new object "One shot audio"
    // or, with `holder`, a new source added to that object. The object (or
    // the added source) is destroyed after the clip's length in seconds of
    // game time, as the game's own one-shot copies are; the sound itself
    // ends after length / pitch. Null without a clip.
    AudioSource* PlayOneShot(std::shared_ptr<AudioClip> clip, float volume = 1.0f, float pitch = 1.0f,
                             GameObject* holder = nullptr);

private:
    static void deviceCallback(void* self, std::uint8_t* stream, int length);
    void frame();

    Engine& engine_;
    AudioMixer mixer_{silentRate};
    AudioOutput output_ = AudioOutput::Silent;
    std::uint32_t device_ = 0;
    bool audioInitialised_ = false;
    bool paused_ = false;
    double pendingFrames_ = 0.0;
    std::vector<float> scratch_;
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;
    std::set<std::string, std::less<>> missing_;
};

} // namespace Ostrel::Platform
