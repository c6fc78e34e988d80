// The smart drop's three costly moments, each timed with the reference (the
// whole smart drop written plainly from its rules) and the game's, with their
// ratio:
//   check  - a full potential check of an open 16 x 16 board (every row and
//            column one run of 16; target 0.3 ms)
//   refill - a refill snapshot of that board with 6 placeholders (target 1 ms)
//   redo   - a 16 x 16 refill of 220 placeholders on a board with fewer than
//            20 plain dots, which reruns the search after every new dot
//            (target 30 ms)
// and the game's at least 20 times the literal one on each. The check of a
// board broken up by obstacles (short runs) is shown for comparison. The
// same check and refill run on a 16 x 16 board holding every piece kind
// beside the dots (toys and baskets, letters and letter baskets, eggs,
// generators, blocks, walls, two tubs and a monster) against the same
// targets. On a busy machine the fastest round of the game's search is shown
// as well.
// --profile=<case>[:<rounds>] runs only the game's search, for a profiler.

#include "pieces/SmartDropSearch.h"
#include "reference/smartdrop/SmartDropReference.h"
#include "reference/smartdrop/SnapshotGenerator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using Ostrel::Enums::DotType;
using Ostrel::Enums::TileKind;

SmartDropSnapshot Board(const std::string& name) {
    if (name == "check") return SnapshotGenerator::OpenBoard(5);
    if (name == "check_obstacles") return SnapshotGenerator::FullBoard(5);
    if (name == "check_kinds") return SnapshotGenerator::EveryKind(6, false);
    if (name == "refill_kinds") return SnapshotGenerator::EveryKind(6, true);
    if (name == "refill") {
        SmartDropSnapshot s = SnapshotGenerator::OpenBoard(6);
        // Six new dots at the top of three columns.
        std::vector<std::uint8_t> layered(s.type.size(), 0);
        for (const auto c : s.colors[SmartDropSnapshot::MobileBreakableList]) layered[static_cast<std::size_t>(s.Index(c))] = 1;
        for (int x = 4; x < 7; ++x) {
            for (int y = 14; y < 16; ++y) {
                const auto i = static_cast<std::size_t>(s.Index(x, y));
                s.type[i] = DotType::Smart;
                s.kinds[i] = TileKind::Dot;
                layered[i] = 0;
            }
        }
        s.RebuildLists(layered);
        s.isSmart = true;
        return s;
    }
    return SnapshotGenerator::Refill(7, 220, 15);
}

// The potentials handed over as the board takes them: the game's component
// copies them into the list kept from its last check; the reference's list
// is copied whole every time.
template <class Model>
void HandOver(Model& model, std::vector<Potential>& handed) {
    if constexpr (std::is_same_v<Model, SmartDropSearch>) {
        model.outlet.potentialLight = [&handed](const PotentialList& p) { p.CopyTo(handed); };
    } else {
        model.outlet.potentialLight = [&handed](const std::vector<Potential>& p) { handed = p; };
    }
}

// One snapshot, with the potentials handed over as the board takes them.
template <class Model>
void Once(Model& model, const SmartDropSnapshot& board, SmartDropSnapshot& copy) {
    copy = board;
    model._boardRun = 1;
    model.BoardSmartDrop(copy);
}

template <class Model>
void Run(benchmark::State& state, const std::string& name) {
    const SmartDropSnapshot board = Board(name);
    Model model(42);
    std::vector<Potential> handed;
    HandOver(model, handed);
    SmartDropSnapshot copy;
    for (auto _ : state) {
        state.PauseTiming();
        copy = board;
        model._boardRun = 1;
        state.ResumeTiming();
        model.BoardSmartDrop(copy);
    }
    benchmark::DoNotOptimize(handed);
}

