// The levels that bring in the new piece kinds (toys and baskets, letters,
// eggs, generators, blocks, walls, tubs, monsters and whatever comes after
// them), each started on its own on the real game scene: the board holds,
// on every cell its file fills with a fixed piece, a piece of that kind;
// then one seeded slide that lines up a colour, found from the board's runs
// and dragged through the input layer, resolves: one move is spent and the
// board rests with every cell filled and no ghost copy left.

#include "BoardMoves.h"
#include "SceneStoreTest.h"
#include "board/Board.h"
#include "pieces/Dot.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Rng.h"
#include "platform/device/AssetFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

using namespace Ostrel::Platform;
using Ostrel::Board::Board;
using Ostrel::Enums::GameType;
using Ostrel::Enums::TileKind;

namespace BoardMoves = Ostrel::Testing::BoardMoves;

namespace {

constexpr int kFirstNewPieceLevel = 13;
constexpr int kLastNewPieceLevel = 24;
// A turn that has not ended after this long never will.
constexpr int kTurnFrameCap = 60 * 30;

std::filesystem::path LevelFile(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "levels/level%03d.json", level);
    return AssetFolder::Path(name);
}

class NewPieceLevel : public Ostrel::Testing::SceneStoreTest, public ::testing::WithParamInterface<int> {
protected:
    NewPieceLevel() { signIn(); }
};

TEST_P(NewPieceLevel, holds_the_pieces_its_file_names_and_a_matching_slide_rests_whole) {
    const int level = GetParam();
    const std::filesystem::path file = LevelFile(level);
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "no level " << level << " yet";
    const nlohmann::json asset = nlohmann::json::parse(std::ifstream(file));

    Board* board = startOnLevel(level);
    ASSERT_NE(board, nullptr);
    const int width = board->levelSO->width, height = board->levelSO->height;

    // Cells whose file names a fixed piece (not a random colour, not a cell
    // that starts empty) hold a piece of that template's kind.
    std::set<std::string> kinds;
    for (int x = 0; x < width; ++x) {
        const auto& column = asset.at("dot" + std::to_string(x));
        for (int y = 0; y < height; ++y) {
            const auto& cell = column.at(std::size_t(y));
            if (!cell.contains("dotObject") || cell["dotObject"].is_null() || cell.value("isRandom", false)) continue;
            const std::string name = cell["dotObject"];
            GameObject* original = ObjectTemplates::Get(name);
            const Dot* kind = original ? original->GetComponent<Dot>() : nullptr;
            ASSERT_NE(kind, nullptr) << name;
            if (BoardMoves::IsColour(kind->dotType) || kind->tileKind == TileKind::Empty) continue;
            kinds.insert(name);
            const GameObject* object = board->matchArray(x, y).get();
            const Dot* piece = object ? object->GetComponent<Dot>() : nullptr;
            ASSERT_NE(piece, nullptr) << name << " at " << x << "," << y;
            EXPECT_EQ(piece->tileKind, kind->tileKind) << name << " at " << x << "," << y;
            EXPECT_EQ(piece->dotType, kind->dotType) << name << " at " << x << "," << y;
        }
    }
    EXPECT_FALSE(kinds.empty()) << "the level brings in a piece beyond the colour dots";

    frames(150); // the level's opening
    ASSERT_EQ(board->gameType, GameType::Wait);
    const auto presses = BoardMoves::MatchingPresses(*board);
    ASSERT_FALSE(presses.empty()) << "level " << level << " offers a matching slide";
    Rng choice(std::uint64_t(level) * 7919u);
    const BoardMoves::Press press = presses[std::size_t(choice.Next(int(presses.size())))];
    const int movesBefore = board->moveCount;

    BoardMoves::Drag(press, [this](int n) { frames(n); });
    for (int i = 0; i < kTurnFrameCap && board->gameType != GameType::Wait; ++i) frames(1);
    ASSERT_EQ(board->gameType, GameType::Wait)
        << "the turn of the " << (press.column ? "column" : "row") << " pressed at " << press.cell.x << ","
        << press.cell.y << " by " << press.by << " ends";
    frames(60); // its effects finish
    EXPECT_EQ(board->moveCount, movesBefore - 1) << "the slide matched and spent one move";
    std::string empty;
    for (const Vector2Int cell : BoardMoves::EmptyCells(*board))
        empty += std::to_string(cell.x) + "," + std::to_string(cell.y) + " ";
    EXPECT_EQ(empty, "") << "cells left empty";
    EXPECT_EQ(BoardMoves::GhostsLeft(), 0u) << "ghost copies left in the scene";
}

INSTANTIATE_TEST_SUITE_P(Levels, NewPieceLevel, ::testing::Range(kFirstNewPieceLevel, kLastNewPieceLevel + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

} // namespace
