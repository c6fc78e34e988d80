/*
 * Computes a voice one sample at a time and mixes it into a Wave. Voice::render takes loudness
 * from Envelope::level and pitch and cutoff from Glide::at, which depend only on time and their
 * settings, while phases, noise word and filter memory are locals carried from sample to sample.
 * The signal passes through oscillator, filter, drive and tremolo in that order, and overlapping
 * voices add up in the Wave.
 */
#include "Voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Ostrel::Synth {

namespace {
constexpr double kTau = 2.0 * std::numbers::pi;

// Band-limited step correction for the square and saw edges.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Topology-preserving state-variable filter: stable however fast the
// cutoff moves.
class StateVariable {
public:
    double step(double in, FilterKind kind, double cutoff, double q, double rate) {
        // tan shoots up as the cutoff nears half the sample rate, hence the cap, 19845 Hz at a
        // rate of 44100.
        const double g = std::tan(std::numbers::pi * std::min(cutoff, rate * 0.45) / rate);
        const double k = 1.0 / std::max(q, 0.05);
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = in - ic2_;
        const double v1 = a1 * ic1_ + a2 * v3;
        const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        // The states advance only after v1 and v2 are computed, because both read the old values.
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        switch (kind) {
        case FilterKind::LowPass: return v2;
        case FilterKind::HighPass: return in - k * v1 - v2;
        case FilterKind::BandPass: return v1;
        case FilterKind::None: break;
        }
        return in;
    }

private:
    double ic1_ = 0.0;
    double ic2_ = 0.0;
};
} // namespace

double Glide::at(double t) const {
    // With a non-positive end no ratio can be formed, so the glide holds `from` and jumps to `to`
    // at `time`.
    if (time <= 0.0 || t >= time || from <= 0.0 || to <= 0.0) return t >= time ? to : from;
    return from * std::pow(to / from, t / time);
}

double Envelope::level(double t, double length) const {
    auto body = [this](double u) {
        if (u < attack) return attack > 0.0 ? u / attack : 1.0;
        if (decay <= 0.0) return 1.0;
        return sustain + (1.0 - sustain) * std::exp(-(u - attack) / decay);
    };
    if (t < length) return body(t);
    // Release starts from the level actually reached, so a note ending halfway through its attack
    // falls from 0.5 without a jump.
    const double atEnd = body(length);
    if (release > 0.0) return atEnd * std::exp(-(t - length) / release);
    const double fade = 0.003;
    return t - length < fade ? atEnd * (1.0 - (t - length) / fade) : 0.0;
}

void Voice::render(Wave& wave, double start, double length) const {
    const double rate = wave.rate();
    const double total = length + std::max(envelope.tail(), 0.003);
    const auto first = static_cast<std::size_t>(std::llround(start * rate));
    const auto count = static_cast<std::size_t>(std::llround(total * rate));
    // Zero would stay zero through the xor shifts below.
    std::uint32_t noise = seed ? seed : 1;
    double phase = 0.0;
    double modPhase = 0.0;
    StateVariable filterState;
    const double driveNorm = drive > 0.0 ? std::tanh(1.0 + drive) : 1.0;

    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double level = envelope.level(t, length);
        double freq = pitch.at(t);
        if (vibratoDepth > 0.0) freq *= std::pow(2.0, vibratoDepth / 12.0 * std::sin(kTau * vibratoRate * t));
        const double dt = freq / rate;

        double x = 0.0;
        switch (shape) {
        case Shape::Sine: {
            double mod = 0.0;
            if (fmRatio > 0.0) {
                const double index = fmDecay > 0.0 ? fmIndex * std::exp(-t / fmDecay) : fmIndex;
                mod = index * std::sin(kTau * modPhase);
                modPhase += dt * fmRatio;
                modPhase -= std::floor(modPhase);
            }
            x = std::sin(kTau * phase + mod);
            break;
        }
        case Shape::Triangle: x = 1.0 - 4.0 * std::abs(phase - 0.5); break;
        case Shape::Square: {
            x = phase < duty ? 1.0 : -1.0;
            x += polyBlep(phase, dt);
            // Moves the falling edge at `duty` to phase 0, where polyBlep expects it.
            double shifted = phase - duty;
            if (shifted < 0.0) shifted += 1.0;
            x -= polyBlep(shifted, dt);
            break;
        }
        case Shape::Saw: x = 2.0 * phase - 1.0 - polyBlep(phase, dt); break;
        case Shape::Noise:
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            x = static_cast<double>(noise) / 2147483648.0 - 1.0;
            break;
        }
        // Accumulating phase, rather than multiplying freq by t, keeps the waveform continuous
        // while the pitch moves.
        phase += dt;
        phase -= std::floor(phase);

        if (filter.kind != FilterKind::None) x = filterState.step(x, filter.kind, filter.cutoff.at(t), filter.q, rate);
        if (drive > 0.0) x = std::tanh(x * (1.0 + drive)) / driveNorm;
        if (tremoloDepth > 0.0) x *= 1.0 - tremoloDepth * 0.5 * (1.0 - std::cos(kTau * tremoloRate * t));
        wave.add(first + i, x * level * gain);
    }
}

} // namespace Ostrel::Synth
