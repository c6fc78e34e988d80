// The smart drop's three costly moments, each timed with the literal search
// and the game's, with their ratio:
//   check  - a full potential check of a 16 x 16 board (target: 0.3 ms)
//   refill - a refill snapshot with 6 placeholders (target: 1 ms)
//   redo   - a 16 x 16 refill of 220 placeholders on a board with fewer than
//            20 plain dots, which reruns the search after every new dot
//            (target: 30 ms)
// and the game's at least 20 times the literal one on each.

#include "pieces/SmartDropSearch.h"
#include "reference/smartdrop/SmartDropReference.h"
#include "reference/smartdrop/SnapshotGenerator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace {

SmartDropSnapshot Board(const std::string& name) {
    if (name == "check") return SnapshotGenerator::FullBoard(5);
    if (name == "refill") {
        SmartDropSnapshot s = SnapshotGenerator::FullBoard(6);
        // Six new dots at the top of three columns.
        std::vector<std::uint8_t> layered(s.type.size(), 0);
        for (const auto c : s.colors[SmartDropSnapshot::MobileBreakableList]) layered[static_cast<std::size_t>(s.Index(c))] = 1;
        for (int x = 4; x < 7; ++x) {
            for (int y = 14; y < 16; ++y) {
                s.type[static_cast<std::size_t>(s.Index(x, y))] = Ostrel::Enums::DotType::Smart;
                s.kinds[static_cast<std::size_t>(s.Index(x, y))] = Ostrel::Enums::TileKind::Dot;
                layered[static_cast<std::size_t>(s.Index(x, y))] = 0;
            }
        }
        s.RebuildLists(layered);
        s.isSmart = true;
        return s;
    }
    return SnapshotGenerator::Refill(7, 220, 15);
}

template <class Model>
void Run(benchmark::State& state, const std::string& name) {
    const SmartDropSnapshot board = Board(name);
    Model model(42);
    for (auto _ : state) {
        state.PauseTiming();
        SmartDropSnapshot copy = board;
        model._boardRun = 1;
        state.ResumeTiming();
        model.BoardSmartDrop(copy);
        benchmark::DoNotOptimize(model.potentials.size());
    }
}

// Also hands the game's list to a hint handler as the board receives it.
void RunGameCheck(benchmark::State& state) {
    const SmartDropSnapshot board = Board("check");
    SmartDropSearch model(42);
    std::size_t seen = 0;
    model.outlet.potentialLight = [&seen](const PotentialList& p) { seen += p.ToPotentials().size(); };
    for (auto _ : state) {
        state.PauseTiming();
        SmartDropSnapshot copy = board;
        state.ResumeTiming();
        model.BoardSmartDrop(copy);
    }
    benchmark::DoNotOptimize(seen);
}

// Mean wall time of one snapshot, for the summary.
template <class Model>
double MeanMs(const std::string& name, int rounds) {
    const SmartDropSnapshot board = Board(name);
    Model model(42);
    if (name == "check") model.outlet.potentialLight = [](const PotentialList& p) { benchmark::DoNotOptimize(p.ToPotentials()); };
    double total = 0;
    for (int i = 0; i < rounds; ++i) {
        SmartDropSnapshot copy = board;
        model._boardRun = 1;
        const auto t0 = std::chrono::steady_clock::now();
        model.BoardSmartDrop(copy);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    return total / rounds;
}

} // namespace

void check_literal(benchmark::State& s) { Run<SmartDropReference>(s, "check"); }
void refill_literal(benchmark::State& s) { Run<SmartDropReference>(s, "refill"); }
void refill_game(benchmark::State& s) { Run<SmartDropSearch>(s, "refill"); }
void redo_literal(benchmark::State& s) { Run<SmartDropReference>(s, "redo"); }
void redo_game(benchmark::State& s) { Run<SmartDropSearch>(s, "redo"); }

BENCHMARK(check_literal)->Unit(benchmark::kMillisecond);
BENCHMARK(RunGameCheck)->Name("check_game")->Unit(benchmark::kMillisecond);
BENCHMARK(refill_literal)->Unit(benchmark::kMillisecond);
BENCHMARK(refill_game)->Unit(benchmark::kMillisecond);
BENCHMARK(redo_literal)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(redo_game)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-8s %12s %12s %9s %10s\n", "case", "literal ms", "game ms", "ratio", "target ms");
    const std::map<std::string, double> targets{{"check", 0.3}, {"refill", 1.0}, {"redo", 30.0}};
    for (const std::string name : {"check", "refill", "redo"}) {
        const int rounds = name == "redo" ? 3 : 50;
        const double literal = MeanMs<SmartDropReference>(name, rounds);
        const double game = MeanMs<SmartDropSearch>(name, name == "redo" ? 20 : 500);
        const double target = targets.at(name);
        std::printf("%-8s %12.3f %12.4f %8.1fx %10.1f %s\n", name.c_str(), literal, game, literal / game, target,
                    game <= target && literal / game >= 20.0 ? "ok" : "MISSED");
    }
    return 0;
}
