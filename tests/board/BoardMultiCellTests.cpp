// Multi-cell pieces on the board: the 2 x 2 tubs and the square monsters
// share one set of layers across their cells, lose them once per match pass
// (a plain tub for every hit), show their layers on the anchor, leave the
// board whole and count their goal once; the smart drop asks them cell by
// cell; a tub's water loop follows the sound switch. Level files must name
// every square whole.

#include "board/BoardFixture.h"
#include "events/MissionManagerEvents.h"
#include "foundation/SoundCatalogue.h"
#include "foundation/SoundManager.h"
#include "pieces/Monster.h"
#include "pieces/MultiDot.h"
#include "pieces/SmartDrop.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Ostrel::Testing {
namespace {

using Enums::GameType;
using Enums::Missiontype;
using Enums::TileKind;
using Platform::GameObject;
using Platform::Vector2Int;
using Platform::Vector3;

using GoalSpy = EventSpy<MissionSystem::MissionManagerEvents::GameLevelMissionInfo>;

// Counts the calls whose second value is this mission. Amounts are not added up, so a goal raised
// once for a whole tub gives 1, and one raised per cell would give 4.
int GoalsOf(const GoalSpy& goals, Missiontype mission) {
    int n = 0;
    for (const auto& call : goals.calls()) n += std::get<1>(call) == mission ? 1 : 0;
    return n;
}

bool InList(const ObjectList& list, const GameObject* object) {
    return std::any_of(list.begin(), list.end(), [object](const auto& entry) { return entry.get() == object; });
}

// Puts a square piece into a level: `anchor` names the top-left cell's
// template, the other cells take "<anchor>Cell".
void Place(LevelSO& level, const std::string& anchor, int x, int y, int side) {
    // y grows upwards, so the square runs down from its anchor: "WashBash3" at (1, 2) with side 2
    // also writes "WashBash3Cell" to (1, 1), (2, 2) and (2, 1). The caller must keep the square on
    // the board, since a negative y - oy would wrap to a huge index in the cast.
    for (int ox = 0; ox < side; ++ox) {
        for (int oy = 0; oy < side; ++oy) {
            DotInfo& cell = level.column(x + ox)[static_cast<std::size_t>(y - oy)];
            cell.dotObject = Platform::ObjectTemplates::Get(ox == 0 && oy == 0 ? anchor : anchor + "Cell");
            cell.isRandom = false;
        }
    }
}

// Copies of an effect template made so far, and where the last one stands.
std::vector<GameObject*> Copies(const std::string& name) {
    // The search covers the whole scene and goes by exact name, so the template itself is left
    // out, while copies from an earlier case still count until they are destroyed.
    std::vector<GameObject*> found;
    for (auto* t : Platform::Object::FindObjectsOfType<Platform::Transform>(true)) {
        if (t->gameObject()->name() == name + "(Clone)") found.push_back(t->gameObject());
    }
    return found;
}

class BoardMultiCellTest : public BoardTest {
protected:
    BoardMultiCellTest() { GameObject::Create("SmartDrop")->AddComponent<SmartDrop>(); }

    // A playing board from rows (holes where the pieces go) and the pieces.
    struct Piece {
        std::string name;
        int x, y, side;
    };
    Board::Board* Ready(const std::vector<std::string>& rows, const std::vector<Piece>& pieces) {
        auto asset = LevelFrom(rows);
        // The squares have to be in the level before BuildBoard reads it. The state is set to Wait
        // only after the start has run, so a test begins on an idle board.
        for (const Piece& p : pieces) Place(*asset, p.name, p.x, p.y, p.side);
        asset->grassCount = 1; // a goal nothing counts down: the level plays on
        Board::Board* board = BuildBoard(asset);
        board->moveCount = 10;
        // 1.1 s carries the board past what happens one second into a level; the water loop test
        // relies on the loop already playing when Ready returns.
        driver.advanceSeconds(1.1);
        board->gameType = GameType::Wait;
        return board;
    }

    template <class T = MultiCellDot>
    static T* CellAt(Board::Board& board, int x, int y) {
        // Gives null when the cell holds another kind of piece, which is how the identifier test
        // tells the squares from the dots around them.
        return dynamic_cast<T*>(PieceAt(board, x, y));
    }
    static std::vector<MultiCellDot*> Cells(Board::Board& board, int x, int y, int side) {
        std::vector<MultiCellDot*> cells;
        // Place subtracts its steps from y and this adds them, so both name the same cells only
        // while Offsets counts y downwards. A cell without a multi-cell piece leaves a null, which
        // the callers do not check.
        for (const Vector2Int o : MultiCellDot::Offsets(side)) cells.push_back(CellAt(board, x + o.x, y + o.y));
        return cells;
    }

