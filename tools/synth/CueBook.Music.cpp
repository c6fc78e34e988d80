// The two music loops: the lively in-game track and the gentle menu waltz.

#include "CueBook.h"
#include "MusicLoop.h"

#include <array>
#include <string_view>

namespace Ostrel::Synth {

namespace {

// Each track is written as tables of eight bars, a melody line and a chord per bar, which a loop
// over the bars places on a MusicLoop at beats counted from the start of the piece. The voices are
// fixed per track and the accompaniment is worked out from the chord, so a change of harmony needs
// a change in the chord table alone. finish then turns the filled loop into the Wave. Music pairs
// the two functions with their cue names.
constexpr double kMusicPeak = 0.7; // music sits below the effects

// In gameMusic the bass is a bare letter that gets its octave later; in menuMusic it is a full
// note name such as "F2". The tones run from low to high, which the arpeggio patterns rely on.
struct Chord {
    std::string_view bass;
    std::array<std::string_view, 3> tones;
};

// 160 beats a minute, 8 bars of 4: C G Am F C G F G, 12 s.
Wave gameMusic() {
    // The 32 beats must match the 8 bars of 4 below; at 60 / 160 = 0.375 s a beat they last 12 s.
    MusicLoop loop(160.0, 32);
    const Voice lead{.shape = Shape::Square, .duty = 0.25, .vibratoRate = 5.5, .vibratoDepth = 0.12,
                     .envelope = {.attack = 0.005, .decay = 0.25, .sustain = 0.5, .release = 0.04},
                     .filter = {FilterKind::LowPass, {4500.0, 4500.0, 0.0}, 0.7}, .gain = 0.32};
    const Voice bass{.shape = Shape::Triangle,
                     .envelope = {.attack = 0.003, .decay = 0.15, .sustain = 0.6, .release = 0.03}, .gain = 0.6};
    const Voice arp{.shape = Shape::Square, .duty = 0.125,
                    .envelope = {.attack = 0.002, .decay = 0.06, .sustain = 0.0, .release = 0.01},
                    .filter = {FilterKind::LowPass, {3500.0, 3500.0, 0.0}, 0.7}, .gain = 0.11};

    // Each entry is a note and its length in beats, with "-" for a rest. The lengths of a bar must
    // add up to 4, as in the first: 0.5 + 0.5 + 1 + 0.5 + 0.5 + 1.
    const std::array<std::string_view, 8> melody = {
        "E5/0.5 G5/0.5 C6/1 B5/0.5 G5/0.5 E5/1",     "D5/0.5 G5/0.5 B5/1 A5/0.5 G5/0.5 D5/1",
        "C5/0.5 E5/0.5 A5/1 G5/0.5 E5/0.5 C5/1",     "F5/0.5 A5/0.5 C6/1 A5/1 G5/1",
        "E5/0.5 G5/0.5 C6/0.5 D6/0.5 E6/1 D6/0.5 C6/0.5", "B5/1 G5/0.5 A5/0.5 B5/1 D6/1",
        "C6/0.5 A5/0.5 F5/1 G5/0.5 A5/0.5 C6/1",     "B5/0.5 A5/0.5 G5/0.5 F5/0.5 D5/1 -/1",
    };
    // The tones are inverted to stay between B3 and A4, so the arpeggio moves by small steps from
    // chord to chord.
    const std::array<Chord, 8> chords = {{
        {"C", {"C4", "E4", "G4"}}, {"G", {"B3", "D4", "G4"}}, {"A", {"C4", "E4", "A4"}}, {"F", {"C4", "F4", "A4"}},
        {"C", {"C4", "E4", "G4"}}, {"G", {"B3", "D4", "G4"}}, {"F", {"C4", "F4", "A4"}}, {"G", {"B3", "D4", "G4"}},
    }};
    for (int bar = 0; bar < 8; ++bar) {
        const double at = bar * 4.0;
        loop.melody(lead, at, melody[static_cast<std::size_t>(bar)]);
        const Chord& chord = chords[static_cast<std::size_t>(bar)];
        const std::string root(chord.bass);
        for (int eighth = 0; eighth < 8; ++eighth) {
            // The bass jumps between two octaves: for "C" it plays C2 on the even eighths and a
            // softer C3 on the odd ones.
            loop.note(bass, at + eighth * 0.5, 0.4, root + (eighth % 2 ? "3" : "2"), eighth % 2 ? 0.8 : 1.0);
        }
        // Up and back down within each beat, so a C chord gives C4 E4 G4 E4 four times a bar, with
        // the first of each four stressed.
        static const int order[] = {0, 1, 2, 1};
        for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
            loop.note(arp, at + sixteenth * 0.25, 0.2, chord.tones[static_cast<std::size_t>(order[sixteenth % 4])],
                      sixteenth % 4 == 0 ? 1.0 : 0.7);
        }
        loop.kick(at);
        loop.kick(at + 2.0);
        // Every second bar gets a softer extra kick half a beat after the one on its third beat,
        // which makes the drum pattern two bars long.
        if (bar % 2 == 1) loop.kick(at + 2.5, 0.7);
        loop.snare(at + 1.0);
        loop.snare(at + 3.0);
        for (int eighth = 0; eighth < 8; ++eighth) {
            // The open hat falls on the very last eighth, beat 31.5 of 32, and leads back into the
            // start of the loop.
            const bool open = bar == 7 && eighth == 7;
            loop.hat(at + eighth * 0.5, eighth % 2 ? 0.6 : 1.0, open);
        }
    }
    return loop.finish(kMusicPeak);
}

// 120 beats a minute, 8 bars of 3: F Dm Bb C F Am Bb C, 12 s.
Wave menuMusic() {
    // 8 bars of 3 beats make 24; at half a second a beat that is 12 s. The lengths in each melody
    // bar must therefore add up to 3.
    MusicLoop loop(120.0, 24);
    const Voice lead{.shape = Shape::Sine, .vibratoRate = 5.0, .vibratoDepth = 0.08, .fmRatio = 1.0, .fmIndex = 0.9,
                     .fmDecay = 0.4, .envelope = {.attack = 0.01, .decay = 0.5, .sustain = 0.3, .release = 0.15},
                     .gain = 0.42};
    const Voice bass{.shape = Shape::Triangle,
                     .envelope = {.attack = 0.005, .decay = 0.6, .sustain = 0.4, .release = 0.08}, .gain = 0.55};
    const Voice stab{.shape = Shape::Triangle, .envelope = {.attack = 0.004, .decay = 0.12, .release = 0.03},
                     .gain = 0.13};
    const Voice sparkle{.shape = Shape::Sine, .fmRatio = 2.0, .fmIndex = 1.2, .fmDecay = 0.08,
                        .envelope = {.attack = 0.002, .decay = 0.15}, .gain = 0.07};

    const std::array<std::string_view, 8> melody = {
        "A5/2 C6/1", "D6/1.5 C6/0.5 A5/1", "Bb5/2 D6/1", "C6/1 Bb5/1 G5/1",
        "A5/1 C6/1 F6/1", "E6/1.5 D6/0.5 C6/1", "D6/1 C6/1 Bb5/1", "G5/2 E5/1",
    };
    const std::array<Chord, 8> chords = {{
        {"F2", {"F4", "A4", "C5"}}, {"D3", {"D4", "F4", "A4"}}, {"Bb2", {"D4", "F4", "Bb4"}}, {"C3", {"C4", "E4", "G4"}},
        {"F2", {"F4", "A4", "C5"}}, {"A2", {"C4", "E4", "A4"}}, {"Bb2", {"D4", "F4", "Bb4"}}, {"C3", {"C4", "E4", "G4"}},
    }};
    for (int bar = 0; bar < 8; ++bar) {
        const double at = bar * 3.0;
        loop.melody(lead, at, melody[static_cast<std::size_t>(bar)], 1.0, 0.95);
        const Chord& chord = chords[static_cast<std::size_t>(bar)];
        loop.note(bass, at, 2.6, chord.bass);
        // The waltz figure: the bass note holds the first beat, and the full chord answers on the
        // second and, more softly, on the third.
        for (int beat = 1; beat < 3; ++beat) {
            for (std::string_view tone : chord.tones) loop.note(stab, at + beat, 0.4, tone, beat == 1 ? 1.0 : 0.8);
        }
        // One index per eighth of the bar; the F chord gives F5 A5 C6 A5 C6 A5 once raised by an
        // octave.
        static const int order[] = {0, 1, 2, 1, 2, 1};
        for (int eighth = 0; eighth < 6; ++eighth) {
            std::string high(chord.tones[static_cast<std::size_t>(order[eighth])]);
            // Raises the octave digit, so "Bb4" becomes "Bb5". This needs a tone name that ends in
            // a single digit below 9, and works on a copy because the table holds views of string
            // literals.
            high.back() = static_cast<char>(high.back() + 1); // an octave up
            loop.note(sparkle, at + eighth * 0.5, 0.2, high, eighth == 0 ? 1.0 : 0.7);
        }
        for (int beat = 0; beat < 3; ++beat) loop.shaker(at + beat, beat == 0 ? 1.0 : 0.6);
    }
    return loop.finish(kMusicPeak);
}

} // namespace

std::vector<CueBook::Cue> CueBook::Music() {
    // The functions are listed, not called, so asking for this list renders no music.
    return {
        {"Music0", gameMusic},
        {"Music1", menuMusic},
    };
}

} // namespace Ostrel::Synth
