// Levels whose special boxes open only to blasts can still be won: a small
// greedy player plays them on the real game scene through the input layer.
// Each turn it taps a special piece when one is on the board (one touching
// another first, as the pair merges into a stronger blast; else the one
// nearest a piece still to be hit); otherwise it drags the matching slide
// whose result holds the best group: five or more (a special piece) first,
// then the group nearest a box, lock or ice, then the bigger one. A few
// seeds are tried per level; the level counts as winnable when one of them
// wins before the moves run out, and every attempt is printed.

#include "board/Board.h"
#include "pieces/Dot.h"
#include "platform/core/Random.h"
#include "BoardMoves.h"
#include "SceneStoreTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Board::Board;
using Ostrel::Enums::DotType;
using Ostrel::Enums::GameStatus;
using Ostrel::Enums::GameType;

namespace BoardMoves = Ostrel::Testing::BoardMoves;

namespace {

using Group = std::vector<Vector2Int>;

// The groups a grid holds that match: four or more touching pieces of a
// colour, or three in a straight line.
std::vector<Group> Groups(const BoardMoves::Colours& grid) {
    const int w = int(grid.size()), h = int(grid[0].size());
    std::vector<std::vector<bool>> seen(w, std::vector<bool>(h, false));
    std::vector<Group> groups;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            const DotType colour = grid[x][y];
            if (seen[x][y] || !BoardMoves::IsColour(colour)) continue;
            Group group{{x, y}};
            seen[x][y] = true;
            for (std::size_t i = 0; i < group.size(); ++i)
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = group[i].x + dx, ny = group[i].y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[nx][ny] || grid[nx][ny] != colour) continue;
                    seen[nx][ny] = true;
                    group.emplace_back(nx, ny);
                }
            const bool straight = group.size() == 3 && ((group[0].x == group[1].x && group[1].x == group[2].x) ||
                                                         (group[0].y == group[1].y && group[1].y == group[2].y));
            if (group.size() >= 4 || straight) groups.push_back(std::move(group));
        }
    return groups;
}

// Steps from the nearest of `cells` to the nearest of `targets` (a board's
// width and more when there is no target).
int Distance(const Group& cells, const std::vector<Vector2Int>& targets) {
    int nearest = 100;
    for (Vector2Int c : cells)
        for (Vector2Int t : targets) nearest = std::min(nearest, std::abs(c.x - t.x) + std::abs(c.y - t.y));
    return nearest;
}

// What a group is worth to the player: five or more (a special piece) come
// first, then a group close to a piece still to be hit, then a bigger one.
int Worth(const Group& group, const std::vector<Vector2Int>& targets) {
    const int size = int(group.size());
    return (size >= 5 ? 1000 : 0) - 20 * std::min(Distance(group, targets), 10) + 10 * std::min(size, 12);
}

BoardMoves::Colours Slid(const BoardMoves::Colours& grid, const BoardMoves::Run& run) {
    BoardMoves::Colours moved = grid;
    const int length = run.column ? int(grid[0].size()) : int(grid.size());
    for (int i = 0; i < length; ++i) {
        const int to = ((i + run.by) % length + length) % length;
        (run.column ? moved[run.line][to] : moved[to][run.line]) =
            run.column ? grid[run.line][i] : grid[i][run.line];
    }
    return moved;
}

struct Outcome {
    bool won = false;
    int movesAtStart = 0, movesLeft = 0, taps = 0, slides = 0;
    std::string stuck;     // why the run stopped without an end, if it did
    std::string goalsLeft; // the goals not met at the end
};

// One attempt on a fresh game, store and engine seed. Built inside a test
// (one after another, never two at once), so each seed starts from nothing.
class GreedyPlayer : public Ostrel::Testing::SceneStoreTest {
public:
    explicit GreedyPlayer(std::uint64_t seed) {
        Random::SetProcessSeed(seed);
        signIn();
    }
    void TestBody() override {}

    Outcome play(int level) {
        Outcome outcome;
        board = startOnLevel(level);
        if (!board) return outcome;
        frames(150);
        outcome.movesAtStart = board->moveCount;
        const auto step = [this](int n) { frames(n); };
        for (int turn = 0; turn < 3 * outcome.movesAtStart && board->status == GameStatus::Play; ++turn) {
            if (auto special = specialToTap()) {
                BoardMoves::Tap(*special, step);
                ++outcome.taps;
            } else if (auto run = bestSlide()) {
                BoardMoves::DragRun(*run, step);
                ++outcome.slides;
            } else {
                frames(60); // no slide matches: the board shuffles itself
                continue;
            }
            BoardMoves::WaitForRest(*board, step);
            if (board->gameType != GameType::Wait) {
                outcome.stuck = "a turn never ended";
                break;
            }
        }
        frames(30);
        outcome.won = board->status == GameStatus::Success;
        outcome.movesLeft = board->moveCount;
        for (const auto& goal : BoardMoves::kGoals)
            if (int left = board->*goal.counter; left > 0)
                outcome.goalsLeft += " " + std::string(goal.name) + " " + std::to_string(left);
        return outcome;
    }

