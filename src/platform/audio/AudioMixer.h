#pragma once
// AudioMixer: our own voice mixer, so that pitch really changes the playback
// speed of a sound.
//
// Output is interleaved stereo float at `outputRate`. Every voice reads its
// clip at (pitch x clip rate / output rate) clip frames per output frame with
// linear interpolation, times its volume (0 when muted: a muted voice keeps
// its place and goes on playing silently), times the master volume; a mono
// clip goes to both sides. The sum is clamped to [-1, 1].
//
// Threads: mix() runs on the audio device's thread (or on the main thread in
// the silent and test modes); everything else is called on the main thread.
// One mutex guards the voice list and is held only for the short time a call
// or a mix takes. A voice that runs out is only marked finished by mix();
// reap() (main thread) drops it, so the audio thread never frees a clip.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Ostrel::Platform {

class AudioClip;

class AudioMixer {
public:
    using VoiceId = std::uint64_t; // 0 is no voice
    struct Settings {
        float volume = 1.0f; // 0..1
        float pitch = 1.0f;  // 0..3; 2 plays twice as fast, an octave up
        bool mute = false;
        bool loop = false;
    };
    static constexpr int channels = 2;

    explicit AudioMixer(int outputRate = 48000);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // ---- Voices --------------------------------------------------------------------
    VoiceId play(std::shared_ptr<const AudioClip> clip, Settings settings, double startSeconds = 0.0);
    void stop(VoiceId voice);
    void set(VoiceId voice, Settings settings);
    void setPaused(VoiceId voice, bool paused);
    // Started, not stopped, not run out (a paused voice still plays).
    bool isPlaying(VoiceId voice) const;
    bool isPaused(VoiceId voice) const;
    // Seconds into the clip; none once the voice has ended.
    std::optional<double> time(VoiceId voice) const;
    void seek(VoiceId voice, double seconds);
    // Voices not yet run out.
    int activeVoices() const;

    // ---- Output ----------------------------------------------------------------------
    // Overwrites `frames` stereo frames at `out`.
    void mix(float* out, int frames);
    void reap();
    int outputRate() const;
    void setOutputRate(int rate);
    float masterVolume() const;
    void setMasterVolume(float volume);

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0; // clip frames
        Settings settings;
        bool paused = false;
        bool finished = false;
    };
    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    int outputRate_;
    float masterVolume_ = 1.0f;
};

} // namespace Ostrel::Platform
