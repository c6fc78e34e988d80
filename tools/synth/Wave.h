#pragma once
// Wave: a mono sound being built, at a fixed sample rate, and its WAV file.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace Ostrel::Synth {

class Wave {
public:
    static constexpr int defaultRate = 44100;

    explicit Wave(double seconds, int rate = defaultRate);

    int rate() const { return rate_; }
    std::size_t size() const { return samples_.size(); }
    double seconds() const { return static_cast<double>(samples_.size()) / rate_; }
    const std::vector<float>& samples() const { return samples_; }

    // Adds to sample `index`. A looping wave wraps indexes past its end to
    // the start, so sounds that ring over the loop point carry into it;
    // otherwise samples past the end are dropped.
    void add(std::size_t index, double value);
    void setLooping(bool looping) { looping_ = looping; }
    bool looping() const { return looping_; }

    // ---- Finishing --------------------------------------------------------------
    // Scales so that the loudest sample reaches `peak`.
    void normalise(double peak);
    // Cuts the tail once it stays below `threshold`, ending on a short fade.
    void trimTail(double threshold);
    // Fades the last `seconds` out (raised cosine), so a tail still ringing
    // at the end of the buffer does not stop with a click.
    void fadeOut(double seconds);
    // 16-bit PCM mono. Answers an error message, empty on success.
    std::string write(const std::filesystem::path& path) const;

private:
    std::vector<float> samples_;
    int rate_;
    bool looping_ = false;
};

} // namespace Ostrel::Synth
