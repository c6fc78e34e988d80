// The smart drop on boards of real pieces: toys, baskets, letters, letter
// baskets, eggs, generators, blocks, walls, tubs and monsters built by the
// board from text and from the shipped levels. Every snapshot the board
// hands the smart drop (with the pieces' answers about their cells) is run
// through the reference written plainly from the smart drop's rules, and
// the game's component must decide exactly what the reference decides:
// runs, potentials, tallies, cards, colours, random draws and log lines.
// The snapshot itself is held to the text the board was drawn from.

#include "board/BoardFixture.h"
#include "events/UIManagerEvents.h"
#include "pieces/SmartDrop.h"
#include "pieces/SmartDropSnapshot.h"
#include "platform/device/AssetFolder.h"
#include "reference/smartdrop/SmartDropDigest.h"
#include "reference/smartdrop/SmartDropReference.h"
#include "reference/smartdrop/SmartDropSides.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Ostrel::Testing {
namespace {

using Enums::DotType;
using Enums::GameStatus;
using Enums::GameType;
using Enums::TileKind;
using Platform::GameObject;
using Platform::Vector2Int;
using Cells = std::vector<Vector2Int>;

constexpr std::uint64_t kSeed = 4242;

// The smart drop of the scene and the reference side by side: a handler
// attached before the component runs the reference on a copy of each
// snapshot, with the pieces' answers asked as the component asks them; one
// attached after it compares the component's state with the reference's.
class SmartDropRealPieceTest : public BoardTest {
protected:
    SmartDropRealPieceTest() : literal(kSeed) {
        SmartDrop::OnSmartDrop.attach(this, [this](Board::Board*, SmartDropSnapshot& snapshot) { Before(snapshot); });
        smartDrop = GameObject::Create("SmartDrop")->AddComponent<SmartDrop>();
        SmartDrop::OnSmartDrop.attach(this, [this](Board::Board*, SmartDropSnapshot&) { After(); });
        SmartDropModel& game = smartDrop->model();
        game.rnd = Platform::Rng(kSeed);
        game.randomDraws = 0;
        SmartDropSides::Watch(literal, literalHeard);
        Overhear(game);
    }
    ~SmartDropRealPieceTest() override { SmartDrop::OnSmartDrop.detachAll(this); }

    // The component keeps telling the board; what it says is noted too.
    void Overhear(SmartDropModel& game) {
        auto& out = game.outlet;
        out.potentialLight = [this, next = out.potentialLight](const PotentialList& p) {
            gameHeard.lines.push_back(SmartDropDigest::LightLine(p.size()));
            if (next) next(p);
        };
        out.addedCombineBombs = [this, next = out.addedCombineBombs](std::vector<Vector2Int>& pair) {
            gameHeard.lines.push_back(SmartDropDigest::CombineLine(pair));
            if (next) next(pair);
        };
        out.placeDot = [this, next = out.placeDot](Vector2Int cell, DotType color, int index) {
            gameHeard.lines.push_back(SmartDropDigest::PlaceLine(cell, color, index));
            if (next) next(cell, color, index);
        };
        out.smartDebug = [this, next = out.smartDebug](const std::string& a, const std::string& b,
                                                        const std::string& c) {
            gameHeard.lines.push_back(SmartDropDigest::DebugLine(a, b, c));
            if (next) next(a, b, c);
        };
    }

    void Before(const SmartDropSnapshot& snapshot) {
        SmartDropSnapshot asked = snapshot;
        SmartDrop::AskPieceQueries(asked);
        sent.push_back(asked);
        literalCopy = asked;
        literalHeard.lines.clear();
        gameHeard.lines.clear();
        literal.BoardSmartDrop(literalCopy);
        literalDigest = SmartDropSides::Digest(literal, literalHeard);
    }

    void After() {
        const SmartDropModel& game = smartDrop->model();
        const std::string difference =
            SmartDropDigest::FirstDifference(literalDigest, SmartDropSides::Digest(game, gameHeard));
        if (!difference.empty()) {
            differences.push_back("snapshot " + std::to_string(sent.size()) +
                                  (sent.back().isSmart ? " (refill): " : " (check): ") + difference);
        }
        refills += sent.back().isSmart ? 1 : 0;
        placed += sent.back().isSmart ? static_cast<int>(game.smartDotTypes.size()) : 0;
        lastColumns = game.columnTraverses;
        lastRows = game.rowTraverses;
        Tally(game, sent.back());
    }

