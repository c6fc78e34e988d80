// The chosen boosters placed at the level start: the basket flies in and
// drops each on its own plain cell of a board written as text, as a special
// piece of the grid; too few plain cells, no internet and a free timed
// booster.

#include "backend/FieldWriteStub.h"
#include "board/BoardFixture.h"
#include "events/DataBaseManagerEvents.h"
#include "foundation/GameManager.h"
#include "platform/device/Reachability.h"
#include "progression/BoosterBars.h"
#include "progression/BoosterManager.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace Ostrel::Testing {
namespace {

using Booster::BoosterManager;
using Booster::BoosterManagerEvents;
using Enums::BoosterType;
using Enums::DotType;
using Enums::GameType;
using Platform::FieldValue;
using Platform::GameObject;
using Platform::Vector2Int;

class BoosterPlacementTest : public BoardTest {
protected:
    BoosterPlacementTest() {
        Platform::Reachability::SetOffline(false);
        GameManager::GameManager::instance = nullptr;
        boosters = GameObject::Create("BoosterManager")->AddComponent<BoosterManager>();
        bars = GiveBars(*boosters);
        DataBaseManagerEvents::OnDataLoaded.raise(
            Platform::FieldMap{{"booster/ubbc", 3}, {"booster/ubc", 3}, {"booster/urc", 3}});
    }
    ~BoosterPlacementTest() override {
        Platform::Reachability::SetOffline(false);
        GameManager::GameManager::instance = nullptr;
    }

    // A level from rows (top to bottom) whose cells in `layered` carry a
    // breakable layer and whose cells in `breakableKind` are of the kind
    // Breakable.
    static std::shared_ptr<LevelSO> Level(const std::vector<std::string>& rows, std::vector<Vector2Int> layered = {},
                                          std::vector<Vector2Int> breakableKind = {}) {
        auto level = LevelFrom(rows);
        level->grassCount = 1;
        for (auto cell : layered) level->column(cell.x)[static_cast<std::size_t>(cell.y)].breakableLevel = 1;
        for (auto cell : breakableKind) level->column(cell.x)[static_cast<std::size_t>(cell.y)].isLockBreakable = true;
        return level;
    }

    // When each cell of `cells` first showed a piece other than the one it
    // started with, in seconds from the board's start; runs until the board
    // is free again after the basket has gone.
    std::map<std::pair<int, int>, double> landings(Board::Board& board, const std::vector<Vector2Int>& cells) {
        std::map<std::pair<int, int>, GameObject*> before;
        for (auto c : cells) before[{c.x, c.y}] = board.matchArray(c.x, c.y).get();
        std::map<std::pair<int, int>, double> landed;
        bool wasBusy = false;
        for (int frame = 0; frame < 60 * 6; ++frame) {
            driver.advance(1);
            const double now = (frame + 2) / 60.0;
            for (auto c : cells) {
                GameObject* piece = board.matchArray(c.x, c.y).get();
                if (piece && piece != before[{c.x, c.y}] && piece->activeSelf() && !landed.count({c.x, c.y})) {
                    landed[{c.x, c.y}] = now;
                }
            }
            if (board.gameType == GameType::Play) wasBusy = true;
            if (wasBusy && board.gameType == GameType::Wait && frame > 60 * 2) break;
        }
        return landed;
    }

    static DotType TypeAt(Board::Board& board, Vector2Int c) {
        Dot* piece = PieceAt(board, c.x, c.y);
        return piece ? piece->dotType : DotType::None;
    }

