// ostrel-levels verify: every level played by the headless player on a few
// seeds, each play in a child process (the engine is one per process), as
// many at once as asked.

#include "LevelTool.h"

#include "LevelPlayer.h"

#include "board/LevelSO.h"
#include "platform/core/PathText.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

// Verify loads the folder and stops on any fault, then lists one Play per level and seed. A pool
// of threads takes entries from that list, and runChild fills in each outcome by starting the
// player program and reading its output through a pipe. The child's line is written with
// LevelPlayer::Encode in PlayOne and read back here with LevelPlayer::Decode, so the two must stay
// in step. The table is built after the threads have been joined, one row per level from all its
// seeds.
extern char** environ;

using Ostrel::Platform::PathText;

std::filesystem::path LevelTool::PlayerProgram;

namespace {

// The level number is kept beside the file because Verify picks out a level's plays by it when it
// builds the table.
struct Play {
    std::filesystem::path file;
    int level = 0;
    std::uint64_t seed = 0;
    LevelPlayer::Outcome outcome;
};

// Runs the player program on one level and seed; the outcome is the child's
// last "outcome" line.
LevelPlayer::Outcome runChild(const std::filesystem::path& program, const Play& play) {
    LevelPlayer::Outcome outcome;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        outcome.note = "no pipe for the player";
        return outcome;
    }
    // The duplicate onto standard output must come before the closes, which run in the order
    // added; after them the child holds the pipe only as its standard output.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    // argv points into these strings, so they have to outlive the posix_spawn call; the closing
    // nullptr ends the argument list.
    const std::string programText = program.string(), fileText = play.file.string(), seedText = std::to_string(play.seed);
    std::vector<char*> argv{const_cast<char*>(programText.c_str()), const_cast<char*>("play"),
                            const_cast<char*>(fileText.c_str()), const_cast<char*>(seedText.c_str()), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, programText.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // read reports the end only once every write end is closed, so a copy kept open here would
    // leave the loop below waiting for ever.
    close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    // The pipe is emptied before waitpid: a child with more output than the pipe holds would block
    // on writing while the parent waited for it to exit.
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    // Checked after both pipe ends are closed, so this return leaks no descriptor; without a child
    // there is nothing to wait for.
    if (spawned != 0) {
        outcome.note = "the player " + programText + " could not be started";
        return outcome;
    }
    int status = 0;
    waitpid(child, &status, 0);
    bool decoded = false;
    // The last line may lack its newline: for "ab\ncd" the pieces are 0 to 2 and 3 to 5, and then
    // at is 6 and the loop ends. Decode stands left of || so that it runs on every line even after
    // one was decoded.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        decoded = LevelPlayer::Decode(text.substr(at, end - at), outcome) || decoded;
        at = end + 1;
    }
    if (!decoded) {
        // The reset drops whatever the Decode attempts may have left. Marking the play stuck makes
        // Verify fail the level even when its win rate is high enough.
        outcome = {};
        outcome.stuck = true;
        outcome.note = WIFSIGNALED(status) ? "the player died of signal " + std::to_string(WTERMSIG(status))
                                           : "the player reported nothing";
    }
    return outcome;
}

// Sorts its own copy, so the caller's order stays. An even count averages the middle two with a
// division by 2.0, which keeps the half for integers: 3 and 4 give 3.5.
template <class T>
double median(std::vector<T> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Aligns to the right; a text already as wide as the column is returned uncut and pushes the rest
// of the row along.
std::string padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

} // namespace

int LevelTool::PlayOne(const std::filesystem::path& file, std::uint64_t seed, std::ostream& out, std::ostream&) {
    // A lost or stuck play still returns 0, since the outcome travels in the line and not in the
    // exit status.
    out << LevelPlayer::Encode(LevelPlayer::Play(file, seed)) << "\n";
    return 0;
}