    // What the decisions counted of the new pieces, so that the comparison
    // is known to reach them.
    void Tally(const SmartDropModel& game, const SmartDropSnapshot& s) {
        const MissionPotential& m = game.missionPotential;
        for (const Vector2Int c : m.currCompletableToyMissions) {
            const DotType t = s.TypeAt(c);
            ++seen[t == DotType::Toy ? "toy brought home" : t == DotType::Letter ? "letter brought home" : "other"];
        }
        for (const Vector2Int c : m.currCompletableMobileMissions) {
            const DotType t = s.TypeAt(c);
            if (t == DotType::Egg || t == DotType::Block) ++seen["egg or block beside a group"];
        }
        for (const Vector2Int c : m.currCompletableStaticMissions) {
            if (s.TypeAt(c) == DotType::Generator) ++seen["generator beside a group"];
        }
        for (const Smart& smart : game.smarts) {
            for (const ColorCard& card : smart.cards) {
                for (const SmartMatch& match : card.smartMatches) {
                    seen["card: toy"] += match.isToy ? 1 : 0;
                    seen["card: letter"] += match.isLetter ? 1 : 0;
                    seen["card: egg or block"] += match.eggCount;
                    seen["card: generator"] += match.generatorMailBoxCount;
                    seen["card: tub or monster"] += match.multiDotCount;
                }
            }
        }
    }

    // Every new kind was counted somewhere, by the potentials and by the cards.
    void ExpectEveryKindSeen() {
        for (const char* kind : {"toy brought home", "letter brought home", "egg or block beside a group",
                                 "generator beside a group", "card: toy", "card: letter", "card: egg or block",
                                 "card: generator", "card: tub or monster"}) {
            EXPECT_GT(seen[kind], 0) << kind << " never counted";
        }
    }

    // Both sides get the level's score and the player's decision.
    void Decide(float levelScore, float decision) {
        SmartDrop::OnSmartLevelDifficultyScore.raise(levelScore);
        SmartDrop::OnSetDifficultyDecision.raise(decision);
        literal.SetLevelDifficultyScore(levelScore);
        literal.SetplayerDifficultyDecision(decision);
    }

    Board::Board* Build(std::shared_ptr<LevelSO> level) {
        Board::Board* board = BuildBoard(std::move(level));
        board->moveCount = 10;
        driver.advanceSeconds(1.1);
        board->gameType = GameType::Wait;
        return board;
    }

    // One turn: the top plain dot of every column, and the one below it in
    // every other column, leave the board as a match would leave them; the
    // refill, its cascades and the end of the turn run as in play.
    void Turn(Board::Board& board) {
        // A shuffle of a board without a slide ends first.
        ASSERT_TRUE(driver.runUntil([&] { return board.gameType == GameType::Wait; }, 1200));
        if (board.status != GameStatus::Play) return;
        const int w = board.levelWidth();
        const int h = board.levelHeight();
        int cleared = 0;
        for (int x = 0; x < w; ++x) {
            int take = x % 2 == 0 ? 2 : 1;
            for (int y = h - 1; y >= 0 && take > 0; --y) {
                const Dot* piece = PieceAt(board, x, y);
                if (!piece) continue;
                if (piece->tileKind != TileKind::Dot || Enums::ToInt(piece->dotType) > 5) break;
                GameObject* object = piece->gameObject();
                std::erase_if(board.currentDots, [object](const auto& r) { return r.get() == object; });
                board.matchArray(x, y) = nullptr;
                GameObject::Destroy(object);
                ++cleared;
                --take;
            }
        }
        ASSERT_GT(cleared, 0) << "no plain dot on top of any column";
        driver.advance(1);
        EventSpy<UserInterface::UIManagerEvents::GameMaskPanel> cover(UserInterface::UIManagerEvents::onMaskPanel);
        board.gameType = GameType::Play;
        Inside(board).DropAndNewDot();
        const bool back = driver.runUntil(
            [&] {
                return board.status != GameStatus::Play ||
                       (cover.count() > 0 && !std::get<0>(cover.last()) && board.gameType == GameType::Wait);
            },
            2400);
        ASSERT_TRUE(back) << "the turn never gave the board back";
        driver.advanceSeconds(0.1);
    }

    // Three turns on a board of the level; every snapshot on the way must
    // agree. The board is gone afterwards.
    void PlayAndCompare(std::shared_ptr<LevelSO> level) {
        Board::Board* board = Build(std::move(level));
        for (int turn = 0; turn < 3; ++turn) Turn(*board);
        EXPECT_EQ(Differences(), "");
        differences.clear();
        GameObject::Destroy(board->gameObject());
        driver.advance(1);
    }

    std::string Differences() const {
        std::string all;
        for (const std::string& d : differences) all += d + "\n";
        return all;
    }

