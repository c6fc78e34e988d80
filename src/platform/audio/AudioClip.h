#pragma once
// AudioClip: a sound in memory, ready for the mixer.
//
// Samples are 32-bit float, interleaved, one or two channels, at the rate the
// file had (the mixer resamples every voice to the output rate anyway, for
// pitch). A clip never changes once made, so the mixer thread can read it
// while the game holds it; clips are shared by shared_ptr.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrel::Platform {

class AudioClip {
public:
    // ---- Making clips ------------------------------------------------------------
    // From samples in memory (interleaved, `channels` 1 or 2). Null, with an
    // error logged, for other channel counts or a rate that is not positive.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples);
    // A WAV file (PCM 8/16/32-bit or float, any rate, mono or more channels:
    // more than two are mixed down to stereo). Null and `error` set when the
    // file cannot be read or decoded.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path, std::string* error = nullptr);
    // "<name>.wav" from the sound folder, loaded once and shared (see
    // AudioSystem::LoadClip). Null, with an error logged once, when missing.
    static std::shared_ptr<AudioClip> Load(std::string_view name);

    // ---- What it holds -------------------------------------------------------------
    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    // Samples per second per channel.
    int frequency() const { return frequency_; }
    // Sample frames (one sample per channel each).
    int samples() const { return frames_; }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }
    const std::vector<float>& data() const { return data_; }

private:
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);

    std::string name_;
    int channels_;
    int frequency_;
    int frames_;
    std::vector<float> data_;
};

} // namespace Ostrel::Platform
