#include "CueBook.h"

#include "Voice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Ostrel::Synth {

const std::vector<CueBook::Cue>& CueBook::All() {
    static const std::vector<Cue> all = [] {
        std::vector<Cue> cues = Effects();
        for (Cue& c : Music()) cues.push_back(std::move(c));
        return cues;
    }();
    return all;
}

namespace {

// ---- Building blocks -------------------------------------------------------------

constexpr double kPeak = 0.89; // about -1 dBFS

Wave finished(Wave w, double peak = kPeak) {
    w.fadeOut(std::min(0.25, w.seconds() * 0.2));
    w.normalise(peak);
    w.trimTail(0.002);
    return w;
}

// A pitched body that drops (or rises) quickly: thuds, pops, kicks.
void thump(Wave& w, double at, double from, double to, double glide, double decay, double gain, double drive = 0.0) {
    Voice{.shape = Shape::Sine, .pitch = {from, to, glide}, .envelope = {.attack = 0.001, .decay = decay},
          .drive = drive, .gain = gain}
        .render(w, at, decay * 6.0);
}

// Filtered noise with a cutoff sweep.
void burst(Wave& w, double at, double length, FilterKind kind, Glide cutoff, double q, double attack, double decay,
           double gain, std::uint32_t seed, double drive = 0.0) {
    Voice{.shape = Shape::Noise, .envelope = {.attack = attack, .decay = decay}, .filter = {kind, cutoff, q},
          .drive = drive, .gain = gain, .seed = seed}
        .render(w, at, length);
}

// A struck, bell-like FM tone: chimes, coins, metal.
void bell(Wave& w, double at, double freq, double ratio, double index, double decay, double gain) {
    Voice{.shape = Shape::Sine, .pitch = {freq, freq, 0.0}, .fmRatio = ratio, .fmIndex = index,
          .fmDecay = decay * 0.6, .envelope = {.attack = 0.001, .decay = decay}, .gain = gain}
        .render(w, at, decay * 6.0);
}

// A short chiptune note.
void blip(Wave& w, double at, double length, double freq, double gain, double duty = 0.25, double decay = 0.0,
          double toFreq = 0.0, double glide = 0.0) {
    Voice{.shape = Shape::Square, .pitch = {freq, toFreq > 0.0 ? toFreq : freq, glide}, .duty = duty,
          .envelope = {.attack = 0.002, .decay = decay, .sustain = decay > 0.0 ? 0.0 : 1.0, .release = 0.02},
          .filter = {FilterKind::LowPass, {6000.0, 6000.0, 0.0}, 0.7}, .gain = gain}
        .render(w, at, length);
}

// A repeatable run of numbers from 0 to 1 (a small linear congruential
// generator): where scattered sounds fall and how loud each is.
class Scatter {
public:
    explicit Scatter(std::uint32_t seed) : r_(seed) {}
    double operator()() {
        r_ = r_ * 1664525u + 1013904223u;
        return static_cast<double>(r_ >> 8) / 16777216.0;
    }

private:
    std::uint32_t r_;
};

// Sparse random clicks: crackle of fire, debris, shards.
void crackle(Wave& w, double at, double length, int count, double gain, std::uint32_t seed, double low = 1500.0,
             double high = 6000.0) {
    Scatter next(seed);
    for (int i = 0; i < count; ++i) {
        const double t = at + length * next() * next(); // denser early
        const double f = low + (high - low) * next();
        const double fade = 1.0 - (t - at) / length;
        burst(w, t, 0.006, FilterKind::BandPass, {f, f, 0.0}, 3.0, 0.0005, 0.004, gain * (0.4 + 0.6 * next()) * fade,
              seed + static_cast<std::uint32_t>(i) * 977u);
    }
}

// A noise sweep that rises and fades: the passing-air sound.
void swish(Wave& w, double at, double length, double from, double to, double gain, std::uint32_t seed,
           double q = 1.4) {
    Voice{.shape = Shape::Noise, .envelope = {.attack = length * 0.35, .decay = length * 0.25},
          .filter = {FilterKind::BandPass, {from, to, length * 0.7}, q}, .gain = gain, .seed = seed}
        .render(w, at, length);
}

// An explosion: a saturated low thump, a noise blast closing down, debris.
void explosion(Wave& w, double at, double size, std::uint32_t seed) {
    thump(w, at, 120.0 / size, 38.0 / size, 0.12 * size, 0.16 * size, 1.0, 1.5);
    burst(w, at, 0.5 * size, FilterKind::LowPass, {4500.0, 180.0, 0.45 * size}, 0.9, 0.002, 0.16 * size, 0.9, seed,
          1.0);
    burst(w, at + 0.01, 0.9 * size, FilterKind::LowPass, {400.0, 90.0, 0.8 * size}, 0.7, 0.02, 0.3 * size, 0.5,
          seed + 1);
    crackle(w, at + 0.03, 0.5 * size, static_cast<int>(14 * size), 0.25, seed + 2);
}

// A rocket: a rising roar with a zipping tone, ending in a small blast.
void rocket(Wave& w, double at, double length, double from, double to, std::uint32_t seed) {
    burst(w, at, length, FilterKind::BandPass, {from, to, length}, 2.0, length * 0.3, length * 0.6, 0.9, seed);
    Voice{.shape = Shape::Saw, .pitch = {from * 0.25, to * 0.25, length}, .vibratoRate = 30.0, .vibratoDepth = 0.4,
          .envelope = {.attack = length * 0.2, .decay = length * 0.5},
          .filter = {FilterKind::LowPass, {1500.0, 4000.0, length}, 1.0}, .gain = 0.25}
        .render(w, at, length);
    thump(w, at + length * 0.8, 160.0, 55.0, 0.08, 0.09, 0.6, 1.0);
}

// ---- Game start and menu ------------------------------------------------------------

Wave inGame() {
    Wave w(0.9);
    const double notes[] = {523.25, 659.26, 783.99, 1046.5};
    for (int i = 0; i < 4; ++i) blip(w, 0.07 * i, i == 3 ? 0.35 : 0.06, notes[i], 0.5, 0.25);
    bell(w, 0.21, 2093.0, 2.0, 1.2, 0.18, 0.2);
    return finished(w);
}

Wave inMenu() {
    Wave w(1.2);
    bell(w, 0.0, 783.99, 1.0, 1.5, 0.25, 0.6);
    bell(w, 0.14, 1046.5, 1.0, 1.5, 0.3, 0.6);
    return finished(w);
}

// ---- Board mechanics ---------------------------------------------------------------------

// Played at pitch 0.6 to 1: a light wooden tock.
Wave drop() {
    Wave w(0.3);
    thump(w, 0.0, 1100.0, 450.0, 0.03, 0.03, 0.8);
    burst(w, 0.0, 0.004, FilterKind::BandPass, {3500.0, 3500.0, 0.0}, 2.0, 0.0003, 0.002, 0.4, 11);
    return finished(w);
}

// Played at pitch 0.5 to 0.7: a rounder plop.
Wave dropSingle() {
    Wave w(0.35);
    thump(w, 0.0, 900.0, 1500.0, 0.05, 0.045, 0.8);
    Voice{.shape = Shape::Triangle, .pitch = {450.0, 750.0, 0.05}, .envelope = {.attack = 0.001, .decay = 0.05},
          .gain = 0.3}
        .render(w, 0.0, 0.25);
    return finished(w);
}

// A bubbly pop; the game raises its pitch as combos grow.
Wave match() {
    Wave w(0.4);
    thump(w, 0.0, 420.0, 1100.0, 0.06, 0.05, 0.8);
    thump(w, 0.005, 840.0, 2200.0, 0.06, 0.03, 0.25);
    burst(w, 0.0, 0.01, FilterKind::HighPass, {2500.0, 2500.0, 0.0}, 0.7, 0.0003, 0.003, 0.3, 21);
    return finished(w);
}

Wave matchHigh() {
    Wave w(0.6);
    thump(w, 0.0, 600.0, 1500.0, 0.05, 0.05, 0.7);
    bell(w, 0.03, 2637.0, 3.0, 1.0, 0.09, 0.3);
    bell(w, 0.07, 3520.0, 3.0, 1.0, 0.08, 0.2);
    burst(w, 0.0, 0.01, FilterKind::HighPass, {3000.0, 3000.0, 0.0}, 0.7, 0.0003, 0.003, 0.3, 22);
    return finished(w);
}

Wave slide() {
    Wave w(0.5);
    swish(w, 0.0, 0.26, 700.0, 2000.0, 0.8, 31, 1.2);
    thump(w, 0.0, 300.0, 200.0, 0.1, 0.04, 0.15);
    return finished(w, 0.75);
}

Wave smallSlide() {
    Wave w(0.35);
    swish(w, 0.0, 0.15, 1000.0, 2600.0, 0.8, 32, 1.2);
    return finished(w, 0.7);
}

// A dull double knock: the move is not allowed.
Wave preventLock() {
    Wave w(0.5);
    for (int i = 0; i < 2; ++i) {
        const double at = 0.11 * i;
        Voice{.shape = Shape::Square, .pitch = {150.0, 120.0, 0.08}, .duty = 0.5,
              .envelope = {.attack = 0.002, .decay = 0.04}, .filter = {FilterKind::LowPass, {1200.0, 400.0, 0.08}, 0.9},
              .gain = 0.7}
            .render(w, at, 0.09);
        thump(w, at, 220.0, 90.0, 0.04, 0.03, 0.6);
    }
    return finished(w);
}

// ---- Bombs and rockets ------------------------------------------------------------------------

Wave bomb() {
    Wave w(1.0);
    explosion(w, 0.0, 1.0, 101);
    return finished(w);
}

Wave rocketCue() {
    Wave w(0.9);
    rocket(w, 0.0, 0.4, 500.0, 4000.0, 111);
    return finished(w);
}

Wave bombPlus() {
    Wave w(1.3);
    explosion(w, 0.0, 1.15, 121);
    explosion(w, 0.09, 1.0, 131);
    return finished(w);
}

Wave bigBomb() {
    Wave w(1.8);
    explosion(w, 0.0, 1.6, 141);
    thump(w, 0.0, 70.0, 28.0, 0.5, 0.35, 0.8, 2.0);
    return finished(w);
}

Wave bigBombPlus() {
    Wave w(2.1);
    explosion(w, 0.0, 1.6, 151);
    explosion(w, 0.16, 1.4, 161);
    thump(w, 0.0, 65.0, 25.0, 0.6, 0.4, 0.8, 2.0);
    crackle(w, 0.2, 1.0, 30, 0.3, 171, 2000.0, 8000.0);
    return finished(w);
}

// Two rockets crossing.
Wave rocketPlus() {
    Wave w(1.1);
    rocket(w, 0.0, 0.42, 450.0, 3800.0, 181);
    rocket(w, 0.08, 0.42, 700.0, 5000.0, 191);
    return finished(w);
}

Wave bigBombBom() {
    Wave w(1.9);
    explosion(w, 0.0, 1.5, 201);
    explosion(w, 0.12, 1.0, 211);
    thump(w, 0.0, 75.0, 30.0, 0.4, 0.3, 0.7, 2.0);
    return finished(w);
}

// A magic burst: a sparkling run up over a soft boom.
Wave bombSpecial() {
    Wave w(1.4);
    thump(w, 0.0, 200.0, 50.0, 0.15, 0.15, 0.7, 1.0);
    const double run[] = {1046.5, 1318.5, 1568.0, 2093.0, 2637.0, 3136.0};
    for (int i = 0; i < 6; ++i) bell(w, 0.035 * i, run[i], 2.0, 2.0, 0.16, 0.3);
    Voice{.shape = Shape::Noise, .envelope = {.attack = 0.15, .decay = 0.12},
          .filter = {FilterKind::HighPass, {2000.0, 6000.0, 0.3}, 0.8}, .gain = 0.3, .seed = 221}
        .render(w, 0.0, 0.3);
    return finished(w);
}

// A special piece settling into its cell.
Wave bombPlaced() {
    Wave w(0.5);
    thump(w, 0.0, 320.0, 120.0, 0.04, 0.05, 0.8);
    bell(w, 0.02, 2637.0, 2.0, 1.5, 0.07, 0.25);
    return finished(w);
}

// Wind of the big bomb merging: deeper and longer than the whoosh.
Wave bigBombWhoosh() {
    Wave w(1.1);
    swish(w, 0.0, 0.7, 180.0, 1500.0, 0.9, 231, 1.0);
    Voice{.shape = Shape::Sine, .pitch = {60.0, 90.0, 0.7}, .envelope = {.attack = 0.3, .decay = 0.2}, .gain = 0.4}
        .render(w, 0.0, 0.6);
    return finished(w);
}

Wave whoosh() {
    Wave w(0.7);
    swish(w, 0.0, 0.42, 350.0, 2600.0, 0.9, 241);
    return finished(w, 0.8);
}

// ---- Jokers ------------------------------------------------------------------------------------

// Scrubbing: bright noise in brisk strokes.
Wave jokerToothBrush() {
    Wave w(1.3);
    for (int i = 0; i < 8; ++i) {
        const double at = 0.13 * i;
        const double f = i % 2 ? 3600.0 : 2600.0;
        burst(w, at, 0.09, FilterKind::BandPass, {f, f * 1.15, 0.09}, 1.6, 0.025, 0.05, 0.7,
              301 + static_cast<std::uint32_t>(i));
    }
    return finished(w, 0.8);
}

// Running water with droplets.
Wave jokerShower() {
    Wave w(1.6);
    Voice{.shape = Shape::Noise, .tremoloRate = 9.0, .tremoloDepth = 0.25,
          .envelope = {.attack = 0.15, .decay = 0.0, .release = 0.12},
          .filter = {FilterKind::BandPass, {2500.0, 3500.0, 1.0}, 0.6}, .gain = 0.5, .seed = 311}
        .render(w, 0.0, 1.1);
    Scatter next(313);
    for (int i = 0; i < 16; ++i) {
        const double f = 1400.0 + 2200.0 * next();
        thump(w, 0.05 + 0.07 * i, f, f * 1.8, 0.02, 0.012, 0.35);
    }
    return finished(w, 0.8);
}

// Cards riffling, quicker and quicker, then a flap.
Wave jokerShuffle() {
    Wave w(1.0);
    double at = 0.0;
    for (int i = 0; i < 18; ++i) {
        burst(w, at, 0.004, FilterKind::BandPass, {2800.0, 2800.0, 0.0}, 1.5, 0.0004, 0.003, 0.8,
              321 + static_cast<std::uint32_t>(i));
        at += 0.045 - 0.0015 * i;
    }
    burst(w, at + 0.02, 0.08, FilterKind::LowPass, {3000.0, 800.0, 0.08}, 0.8, 0.003, 0.03, 0.8, 341);
    return finished(w);
}

// ---- Board objects -----------------------------------------------------------------------------

// A metal clank on the generator.
Wave generatorWashHit() {
    Wave w(0.6);
    bell(w, 0.0, 420.0, 1.41, 3.0, 0.1, 0.7);
    bell(w, 0.0, 1130.0, 1.73, 2.0, 0.06, 0.3);
    burst(w, 0.0, 0.01, FilterKind::HighPass, {2000.0, 2000.0, 0.0}, 0.7, 0.0003, 0.004, 0.4, 401);
    return finished(w);
}

// The generator's washing loop: sloshing water over a motor hum; seamless.
Wave generatorWash() {
    Wave w(2.0);
    w.setLooping(true);
    // Each layer fades in over its start while its own release, wrapped past
    // the end, fades out over the same stretch: a crossfade at the seam.
    const Envelope seam{.attack = 0.12, .decay = 0.0, .release = 0.02};
    Voice{.shape = Shape::Noise, .tremoloRate = 1.5, .tremoloDepth = 0.7, .envelope = seam,
          .filter = {FilterKind::LowPass, {900.0, 900.0, 0.0}, 1.5}, .gain = 0.8, .seed = 411}
        .render(w, 0.0, 2.0);
    Voice{.shape = Shape::Triangle, .pitch = {100.0, 100.0, 0.0}, .vibratoRate = 3.0, .vibratoDepth = 0.3,
          .envelope = seam, .gain = 0.25}
        .render(w, 0.0, 2.0);
    w.normalise(0.7);
    return w; // no tail trim: it loops
}

// Ceramic shattering.
Wave washBashBroken() {
    Wave w(1.0);
    burst(w, 0.0, 0.15, FilterKind::HighPass, {1800.0, 1800.0, 0.0}, 0.8, 0.001, 0.08, 0.7, 421);
    const double shards[] = {3150.0, 4420.0, 3710.0, 5230.0, 2890.0, 4870.0};
    for (int i = 0; i < 6; ++i) bell(w, 0.02 * i + 0.01 * (i % 2), shards[i], 1.37, 2.5, 0.05, 0.3);
    crackle(w, 0.02, 0.4, 20, 0.4, 431, 2500.0, 7000.0);
    thump(w, 0.0, 260.0, 120.0, 0.05, 0.05, 0.5);
    return finished(w);
}

// The tub's water, a seamless loop under the level: a soft low wash
// swelling twice a loop, a thin trickle over it, and bubbles rising through
// it, each a short sine that glides up as it pops. Quieter than the cues.
Wave washBashWater() {
    constexpr double kLength = 3.0;
    Wave w(kLength);
    w.setLooping(true);
    // As the generator's loop, each layer fades in over the start while its
    // own release, wrapped past the end, fades out there; a release as long
    // as the fade-in keeps the two within 2 dB of full loudness all the way.
    // The swells repeat a whole number of times a loop, so they meet
    // themselves at the seam.
    const Envelope seam{.attack = 0.25, .decay = 0.0, .release = 0.25};
    Voice{.shape = Shape::Noise, .tremoloRate = 2.0 / kLength, .tremoloDepth = 0.45, .envelope = seam,
          .filter = {FilterKind::LowPass, {520.0, 520.0, 0.0}, 0.9}, .gain = 0.7, .seed = 451}
        .render(w, 0.0, kLength);
    Voice{.shape = Shape::Noise, .tremoloRate = 5.0 / kLength, .tremoloDepth = 0.6, .envelope = seam,
          .filter = {FilterKind::BandPass, {1700.0, 1700.0, 0.0}, 2.5}, .gain = 0.12, .seed = 457}
        .render(w, 0.0, kLength);
    // One bubble in each fourteenth of the loop, somewhere in its first
    // four fifths; the last ones ring on over the seam into the start.
    Scatter next(461);
    constexpr int kBubbles = 14;
    for (int i = 0; i < kBubbles; ++i) {
        const double at = kLength * (i + 0.8 * next()) / kBubbles;
        const double freq = 320.0 + 520.0 * next();
        const double decay = 0.025 + 0.02 * next();
        Voice{.shape = Shape::Sine, .pitch = {freq, freq * 1.7, decay * 2.0},
              .envelope = {.attack = 0.004, .decay = decay}, .gain = 0.22 + 0.18 * next()}
            .render(w, at, decay * 6.0);
    }
    w.normalise(0.6);
    return w; // no tail trim: it loops
}

// A soapy splat on a wash-bash piece.
Wave washBashHit() {
    Wave w(0.45);
    burst(w, 0.0, 0.08, FilterKind::LowPass, {2500.0, 600.0, 0.08}, 1.0, 0.002, 0.04, 0.7, 441);
    thump(w, 0.01, 380.0, 950.0, 0.06, 0.04, 0.5);
    return finished(w);
}

// A crunchy knock on a moving breakable.
Wave mobileBreakableHit() {
    Wave w(0.45);
    burst(w, 0.0, 0.06, FilterKind::BandPass, {1600.0, 900.0, 0.06}, 1.2, 0.001, 0.03, 0.8, 451);
    thump(w, 0.0, 260.0, 140.0, 0.05, 0.04, 0.6);
    crackle(w, 0.005, 0.08, 6, 0.4, 461);
    return finished(w);
}

// An egg shell cracking.
Wave eggHit() {
    Wave w(0.35);
    burst(w, 0.0, 0.02, FilterKind::BandPass, {2600.0, 2600.0, 0.0}, 2.0, 0.0005, 0.01, 0.8, 471);
    crackle(w, 0.01, 0.06, 5, 0.5, 481, 2000.0, 5000.0);
    thump(w, 0.0, 1900.0, 1500.0, 0.02, 0.015, 0.35);
    return finished(w);
}

// A padlock snapping open, its chain rattling off.
Wave lockBreakable() {
    Wave w(0.9);
    bell(w, 0.0, 900.0, 2.76, 2.5, 0.07, 0.7);
    thump(w, 0.0, 200.0, 80.0, 0.05, 0.06, 0.5);
    Scatter next(491);
    for (int i = 0; i < 6; ++i) {
        bell(w, 0.08 + 0.045 * i, 1800.0 + 1400.0 * next(), 1.93, 1.5, 0.035, 0.35 * (1.0 - i / 8.0));
    }
    return finished(w);
}

// ---- Interface ------------------------------------------------------------------------------------

Wave button() {
    Wave w(0.2);
    thump(w, 0.0, 1500.0, 900.0, 0.02, 0.018, 0.8);
    burst(w, 0.0, 0.003, FilterKind::HighPass, {3000.0, 3000.0, 0.0}, 0.7, 0.0002, 0.0015, 0.3, 501);
    return finished(w, 0.75);
}

// A reward or star reaching its counter.
Wave uiHit() {
    Wave w(0.5);
    thump(w, 0.0, 800.0, 1300.0, 0.03, 0.03, 0.6);
    bell(w, 0.01, 1975.5, 2.0, 1.2, 0.08, 0.4);
    return finished(w, 0.8);
}

Wave uiTicketReward() {
    Wave w(1.3);
    const double chord[] = {523.25, 659.26, 783.99};
    for (double f : chord) blip(w, 0.0, 0.12, f, 0.3, 0.5);
    for (double f : chord) blip(w, 0.16, 0.5, f * 2.0, 0.3, 0.25, 0.2);
    bell(w, 0.16, 2093.0, 2.0, 1.5, 0.2, 0.3);
    bell(w, 0.3, 3136.0, 2.0, 1.2, 0.15, 0.2);
    return finished(w);
}

// A ratchet winding up.
Wave uiTicketSlider() {
    Wave w(0.6);
    for (int i = 0; i < 10; ++i) {
        const double f = 600.0 * std::pow(2.0, i / 8.0);
        blip(w, 0.04 * i, 0.02, f, 0.5, 0.5, 0.01);
    }
    return finished(w, 0.75);
}

// A star lighting up half way.
Wave uiTicketMidStarSlider() {
    Wave w(1.0);
    bell(w, 0.0, 1760.0, 2.0, 2.0, 0.2, 0.6);
    bell(w, 0.05, 2637.0, 3.0, 1.2, 0.16, 0.35);
    bell(w, 0.1, 3520.0, 2.0, 1.0, 0.12, 0.2);
    return finished(w);
}

// The classic two-step coin.
Wave coinSound() {
    Wave w(0.6);
    blip(w, 0.0, 0.06, 987.77, 0.6, 0.5);
    blip(w, 0.06, 0.3, 1318.5, 0.6, 0.5, 0.12);
    return finished(w, 0.8);
}

// A shower of coins.
Wave coinLongSound() {
    Wave w(1.6);
    const double lift[] = {1.0, 1.06, 0.94, 1.12, 1.0, 1.19, 1.06, 1.26};
    for (int i = 0; i < 8; ++i) {
        const double at = 0.11 * i;
        blip(w, at, 0.05, 987.77 * lift[i], 0.45, 0.5);
        blip(w, at + 0.05, 0.16, 1318.5 * lift[i], 0.45, 0.5, 0.07);
    }
    bell(w, 0.0, 2637.0, 2.0, 1.0, 0.4, 0.15);
    return finished(w, 0.8);
}

// The level-won fanfare.
Wave win() {
    Wave w(2.8);
    const struct {
        double at, length, freq;
    } lead[] = {{0.0, 0.12, 783.99}, {0.14, 0.12, 1046.5}, {0.28, 0.12, 1318.5}, {0.42, 0.3, 1568.0},
                {0.78, 0.12, 1318.5}, {0.92, 0.9, 2093.0}};
    for (const auto& n : lead) {
        Voice{.shape = Shape::Square, .pitch = {n.freq, n.freq, 0.0}, .duty = 0.25, .vibratoRate = 6.0,
              .vibratoDepth = n.length > 0.5 ? 0.15 : 0.0, .envelope = {.attack = 0.004, .decay = 0.0, .release = 0.08},
              .filter = {FilterKind::LowPass, {5000.0, 5000.0, 0.0}, 0.7}, .gain = 0.35}
            .render(w, n.at, n.length);
    }
    const double chord[] = {523.25, 659.26, 783.99};
    for (double f : chord) {
        Voice{.shape = Shape::Triangle, .pitch = {f, f, 0.0}, .envelope = {.attack = 0.01, .decay = 0.0, .release = 0.25},
              .gain = 0.25}
            .render(w, 0.92, 0.9);
    }
    Voice{.shape = Shape::Triangle, .pitch = {130.81, 130.81, 0.0},
          .envelope = {.attack = 0.005, .decay = 0.0, .release = 0.2}, .gain = 0.5}
        .render(w, 0.92, 0.9);
    for (int i = 0; i < 5; ++i) bell(w, 0.92 + 0.08 * i, 2093.0 * (1.0 + 0.25 * i), 2.0, 1.0, 0.15, 0.15);
    return finished(w);
}

} // namespace