    Board* board = nullptr;

private:
    // The pieces still to be hit: boxes, locks, ice and whatever else is
    // no plain colour dot.
    std::vector<Vector2Int> targets() const {
        std::vector<Vector2Int> found;
        for (int x = 0; x < board->levelSO->width; ++x)
            for (int y = 0; y < board->levelSO->height; ++y)
                if (board->matchArray(x, y))
                    if (const auto* dot = board->matchArray(x, y)->GetComponent<Dot>();
                        dot && dot->itemType != Ostrel::Enums::ItemType::SpecialDot &&
                        (dot->tileKind != Ostrel::Enums::TileKind::Dot || dot->breakableCount > 0))
                        found.emplace_back(x, y);
        return found;
    }

    std::optional<Vector2Int> specialToTap() const {
        const auto specials = BoardMoves::SpecialCells(*board);
        if (specials.empty()) return std::nullopt;
        for (Vector2Int a : specials)
            for (Vector2Int b : specials)
                if (std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1) return a;
        const auto goals = targets();
        return *std::min_element(specials.begin(), specials.end(), [&](Vector2Int a, Vector2Int b) {
            return Distance({a}, goals) < Distance({b}, goals);
        });
    }

    // The colours, with every piece that stays in place (a box, a lock, ice
    // held in its cell) read as a gap: a line through one cannot slide.
    BoardMoves::Colours slidable(BoardMoves::Colours grid) const {
        for (int x = 0; x < board->levelSO->width; ++x)
            for (int y = 0; y < board->levelSO->height; ++y)
                if (board->matchArray(x, y))
                    if (const auto* dot = board->matchArray(x, y)->GetComponent<Dot>();
                        dot && dot->tileKind != Ostrel::Enums::TileKind::Dot)
                        grid[x][y] = DotType::None;
        return grid;
    }

    std::optional<BoardMoves::Run> bestSlide() const {
        const auto grid = BoardMoves::ColoursOf(*board);
        const auto goals = targets();
        std::optional<BoardMoves::Run> best;
        int bestWorth = std::numeric_limits<int>::min();
        for (const auto& run : BoardMoves::MatchingSlides(slidable(grid)))
            for (const Group& group : Groups(Slid(grid, run)))
                if (int worth = Worth(group, goals); worth > bestWorth) {
                    bestWorth = worth;
                    best = run;
                }
        return best;
    }
};

class LevelWinnable : public ::testing::TestWithParam<int> {};

TEST_P(LevelWinnable, a_greedy_player_wins_it_with_one_of_a_few_seeds) {
    const int level = GetParam();
    std::string tried;
    for (std::uint64_t seed : {12345u, 1u, 2u, 3u, 4u}) {
        Outcome outcome;
        {
            GreedyPlayer player(seed);
            outcome = player.play(level);
        }
        const std::string line = "level " + std::to_string(level) + " seed " + std::to_string(seed) + ": " +
                                 (outcome.won ? "won" : "not won") + ", " +
                                 std::to_string(outcome.movesAtStart - outcome.movesLeft) + " of " +
                                 std::to_string(outcome.movesAtStart) + " moves, " + std::to_string(outcome.taps) +
                                 " taps, " + std::to_string(outcome.slides) + " slides" +
                                 (outcome.stuck.empty() ? "" : ", " + outcome.stuck) +
                                 (outcome.goalsLeft.empty() ? "" : ", left:" + outcome.goalsLeft);
        std::printf("%s\n", line.c_str());
        tried += line + "\n";
        if (outcome.won) return;
    }
    ADD_FAILURE() << "no seed won:\n" << tried;
}

// Levels whose pieces only blasts or special rules open, the levels that
// bring in each piece kind and those that mix them.
INSTANTIATE_TEST_SUITE_P(LevelsWithSpecialBoxes, LevelWinnable, ::testing::Values(7, 12),
                         [](const auto& info) { return "level" + std::to_string(info.param); });
INSTANTIATE_TEST_SUITE_P(LevelsWithBaskets, LevelWinnable, ::testing::Values(13, 14),
                         [](const auto& info) { return "level" + std::to_string(info.param); });
INSTANTIATE_TEST_SUITE_P(LevelsWithEggsAndGenerators, LevelWinnable, ::testing::Values(15, 16),
                         [](const auto& info) { return "level" + std::to_string(info.param); });
INSTANTIATE_TEST_SUITE_P(LevelsWithBlocksAndWalls, LevelWinnable, ::testing::Values(17, 18),
                         [](const auto& info) { return "level" + std::to_string(info.param); });
INSTANTIATE_TEST_SUITE_P(LevelsWithMultiCellPieces, LevelWinnable, ::testing::Values(19, 20),
                         [](const auto& info) { return "level" + std::to_string(info.param); });
INSTANTIATE_TEST_SUITE_P(LevelsMixingPieceKinds, LevelWinnable, ::testing::Values(21, 22, 23, 24),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

} // namespace