    FieldWriteStub store;
    BoosterManager* boosters = nullptr;
    BoosterBars bars;
};

// Rows of a board with exactly three plain cells: (3, 2), (0, 1) and
// (2, 1). Specials, a toy, a basket, a hole, a dot with a layer at (1, 1) and
// a dot on a breakable cell at (1, 0) are never targets.
const std::vector<std::string> kThreePlainCells = {
    "xbhG",
    "RYBt",
    ".Pvk",
};

TEST_F(BoosterPlacementTest, ThreeChosenBoostersLandOnThreePlainCellsAFlightStepApart) {
    boosters->SelectBigBombBooster();
    boosters->SelectBombBooster();
    boosters->SelectRocketBooster();
    EventSpy record(DataBaseManagerEvents::onDBUpdateUserEnterBoard);
    Board::Board* board = BuildBoard(Level(kThreePlainCells, {{1, 1}}, {{1, 0}}));
    ASSERT_EQ(board->spaceEnum(1, 0), Enums::TileKind::Breakable);
    ASSERT_GT(PieceAt(*board, 1, 1)->breakableCount, 0);

    const std::vector<Vector2Int> plain = {{3, 2}, {0, 1}, {2, 1}};
    std::vector<GameObject*> old;
    for (auto c : plain) old.push_back(board->matchArray(c.x, c.y).get());
    const auto landed = landings(*board, plain);

    ASSERT_EQ(landed.size(), 3u);
    // Each booster became a special piece of the grid on its own cell.
    std::multiset<DotType> kinds;
    std::map<DotType, double> when;
    for (auto c : plain) {
        const DotType type = TypeAt(*board, c);
        kinds.insert(type == DotType::VerRocket ? DotType::HorRocket : type);
        when[type == DotType::VerRocket ? DotType::HorRocket : type] = landed.at({c.x, c.y});
        EXPECT_NE(std::find(board->currentDots.begin(), board->currentDots.end(), board->matchArray(c.x, c.y)),
                  board->currentDots.end());
    }
    EXPECT_EQ(kinds, (std::multiset<DotType>{DotType::BigBomb, DotType::Bomb, DotType::HorRocket}));
    // In choosing order, 0.05 s apart (within a frame).
    EXPECT_NEAR(when[DotType::Bomb] - when[DotType::BigBomb], 0.05, 1.0 / 60 + 1e-9);
    EXPECT_NEAR(when[DotType::HorRocket] - when[DotType::Bomb], 0.05, 1.0 / 60 + 1e-9);
    // The pieces they replaced are gone from the board and its list.
    for (GameObject* piece : old) {
        EXPECT_EQ(std::find(board->currentDots.begin(), board->currentDots.end(), piece), board->currentDots.end());
    }
    // Nothing else changed.
    EXPECT_EQ(TypeAt(*board, {0, 2}), DotType::BigBomb);
    EXPECT_EQ(TypeAt(*board, {1, 2}), DotType::Bomb);
    EXPECT_EQ(TypeAt(*board, {1, 1}), DotType::Yellow);
    EXPECT_EQ(TypeAt(*board, {1, 0}), DotType::Purple);

    // Each placed booster wrote its stock, lowered at the choice.
    driver.advance(3);
    EXPECT_EQ(store.stored.at("booster/ubbc"), FieldValue(2));
    EXPECT_EQ(store.stored.at("booster/ubc"), FieldValue(2));
    EXPECT_EQ(store.stored.at("booster/urc"), FieldValue(2));
    EXPECT_EQ(board->gameType, GameType::Wait);
    EXPECT_TRUE(boosters->boosterTypes.empty());
    EXPECT_FALSE(bars.bigBomb.bar[0].tick->activeSelf());
    // The start record, written after the placement emptied the choice,
    // still tells which boosters this level had.
    ASSERT_EQ(record.count(), 1u);
    EXPECT_EQ(std::get<2>(record.last()), 1);
    EXPECT_EQ(BoosterManagerEvents::onGetDBBoosterTypes.raise(),
              (std::vector<BoosterType>{BoosterType::BigBomb, BoosterType::Bomb, BoosterType::Rocket}));
}

TEST_F(BoosterPlacementTest, TheBoardIsBusyFromTheBasketsArrivalUntilItHasGone) {
    boosters->SelectBombBooster();
    Board::Board* board = BuildBoard(Level({"RGB", "GBR", "BRG"}));
    driver.advanceSeconds(0.6);
    EXPECT_EQ(board->gameType, GameType::Play);
    ASSERT_NE(GameObject::Find("TestBoosterBasket(Clone)"), nullptr);
    ASSERT_TRUE(driver.runUntil([&] { return board->gameType == GameType::Wait; }, 60 * 4));
    driver.advance(2);
    EXPECT_EQ(GameObject::Find("TestBoosterBasket(Clone)"), nullptr);
    int bombs = 0;
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) bombs += TypeAt(*board, {x, y}) == DotType::Bomb ? 1 : 0;
    }
    EXPECT_EQ(bombs, 1);
}