std::vector<CueBook::Cue> CueBook::Effects() {
    return {
        {"InGame", inGame},
        {"InMenu", inMenu},
        {"Drop", drop},
        {"DropSingle", dropSingle},
        {"Match", match},
        {"Bomb", bomb},
        {"Rocket", rocketCue},
        {"BombPlus", bombPlus},
        {"BigBomb", bigBomb},
        {"BigBombPlus", bigBombPlus},
        {"RocketPlus", rocketPlus},
        {"BigBombBom", bigBombBom},
        {"JokerToothBrush", jokerToothBrush},
        {"Whoosh", whoosh},
        {"BombSpecial", bombSpecial},
        {"UITicketReward", uiTicketReward},
        {"UITicketSlider", uiTicketSlider},
        {"UITicketMidStarSlider", uiTicketMidStarSlider},
        {"JokerShower", jokerShower},
        {"GeneratorWashHit", generatorWashHit},
        {"WashBashBroken", washBashBroken},
        {"CoinSound", coinSound},
        {"CoinLongSound", coinLongSound},
        {"Slide", slide},
        {"SmallSlide", smallSlide},
        {"JokerShuffle", jokerShuffle},
        {"LockBreakable", lockBreakable},
        {"PreventLock", preventLock},
        // Catalogue entries that have no sound type of their own.
        {"MatchHigh", matchHigh},
        {"BigBombWhoosh", bigBombWhoosh},
        {"BombPlaced", bombPlaced},
        {"GeneratorWash", generatorWash},
        {"WashBashHit", washBashHit},
        {"WashBashWater", washBashWater},
        {"MobileBreakableHit", mobileBreakableHit},
        {"EggHit", eggHit},
        {"Button", button},
        {"UIHit", uiHit},
        {"Win", win},
    };
}

} // namespace Ostrel::Synth
