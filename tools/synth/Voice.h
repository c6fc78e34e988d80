#pragma once
// Voice: one synthesised sound event — an oscillator (or noise) with a pitch
// glide, optional FM, a filter sweep, saturation and an amplitude envelope —
// rendered into a Wave. Every sound of the game is a handful of these.
//
// Times are seconds, frequencies Hz. Glides and sweeps are exponential from
// `from` to `to` over `time` seconds, then hold `to`. The envelope rises
// linearly over `attack`, falls towards `sustain` with time constant `decay`
// (0: holds at full level), and after the note's length falls with time
// constant `release` (0: ends with a 3 ms fade). Noise is deterministic:
// each voice's generator starts from its `seed`.

#include "Wave.h"

#include <cstdint>

namespace Ostrel::Synth {

enum class Shape { Sine, Triangle, Square, Saw, Noise };
enum class FilterKind { None, LowPass, HighPass, BandPass };

struct Glide {
    double from = 440.0;
    double to = 440.0;
    double time = 0.0;
    double at(double t) const;
};

struct Envelope {
    double attack = 0.002;
    double decay = 0.1;
    double sustain = 0.0;
    double release = 0.0;
    double level(double t, double length) const;
    // Seconds after the note's end until the release has died away.
    double tail() const { return release > 0.0 ? release * 7.0 : 0.0; }
};

struct Filter {
    FilterKind kind = FilterKind::None;
    Glide cutoff{1000.0, 1000.0, 0.0};
    double q = 0.707;
};

struct Voice {
    Shape shape = Shape::Sine;
    Glide pitch;
    double duty = 0.5;          // square pulse width
    double vibratoRate = 0.0;   // Hz
    double vibratoDepth = 0.0;  // semitones
    double fmRatio = 0.0;       // modulator frequency / carrier; 0: no FM
    double fmIndex = 0.0;       // modulation index at the start...
    double fmDecay = 0.0;       // ...falling with this time constant (0: constant)
    double tremoloRate = 0.0;   // Hz
    double tremoloDepth = 0.0;  // 0..1
    Envelope envelope;
    Filter filter;
    double drive = 0.0;         // tanh saturation, 0: clean
    double gain = 1.0;
    std::uint32_t seed = 1;

    // Renders `length` seconds (plus the release tail) from `start`.
    void render(Wave& wave, double start, double length) const;
};

} // namespace Ostrel::Synth
