/*
 * Holds the samples as floats, which may exceed full scale while voices are summed by add, and
 * limits them only when write converts them to 16 bits. The finishing methods change the buffer in
 * place, so their order matters: normalising after a trim, for example, raises what the threshold
 * was measured against.
 */
#include "Wave.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace Ostrel::Synth {

Wave::Wave(double seconds, int rate)
    : samples_(static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * rate)), 0.0f), rate_(rate) {}

void Wave::add(std::size_t index, double value) {
    // Also keeps the modulo below from dividing by zero.
    if (samples_.empty()) return;
    if (index >= samples_.size()) {
        if (!looping_) return;
        index %= samples_.size();
    }
    samples_[index] += static_cast<float>(value);
}

void Wave::normalise(double peak) {
    float loudest = 0.0f;
    for (float s : samples_) loudest = std::max(loudest, std::abs(s));
    // Silence has no peak to scale by and is left as it is.
    if (loudest <= 0.0f) return;
    const float scale = static_cast<float>(peak) / loudest;
    for (float& s : samples_) s *= scale;
}

void Wave::trimTail(double threshold) {
    std::size_t end = samples_.size();
    while (end > 0 && std::abs(samples_[end - 1]) < threshold) --end;
    const std::size_t fade = static_cast<std::size_t>(rate_ / 200); // 5 ms
    // Takes back up to 220 quiet samples at 44100 Hz, so the fade falls mostly on them rather than
    // on the last loud one.
    end = std::min(samples_.size(), end + fade);
    samples_.resize(end);
    const std::size_t from = end > fade ? end - fade : 0;
    for (std::size_t i = from; i < end; ++i) {
        samples_[i] *= static_cast<float>(end - i) / static_cast<float>(end - from);
    }
}

void Wave::fadeOut(double seconds) {
    const std::size_t n = std::min(samples_.size(), static_cast<std::size_t>(seconds * rate_));
    const std::size_t from = samples_.size() - n;
    for (std::size_t i = 0; i < n; ++i) {
        // i + 1 brings the last factor to 0: four samples get about 0.85, 0.5, 0.15 and 0.
        samples_[from + i] *= static_cast<float>(0.5 * (1.0 + std::cos(3.141592653589793 * (i + 1) / n)));
    }
}

namespace {
// Writes low byte first whatever the host's byte order, as WAV requires.
void put16(std::ofstream& out, std::uint16_t v) {
    const char bytes[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}
void put32(std::ofstream& out, std::uint32_t v) {
    const char bytes[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                           static_cast<char>((v >> 16) & 0xff), static_cast<char>(v >> 24)};
    out.write(bytes, 4);
}
} // namespace

std::string Wave::write(const std::filesystem::path& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot write " + path.string();
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples_.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36.
    put32(out, 36 + dataBytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, static_cast<std::uint32_t>(rate_));
    put32(out, static_cast<std::uint32_t>(rate_) * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (float s : samples_) {
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    // Closing flushes buffered data, so a late write failure shows in the check that follows.
    out.close();
    if (!out) return "cannot write " + path.string();
    return {};
}

} // namespace Ostrel::Synth
