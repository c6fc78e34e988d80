/*
 * Turns WAV files and raw samples into clips of interleaved float samples. LoadWav has SDL decode
 * a file and convert it to float, then hands the result to Create, which checks the format before
 * the private constructor runs. Load goes through the engine's AudioSystem instead, which keeps
 * the clips it has already loaded by name.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <SDL.h>

#include <cstring>

namespace Ostrel::Platform {

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), frequency_(frequency),
      frames_(static_cast<int>(samples.size() / static_cast<std::size_t>(channels))), data_(std::move(samples)) {
    // Drops an incomplete last frame: 7 stereo samples make 3 frames, so data_ shrinks to 6
    // values.
    data_.resize(static_cast<std::size_t>(frames_) * static_cast<std::size_t>(channels_));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples) {
    // The constructor divides by the channel count and length() by the rate, so zeros must be
    // turned away here.
    if (channels < 1 || channels > 2 || frequency <= 0) {
        Log::Error("AudioClip \"" + name + "\": " + std::to_string(channels) + " channels at " +
                   std::to_string(frequency) + " Hz is not a clip (1 or 2 channels, a positive rate)");
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
        if (error) *error = "cannot load sound " + path.string() + ": " + why;
        return nullptr;
    };
    SDL_AudioSpec format{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.string().c_str(), &format, &buffer, &length)) return fail(SDL_GetError());
    // Frees SDL's buffer on every return below, the failing ones included.
    std::unique_ptr<Uint8, void (*)(Uint8*)> owned(buffer, SDL_FreeWAV);

    const int channels = format.channels > 2 ? 2 : format.channels;
    if (channels < 1 || format.freq <= 0) return fail("no channels or no sample rate");
    SDL_AudioCVT cvt;
    int built = SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS,
                                  static_cast<Uint8>(channels), format.freq);
    if (built < 0) return fail(SDL_GetError());
    // SDL converts in place and the data may grow on the way, so the buffer needs len_mult times
    // the input: 1000 bytes with a len_mult of 2 take 2000.
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
    if (length > 0) std::memcpy(work.data(), buffer, length);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (built > 0 && SDL_ConvertAudio(&cvt) < 0) return fail(SDL_GetError());
    // A built of 0 means the file already has the wanted format. No conversion ran then to set
    // len_cvt, so the loaded length counts.
    const std::size_t bytes = built > 0 ? static_cast<std::size_t>(cvt.len_cvt) : length;
    std::vector<float> samples(bytes / sizeof(float));
    if (!samples.empty()) std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    return Create(path.stem().string(), channels, format.freq, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view name) {
    if (!Engine::exists()) return nullptr;
    return Engine::current().system<AudioSystem>().LoadClip(name);
}

} // namespace Ostrel::Platform
