// The level's goals on the real game scene: level 2 starts with its three
// goals in the goal panel's three-slot layout and on the beginning panel,
// slides that match send the collected pieces flying to their slots, whose
// counts follow the board's, and a goal met ends in its done mark.

#include "BoardMoves.h"
#include "SceneStoreTest.h"
#include "board/Board.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "progression/MissionManager.h"
#include "progression/PositionAnimator.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <string>

using namespace Ostrel::Platform;
using Ostrel::Board::Board;
using Ostrel::MissionSystem::PositionAnimator;
using Ostrel::UserInterface::UIManager;

namespace BoardMoves = Ostrel::Testing::BoardMoves;

namespace {

class GoalPanelScenario : public Ostrel::Testing::SceneStoreTest {
protected:
    static UIManager* ui() { return Object::FindObjectOfType<UIManager>(true); }
    // Layout k of the goal panel (the panel's child 1 holds the layouts).
    static Transform* layout(int k) { return ui()->missisonPanel->transform()->GetChild(1)->GetChild(k); }
    static Transform* slot(int s) { return layout(2)->GetChild(s); }
    static std::string count(int s) { return slot(s)->GetChild(0)->gameObject()->GetComponent<Label>()->text(); }
    static bool done(int s) {
        Transform* t = slot(s);
        return t->GetChild(t->childCount() - 1)->gameObject()->activeSelf() &&
               !t->GetChild(0)->gameObject()->activeSelf();
    }
    // The board's counters behind the three slots: green, red, breakable dots.
    static int left(const Board& board, int s) {
        return s == 0 ? board.greenCount : s == 1 ? board.redCount : board.mobileBreakableCount;
    }
    void play(Board& board) {
        auto slide = BoardMoves::FindRowSlide(BoardMoves::ColoursOf(board));
        ASSERT_TRUE(slide) << "the board has a matching row slide";
        BoardMoves::DragRow(board, *slide, [this](int n) { frames(n); });
        seconds(1.8); // the last copies land and their slots' pulses end
    }
};

TEST_F(GoalPanelScenario, LevelTwosGoalsCountDownAsTheirPiecesFlyAndAMetGoalShowsItsDoneMark) {
    signIn();
    Board* board = startOnLevel(2);
    ASSERT_TRUE(board);
    seconds(2.0);

    for (int k = 0; k < 5; ++k) EXPECT_EQ(layout(k)->gameObject()->activeSelf(), k == 2) << "layout " << k;
    const char* starts[] = {"12", "12", "8"};
    Transform* rows = ui()->levelBeginningPanel->transform()->GetChild(1);
    ASSERT_TRUE(rows->GetChild(2)->gameObject()->activeSelf());
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(count(s), starts[s]) << "slot " << s;
        EXPECT_TRUE(slot(s)->gameObject()->GetComponent<Image>()->sprite()) << "slot " << s << " has its picture";
        Transform* row = rows->GetChild(2)->GetChild(s);
        EXPECT_EQ(row->GetChild(0)->gameObject()->GetComponent<Label>()->text(), starts[s]);
        EXPECT_EQ(row->gameObject()->GetComponent<Image>()->sprite(),
                  slot(s)->gameObject()->GetComponent<Image>()->sprite());
    }

    // Turns until some goal has counted down; every slot follows its counter.
    bool counted = false;
    for (int turn = 0; turn < 8 && !counted; ++turn) {
        play(*board);
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(count(s), std::to_string(left(*board, s))) << "turn " << turn << ", slot " << s;
            counted = counted || left(*board, s) < std::stoi(starts[s]);
        }
    }
    ASSERT_TRUE(counted) << "eight turns collected no goal piece";
    EXPECT_FALSE(Object::FindObjectsOfType<PositionAnimator>(true).empty()) << "the pieces flew as copies";

    // One piece left of each colour: the next colour collected meets its goal.
    board->greenCount = board->greenCount > 0 ? 1 : 0;
    board->redCount = board->redCount > 0 ? 1 : 0;
    bool met = false;
    for (int turn = 0; turn < 8 && !met; ++turn) {
        play(*board);
        for (int s = 0; s < 2; ++s) {
            if (left(*board, s) != 0) continue;
            EXPECT_TRUE(done(s)) << "slot " << s << " shows its done mark";
            met = true;
        }
    }
    EXPECT_TRUE(met) << "no colour goal was met";
}

} // namespace
