// A booster chosen on the fail panel's bar of the real game scene: when the
// level starts again the basket flies in, the booster lands on the board as
// a special piece of the grid, and its lowered stock reaches the store.

#include "SceneStoreTest.h"
#include "board/Board.h"
#include "pieces/Dot.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "progression/BoosterManager.h"

#include <gtest/gtest.h>

#include <string>

namespace Ostrel::Testing {
namespace {

using Enums::DotType;
using Enums::GameType;

class BoosterScenario : public SceneStoreTest {
protected:
    static int Count(Board::Board& board, DotType type) {
        int found = 0;
        for (int x = 0; x < board.levelSO->width; ++x) {
            for (int y = 0; y < board.levelSO->height; ++y) {
                Platform::GameObject* object = board.matchArray(x, y).get();
                const Dot* piece = object ? object->GetComponent<Dot>() : nullptr;
                found += piece && piece->dotType == type && object->activeSelf() ? 1 : 0;
            }
        }
        return found;
    }
};

TEST_F(BoosterScenario, ABombChosenBeforeTheLevelStartsLandsOnTheBoardAsABomb) {
    signIn();
    Board::Board* board = startOnLevel(7);
    ASSERT_NE(board, nullptr);
    seconds(1.5); // the stock's default is written a second after the load

    auto* boosters = Platform::Object::FindObjectOfType<Booster::BoosterManager>();
    ASSERT_NE(boosters, nullptr);
    ASSERT_TRUE(boosters->gameBombButton && boosters->bombButton);
    EXPECT_EQ(boosters->bombText->text(), "3");

    // The game bar's bomb button, as the fail panel offers it.
    boosters->gameBombButton->onClick.Invoke();
    EXPECT_EQ(boosters->gameBombText->text(), "2");
    ASSERT_EQ(boosters->boosterTypes.size(), 1u);

    Platform::SceneManager::LoadScene(Scenes::GameScene::Name);
    board = waitForLevel(7);
    ASSERT_NE(board, nullptr);
    const int bombsBefore = Count(*board, DotType::Bomb);
    // The basket holds the board from its arrival until it has gone.
    bool held = false;
    for (int i = 0; i < 60 * 4 && !(held && board->gameType == GameType::Wait); ++i) {
        frames(1);
        held = held || board->gameType == GameType::Play;
    }
    ASSERT_TRUE(held);
    frames(10);
    EXPECT_EQ(Count(*board, DotType::Bomb), bombsBefore + 1);
    EXPECT_TRUE(boosters->boosterTypes.empty());
    const Platform::FieldMap stock =
        storedDocument("users/" + Platform::CloudAuth::DefaultInstance().CurrentUserId() + "/booster/booster");
    ASSERT_TRUE(stock.count("ubc"));
    EXPECT_EQ(stock.at("ubc"), Platform::FieldValue(2));
}

} // namespace
} // namespace Ostrel::Testing