int LevelTool::Verify(const std::filesystem::path& folder, int seeds, int only, int jobs, std::ostream& out,
                      std::ostream& err) {
    std::vector<std::string> faults;
    const auto levels = LevelSO::LoadAll(folder, &faults);
    for (const std::string& fault : faults) err << fault << "\n";
    if (!faults.empty()) {
        err << "ostrel-levels: broken level files; nothing played\n";
        return 1;
    }
    std::map<int, std::filesystem::path> files;
    std::map<int, float> bars;
    std::error_code ec;
    // This second pass ties each level number to its path. With the error code, a folder that
    // cannot be opened gives an empty walk instead of an exception, and the check for no plays
    // reports it.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        if (auto level = LevelSO::Load(entry.path(), nullptr)) {
            // The maps are ordered by number, so plays and table rows come out by level, whatever
            // order the folder is read in.
            files[level->level] = entry.path();
            bars[level->level] = level->verifyMinWinRate;
        }
    }
    std::vector<Play> plays;
    for (const auto& [number, file] : files) {
        if (only > 0 && number != only) continue;
        for (int seed = 1; seed <= seeds; ++seed) plays.push_back({file, number, static_cast<std::uint64_t>(seed), {}});
    }
    if (plays.empty()) {
        err << "ostrel-levels: " << PathText::Short(folder) << ": "
            << (only > 0 ? "no level " + std::to_string(only) : std::string("holds no level file")) << "\n";
        return 1;
    }
    std::filesystem::path program = PlayerProgram;
    // On Linux this link names the running executable, so the child is the same program whatever
    // the working directory or PATH.
    if (program.empty()) program = std::filesystem::read_symlink("/proc/self/exe", ec);

    const auto started = std::chrono::steady_clock::now();
    std::atomic<std::size_t> next{0};
    // At least one thread and no more than there are plays: 8 jobs for 3 plays start 3 threads,
    // and 0 jobs start 1.
    const int threads = std::max(1, std::min<int>(jobs, static_cast<int>(plays.size())));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            // The atomic increment gives each index to one thread, so each outcome has a single
            // writer and needs no lock. The vector must not grow while the threads run.
            for (std::size_t i; (i = next++) < plays.size();) plays[i].outcome = runChild(program, plays[i]);
        });
    }
    for (auto& worker : workers) worker.join();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    out << "level   wins  moves left (won)  goals left (lost)  longest turn\n";
    bool failed = false;
    for (const auto& [number, file] : files) {
        if (only > 0 && number != only) continue;
        // A won play adds to movesLeft and a lost one to goalsLeft, so the size of movesLeft is
        // the number of wins.
        std::vector<int> movesLeft, goalsLeft;
        double longest = 0;
        std::vector<std::string> notes;
        bool stuck = false;
        for (const Play& play : plays) {
            if (play.level != number) continue;
            const auto& o = play.outcome;
            (o.won ? movesLeft : goalsLeft).push_back(o.won ? o.movesLeft : o.goalsLeft);
            longest = std::max(longest, o.longestTurn);
            stuck = stuck || o.stuck;
            if (!o.note.empty()) notes.push_back("seed " + std::to_string(play.seed) + ": " + o.note);
        }
        const int wins = static_cast<int>(movesLeft.size());
        // The small margin keeps float rounding from failing a level that just meets its bar: at
        // 0.6 and 5 seeds the limit is 3 less 0.0001, so 3 wins pass and 2 do not.
        const bool below = wins < bars[number] * static_cast<float>(seeds) - 1e-4f;
        out << padded(std::to_string(number), 5) << padded(std::to_string(wins) + "/" + std::to_string(seeds), 7)
            << padded(movesLeft.empty() ? "-" : fixed(median(movesLeft), 1), 18)
            << padded(goalsLeft.empty() ? "-" : fixed(median(goalsLeft), 1), 19) << padded(fixed(longest, 1) + " s", 14);
        if (below) out << "  below " << fixed(bars[number], 2);
        if (stuck) out << "  stuck";
        out << "\n";
        // A stuck play fails the level even when enough seeds were won; the notes of the seeds are
        // printed only for failed levels.
        if (below || stuck) {
            failed = true;
            err << PathText::Short(file) << ": won " << wins << " of " << seeds << " seeds"
                << (below ? ", below its verifyMinWinRate " + fixed(bars[number], 2) : std::string()) << "\n";
            for (const std::string& note : notes) err << "  " << note << "\n";
        }
    }
    out << plays.size() << " play(s) in " << fixed(elapsed, 1) << " s on " << threads << " job(s)\n";
    return failed ? 1 : 0;
}
