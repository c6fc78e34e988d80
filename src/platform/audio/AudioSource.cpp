/*
 * Drives at most one mixer voice from a component's settings and lifecycle. The settings live here
 * and are handed over when Play starts a voice, and again by push whenever one changes. voice_ is
 * the only link to the playback: 0 means none was started or it was stopped, and an id whose voice
 * has run out is simply no longer found by the mixer.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Ostrel::Platform {

// voice_ is left at 0 on purpose: with the original's id, stopping or destroying the copy would
// cut off the original's sound.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip_(other.clip_), settings_(other.settings_), playOnAwake_(other.playOnAwake_) {}

AudioSource::~AudioSource() {
    if (AudioMixer* m = mixer()) m->stop(voice_);
}

// Null without an engine or an AudioSystem, which lets the destructor and the other callers skip
// their work during shutdown.
AudioMixer* AudioSource::mixer() const {
    if (!Engine::exists()) return nullptr;
    AudioSystem* system = Engine::current().findSystem<AudioSystem>();
    return system ? &system->mixer() : nullptr;
}

void AudioSource::push() {
    // Before the first Play there is no voice to update; the settings wait in settings_ until Play
    // passes them on.
    if (voice_ == 0) return;
    if (AudioMixer* m = mixer()) m->set(voice_, settings_);
}

// ---- Settings ---------------------------------------------------------------------

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves its playback running.
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    // Limited here as well as in the mixer, so that volume() reports the value really used.
    settings_.volume = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    push();
}

void AudioSource::setPitch(float pitch) {
    settings_.pitch = std::clamp(std::isfinite(pitch) ? pitch : 1.0f, 0.0f, 3.0f);
    push();
}

void AudioSource::setMute(bool mute) {
    settings_.mute = mute;
    push();
}

void AudioSource::setLoop(bool loop) {
    settings_.loop = loop;
    push();
}

// ---- Playback -----------------------------------------------------------------------

void AudioSource::Play() {
    if (!clip_) {
        Log::Warning("AudioSource on '" + (gameObject() ? gameObject()->name() : std::string("?")) +
                     "': Play without a clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + gameObject()->name() + "': cannot play while disabled or inactive");
        return;
    }
    AudioMixer& m = Engine::current().system<AudioSystem>().mixer();
    // Harmless on the first Play, as voice ids start at 1 and 0 matches none.
    m.stop(voice_);
    voice_ = m.play(clip_, settings_);
}

void AudioSource::Stop() {
    if (AudioMixer* m = mixer()) m->stop(voice_);
    voice_ = 0;
}

void AudioSource::Pause() {
    if (AudioMixer* m = mixer()) m->setPaused(voice_, true);
}

void AudioSource::UnPause() {
    if (AudioMixer* m = mixer()) m->setPaused(voice_, false);
}

bool AudioSource::isPlaying() const {
    AudioMixer* m = mixer();
    // The mixer counts a paused voice as playing, so the pause has to be asked for separately.
    return m && voice_ != 0 && m->isPlaying(voice_) && !m->isPaused(voice_);
}

float AudioSource::time() const {
    AudioMixer* m = mixer();
    if (!m || voice_ == 0) return 0.0f;
    return static_cast<float>(m->time(voice_).value_or(0.0));
}

void AudioSource::setTime(float seconds) {
    if (AudioMixer* m = mixer()) m->seek(voice_, seconds);
}

AudioSource* AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume) {
    AudioSource* source = Engine::current().system<AudioSystem>().PlayOneShot(std::move(clip), volume);
    if (source) source->transform()->setPosition(position);
    return source;
}

// ---- Lifecycle -------------------------------------------------------------------------

void AudioSource::OnEnable() {
    // OnDisable has dropped the earlier voice, so enabling the source again starts the clip from
    // its beginning and does not resume it.
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

} // namespace Ostrel::Platform
