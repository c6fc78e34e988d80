// The jokers in the real game scene: on level 9, each joker armed as the
// joker bar arms it and used by a finger on a plain dot through the input
// layer plays its effect from the game's own templates, and the board rests
// again with no move spent, every cell filled and the joker's effect objects
// gone.

#include "board/Board.h"
#include "pieces/Dot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "SceneStoreTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Board::Board;
using Ostrel::Enums::GameType;
using Ostrel::Enums::JokerType;

namespace {

class JokerScenario : public Ostrel::Testing::SceneStoreTest {
protected:
    JokerScenario() { signIn(); }

    // A plain dot away from the board's edge, to touch.
    static std::optional<Vector2Int> PlainCell(const Board& board) {
        const int w = board.levelSO->width, h = board.levelSO->height;
        for (int y = h / 2; y < h - 1; ++y) {
            for (int x = 1; x < w - 1; ++x) {
                GameObject* object = board.matchArray(x, y).get();
                const Dot* dot = object ? object->GetComponent<Dot>() : nullptr;
                if (dot && dot->itemType == Ostrel::Enums::ItemType::Dot &&
                    dot->tileKind == Ostrel::Enums::TileKind::Dot && dot->breakableCount == 0)
                    return Vector2Int(x, y);
            }
        }
        return std::nullopt;
    }
    void TapCell(Vector2Int cell) {
        const Vector3 at = Camera::main()->WorldToScreenPoint({float(cell.x), float(cell.y), 0.0f});
        ScriptedInput::Press({at.x, at.y});
        frames(2);
        ScriptedInput::Release({at.x, at.y});
        frames(2);
    }
    // Live effect objects of that name standing on their own at the top of
    // the scene (the parts an effect takes off its copy stand there too).
    static int Live(const std::string& name) {
        int n = 0;
        for (Transform* t : Object::FindObjectsOfType<Transform>()) {
            GameObject* go = t->gameObject();
            if (!t->parent() && !go->isTemplate() && go->name() == name && !go->isDestroyRequested()) ++n;
        }
        return n;
    }
};

struct JokerCase {
    const char* what;
    JokerType joker;
    std::vector<std::string> effects; // copies seen under way, gone once the board rests
};

class JokerScenarioCases : public JokerScenario, public ::testing::WithParamInterface<JokerCase> {};

TEST_P(JokerScenarioCases, a_joker_used_on_level_nine_plays_its_effect_and_the_board_rests_with_no_move_spent) {
    const JokerCase& c = GetParam();
    Board* board = startOnLevel(9);
    ASSERT_NE(board, nullptr);
    const int moves = board->moveCount;
    const std::optional<Vector2Int> cell = PlainCell(*board);
    ASSERT_TRUE(cell);

    Board::onCheckJoker.raise(c.joker);
    if (c.joker != JokerType::Shuffle) TapCell(*cell);
    EXPECT_EQ(board->gameType, GameType::Play) << "the joker's turn holds the board";
    std::vector<bool> seen(c.effects.size(), false);
    bool rested = false;
    for (int i = 0; i < 60 * 12 && !rested; ++i) {
        frames(1);
        for (std::size_t k = 0; k < c.effects.size(); ++k) seen[k] = seen[k] || Live(c.effects[k]) > 0;
        rested = i > 60 * 4 && board->gameType == GameType::Wait;
    }
    ASSERT_TRUE(rested);
    seconds(2.0); // the effects' own ends
    for (std::size_t k = 0; k < c.effects.size(); ++k) {
        EXPECT_TRUE(seen[k]) << c.effects[k] << " never showed";
        EXPECT_EQ(Live(c.effects[k]), 0) << c.effects[k] << " left behind";
    }
    EXPECT_EQ(board->moveCount, moves);
    for (int x = 0; x < board->levelSO->width; ++x) {
        for (int y = 0; y < board->levelSO->height; ++y) {
            if (!board->spaceArray(x, y)) EXPECT_TRUE(board->matchArray(x, y)) << x << ", " << y;
        }
    }
    EXPECT_EQ(log.count(LogType::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Jokers, JokerScenarioCases,
    ::testing::Values(JokerCase{"hammer", JokerType::Hammer, {"JokerHammer(Clone)", "JokerHammerStrike(Clone)"}},
                      JokerCase{"toothbrush", JokerType::Horizontal,
                                {"JokerToothBrushTrail(Clone)", "ToothBrush", "JokerTrailHit(Clone)"}},
                      JokerCase{"shower", JokerType::Vertical, {"JokerShowerTrail(Clone)", "Shower"}},
                      JokerCase{"shuffle", JokerType::Shuffle, {"JokerShuffleDuck(Clone)"}}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
