// The scene component: its events, the piece queries it asks, and what it
// tells the board and the interface.

#include "reference/smartdrop/SnapshotText.h"
#include "board/Board.h"
#include "pieces/Potential.h"
#include "pieces/SmartDrop.h"
#include "ui/UIManager.h"
#include "support/EngineTest.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

namespace {

using Ostrel::Enums::DotType;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::Vector2Int;
using Ostrel::Testing::EngineTest;
using Ostrel::Testing::EventSpy;

// Raises the smart drop component's static events and checks what comes out the other side: lists
// sent to the board, debug output, answers to queries and the state of its model. A snapshot goes
// in through OnSmartDrop with an optional board, the component completes and checks it, and its
// model does the deciding. Handlers that capture local variables are attached under the test's
// address and detached before those variables go out of scope.
class SmartDropComponent : public EngineTest {
protected:
    // The object is active, so the component is already listening when this returns. The object
    // owns it.
    SmartDrop* Make() {
        auto* object = GameObject::Create("SmartDrop");
        return object->AddComponent<SmartDrop>();
    }
};

TEST_F(SmartDropComponent, a_potential_check_reaches_the_board_hint_and_the_debug_labels) {
    SmartDrop* drop = Make();
    std::vector<std::size_t> lights;
    Ostrel::Board::Board::OnGamePotentialLight.attach(this, [&lights](std::vector<Potential>& list) {
        lights.push_back(list.size());
    });
    EventSpy debug(Ostrel::UserInterface::UIManager::OnSmartDebug);
    // Sliding the row right by one wraps the last red to the front and gives R R R G, so the check
    // has a move to find.
    SmartDropSnapshot s = SnapshotText::Board({"R R G R"});
    s.totalMoves = 10;
    SmartDrop::OnSmartDrop.raise(nullptr, s);
    // Detached before the first ASSERT: a failure there leaves the function, and the handler would
    // keep a reference to the dead list.
    Ostrel::Board::Board::OnGamePotentialLight.detachAll(this);
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(static_cast<int>(lights[0]), drop->model().potentials.size());
    EXPECT_GT(lights[0], 0u);
    EXPECT_EQ(debug.count(), 1u);
}

TEST_F(SmartDropComponent, decisions_level_scores_and_the_log_travel_through_its_events) {
    SmartDrop* drop = Make();
    SmartDrop::OnSmartLevelDifficultyScore.raise(30.0f);
    SmartDrop::OnSetDifficultyDecision.raise(100.0f);
    // The level score comes first and the decision second, both as text without decimals.
    EXPECT_EQ(SmartDrop::OnGetDifficultyScoresArray.raise(), (std::vector<std::string>{"30", "100"}));
    EXPECT_FLOAT_EQ(drop->model().playerDifficultyDecision, 100.0f);

    drop->setEnabled(false);
    SmartDrop::OnSetDifficultyDecision.raise(10.0f);
    EXPECT_FLOAT_EQ(drop->model().playerDifficultyDecision, 100.0f) << "a disabled component hears nothing";
    // With no listener left, the query gives back an empty list.
    EXPECT_TRUE(SmartDrop::OnGetDifficultyScoresArray.raise().empty());
}

TEST_F(SmartDropComponent, letters_are_asked_of_the_pieces_on_their_cells_once_per_snapshot) {
    Make();
    int asked = 0;
    SmartDrop::onSmartLetterType.attach(this, [&asked](int i, int j, DotType type) -> std::optional<std::string> {
        ++asked;
        if (i == 2 && j == 0 && type == DotType::Letter) return std::string("Q");
        return std::nullopt;
    });
    SmartDrop::onSmartLetterBasketType.attach(this, [](int i, int j, DotType) -> std::optional<std::string> {
        if (i == 3 && j == 1) return std::string("Q");
        return std::nullopt;
    });
    // The text puts the letter y at (2, 0) and a basket with x at (3, 1). Both read Q afterwards,
    // so the pieces' answers replace what the snapshot carried.
    SmartDropSnapshot s = SnapshotText::Board({". . . K:x", "R R A:y R"});
    s.totalMoves = 10;
    SmartDrop::OnSmartDrop.raise(nullptr, s);
    SmartDrop::onSmartLetterType.detachAll(this);
    SmartDrop::onSmartLetterBasketType.detachAll(this);
    // One letter cell means one question; the plain dots and the basket are not asked for a
    // letter.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(s.LetterOf({2, 0}), "Q");
    EXPECT_EQ(s.BasketLetterOf({3, 1}), "Q");
    EXPECT_EQ(s.LetterOf({0, 0}), "1") << "no letter stands there";
}

TEST_F(SmartDropComponent, without_a_board_a_refill_only_decides_and_a_broken_snapshot_changes_nothing) {
    SmartDrop* drop = Make();
    std::vector<std::pair<Vector2Int, int>> placed;
    // The hook takes the board by reference, so it cannot be called when the event carries a null
    // board.
    drop->placeDotOnBoard = [&placed](Ostrel::Board::Board&, Vector2Int cell, DotType, int index) {
        placed.emplace_back(cell, index);
    };
    SmartDropSnapshot s = SnapshotText::Board({"? ?", "R G"});
    s.isSmart = true;
    s.totalMoves = 10;
    SmartDrop::OnSmartDrop.raise(nullptr, s);
    EXPECT_TRUE(placed.empty()) << "without a board there is nothing to place on";
    EXPECT_EQ(drop->model().smartDotTypes.size(), 2u) << "the colours are still chosen";

    SmartDropSnapshot broken = SnapshotText::Board({"R G"});
    // The snapshot now has two cells but one type, and must be turned away before the model's
    // scores change.
    broken.type.pop_back();
    const auto before = drop->model().difficultyScores;
    SmartDrop::OnSmartDrop.raise(nullptr, broken);
    EXPECT_EQ(drop->model().difficultyScores, before);
    EXPECT_TRUE(log.anyContains("snapshot ignored"));
}

} // namespace