void check_literal(benchmark::State& s) { Run<SmartDropReference>(s, "check"); }
void check_game(benchmark::State& s) { Run<SmartDropSearch>(s, "check"); }
void refill_literal(benchmark::State& s) { Run<SmartDropReference>(s, "refill"); }
void refill_game(benchmark::State& s) { Run<SmartDropSearch>(s, "refill"); }
void redo_literal(benchmark::State& s) { Run<SmartDropReference>(s, "redo"); }
void redo_game(benchmark::State& s) { Run<SmartDropSearch>(s, "redo"); }
void check_obstacles_literal(benchmark::State& s) { Run<SmartDropReference>(s, "check_obstacles"); }
void check_obstacles_game(benchmark::State& s) { Run<SmartDropSearch>(s, "check_obstacles"); }
void check_kinds_literal(benchmark::State& s) { Run<SmartDropReference>(s, "check_kinds"); }
void check_kinds_game(benchmark::State& s) { Run<SmartDropSearch>(s, "check_kinds"); }
void refill_kinds_literal(benchmark::State& s) { Run<SmartDropReference>(s, "refill_kinds"); }
void refill_kinds_game(benchmark::State& s) { Run<SmartDropSearch>(s, "refill_kinds"); }

// Mean wall time of one snapshot in milliseconds; the fastest round too.
template <class Model>
double MeanMs(const std::string& name, int rounds, double* best = nullptr) {
    const SmartDropSnapshot board = Board(name);
    Model model(42);
    std::vector<Potential> handed;
    HandOver(model, handed);
    SmartDropSnapshot copy;
    double total = 0;
    for (int i = 0; i < rounds; ++i) {
        copy = board;
        model._boardRun = 1;
        const auto t0 = std::chrono::steady_clock::now();
        model.BoardSmartDrop(copy);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        total += ms;
        if (best && (i == 0 || ms < *best)) *best = ms;
    }
    benchmark::DoNotOptimize(handed);
    return total / rounds;
}

} // namespace

BENCHMARK(check_literal)->Unit(benchmark::kMillisecond);
BENCHMARK(check_game)->Unit(benchmark::kMillisecond);
BENCHMARK(refill_literal)->Unit(benchmark::kMillisecond);
BENCHMARK(refill_game)->Unit(benchmark::kMillisecond);
BENCHMARK(redo_literal)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(redo_game)->Unit(benchmark::kMillisecond);
BENCHMARK(check_obstacles_literal)->Unit(benchmark::kMillisecond);
BENCHMARK(check_obstacles_game)->Unit(benchmark::kMillisecond);
BENCHMARK(check_kinds_literal)->Unit(benchmark::kMillisecond);
BENCHMARK(check_kinds_game)->Unit(benchmark::kMillisecond);
BENCHMARK(refill_kinds_literal)->Unit(benchmark::kMillisecond);
BENCHMARK(refill_kinds_game)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // --profile=<case>: only the game's search on that case, for a profiler.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--profile=", 0) != 0) continue;
        // --profile=<case>:<rounds> sets the number of rounds.
        std::string name = arg.substr(10);
        int rounds = name == "redo" ? 300 : 10000;
        if (const auto colon = name.find(':'); colon != std::string::npos) {
            rounds = std::max(1, std::atoi(name.c_str() + colon + 1));
            name.resize(colon);
        }
        double best = 0;
        const double mean = MeanMs<SmartDropSearch>(name, rounds, &best);
        std::printf("%s game: mean %.4f ms, fastest %.4f ms\n", name.c_str(), mean, best);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    struct Case {
        const char* name;
        double target;
        int literalRounds, gameRounds;
    };
    const Case cases[] = {{"check", 0.3, 30, 500}, {"refill", 1.0, 20, 500}, {"redo", 30.0, 3, 30},
                          {"check_obstacles", 0.3, 30, 500}, {"check_kinds", 0.3, 30, 500},
                          {"refill_kinds", 1.0, 20, 500}};
    std::printf("\n%-16s %12s %12s %12s %9s %10s\n", "case", "literal ms", "game ms", "game best", "ratio",
                "target ms");
    for (const Case& c : cases) {
        const double literal = MeanMs<SmartDropReference>(c.name, c.literalRounds);
        double best = 0;
        const double game = MeanMs<SmartDropSearch>(c.name, c.gameRounds, &best);
        std::printf("%-16s %12.3f %12.4f %12.4f %8.1fx %10.1f %s\n", c.name, literal, game, best, literal / game, c.target,
                    game <= c.target && literal / game >= 20.0 ? "ok" : "MISSED");
    }
    return 0;
}
