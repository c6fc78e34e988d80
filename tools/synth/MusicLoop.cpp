/*
 * Renders pitched notes and drum hits straight into one looping wave whose length is fixed by
 * tempo and beat count. Beat positions become seconds through beatSeconds(), and melody() cuts its
 * text into tokens that note() turns into pitches with Frequency(). Notes and noise hits draw
 * seeds from one shared counter, so the same calls in the same order repeat the same seeds.
 * finish() comes last, since it levels the whole mix.
 */
#include "MusicLoop.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Ostrel::Synth {

MusicLoop::MusicLoop(double beatsPerMinute, int beats, int rate)
    : bpm_(beatsPerMinute), beats_(beats), wave_(beats * 60.0 / beatsPerMinute, rate) {
    wave_.setLooping(true);
}

double MusicLoop::Frequency(std::string_view name) {
    // Counted from C because octave numbers change at C, so A4 and B4 lie above C4.
    static const int semitone[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (name.empty() || name[0] < 'A' || name[0] > 'G') throw std::invalid_argument("bad note " + std::string(name));
    int n = semitone[name[0] - 'A'];
    std::size_t i = 1;
    // An accidental may leave 0 to 11; the sum below carries it over, so "Cb4" gives 59, the same
    // as "B3".
    if (i < name.size() && name[i] == '#') ++n, ++i;
    else if (i < name.size() && name[i] == 'b') --n, ++i;
    int octave = 0;
    auto [end, error] = std::from_chars(name.data() + i, name.data() + name.size(), octave);
    // Rejects a missing octave as well as anything left after it, as in "A4x".
    if (error != std::errc{} || end != name.data() + name.size()) {
        throw std::invalid_argument("bad note " + std::string(name));
    }
    // A4 gives (4 + 1) * 12 + 9 = 69, hence exactly 440 Hz; C5 gives 72, about 523.25 Hz.
    const int midi = (octave + 1) * 12 + n;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

void MusicLoop::note(Voice instrument, double beat, double lengthBeats, std::string_view name, double velocity) {
    const double f = Frequency(name);
    instrument.pitch = {f, f, 0.0};
    instrument.gain *= velocity;
    instrument.seed = seed_++;
    instrument.render(wave_, beat * beatSeconds(), lengthBeats * beatSeconds());
}

double MusicLoop::melody(const Voice& instrument, double beat, std::string_view notes, double velocity,
                         double articulation) {
    std::size_t at = 0;
    while (at < notes.size()) {
        while (at < notes.size() && notes[at] == ' ') ++at;
        std::size_t end = notes.find(' ', at);
        if (end == std::string_view::npos) end = notes.size();
        std::string_view token = notes.substr(at, end - at);
        at = end;
        // Trailing spaces end up here with an empty token, and the loop then stops.
        if (token.empty()) continue;
        const std::size_t slash = token.find('/');
        if (slash == std::string_view::npos) throw std::invalid_argument("bad melody token " + std::string(token));
        std::string_view name = token.substr(0, slash);
        const double beats = std::stod(std::string(token.substr(slash + 1)));
        if (name != "-") note(instrument, beat, beats * articulation, name, velocity);
        // Time advances by the full length, not the articulated one: at 0.9, "E5/0.5" is held for
        // 0.45 beats and the next note starts after 0.5.
        beat += beats;
    }
    return beat;
}

// Drum lengths are in seconds, so tempo moves the hits without stretching them.
void MusicLoop::kick(double beat, double velocity) {
    Voice body{.shape = Shape::Sine, .pitch = {150.0, 45.0, 0.09}, .envelope = {.attack = 0.001, .decay = 0.12},
               .drive = 0.8, .gain = 0.9 * velocity};
    body.render(wave_, beat * beatSeconds(), 0.35);
    Voice click{.shape = Shape::Noise, .envelope = {.attack = 0.0005, .decay = 0.004},
                .filter = {FilterKind::BandPass, {3000.0, 3000.0, 0.0}, 0.8}, .gain = 0.3 * velocity, .seed = seed_++};
    click.render(wave_, beat * beatSeconds(), 0.02);
}

void MusicLoop::snare(double beat, double velocity) {
    Voice tone{.shape = Shape::Triangle, .pitch = {240.0, 180.0, 0.05}, .envelope = {.attack = 0.001, .decay = 0.05},
               .gain = 0.4 * velocity};
    tone.render(wave_, beat * beatSeconds(), 0.15);
    Voice rattle{.shape = Shape::Noise, .envelope = {.attack = 0.001, .decay = 0.07},
                 .filter = {FilterKind::HighPass, {1500.0, 1500.0, 0.0}, 0.7}, .gain = 0.45 * velocity,
                 .seed = seed_++};
    rattle.render(wave_, beat * beatSeconds(), 0.22);
}

void MusicLoop::hat(double beat, double velocity, bool open) {
    Voice hiss{.shape = Shape::Noise, .envelope = {.attack = 0.0005, .decay = open ? 0.08 : 0.018},
               .filter = {FilterKind::HighPass, {7000.0, 7000.0, 0.0}, 0.9}, .gain = 0.22 * velocity,
               .seed = seed_++};
    hiss.render(wave_, beat * beatSeconds(), open ? 0.3 : 0.08);
}

void MusicLoop::shaker(double beat, double velocity) {
    Voice hiss{.shape = Shape::Noise, .envelope = {.attack = 0.012, .decay = 0.03},
               .filter = {FilterKind::BandPass, {6000.0, 6000.0, 0.0}, 1.2}, .gain = 0.16 * velocity,
               .seed = seed_++};
    hiss.render(wave_, beat * beatSeconds(), 0.1);
}

// Levels in place and returns a copy, with no fade or trim, so the loop keeps its exact length.
Wave MusicLoop::finish(double peak) {
    wave_.normalise(peak);
    return wave_;
}

} // namespace Ostrel::Synth