    SmartDrop* smartDrop = nullptr;
    SmartDropReference literal;
    SmartDropDigest::Heard literalHeard, gameHeard;
    SmartDropSnapshot literalCopy;
    std::string literalDigest;
    std::vector<SmartDropSnapshot> sent; // as the smart drop reads them
    std::vector<std::string> differences;
    std::vector<Traverse> lastColumns, lastRows;
    int refills = 0;
    int placed = 0;
    std::map<std::string, int> seen;
};

// ---- Text boards ------------------------------------------------------------------------------

struct Letter {
    int x, y;
    const char* text;
};

std::shared_ptr<LevelSO> LevelWithLetters(const std::vector<std::string>& rows, int number,
                                          const std::vector<Letter>& letters) {
    auto level = LevelFrom(rows, number);
    level->grassCount = 1; // a goal nothing counts down: the level plays on
    for (const Letter& l : letters) level->column(l.x)[static_cast<std::size_t>(l.y)].letter = l.text;
    return level;
}

char CellOf(const std::vector<std::string>& rows, int x, int y) {
    return rows[rows.size() - 1 - static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
}

// The pieces a run takes in: plain and special dots, placeholders, toys,
// letters, eggs and blocks. Everything else, and a hole, ends it.
bool JoinsRun(char c) { return std::string("BGOPRY?Sbhvxtleq").find(c) != std::string::npos; }

// The runs of the drawn board, columns bottom to top or rows left to right.
std::vector<Cells> RunsOf(const std::vector<std::string>& rows, bool columns) {
    const int w = static_cast<int>(rows.front().size());
    const int h = static_cast<int>(rows.size());
    std::vector<Cells> runs;
    for (int a = 0; a < (columns ? w : h); ++a) {
        Cells run;
        for (int b = 0; b < (columns ? h : w); ++b) {
            const Vector2Int cell = columns ? Vector2Int{a, b} : Vector2Int{b, a};
            if (JoinsRun(CellOf(rows, cell.x, cell.y))) {
                run.push_back(cell);
                continue;
            }
            if (!run.empty()) runs.push_back(run);
            run.clear();
        }
        if (!run.empty()) runs.push_back(run);
    }
    return runs;
}

std::vector<Cells> PositionsOf(const std::vector<Traverse>& runs) {
    std::vector<Cells> out;
    for (const Traverse& t : runs) out.push_back(t.positions);
    return out;
}

Cells CellsWith(const std::vector<std::string>& rows, const std::string& chars) {
    Cells out;
    for (int x = 0; x < static_cast<int>(rows.front().size()); ++x) {
        for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
            if (chars.find(CellOf(rows, x, y)) != std::string::npos) out.push_back({x, y});
        }
    }
    return out;
}

// Every new kind on one board. Toys sit in line with baskets and letters
// with the letter baskets of their character (and of another), so slides
// bring them home; the tub, the monster, the eggs, blocks and generator
// stand beside groups that slides can make; walls cut runs.
const std::vector<std::string> kEveryKind = {
    "RGBYOPRGMm",
    "GkBRLPYlmm",
    "BtRGYOtRGB",
    "YGwRBqGBwR",
    "ROGePYgOYP",
    "RYPBRGlPOB",
    "GOGRLYBOGR",
    "BYObNnnPRY",
    "PRGYnnnhGO",
    "YOxBnnnGvR",
};
const std::vector<Letter> kEveryKindLetters = {
    {4, 8, "A"}, // a letter basket
    {7, 8, "A"}, // a letter in that basket's row
    {6, 4, "B"}, // a letter a row slide brings over the column of its basket
    {4, 3, "B"}, // its basket
};

// Toys and letters on short runs between walls, with few plain dots: the
// refill reruns the search after every new dot.
const std::vector<std::string> kFewDots = {
    "RtwBlwGk",
    "BGwLRwtY",
    "ewRBwqGw",
    "RGwMmwBR",
    "gkwmmwlL",
};
const std::vector<Letter> kFewDotsLetters = {{4, 4, "C"}, {3, 3, "C"}, {6, 0, "D"}, {7, 0, "C"}};

// A letter whose row slid two cells stands over its basket's column while
// the blues of column 1 stand matched.
const std::vector<std::string> kLetterHome = {
    "RBGRY",
    "GBlYB",
    "OBYGP",
    "RGOPL",
};
const std::vector<Letter> kLetterHomeLetters = {{2, 2, "A"}, {4, 0, "A"}};

TEST_F(SmartDropRealPieceTest, TheSnapshotOfRealPiecesListsBasketsLettersAndMultiCellCellsAsDrawn) {
    const struct {
        const char* name;
        const std::vector<std::string>& rows;
        const std::vector<Letter>& letters;
    } cases[] = {{"every kind", kEveryKind, kEveryKindLetters},
                 {"few dots", kFewDots, kFewDotsLetters},
                 {"letter home", kLetterHome, kLetterHomeLetters}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        Board::Board* board = Build(LevelWithLetters(c.rows, 30, c.letters));
        ASSERT_FALSE(sent.empty()) << "the board sent no snapshot at its start";
        const SmartDropSnapshot& s = sent.front();

        EXPECT_EQ(s.colors[SmartDropSnapshot::BasketList], CellsWith(c.rows, "k"));
        EXPECT_EQ(s.colors[SmartDropSnapshot::LetterBasketList], CellsWith(c.rows, "L"));
        EXPECT_EQ(s.colors[SmartDropSnapshot::SpecialList], CellsWith(c.rows, "bhvx"));
        std::map<std::pair<int, int>, std::string> drawn;
        for (const Letter& l : c.letters) drawn[{l.x, l.y}] = l.text;
        for (int x = 0; x < s.width; ++x) {
            for (int y = 0; y < s.height; ++y) {
                SCOPED_TRACE("cell " + std::to_string(x) + "," + std::to_string(y));
                const char ch = CellOf(c.rows, x, y);
                const Vector2Int cell{x, y};
                const auto letter = drawn.find({x, y});
                EXPECT_EQ(s.LetterOf(cell), ch == 'l' ? letter->second : "1");
                EXPECT_EQ(s.BasketLetterOf(cell), ch == 'L' ? letter->second : "");
                EXPECT_EQ(s.MultiDotClaims(cell), std::string("MmNn").find(ch) != std::string::npos);
                const Dot* piece = PieceAt(*board, x, y);
                ASSERT_NE(piece, nullptr);
                EXPECT_EQ(s.TypeAt(cell), piece->dotType);
                EXPECT_EQ(s.KindAt(cell), piece->tileKind);
            }
        }
        EXPECT_EQ(PositionsOf(lastColumns), RunsOf(c.rows, true));
        EXPECT_EQ(PositionsOf(lastRows), RunsOf(c.rows, false));
        EXPECT_EQ(Differences(), "");
    }
}

TEST_F(SmartDropRealPieceTest, TheGameDecidesAsTheReferenceOnTextBoardsOfRealPieces) {
    // Levels above 20 reach every relief band; level 12 the early choice.
    const struct {
        const char* name;
        const std::vector<std::string>& rows;
        const std::vector<Letter>& letters;
        int level;
        float levelScore, decision;
    } cases[] = {
        {"every kind, withheld help", kEveryKind, kEveryKindLetters, 30, 20.0f, 80.0f},
        {"every kind, low relief", kEveryKind, kEveryKindLetters, 30, 60.0f, 10.0f},
        {"every kind, medium relief", kEveryKind, kEveryKindLetters, 40, 80.0f, 0.0f},
        {"every kind, high relief", kEveryKind, kEveryKindLetters, 40, 100.0f, -20.0f},
        {"every kind, early level", kEveryKind, kEveryKindLetters, 12, 50.0f, 50.0f},
        {"few dots, high relief", kFewDots, kFewDotsLetters, 40, 100.0f, -60.0f},
        {"few dots, withheld help", kFewDots, kFewDotsLetters, 40, 0.0f, 90.0f},
        {"letter home, medium relief", kLetterHome, kLetterHomeLetters, 40, 80.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Decide(c.levelScore, c.decision);
        PlayAndCompare(LevelWithLetters(c.rows, c.level, c.letters));
    }
    // The refills really chose colours, and the new pieces were counted.
    EXPECT_GE(refills, 15);
    EXPECT_GE(placed, 60);
    ExpectEveryKindSeen();
}

// ---- Shipped levels ---------------------------------------------------------------------------

TEST_F(SmartDropRealPieceTest, TheGameDecidesAsTheReferenceOnTheShippedLevelsOfTheNewPieces) {
    std::vector<std::string> errors;
    const auto files = LevelSO::LoadAll(Platform::AssetFolder::Path("levels"), &errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    int levels = 0;
    for (const auto& file : files) {
        if (file->level < 13 || file->level > 20) continue;
        SCOPED_TRACE("level " + std::to_string(file->level));
        ++levels;
        Decide(40.0f + 5.0f * static_cast<float>(file->level - 13), 30.0f);
        PlayAndCompare(file);
    }
    EXPECT_EQ(levels, 8);
    EXPECT_GE(refills, 16);
    EXPECT_GE(placed, 60);
    ExpectEveryKindSeen();
}

} // namespace
} // namespace Ostrel::Testing
