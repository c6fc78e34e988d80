#pragma once
// AudioSource: a component that plays one clip at a time through the mixer.
//
// Play() starts the clip from the beginning, cutting off a playback already
// under way (one voice per source). Settings changed while playing apply at
// once. Mute silences the source without stopping it, so it stays in time;
// pitch scales the playback speed (2: twice as fast, an octave up, half the
// playing time); volume scales the samples. A source that is disabled or
// destroyed stops. Playback runs on real time: the game's time scale does
// not slow sounds down.
//
// Defaults: volume 1, pitch 1, not muted, no loop, not playing on awake
// (code sets the clip after adding the source, so playOnAwake matters only
// for copies of templates).
//
// Copies (template instantiation) take the settings but not the playback.

#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"

#include <memory>

namespace Ostrel::Platform {

class AudioClip;

class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    // ---- Settings ----------------------------------------------------------------
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A new clip stops what was playing.
    void setClip(std::shared_ptr<AudioClip> clip);
    // 0..1; 1.
    float volume() const { return settings_.volume; }
    void setVolume(float volume);
    // 0..3; 1.
    float pitch() const { return settings_.pitch; }
    void setPitch(float pitch);
    bool mute() const { return settings_.mute; }
    void setMute(bool mute);
    bool loop() const { return settings_.loop; }
    void setLoop(bool loop);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool on) { playOnAwake_ = on; }

    // ---- Playback -----------------------------------------------------------------
    // From the start; restarts a source already playing. Without a clip, or
    // while disabled, nothing plays (a warning is logged).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Playing and not paused; false once a non-looping clip has run out.
    bool isPlaying() const;
    // Seconds into the clip (0 when not playing).
    float time() const;
    void setTime(float seconds);

    // ---- One-shots ------------------------------------------------------------------
    // A new object with a source playing `clip` once at `position`, destroyed
    // after the clip's length. See AudioSystem::PlayOneShot.
    static AudioSource* PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume = 1.0f);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioMixer* mixer() const;
    void push();

    std::shared_ptr<AudioClip> clip_;
    AudioMixer::Settings settings_;
    bool playOnAwake_ = false;
    AudioMixer::VoiceId voice_ = 0;
};

} // namespace Ostrel::Platform
