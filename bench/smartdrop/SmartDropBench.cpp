// The smart drop's three costly moments, each timed with the literal search
// and the game's, with their ratio:
//   check  - a full potential check of an open 16 x 16 board (every row and
//            column one run of 16; target 0.3 ms)
//   refill - a refill snapshot of that board with 6 placeholders (target 1 ms)
//   redo   - a 16 x 16 refill of 220 placeholders on a board with fewer than
//            20 plain dots, which reruns the search after every new dot
//            (target 30 ms)
// and the game's at least 20 times the literal one on each. The check of a
// board broken up by obstacles (short runs) is shown for comparison.

#include "pieces/SmartDropSearch.h"
#include "reference/smartdrop/SmartDropReference.h"
#include "reference/smartdrop/SnapshotGenerator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Ostrel::Enums::DotType;
using Ostrel::Enums::TileKind;

SmartDropSnapshot Board(const std::string& name) {
    if (name == "check") return SnapshotGenerator::OpenBoard(5);
    if (name == "check_obstacles") return SnapshotGenerator::FullBoard(5);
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
    std::size_t handed = 0;
    model.outlet.potentialLight = [&handed](const PotentialList& p) { handed += p.ToPotentials().size(); };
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

// Mean wall time of one snapshot in milliseconds.
template <class Model>
double MeanMs(const std::string& name, int rounds) {
    const SmartDropSnapshot board = Board(name);
    Model model(42);
    std::size_t handed = 0;
    model.outlet.potentialLight = [&handed](const PotentialList& p) { handed += p.ToPotentials().size(); };
    SmartDropSnapshot copy;
    double total = 0;
    for (int i = 0; i < rounds; ++i) {
        copy = board;
        model._boardRun = 1;
        const auto t0 = std::chrono::steady_clock::now();
        model.BoardSmartDrop(copy);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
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

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    struct Case {
        const char* name;
        double target;
        int literalRounds, gameRounds;
    };
    const Case cases[] = {{"check", 0.3, 30, 500}, {"refill", 1.0, 20, 500}, {"redo", 30.0, 3, 30},
                          {"check_obstacles", 0.3, 30, 500}};
    std::printf("\n%-16s %12s %12s %9s %10s\n", "case", "literal ms", "game ms", "ratio", "target ms");
    for (const Case& c : cases) {
        const double literal = MeanMs<SmartDropReference>(c.name, c.literalRounds);
        const double game = MeanMs<SmartDropSearch>(c.name, c.gameRounds);
        std::printf("%-16s %12.3f %12.4f %8.1fx %10.1f %s\n", c.name, literal, game, literal / game, c.target,
                    game <= c.target && literal / game >= 20.0 ? "ok" : "MISSED");
    }
    return 0;
}
