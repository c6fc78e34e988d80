/*
 * Keeps a list of voices, each a clip with a fractional read position, and adds them up into
 * blocks of stereo output. Control calls find a voice by its id under the mutex and change what
 * the next mix will read. A voice that reaches its end is flagged by mix and stays in the list
 * until reap removes it, so the queries have to look at that flag as well.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace Ostrel::Platform {

namespace {
AudioMixer::Settings clamped(AudioMixer::Settings s) {
    // std::clamp lets a NaN through, so values that are not finite are replaced first: the volume
    // by silence, the pitch by normal speed.
    s.volume = std::clamp(std::isfinite(s.volume) ? s.volume : 0.0f, 0.0f, 1.0f);
    s.pitch = std::clamp(std::isfinite(s.pitch) ? s.pitch : 1.0f, 0.0f, 3.0f);
    return s;
}
} // namespace

AudioMixer::AudioMixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : 48000) {}

// ---- Voices ----------------------------------------------------------------------------

AudioMixer::VoiceId AudioMixer::play(std::shared_ptr<const AudioClip> clip, Settings settings, double startSeconds) {
    if (!clip) return 0;
    Voice voice;
    voice.clip = std::move(clip);
    voice.settings = clamped(settings);
    // Positions count clip frames, not output frames: starting 0.5 s into a 44100 Hz clip gives
    // 22050. A later change of the output rate therefore leaves them valid.
    voice.position = std::max(0.0, startSeconds) * voice.clip->frequency();
    std::lock_guard lock(mutex_);
    voice.id = nextId_++;
    voices_.push_back(std::move(voice));
    return voices_.back().id;
}

void AudioMixer::stop(VoiceId voice) {
    // Locals are destroyed in reverse order, so this must stay declared before the lock for the
    // clip to outlive it.
    std::shared_ptr<const AudioClip> released; // freed after the lock is let go
    std::lock_guard lock(mutex_);
    auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
    if (it == voices_.end()) return;
    released = std::move(it->clip);
    voices_.erase(it);
}

void AudioMixer::set(VoiceId voice, Settings settings) {
    std::lock_guard lock(mutex_);
    // An id that was stopped or reaped finds nothing and the call does nothing. Ids count up and
    // are not handed out again, so an old one cannot reach a newer voice.
    if (Voice* v = find(voice)) v->settings = clamped(settings);
}

void AudioMixer::setPaused(VoiceId voice, bool paused) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice)) v->paused = paused;
}

bool AudioMixer::isPlaying(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(voice);
    return v && !v->finished;
}

bool AudioMixer::isPaused(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(voice);
    return v && !v->finished && v->paused;
}

std::optional<double> AudioMixer::time(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(voice);
    if (!v || v->finished) return std::nullopt;
    return v->position / v->clip->frequency();
}

void AudioMixer::seek(VoiceId voice, double seconds) {
    std::lock_guard lock(mutex_);
    // A position past the end is accepted here; the next mix wraps it for a looping voice or ends
    // the voice. Seeking does not clear the finished flag, so it cannot revive a voice that has
    // run out.
    if (Voice* v = find(voice)) v->position = std::max(0.0, seconds) * v->clip->frequency();
}

int AudioMixer::activeVoices() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.finished; }));
}

AudioMixer::Voice* AudioMixer::find(VoiceId voice) {
    for (Voice& v : voices_) {
        if (v.id == voice) return &v;
    }
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::find(VoiceId voice) const {
    for (const Voice& v : voices_) {
        if (v.id == voice) return &v;
    }
    return nullptr;
}

// ---- Output --------------------------------------------------------------------------------

void AudioMixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + static_cast<std::size_t>(frames) * channels, 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.finished || v.paused) continue;
        const AudioClip& clip = *v.clip;
        const int length = clip.samples();
        const int clipChannels = clip.channels();
        const float* data = clip.data().data();
        // Clip frames to advance per output frame: a 44100 Hz clip at pitch 2 on a 48000 Hz output
        // moves 1.8375. At pitch 0 the voice holds its place and does not end.
        const double step = static_cast<double>(v.settings.pitch) * clip.frequency() / outputRate_;
        const float gain = v.settings.mute ? 0.0f : v.settings.volume * masterVolume_;
        double pos = v.position;
        for (int i = 0; i < frames; ++i) {
            // Tested before each read, since a seek, a late start or the last step may have put
            // the position past the end. An empty clip ends even when looping, because fmod by
            // zero would give NaN.
            if (pos >= length) {
                if (!v.settings.loop || length == 0) {
                    v.finished = true;
                    break;
                }
                // Keeps the overshoot so that loops stay in time: with 100 frames, position 101.5
                // goes on at 1.5.
                pos = std::fmod(pos, static_cast<double>(length));
            }
            const int i0 = static_cast<int>(pos);
            int i1 = i0 + 1;
            // The last frame has no successor to blend with. A loop blends into its first frame,
            // while a single playback repeats the last one instead of reading beyond the data.
            if (i1 >= length) i1 = v.settings.loop ? 0 : i0;
            const float frac = static_cast<float>(pos - i0);
            float left, right;
            if (clipChannels == 1) {
                // At position 10.25, values of 0.4 and 0.8 in frames 10 and 11 give 0.5.
                left = right = data[i0] + (data[i1] - data[i0]) * frac;
            } else {
                const float* a = data + static_cast<std::size_t>(i0) * 2;
                const float* b = data + static_cast<std::size_t>(i1) * 2;
                left = a[0] + (b[0] - a[0]) * frac;
                right = a[1] + (b[1] - a[1]) * frac;
            }
            out[2 * i] += left * gain;
            out[2 * i + 1] += right * gain;
            pos += step;
        }
        v.position = pos;
        // A block may end exactly where the clip does. Flagging the voice now lets isPlaying and
        // reap see the end without waiting for another mix.
        if (!v.settings.loop && pos >= length) v.finished = true;
    }
    // Clamping waits until all voices are added: 0.8 + 0.7 - 0.6 gives 0.9, where clamping after
    // each voice would give 0.4.
    for (float* s = out; s != out + static_cast<std::size_t>(frames) * channels; ++s) *s = std::clamp(*s, -1.0f, 1.0f);
}

void AudioMixer::reap() {
    std::vector<std::shared_ptr<const AudioClip>> released; // freed after the lock is let go
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        // Takes the clips out first, so that erasing the voices below frees no samples while the
        // audio thread may be waiting for the lock.
        if (v.finished) released.push_back(std::move(v.clip));
    }
    std::erase_if(voices_, [](const Voice& v) { return v.finished; });
}

int AudioMixer::outputRate() const {
    std::lock_guard lock(mutex_);
    return outputRate_;
}

void AudioMixer::setOutputRate(int rate) {
    std::lock_guard lock(mutex_);
    // mix divides by this rate, so zero and negative values leave the old one in place.
    if (rate > 0) outputRate_ = rate;
}

float AudioMixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return masterVolume_;
}

void AudioMixer::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    masterVolume_ = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
}

} // namespace Ostrel::Platform