// A board with fewer plain cells than chosen boosters: the first ones in
// choosing order are placed, the rest go back to the stock and are written
// back; no cell is read past the plain ones.
TEST_F(BoosterPlacementTest, WithTooFewPlainCellsTheBoostersLeftOverAreRefunded) {
    boosters->SelectBigBombBooster();
    boosters->SelectBombBooster();
    boosters->SelectRocketBooster();
    Board::Board* board = BuildBoard(Level({"xbR", "hvG"}));
    const auto landed = landings(*board, {{2, 1}, {2, 0}});
    ASSERT_EQ(landed.size(), 2u);
    std::set<DotType> kinds{TypeAt(*board, {2, 1}), TypeAt(*board, {2, 0})};
    EXPECT_EQ(kinds, (std::set<DotType>{DotType::BigBomb, DotType::Bomb}));
    driver.advance(3);
    EXPECT_EQ(store.valuesOf("booster/ubbc"), (std::vector<FieldValue>{2}));
    EXPECT_EQ(store.valuesOf("booster/ubc"), (std::vector<FieldValue>{2}));
    EXPECT_EQ(store.valuesOf("booster/urc"), (std::vector<FieldValue>{3}));
    EXPECT_EQ(boosters->rocketBoosterCount, 3);
    EXPECT_EQ(boosters->rocketCount, 0);
    EXPECT_EQ(bars.rocket.bar[0].count->text(), "3");
    EXPECT_EQ(board->gameType, GameType::Wait);
}

TEST_F(BoosterPlacementTest, OfflineAPlacedBoosterOpensTheNetworkPanelAndWritesNothing) {
    GameObject* host = GameObject::Create("GameManager");
    host->SetActive(false);
    auto* manager = host->AddComponent<GameManager::GameManager>();
    GameObject* network = GameObject::Create("NetworkPanel");
    network->SetActive(false);
    manager->errorPanel = GameObject::Create("ErrorPanel");
    manager->networkPanel = network;
    GameManager::GameManager::instance = manager;

    boosters->SelectRocketBooster();
    Board::Board* board = BuildBoard(Level({"RGB", "GBR"}));
    Platform::Reachability::SetOffline(true);
    ASSERT_TRUE(driver.runUntil([&] { return board->gameType == GameType::Play; }, 60));
    ASSERT_TRUE(driver.runUntil([&] { return board->gameType == GameType::Wait; }, 60 * 4));
    EXPECT_TRUE(network->activeSelf());
    EXPECT_EQ(store.count("booster/urc"), 0);
    EXPECT_EQ(boosters->rocketBoosterCount, 2);
}

TEST_F(BoosterPlacementTest, AFreeTimedRocketIsPlacedAndWritesTheUnchangedStock) {
    BoosterManagerEvents::OnCheckBoosterTimer.raise(0, 0, 300);
    Board::Board* board = BuildBoard(Level({"RGB", "GBR"}));
    ASSERT_TRUE(driver.runUntil([&] { return board->gameType == GameType::Play; }, 60));
    ASSERT_TRUE(driver.runUntil([&] { return board->gameType == GameType::Wait; }, 60 * 4));
    driver.advance(3);
    int rockets = 0;
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 2; ++y) {
            const DotType type = TypeAt(*board, {x, y});
            rockets += type == DotType::HorRocket || type == DotType::VerRocket ? 1 : 0;
        }
    }
    EXPECT_EQ(rockets, 1);
    EXPECT_EQ(store.valuesOf("booster/urc"), (std::vector<FieldValue>{3}));
    EXPECT_EQ(boosters->rocketBoosterCount, 3);
}

TEST_F(BoosterPlacementTest, WithNothingChosenTheBoardIsNeverHeldAndNothingIsWritten) {
    BuildBoard(Level({"RGB", "GBR"}));
    driver.advanceSeconds(1.5);
    EXPECT_EQ(GameObject::Find("TestBoosterBasket(Clone)"), nullptr);
    EXPECT_TRUE(store.writes.empty());
    EXPECT_TRUE(BoosterManagerEvents::onGetDBBoosterTypes.raise().empty());
}

} // namespace
} // namespace Ostrel::Testing
