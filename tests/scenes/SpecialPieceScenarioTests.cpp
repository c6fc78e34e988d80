// A special piece as a player makes and uses it: on level 4 started on its
// own (seeded), the big bomb lesson's slide (column 4 dragged up from its
// pointed dot) makes a group big enough to leave a special piece (a big
// bomb); a tap on it (a finger down and up on its cell, no
// movement) sets it off: the blast shows on screen, the board refills once
// and rests with one move spent for the tap, the piece gone, every cell
// filled again and every effect object cleared away.

#include "board/Board.h"
#include "pieces/Dot.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SoftwareRenderBackend.h"
#include "progression/PositionAnimator.h"
#include "scenes/TutorialDesign.h"
#include "BoardMoves.h"
#include "SceneStoreTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Board::Board;
using Ostrel::Enums::DotType;
using Ostrel::Enums::GameType;

namespace BoardMoves = Ostrel::Testing::BoardMoves;

namespace {

class SpecialPieceScenario : public Ostrel::Testing::SceneStoreTest {
protected:
    SpecialPieceScenario() { signIn(); }

    std::function<void(int)> stepper() {
        return [this](int n) { frames(n); };
    }

    // Level 4 after its opening, then its lesson's slide: the level's fixed
    // start makes it leave a big bomb. Answers the piece's cell.
    std::optional<Vector2Int> makeSpecialPiece() {
        board = startOnLevel(4);
        if (!board) return std::nullopt;
        frames(150);
        const auto& step = Ostrel::Scenes::TutorialDesign::Step(Ostrel::Enums::TutorialType::BigBombTutorial);
        const int by = Ostrel::Scenes::TutorialDesign::FingerCell(step).y - step.selected.y;
        BoardMoves::Drag({step.selected, true, by}, stepper());
        BoardMoves::WaitForRest(*board, stepper());
        if (board->gameType != GameType::Wait) {
            ADD_FAILURE() << "the slide's turn never ended";
            return std::nullopt;
        }
        frames(180); // the slide turn's match effects finish and clear away
        auto specials = BoardMoves::SpecialCells(*board);
        if (specials.empty()) {
            ADD_FAILURE() << "the seeded slide leaves a special piece";
            return std::nullopt;
        }
        return specials.front();
    }

    // Whether the object is a board piece or one of its parts.
    static bool OfAPiece(const GameObject& object) {
        for (Transform* t = object.transform(); t; t = t->parent())
            if (t->gameObject()->GetComponent<Dot>()) return true;
        return false;
    }

    // Live objects of the scene being played that are no part of a board
    // piece: the board, its tiles and frame, the interface, and any effect
    // still running. (The pieces differ in make-up: a special piece has more
    // parts than the dot that takes its cell.)
    // Goal copies that have landed stay, switched off, until the scene goes.
    static bool OfALandedGoalCopy(const GameObject& object) {
        const Transform* root = object.transform();
        while (root->parent()) root = root->parent();
        return root->gameObject()->GetComponent<Ostrel::MissionSystem::PositionAnimator>() &&
               !root->gameObject()->activeSelf();
    }
    static std::size_t ObjectsBesideThePieces() {
        const Scene* scene = &SceneManager::GetActiveScene();
        std::size_t count = 0;
        for (GameObject* object : Engine::current().liveObjects()) {
            if (object->scene() != scene) continue;
            if (!OfAPiece(*object) && !OfALandedGoalCopy(*object)) ++count;
        }
        return count;
    }

    // Objects made since `firstId` that are no part of a board piece and
    // draw something: the effects of a turn.
    static std::vector<Renderer*> EffectRenderersSince(std::uint64_t firstId) {
        std::vector<Renderer*> found;
        for (GameObject* object : Engine::current().liveObjects()) {
            if (object->GetInstanceID() < firstId || !object->activeInHierarchy()) continue;
            if (OfAPiece(*object)) continue;
            for (Renderer* renderer : object->GetComponents<Renderer>())
                if (renderer->enabled()) found.push_back(renderer);
        }
        return found;
    }
    static std::uint64_t NextObjectId() {
        std::uint64_t next = 0;
        for (GameObject* object : Engine::current().liveObjects())
            next = std::max(next, object->GetInstanceID() + 1);
        return next;
    }

