// ostrel-synth: writes the game's sounds as WAV files.
//
//   ostrel-synth --list              the sound names, one a line
//   ostrel-synth DIR [NAME...]       writes DIR/NAME.wav for every sound
//
// The build passes the names it expects, so a sound added here and not to
// the build (or the other way round) fails the build instead of going
// missing at run time.

#include "CueBook.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

using Ostrel::Synth::CueBook;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ostrel-synth --list | ostrel-synth DIR [NAME...]\n");
        return 2;
    }
    const std::string first = argv[1];
    if (first == "--list") {
        for (const auto& cue : CueBook::All()) std::printf("%s\n", cue.name.c_str());
        return 0;
    }

    std::set<std::string> known;
    for (const auto& cue : CueBook::All()) known.insert(cue.name);
    if (argc > 2) {
        std::set<std::string> asked(argv + 2, argv + argc);
        bool mismatch = false;
        for (const auto& name : asked) {
            if (!known.count(name)) {
                std::fprintf(stderr, "ostrel-synth: no recipe for \"%s\"\n", name.c_str());
                mismatch = true;
            }
        }
        for (const auto& name : known) {
            if (!asked.count(name)) {
                std::fprintf(stderr, "ostrel-synth: \"%s\" is made but the build does not list it\n", name.c_str());
                mismatch = true;
            }
        }
        if (mismatch) return 1;
    }

    const std::filesystem::path dir = first;
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "ostrel-synth: cannot create %s: %s\n", dir.string().c_str(), error.message().c_str());
        return 1;
    }
    std::uintmax_t bytes = 0;
    for (const auto& cue : CueBook::All()) {
        const auto path = dir / (cue.name + ".wav");
        if (std::string failure = cue.make().write(path); !failure.empty()) {
            std::fprintf(stderr, "ostrel-synth: %s\n", failure.c_str());
            return 1;
        }
        bytes += std::filesystem::file_size(path, error);
    }
    std::printf("ostrel-synth: %zu sounds, %.1f MB in %s\n", CueBook::All().size(), bytes / 1e6,
                dir.string().c_str());
    return 0;
}
