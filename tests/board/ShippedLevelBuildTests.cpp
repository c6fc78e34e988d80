// Every shipped level file, built headless: each cell becomes what the file
// designs (kind, piece, layers, lock, mask), with the obstacles these levels
// show off all present somewhere.

#include "board/BoardFixture.h"
#include "board/Tile.h"
#include "pieces/MultiCellDot.h"
#include "pieces/Letter.h"
#include "pieces/LetterBasket.h"
#include "platform/device/AssetFolder.h"
#include "platform/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace Ostrel::Testing {
namespace {

using Enums::DotType;
using Enums::TileKind;
using Platform::GameObject;

// Counts direct children by their own flag, so the result does not depend on whether the parent
// itself is shown.
int activeChildren(const GameObject* parent) {
    int count = 0;
    for (GameObject* child : parent->children()) count += child->activeSelf() ? 1 : 0;
    return count;
}

class ShippedLevelTest : public BoardTest {};

TEST_F(ShippedLevelTest, EveryCellBuildsAsItsFileDesignsIt) {
    std::vector<std::string> errors;
    const auto files = LevelSO::LoadAll(Platform::AssetFolder::Path("levels"), &errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_GE(files.size(), 12u);

    // Filled across all levels and checked once after the loop, so a feature needs to appear in
    // only one of them.
    std::set<std::string> seen; // what the first levels show between them
    for (const auto& file : files) {
        SCOPED_TRACE("level " + std::to_string(file->level));
        // Each level on a board of its own.
        const auto& level = file;
        Board::Board* board = BuildBoard(level);
        driver.advance(1); // the pieces' first frame
        // The expectations below are read from level->dots, which AlignDots fills from the column
        // lists.
        level->AlignDots();
        if (level->isPuzzleLevel) seen.insert("puzzle");

        int holes = 0;
        for (int x = 0; x < level->width; ++x) {
            for (int y = 0; y < level->height; ++y) {
                SCOPED_TRACE("cell " + std::to_string(x) + "," + std::to_string(y));
                // The dereference needs a filled cell. That holds for loaded files, because the
                // parser refuses a column list shorter than the height.
                const DotInfo& cell = *level->dots(x, y);
                Dot* piece = PieceAt(*board, x, y);
                const TileKind kind = board->spaceEnum(x, y);
                // Holes have to be dealt with before the piece and tile assertions, which demand
                // that both exist.
                if (!cell.dotObject) {
                    ++holes;
                    seen.insert("hole");
                    EXPECT_EQ(kind, TileKind::blank);
                    EXPECT_FALSE(board->allTilesA(x, y));
                    continue;
                }
                ASSERT_NE(piece, nullptr);
                ASSERT_TRUE(board->allTilesA(x, y));
                // Puzzle levels alternate the two tiles; others use the first.
                const bool second = level->isPuzzleLevel && (x + y) % 2 == 1;
                // With the alternation, (0, 0) wears the first tile and (1, 0) and (0, 1) the
                // second. The sprites are compared because the board holds its own tile objects,
                // not the templates.
                EXPECT_EQ(board->allTilesA(x, y)->GetComponent<Tile>()->spriteRenderer->sprite(),
                          (second ? board->squareTile2 : board->squareTile1)
                              ->GetComponent<Tile>()
                              ->spriteRenderer->sprite());

                const auto* designed = cell.dotObject->GetComponent<Dot>();
                const TileKind designedKind = designed->tileKind;
                // A lock takes precedence over the template's kind: the cell and its piece both
                // become Lock whatever dotObject names. This check must therefore come before the
                // switch, which would expect the template's own kind. The lock text shows one
                // active child for each of its characters, so "T" shows one.
                if (!cell.lockLevel.empty()) {
                    seen.insert("lock");
                    EXPECT_EQ(kind, TileKind::Lock);
                    EXPECT_EQ(piece->dotType, DotType::Lock);
                    EXPECT_EQ(piece->lockType, cell.lockLevel);
                    EXPECT_EQ(activeChildren(piece->lockHolder.get()), static_cast<int>(cell.lockLevel.size()));
                    continue;
                }
                EXPECT_EQ(activeChildren(piece->lockHolder.get()), 0);
                // Switches on the template's kind, not the board's, because several kinds are
                // stored as plain Dot cells and could not be told apart from the board alone.
                switch (designedKind) {
                case TileKind::Box:
                case TileKind::ColorBox:
                    seen.insert(designedKind == TileKind::Box ? "box" : "colour box");
                    EXPECT_EQ(kind, designedKind);
                    EXPECT_EQ(piece->dotType, designed->dotType);
                    EXPECT_EQ(piece->breakableCount, cell.breakableLevel);
                    // A box shows all its remaining layers at once, so a level of 3 means three
                    // active children. A breakable dot, in the default branch, shows a single one
                    // whatever its level.
                    EXPECT_EQ(activeChildren(piece->_breakableVisual.get()), cell.breakableLevel);
                    if (cell.breakableLevel > 0) seen.insert("box layers");
                    break;
                case TileKind::SpecialBox:
                    seen.insert("special box");
                    EXPECT_EQ(kind, TileKind::SpecialBox);
                    EXPECT_EQ(piece->dotType, DotType::SpecialBox);
                    break;
                case TileKind::Egg:
                    seen.insert("egg");
                    EXPECT_EQ(kind, TileKind::Dot) << "an egg falls and slides as a dot does";
                    EXPECT_EQ(piece->dotType, DotType::Egg);
                    break;
                case TileKind::Generator:
                    seen.insert("generator");
                    EXPECT_EQ(kind, TileKind::Generator);
                    EXPECT_EQ(piece->dotType, DotType::Generator);
                    break;
                case TileKind::Block: // fixed by its piece, on an ordinary cell
                case TileKind::Wall:
                    seen.insert(designedKind == TileKind::Block ? "block" : "wall");
                    // Block is the odd one of the pair: the board's cell says Dot and only the
                    // piece still says Block, while a wall is marked in both places.
                    EXPECT_EQ(kind, designedKind == TileKind::Block ? TileKind::Dot : TileKind::Wall);
                    EXPECT_EQ(piece->tileKind, designedKind);
                    break;
                case TileKind::MultiDot:
                case TileKind::Monster:
                    // A square's cells keep their kind and wear their template's layers.
                    seen.insert(designedKind == TileKind::MultiDot ? "tub" : "monster");
                    EXPECT_EQ(kind, designedKind);
                    // The layers come from the template here, not from the cell's breakableLevel
                    // as they do for boxes.
                    EXPECT_EQ(piece->breakableCount, designed->breakableCount);
                    EXPECT_NE(dynamic_cast<MultiCellDot*>(piece)->multiDotID, 0u) << "claimed by its anchor";
                    break;
                case TileKind::Basket:
                case TileKind::LetterBasket:
                case TileKind::Toy:
                case TileKind::Letter: {
                    // Baskets are fixed cells; toys and letters slide and fall like dots.
                    const bool fixed = designedKind == TileKind::Basket || designedKind == TileKind::LetterBasket;
                    // These names come from TileKindName, so the feature list at the end must
                    // spell them the same way, as "Basket" and "LetterBasket".
                    seen.insert(Board::Board::TileKindName(designedKind));
                    EXPECT_EQ(kind, fixed ? designedKind : TileKind::Dot);
                    EXPECT_EQ(piece->dotType, designed->dotType);
                    // Toys and plain baskets may pass through here without either component, so
                    // each letter is compared only where its component is found.
                    if (const auto* letter = piece->GetComponent<Letter>()) EXPECT_EQ(letter->letterType, cell.letter);
                    if (const auto* basket = piece->GetComponent<LetterBasket>()) EXPECT_EQ(basket->letterType, cell.letter);
                    break;
                }
                case TileKind::Empty:
                    // Unlike a hole, an Empty cell does have a tile and a piece; the piece just
                    // carries no dot type.
                    EXPECT_EQ(kind, TileKind::Empty);
                    EXPECT_EQ(piece->dotType, DotType::None);
                    break;
                // What is left are the ordinary dots. Without layers they get no breakable visual
                // at all. With layers, isLockBreakable decides whether the cell becomes a fixed
                // Breakable or stays a Dot.
                default:
                    EXPECT_EQ(piece->breakableCount, cell.breakableLevel);
                    if (cell.breakableLevel > 0) {
                        seen.insert(cell.isLockBreakable ? "fixed breakable" : "breakable dot");
                        EXPECT_EQ(kind, cell.isLockBreakable ? TileKind::Breakable : TileKind::Dot);
                        ASSERT_TRUE(piece->_breakableVisual);
                        EXPECT_EQ(activeChildren(piece->_breakableVisual.get()), 1);
                    } else {
                        EXPECT_EQ(kind, TileKind::Dot);
                        EXPECT_FALSE(piece->_breakableVisual);
                    }
                    // A random cell draws from the level's colour set.
                    if (cell.isRandom) {
                        EXPECT_NE(std::find(board->boardDotTypes.begin(), board->boardDotTypes.end(), piece->dotType),
                                  board->boardDotTypes.end());
                    }
                }
            }
        }
        // The log is not cleared between levels in this loop, so an error from an early level is
        // reported again under each later one. The first level to fail is the one to look at.
        EXPECT_EQ(log.count(Platform::LogType::Error), 0) << "errors while building the level";
        // One mask per hole and the four edge masks.
        EXPECT_EQ(static_cast<int>(maskHolder->children().size()), holes + 4);
        // The goals these obstacles count can be met.
        int boxes = 0;
        for (const auto& entry : board->currentDots) boxes += entry->GetComponent<Dot>()->dotType == DotType::Box;
        // More boxes than the goal are fine, fewer would make the level impossible to finish. The
        // eggs below are held against seaBallCount in the same way.
        EXPECT_GE(boxes, level->boxCount);
        int eggs = 0;
        for (const auto& entry : board->currentDots) eggs += entry->GetComponent<Dot>()->dotType == DotType::Egg;
        EXPECT_GE(eggs, level->seaBallCount);
        Platform::Object::Destroy(board->gameObject());
        // The masks hang under maskHolder and not under the board, so destroying the board does
        // not take them along. Any left over would be counted with the next level's holes.
        for (GameObject* mask : maskHolder->children()) Platform::Object::Destroy(mask);
        driver.advance(1);
    }
    for (const char* feature : {"hole", "puzzle", "lock", "box", "box layers", "colour box", "special box",
                                "fixed breakable", "breakable dot", "egg", "generator",
                                "block", "wall", "tub", "monster",
                                "Basket", "Toy", "Letter", "LetterBasket"}) {
        // Guards the coverage of the switch above: if the shipped levels stopped using a piece,
        // its branch would no longer run and its checks would pass unnoticed.
        EXPECT_TRUE(seen.count(feature)) << "no shipped level has a " << feature;
    }
}

} // namespace
} // namespace Ostrel::Testing