    Board* board = nullptr;
};

// The seed of the engine (12345), the slide and the tap give this board; a
// change in any random draw, in the blast's cells or in the refill shows
// here. Update it only for an intended change of the game.
constexpr std::uint64_t kPinnedBoardAfterTheTap = 15834120003814500243ull;

// How far into the blast its picture is taken, counted from the frame its
// first effect object appears.
constexpr int kFramesIntoTheBlast = 10;

TEST_F(SpecialPieceScenario, a_tapped_special_piece_goes_off_and_the_board_rests_refilled_with_one_move_spent) {
    auto cell = makeSpecialPiece();
    ASSERT_TRUE(cell);
    const Ref<GameObject> piece = board->matchArray(cell->x, cell->y);
    EXPECT_EQ(piece->GetComponent<Dot>()->dotType, DotType::BigBomb) << "the seeded slide's group of eight or more";
    const int movesBefore = board->moveCount;
    const std::size_t objectsBefore = ObjectsBesideThePieces();

    BoardMoves::Tap(*cell, stepper());
    EXPECT_EQ(board->gameType, GameType::Play) << "the tap starts a turn";
    BoardMoves::WaitForRest(*board, stepper());
    ASSERT_EQ(board->gameType, GameType::Wait) << "the tap's turn ends";
    frames(120); // the blast's effects finish and clear away

    EXPECT_EQ(board->moveCount, movesBefore - 1) << "the tap spends one move";
    EXPECT_FALSE(piece) << "the tapped piece is gone";
    const auto after = BoardMoves::ColoursOf(*board);
    // Boxes stand among the colours on this level: every cell holds a piece.
    for (const Vector2Int empty : BoardMoves::EmptyCells(*board))
        ADD_FAILURE() << "cell " << empty.x << "," << empty.y << " holds a piece again";
    EXPECT_EQ(ObjectsBesideThePieces(), objectsBefore) << "every effect object of the blast is gone";
    EXPECT_EQ(BoardMoves::BoardHash(after), kPinnedBoardAfterTheTap) << "the seeded tap is replayed exactly";
}

// Mid-blast the picture around the tapped cell shows the blast: drawn as it
// is and drawn again with the turn's effect objects switched off, the two
// pictures differ there.
TEST_F(SpecialPieceScenario, the_blast_shows_around_the_tapped_cell_mid_turn) {
    auto cell = makeSpecialPiece();
    ASSERT_TRUE(cell);
    Screen::setSize(Screen::referenceWidth, Screen::referenceHeight);
    const std::uint64_t firstNew = NextObjectId();

    BoardMoves::Tap(*cell, stepper());
    std::vector<Renderer*> effects;
    for (int i = 0; i < 180 && effects.empty(); ++i) {
        frames(1);
        effects = EffectRenderersSince(firstNew);
    }
    ASSERT_FALSE(effects.empty()) << "the blast spawns its effect within 3 s of the tap";
    frames(kFramesIntoTheBlast);
    effects = EffectRenderersSince(firstNew);
    ASSERT_FALSE(effects.empty()) << "the blast is still on screen";

    SoftwareRenderBackend withEffects(Screen::referenceWidth, Screen::referenceHeight);
    SoftwareRenderBackend withoutEffects(Screen::referenceWidth, Screen::referenceHeight);
    ASSERT_TRUE(withEffects.ok() && withoutEffects.ok());
    auto& render = engine.system<RenderSystem>();
    render.drawFrame(withEffects);
    for (Renderer* renderer : effects) renderer->setEnabled(false);
    render.drawFrame(withoutEffects);
    for (Renderer* renderer : effects) renderer->setEnabled(true);

    // Pixels within a cell and a half of the tapped cell, every 4th.
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const Vector3 low = camera->WorldToScreenPoint({float(cell->x) - 1.5f, float(cell->y) - 1.5f, 0});
    const Vector3 high = camera->WorldToScreenPoint({float(cell->x) + 1.5f, float(cell->y) + 1.5f, 0});
    int sampled = 0, changed = 0;
    for (int x = int(low.x); x < int(high.x); x += 4)
        for (int y = int(low.y); y < int(high.y); y += 4) {
            const int row = Screen::height() - 1 - y;
            if (x < 0 || row < 0 || x >= Screen::width() || row >= Screen::height()) continue;
            ++sampled;
            if (withEffects.pixel(x, row) != withoutEffects.pixel(x, row)) ++changed;
        }
    ASSERT_GT(sampled, 100);
    EXPECT_GT(changed, sampled / 20) << changed << " of " << sampled << " pixels around the cell show the blast";
}

} // namespace
