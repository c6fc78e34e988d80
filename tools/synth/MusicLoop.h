#pragma once
// MusicLoop: a seamless music loop built note by note on a beat grid.
//
// Notes are placed at beats (quarter notes) and rendered straight into a
// looping Wave, so a note that rings past the end carries into the start and
// the loop has no seam. Note names are scientific pitch: "A4" is 440 Hz,
// "C#5", "Bb3"; "-" is a rest.

#include "Voice.h"
#include "Wave.h"

#include <string_view>

namespace Ostrel::Synth {

class MusicLoop {
public:
    MusicLoop(double beatsPerMinute, int beats, int rate = Wave::defaultRate);

    double beatSeconds() const { return 60.0 / bpm_; }
    int beats() const { return beats_; }

    // ---- Notes ----------------------------------------------------------------
    // `instrument` at the note's pitch (its glide is replaced), gain x velocity.
    void note(Voice instrument, double beat, double lengthBeats, std::string_view name, double velocity = 1.0);
    // "E5/0.5 G5/0.5 C6/1 -/1": note/beats tokens played one after another
    // from `beat`; answers the beat after the last one.
    double melody(const Voice& instrument, double beat, std::string_view notes, double velocity = 1.0,
                  double articulation = 0.9);

    // ---- Drums ------------------------------------------------------------------
    void kick(double beat, double velocity = 1.0);
    void snare(double beat, double velocity = 1.0);
    void hat(double beat, double velocity = 1.0, bool open = false);
    void shaker(double beat, double velocity = 1.0);

    Wave finish(double peak);
    static double Frequency(std::string_view name);

private:
    double bpm_;
    int beats_;
    Wave wave_;
    std::uint32_t seed_ = 7;
};

} // namespace Ostrel::Synth
