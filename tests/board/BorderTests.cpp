// Borders: only the outer contour of the board keeps its edges; corners close
// the outline; a touching mask is nudged once.

#include "board/BoardFixture.h"
#include "board/Border.h"
#include "board/BorderController.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

namespace Ostrel::Testing {
namespace {

using Platform::GameObject;
using Platform::Vector3;

GameObject* named(GameObject* parent, const std::string& name) {
    for (GameObject* child : parent->children()) {
        if (child->name() == name) return child;
    }
    ADD_FAILURE() << "no child " << name << " under " << parent->name();
    return nullptr;
}

class BorderTest : public BoardTest {
protected:
    // Lets the edge ends find each other: contacts begin on the first fixed
    // step and the corners follow on the next ones.
    void Settle() { driver.advance(5); }

    // Whether the cell is outside the level or a hole.
    static bool Open(const std::vector<std::string>& rows, int x, int y) {
        const int h = static_cast<int>(rows.size());
        const int w = static_cast<int>(rows[0].size());
        if (x < 0 || y < 0 || x >= w || y >= h) return true;
        return rows[static_cast<std::size_t>(h - 1 - y)][static_cast<std::size_t>(x)] == '.';
    }
};

TEST_F(BorderTest, OnlyTheOuterContourOfABoardWithHolesKeepsItsEdges) {
    const std::vector<std::string> shapes[] = {
        {"BB"},                           // two tiles side by side
        {"B", "B"},                       // one above the other
        {"B.B", "BBB", ".BB"},            // holes on the edge and inside
        {"BBBB", "B..B", "B..B", "BBBB"}, // a ring
    };
    for (const auto& rows : shapes) {
        SCOPED_TRACE(rows[0] + "/" + rows.back());
        Board::Board* board = BuildBoard(LevelFrom(rows));
        Settle();
        for (int x = 0; x < board->allTilesA.width(); ++x) {
            for (int y = 0; y < board->allTilesA.height(); ++y) {
                GameObject* tile = board->allTilesA(x, y).get();
                if (!tile) continue;
                SCOPED_TRACE(tile->name());
                EXPECT_EQ(named(tile, "Left")->activeSelf(), Open(rows, x - 1, y));
                EXPECT_EQ(named(tile, "Right")->activeSelf(), Open(rows, x + 1, y));
                EXPECT_EQ(named(tile, "Top")->activeSelf(), Open(rows, x, y + 1));
                EXPECT_EQ(named(tile, "Bottom")->activeSelf(), Open(rows, x, y - 1));
            }
        }
        Platform::Object::Destroy(board->gameObject());
        driver.advance(1);
    }
}

TEST_F(BorderTest, OuterCornersRoundTheOutlineAndInnerCornersJoinTwoTiles) {
    // An L: the top-right cell is a hole, so (0, 1) and (1, 0) meet at an
    // inner corner below-left of it.
    Board::Board* board = BuildBoard(LevelFrom({"B.", "BB"}));
    Settle();
    GameObject* upper = board->allTilesA(0, 1).get();
    GameObject* lowerRight = board->allTilesA(1, 0).get();
    // (0, 1): its top-left and top-right corners are outer corners.
    EXPECT_TRUE(named(named(upper, "Left"), "LeftTop")->activeSelf());
    EXPECT_TRUE(named(named(upper, "Right"), "RightTop")->activeSelf());
    // Its left side runs on into (0, 0): no corner at its lower-left end.
    EXPECT_FALSE(named(named(upper, "Left"), "LeftDown")->activeSelf());
    // The inner corner: the right edge of (0, 1) meets the top edge of (1, 0).
    GameObject* inner = named(named(upper, "Right"), "LeftDown");
    ASSERT_TRUE(inner->activeSelf());
    EXPECT_EQ(inner->transform()->localPosition(), (Vector3{0, -0.47f, 0}));
    auto* innerEnd = named(named(upper, "Right"), "VD")->GetComponent<Border>();
    EXPECT_EQ(inner->GetComponent<Platform::SpriteRenderer>()->sprite(), innerEnd->corner01);
    // (1, 0): outer corners on its right side, its left side is inside the board.
    EXPECT_TRUE(named(named(lowerRight, "Right"), "RightTop")->activeSelf());
    EXPECT_TRUE(named(named(lowerRight, "Right"), "RightDown")->activeSelf());
    EXPECT_FALSE(named(lowerRight, "Left")->activeSelf());
}

TEST_F(BorderTest, AnEnabledTileStartsWithEveryEdgeShownAndEveryCornerHidden) {
    GameObject* tile = Platform::Object::Instantiate(Platform::ObjectTemplates::Get("SquareTile1"));
    auto* controller = tile->GetComponent<BorderController>();
    ASSERT_EQ(controller->childs.size(), 4u);
    ASSERT_EQ(controller->cornerChilds.size(), 8u);
    for (auto& edge : controller->childs) edge->SetActive(false);
    for (auto& corner : controller->cornerChilds) corner->SetActive(true);
    tile->SetActive(false);
    tile->SetActive(true);
    for (auto& edge : controller->childs) EXPECT_TRUE(edge->activeSelf());
    for (auto& corner : controller->cornerChilds) EXPECT_FALSE(corner->activeSelf());
    // A lone tile keeps all four edges and rounds all four corners.
    Settle();
    for (auto& edge : controller->childs) EXPECT_TRUE(edge->activeSelf());
    int cornersShown = 0;
    for (auto& corner : controller->cornerChilds) cornersShown += corner->activeSelf() ? 1 : 0;
    EXPECT_EQ(cornersShown, 4);
}

TEST_F(BorderTest, AMaskTouchingALeftEdgeIsNudgedOnceHoweverOftenTheContactBegins) {
    GameObject* tile = Platform::Object::Instantiate(Platform::ObjectTemplates::Get("SquareTile1"));
    GameObject* left = named(tile, "Left");
    // The left edge's ends lie on the tile's corner points x = -0.5.
    GameObject* mask = GameObject::Create("HoleMask");
    mask->setTag("Mask");
    mask->AddComponent<Platform::BoxCollider2D>()->setIsTrigger(true);
    mask->transform()->setPosition(Vector3{-1, 0, 0});
    mask->transform()->setLocalScale(Vector3{1, 1, 1});
    Settle();
    // Both ends of the left edge nudge it right once each; the top edge's
    // left end (a Top edge) touches it too and nudges it down once.
    const int ends = 2;
    auto expectNudged = [&] {
        EXPECT_NEAR(mask->transform()->position().x, -1 + ends * 0.149f, 1e-4f);
        EXPECT_NEAR(mask->transform()->localScale().x, 1 - ends * 0.0298f, 1e-4f);
        EXPECT_NEAR(mask->transform()->position().y, -0.0145f, 1e-4f);
        EXPECT_NEAR(mask->transform()->localScale().y, 1 - 0.029f, 1e-4f);
        EXPECT_EQ(log.count(Platform::LogType::Info, "Temas !!!"), ends + 1);
    };
    expectNudged();

    // Fault mended: the contact ending and beginning again nudged it again.
    for (int round = 0; round < 3; ++round) {
        const Vector3 p = mask->transform()->position();
        mask->transform()->setPosition(Vector3{p.x - 5, p.y, 0});
        Settle();
        mask->transform()->setPosition(p);
        Settle();
    }
    expectNudged();
    (void)left;
}

TEST_F(BorderTest, TheClosingRaiseReachesEveryBorderAndChangesNothing) {
    Board::Board* board = BuildBoard(LevelFrom({"BB"}));
    Settle();
    std::vector<bool> before;
    for (auto* tile : board->gameObject()->children()[0]->children()) {
        for (auto* edge : tile->children()) before.push_back(edge->activeSelf());
    }
    // Every border of a shown edge hears it: 8 ends a tile, less the 2 of
    // each hidden edge between the two tiles.
    EXPECT_EQ(Border::OnBorderClosePhysic.handlerCount(), 2u * 8u - 2u * 2u);
    Border::OnBorderClosePhysic.raise();
    std::vector<bool> after;
    for (auto* tile : board->gameObject()->children()[0]->children()) {
        for (auto* edge : tile->children()) after.push_back(edge->activeSelf());
    }
    EXPECT_EQ(before, after);
}

} // namespace
} // namespace Ostrel::Testing