    // The anchor's effects replaced by markers Fx0 to Fx<n - 1>, to count.
    static void MarkEffects(MultiCellDot& anchor, int n) {
        // The old list is emptied first so that marker number k sits at index k; the name of a
        // copy then tells which index the tub played.
        anchor.piecesVFX.clear();
        for (int k = 0; k < n; ++k) anchor.piecesVFX.push_back(GameObject::Create("Fx" + std::to_string(k)));
    }

    // A new match pass: every piece may take a hit again.
    static void NewPass() { Board::Board::OnDotSetDemagable.raise(); }
    static void Hit(Board::Board& board, Vector2Int cell) { Inside(board).ActionDot(cell, false); }
};

// A blue row under the tub at (1, 2): two of its matched dots touch the tub.
const std::vector<std::string> kTubOverBlueRow = {
    "GOPYR",
    "R..OP",
    "O..GY",
    "BBBRO",
};

// The blue dots at (1, 0) and (2, 0) touch the tub's cells (1, 1) and (2, 1), so one match brings
// two hits. From 3 layers the wash-bash tub loses one and keeps 2, while the plain one loses two
// and keeps 1. The effect index is the layer count before the loss: 3, then 2.
TEST_F(BoardMultiCellTest, ATubHitOnTwoCellsByOneMatchLosesOneLayerUnlessItIsPlain) {
    const struct {
        const char* name;
        const char* tub;
        int layersLeft;
        std::vector<int> effects; // layer effects played, once each
    } cases[] = {
        {"wash-bash tub: one layer a pass", "WashBash3", 2, {3}},
        {"plain tub: a layer for every hit", "WashBashNull3", 1, {3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board::Board* board = Ready(kTubOverBlueRow, {{c.tub, 1, 2, 2}});
        auto* anchor = CellAt<MultiDot>(*board, 1, 2);
        ASSERT_NE(anchor, nullptr);
        MarkEffects(*anchor, 4);
        GoalSpy goals(MissionSystem::MissionManagerEvents::onLevelMissionInfo);
        board->gameType = GameType::Play;
        Inside(*board).AutomaticMatch(false);

        for (MultiCellDot* cell : Cells(*board, 1, 2, 2)) {
            EXPECT_EQ(cell->breakableCount, c.layersLeft);
            EXPECT_TRUE(InList(board->currentDots, cell->gameObject()));
        }
        // Pictures are indexed from 0 and one is shown per layer: with 2 left, pictures 0 and 1
        // stay on and picture 2 goes off.
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(anchor->pieces[static_cast<std::size_t>(k)]->activeSelf(), k < c.layersLeft) << "picture " << k;
        }
        // Counting starts at 1 because effect 0 belongs to the tub's departure, which neither case
        // reaches.
        for (int k = 1; k < 4; ++k) {
            const auto copies = Copies("Fx" + std::to_string(k));
            const bool played = std::find(c.effects.begin(), c.effects.end(), k) != c.effects.end();
            ASSERT_EQ(copies.size(), played ? 1u : 0u) << "effect " << k;
            // The effect stands in the middle of the square, not on the anchor: columns 1 and 2
            // and rows 1 and 2 average to (1.5, 1.5).
            if (played) EXPECT_EQ(copies.front()->transform()->position(), Vector3(1.5f, 1.5f, 0.0f));
        }
        EXPECT_EQ(GoalsOf(goals, Missiontype::WashBash), 0);
        ASSERT_TRUE(driver.runUntil([&] { return board->gameType == GameType::Wait; }, 1200));
        GameObject::Destroy(board->gameObject());
        // Copies counts by name across the scene. Without this, the Fx3 copy of the first case
        // would still be there in the second, which would then find two where it expects one.
        for (int k = 0; k < 4; ++k)
            for (GameObject* copy : Copies("Fx" + std::to_string(k))) GameObject::Destroy(copy);
        driver.advance(1);
    }
}

// The effect index follows the layer count before the hit but stops at the last entry. With 3, 2
// and then 1 layers it would be 3, 2 and 1; the list ends at 1, so Fx1 plays each time and its
// copies grow to 1, 2 and 3.
TEST_F(BoardMultiCellTest, LayersPastTheTubsPicturesKeepItsLastPictureAndPlayItsLastEffect) {
    // One picture and two effects, but three layers.
    Board::Board* board = Ready(kTubOverBlueRow, {{"WashBash1", 1, 2, 2}});
    for (MultiCellDot* cell : Cells(*board, 1, 2, 2)) cell->breakableCount = 3;
    auto* anchor = CellAt<MultiDot>(*board, 1, 2);
    ASSERT_EQ(anchor->pieces.size(), 1u);
    MarkEffects(*anchor, 2);
    for (int layersLeft : {2, 1, 0}) {
        NewPass();
        Hit(*board, {2, 1});
        EXPECT_EQ(anchor->breakableCount, layersLeft);
        EXPECT_EQ(anchor->pieces[0]->activeSelf(), layersLeft > 0);
        EXPECT_EQ(Copies("Fx1").size(), static_cast<std::size_t>(3 - layersLeft));
    }
    EXPECT_TRUE(Copies("Fx0").empty()) << "the tub still stands";
}

// A tub with one layer needs two passes: the first takes the layer from 1 to 0 and leaves the tub
// standing bare, the second takes it off the board.
TEST_F(BoardMultiCellTest, ABareTubLeavesWholeOnALaterPassAndCountsItsGoalOnce) {
    Board::Board* board = Ready(kTubOverBlueRow, {{"WashBash1", 1, 2, 2}});
    board->washBashCount = 2;
    auto* anchor = CellAt<MultiDot>(*board, 1, 2);
    MarkEffects(*anchor, 2);
    // The cells are collected while the tub stands, so the later checks need not find them on the
    // board. No frame passes before the last check, so the pointers stay usable even after
    // destruction is requested.
    const std::vector<MultiCellDot*> cells = Cells(*board, 1, 2, 2);
    GoalSpy goals(MissionSystem::MissionManagerEvents::onLevelMissionInfo);

    NewPass();
    Hit(*board, {1, 1});
    Hit(*board, {2, 1}); // its last layer went in this pass: it stands
    for (MultiCellDot* cell : cells) {
        EXPECT_FALSE(cell->gameObject()->isDestroyRequested());
        EXPECT_TRUE(InList(board->currentDots, cell->gameObject()));
        EXPECT_EQ(board->spaceEnum(cell->x, cell->y), TileKind::MultiDot);
    }

    NewPass();
    Hit(*board, {2, 1});
    Hit(*board, {1, 1}); // the same frame: nothing left to take
    for (MultiCellDot* cell : cells) {
        EXPECT_TRUE(cell->gameObject()->isDestroyRequested());
        EXPECT_FALSE(InList(board->currentDots, cell->gameObject()));
        EXPECT_EQ(board->spaceEnum(cell->x, cell->y), TileKind::Dot) << "the cell may be refilled";
    }
    EXPECT_EQ(GoalsOf(goals, Missiontype::WashBash), 1);
    EXPECT_EQ(board->washBashCount, 1);
    ASSERT_EQ(Copies("Fx0").size(), 1u);
    EXPECT_EQ(Copies("Fx0").front()->transform()->position(), Vector3(1.5f, 1.5f, 0.0f));
}

// The bar counts passes, not layers: three layers plus the pass that removes the bare monster make
// 4. The layers go 2, 1, 0 while the bar shows 3/4, 2/4, 1/4, so after the third pass the monster
// still stands with no layer and a quarter of its bar.
TEST_F(BoardMultiCellTest, AMonsterShowsItsHealthPassByPassAndLeavesOnTheFourthPass) {
    Board::Board* board = Ready(
        {
            "GOPYR",
            "R...P",
            "O...Y",
            "B...G",
            "YRGOB",
        },
        {{"Monster3x3L3", 1, 3, 3}});
    board->monsterBlueCount = 2;
    auto* anchor = CellAt<Monster>(*board, 1, 3);
    ASSERT_NE(anchor, nullptr);
    ASSERT_NE(anchor->healthBar.get(), nullptr);
    EXPECT_EQ(anchor->maxHealth, 4);
    EXPECT_FLOAT_EQ(anchor->healthBar->fillAmount(), 1.0f);
    // The bar stands over the middle of the square's top edge.
    const Vector3 bar = anchor->healthBar->transform()->parent()->position();
    // Columns 1 to 3 have their middle at 2. The top row is 3, its upper edge lies half a cell
    // higher at 3.5, and the bar stands 0.05 above that.
    EXPECT_FLOAT_EQ(bar.x, 2.0f);
    EXPECT_FLOAT_EQ(bar.y, 3.55f);
    const std::vector<MultiCellDot*> cells = Cells(*board, 1, 3, 3);
    GoalSpy goals(MissionSystem::MissionManagerEvents::onLevelMissionInfo);

    for (int pass = 1; pass <= 3; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        NewPass();
        Hit(*board, {1, 3});
        Hit(*board, {3, 1}); // one layer a pass, whichever cells are hit
        // This must be read before time moves on: 0.3 s later the sprite has its default material
        // back.
        EXPECT_EQ(anchor->sprite->material(), anchor->hitMat) << "the hit shows";
        driver.advanceSeconds(0.3);
        EXPECT_FLOAT_EQ(anchor->healthBar->fillAmount(), static_cast<float>(4 - pass) / 4.0f);
        EXPECT_EQ(anchor->sprite->material(), anchor->defaultMat);
        for (MultiCellDot* cell : cells) {
            EXPECT_EQ(cell->breakableCount, 3 - pass);
            EXPECT_FALSE(cell->gameObject()->isDestroyRequested());
        }
    }
    EXPECT_EQ(GoalsOf(goals, Missiontype::MonsterBlue), 0);

    NewPass();
    Hit(*board, {2, 2});
    for (MultiCellDot* cell : cells) EXPECT_TRUE(cell->gameObject()->isDestroyRequested());
    EXPECT_EQ(GoalsOf(goals, Missiontype::MonsterBlue), 1);
    EXPECT_EQ(board->monsterBlueCount, 1);
}

// A 4 x 4 monster anchored at (2, 7) and a tub anchored at (0, 2).
const std::vector<std::string> kTwoPieces = {
    "GOPYRGO",
    "RO....P",
    "OY....Y",
    "BG....G",
    "YR....B",
    "GOPYRGO",
    "..BRPOY",
    "..YGORP",
    "GOPYRGO",
};

// With two squares on one board the identifier has to be the anchor's own id and not a value
// common to both. The walk over the 7 x 9 cells also shows that the dots around them are not
// multi-cell pieces.
TEST_F(BoardMultiCellTest, EveryCellOfASquareCarriesItsAnchorsIdentifier) {
    Board::Board* board = Ready(kTwoPieces, {{"Monster4x4L1", 2, 7, 4}, {"WashBash3", 0, 2, 2}});
    const auto* monster = CellAt(*board, 2, 7);
    const auto* tub = CellAt(*board, 0, 2);
    ASSERT_TRUE(monster && tub);
    EXPECT_NE(monster->multiDotID, 0u);
    EXPECT_EQ(monster->multiDotID, monster->id);
    EXPECT_EQ(tub->multiDotID, tub->id);
    EXPECT_NE(monster->multiDotID, tub->multiDotID);
    for (int x = 0; x < 7; ++x) {
        for (int y = 0; y < 9; ++y) {
            const auto* cell = CellAt(*board, x, y);
            const bool inMonster = x >= 2 && x <= 5 && y >= 4 && y <= 7;
            const bool inTub = x <= 1 && y >= 1 && y <= 2;
            ASSERT_EQ(cell != nullptr, inMonster || inTub) << x << ", " << y;
            if (cell) EXPECT_EQ(cell->multiDotID, inMonster ? monster->id : tub->id) << x << ", " << y;
        }
    }
    // Only the anchors count their layers: 1 for the monster, 3 for the tub.
    int layers = 0;
    // The listeners add to the int passed in, so it has to start at 0. If covered cells answered
    // too, the total would be 16 x 1 + 4 x 3 = 28 instead of 4.
    Board::Board::OnCalculateDotCombinMission.raise(layers);
    EXPECT_EQ(layers, 4);
}

// The answer is whether the asked cell itself is in the list. (2, 7) and (5, 4) belong to the same
// monster, yet asking (2, 7) with only (5, 4) listed gives false, so being in the same square is
// not enough.
TEST_F(BoardMultiCellTest, TheSmartDropsQuestionIsAnsweredByTheCellAsked) {
    Board::Board* board = Ready(kTwoPieces, {{"Monster4x4L1", 2, 7, 4}, {"WashBash3", 0, 2, 2}});
    ASSERT_NE(board, nullptr);
    const std::vector<Vector2Int> monsterCell{{5, 4}}, tubCell{{1, 1}}, both{{1, 1}, {5, 4}};
    const struct {
        Vector2Int asked;
        std::vector<Vector2Int> others;
        // An empty optional means that no piece answered; false means that a piece stands there
        // but its cell is not in the list.
        std::optional<bool> answer;
    } cases[] = {
        {{5, 4}, monsterCell, true}, {{5, 4}, tubCell, false}, {{5, 4}, both, true},
        {{1, 1}, tubCell, true},     {{1, 1}, monsterCell, false}, {{2, 7}, monsterCell, false},
        {{6, 0}, both, std::nullopt}, // no piece of either there
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SmartDrop::OnSmartCheckMultiDot.raise(c.asked.x, c.asked.y, c.others), c.answer)
            << c.asked.x << ", " << c.asked.y;
    }
}

// Nine cells stand on the board, but the total is 2 and not 18, as only the anchor adds its
// layers.
TEST_F(BoardMultiCellTest, AThreeByThreeMonsterWithTwoLayersAddsTwoToTheLayerTotal) {
    Ready(
        {
            "GOPYR",
            "R...P",
            "O...Y",
            "B...G",
            "YRGOB",
        },
        {{"Monster3x3L2", 1, 3, 3}});
    int layers = 0;
    Board::Board::OnCalculateDotCombinMission.raise(layers);
    EXPECT_EQ(layers, 2);
}

// The tub's water loop starts a second into the level and keeps playing;
// the player's sound switch silences it, whether it was off before the
// level started or is turned off while the water runs.
TEST_F(BoardMultiCellTest, TheTubsWaterLoopFollowsThePlayersSoundSwitch) {
    Sound::SoundCatalogue::Create();
    // The tub does not exist yet and cannot hear this event, so it has to pick up the setting when
    // its loop starts.
    Sound::SoundManager::onSoundOnOff.raise(false); // off before the level starts
    Board::Board* board = Ready(kTubOverBlueRow, {{"WashBash3", 1, 2, 2}});
    auto* anchor = CellAt<MultiDot>(*board, 1, 2);
    ASSERT_NE(anchor, nullptr);
    Platform::AudioSource* water = anchor->waterSFX.get();
    ASSERT_NE(water, nullptr);
    ASSERT_NE(water->clip(), nullptr) << "the water clip is shipped";
    EXPECT_EQ(water->clip()->name(), "WashBashWater");
    // The switch works through mute and leaves the loop running, so playing and muted at once is
    // the expected state and turning the sound on needs no restart.
    EXPECT_TRUE(water->isPlaying());
    EXPECT_TRUE(water->loop());
    EXPECT_TRUE(water->mute()) << "switched off before the start";

    Sound::SoundManager::onSoundOnOff.raise(true);
    EXPECT_FALSE(water->mute());
    driver.advanceSeconds(0.5);
    EXPECT_TRUE(water->isPlaying());
    Sound::SoundManager::onSoundOnOff.raise(false);
    EXPECT_TRUE(water->mute()) << "switched off while it plays";
}

// ---- Level files -------------------------------------------------------------------------

class MultiCellLevelFileTest : public BoardTest {};

// Each case writes templates over plain rows and sends the level through ToJson and Parse. Errors
// name the column, then the row from the bottom: cell (2, 1) is dot2[1]. Left as it was, that cell
// still holds the P of "OGPGY", hence "Purple" in one expected text.
TEST_F(MultiCellLevelFileTest, ASquareMustBeNamedWholeFromItsTopLeftAnchor) {
    const std::vector<std::string> rows = {
        "GOPYR",
        "ROYOP",
        "OGPGY",
        "BRBRO",
    };
    // Many cases take the tub anchored at (1, 2) and spoil one thing about it. The two squares
    // sharing a cell are each whole and overlap at (1, 2), so only the double cover is at fault.
    const struct {
        const char* name;
        std::vector<std::tuple<int, int, const char*>> cells; // (x, y, template), applied in order
        const char* lock = nullptr;                           // a lock side on (2, 1)
        bool randomAnchor = false;
        const char* fault; // expected start of the error after the file name; none: the level loads
    } cases[] = {
        {"a whole tub", {{1, 2, "WashBash3"}, {2, 2, "WashBash3Cell"}, {1, 1, "WashBash3Cell"}, {2, 1, "WashBash3Cell"}},
         nullptr, false, nullptr},
        {"past the right edge", {{4, 2, "WashBash3"}}, nullptr, false, "dot4[2].dotObject: "},
        {"past the bottom", {{1, 0, "WashBash3"}, {2, 0, "WashBash3Cell"}}, nullptr, false, "dot1[0].dotObject: "},
        {"a dot in the square", {{1, 2, "WashBash3"}, {2, 2, "WashBash3Cell"}, {1, 1, "WashBash3Cell"}}, nullptr, false,
         "dot2[1].dotObject: holds \"Purple\""},
        {"a hole in the square", {{1, 2, "WashBash3"}, {2, 2, "WashBash3Cell"}, {1, 1, "WashBash3Cell"}, {2, 1, ""}},
         nullptr, false, "dot2[1].dotObject: holds a hole"},
        {"a cell with other layers",
         {{1, 2, "WashBash3"}, {2, 2, "WashBash3Cell"}, {1, 1, "WashBash3Cell"}, {2, 1, "WashBash2Cell"}}, nullptr,
         false, "dot2[1].dotObject: holds \"WashBash2Cell\""},
        {"a cell of the other type",
         {{1, 2, "WashBash3"}, {2, 2, "WashBashNull3Cell"}, {1, 1, "WashBash3Cell"}, {2, 1, "WashBash3Cell"}}, nullptr,
         false, "dot2[2].dotObject: "},
        {"a monster's cell in a tub",
         {{1, 2, "WashBash3"}, {2, 2, "WashBash3Cell"}, {1, 1, "Monster3x3L3Cell"}, {2, 1, "WashBash3Cell"}}, nullptr,
         false, "dot1[1].dotObject: "},
        {"an anchor inside another square",
         {{1, 2, "WashBash3"}, {2, 2, "WashBash3Cell"}, {1, 1, "WashBash3Cell"}, {2, 1, "WashBash3"}}, nullptr, false,
         "dot2[1].dotObject: "},
        {"a covered cell without its anchor", {{3, 0, "WashBash3Cell"}}, nullptr, false,
         "dot3[0].dotObject: a covered cell with no anchor"},
        {"two squares sharing a cell",
         {{0, 2, "WashBash3"}, {1, 2, "WashBash3Cell"}, {0, 1, "WashBash3Cell"}, {1, 1, "WashBash3Cell"},
          {1, 3, "WashBash3"}, {2, 3, "WashBash3Cell"}, {2, 2, "WashBash3Cell"}},
         nullptr, false, "dot1[2].dotObject: covered by "},
        {"a lock on a covered cell",
         {{1, 2, "WashBash3"}, {2, 2, "WashBash3Cell"}, {1, 1, "WashBash3Cell"}, {2, 1, "WashBash3Cell"}}, "T", false,
         "dot2[1].lockLevel: "},
        {"a random anchor",
         {{1, 2, "WashBash3"}, {2, 2, "WashBash3Cell"}, {1, 1, "WashBash3Cell"}, {2, 1, "WashBash3Cell"}}, nullptr,
         true, "dot1[2].isRandom: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto level = LevelFrom(rows);
        for (const auto& [x, y, name] : c.cells) {
            DotInfo& cell = level->column(x)[static_cast<std::size_t>(y)];
            // An empty name stores a null template, which the parser reports as a hole.
            cell.dotObject = *name ? Platform::ObjectTemplates::Get(name) : nullptr;
        }
        if (c.lock) level->column(2)[1].lockLevel = c.lock;
        if (c.randomAnchor) level->column(1)[2].isRandom = true;
        std::string error;
        auto parsed = LevelSO::Parse(level->ToJson(), "multi.json", &error);
        if (!c.fault) {
            EXPECT_TRUE(parsed) << error;
            continue;
        }
        EXPECT_FALSE(parsed);
        // rfind with position 0 matches only at the start, so this is a prefix test: whatever
        // follows the expected text in the message is free to change.
        EXPECT_EQ(error.rfind(std::string("multi.json: ") + c.fault, 0), 0u) << error;
    }
}

} // namespace
} // namespace Ostrel::Testing
