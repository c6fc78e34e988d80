#pragma once
// BoardFixture: an engine with the board's templates registered, levels
// written as text, and a game scene holding one board built from a level.
//
// Level text: rows top to bottom, one character per cell:
//   B G O P R Y  a dot of that colour      ?  a random colour
//   .            a hole                     E  an empty cell
//   S            the placeholder new dot
//   b h v x      a bomb, a row rocket, a column rocket, a big bomb
//   e g          an egg, a generator
//   q w          a block, a wall
//   t k l L      a toy, a basket, a letter, a letter basket (the letters'
//                characters are set on the level's cells)
//   M m          a 2 x 2 tub: its top-left cell, its other three cells
//   N n          a 3 x 3 monster with two layers: top-left cell, the others

#include "board/Board.h"
#include "board/BoardTemplates.h"
#include "board/BoardTestAccess.h"
#include "board/LevelSO.h"
#include "pieces/Dot.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplates.h"
#include "progression/LevelManager.h"
#include "support/EngineTest.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Ostrel::Testing {

inline const char* TemplateOfCell(char c) {
    switch (c) {
    case 'B': return "Blue";
    case 'G': return "Green";
    case 'O': return "Orange";
    case 'P': return "Purple";
    case 'R': return "Red";
    case 'Y': return "Yellow";
    case '?': return "Blue";
    case 'E': return "EmptyDot";
    case 'S': return "Smart";
    case 'b': return "Bomb";
    case 'h': return "HorRocket";
    case 'v': return "VerRocket";
    case 'x': return "BigBomb";
    case 'e': return "Egg";
    case 'g': return "Generator";
    case 'q': return "Block";
    case 'w': return "Wall";
    case 't': return "Toy";
    case 'k': return "Basket";
    case 'l': return "Letter";
    case 'L': return "LetterBasket";
    case 'M': return "WashBash2";
    case 'm': return "WashBash2Cell";
    case 'N': return "Monster3x3L2";
    case 'n': return "Monster3x3L2Cell";
    case '.': return nullptr;
    }
    throw std::invalid_argument(std::string("level text: unknown cell '") + c + "'");
}

// A level asset from rows written top to bottom; the six colours as its
// colour set unless given.
inline std::shared_ptr<LevelSO> LevelFrom(const std::vector<std::string>& rows, int number = 1,
                                          std::vector<std::string> colours = {"Blue", "Green", "Orange", "Purple",
                                                                              "Red", "Yellow"}) {
    auto level = std::make_shared<LevelSO>();
    level->level = number;
    level->height = static_cast<int>(rows.size());
    level->width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    for (int x = 0; x < level->width; ++x) {
        for (int y = 0; y < level->height; ++y) {
            const char c = rows[static_cast<std::size_t>(level->height - 1 - y)][static_cast<std::size_t>(x)];
            DotInfo cell;
            if (const char* name = TemplateOfCell(c)) cell.dotObject = Platform::ObjectTemplates::Get(name);
            cell.isRandom = c == '?';
            level->column(x).push_back(cell);
        }
    }
    for (std::size_t i = 0; i < colours.size() && i < level->colorDots.size(); ++i) {
        level->colorDots[i] = Platform::ObjectTemplates::Get(colours[i]);
    }
    return level;
}

class BoardTest : public EngineTest {
protected:
    BoardTest() { BoardTemplates::Register(); }
    ~BoardTest() override { Level::LevelManager::onSetLevel.detachAll(this); }

    // The game scene's board object: tiles holder, pieces holder and a last
    // child, with the mask and tile holders beside it. Nothing runs until a
    // frame is stepped.
    Board::Board* MakeBoard(std::shared_ptr<LevelSO> level) {
        levelAsset = std::move(level);
        Level::LevelManager::onSetLevel.detachAll(this);
        Level::LevelManager::onSetLevel.attach(this, [this] { return levelAsset; });
        Platform::GameObject* object = Platform::GameObject::Create("Board");
        Platform::GameObject::Create("Tiles", object->transform());
        Platform::GameObject::Create("Dots", object->transform());
        Platform::GameObject::Create("Finish", object->transform());
        maskHolder = Platform::GameObject::Create("MaskHolder");
        tileHolder = Platform::GameObject::Create("TileHolder");
        waterEffect = Platform::GameObject::Create("Water");
        auto* board = object->AddComponent<Board::Board>();
        BoardTemplates::Assign(*board);
        board->maskHolder = maskHolder;
        board->tileHolder = tileHolder;
        board->waterEffect = waterEffect;
        return board;
    }

    // The board built: the start step runs in the first frame.
    Board::Board* BuildBoard(std::shared_ptr<LevelSO> level) {
        Board::Board* board = MakeBoard(std::move(level));
        driver.advance(1);
        return board;
    }

    // The board past its start-up steps and open to play: ten moves and a
    // goal nothing counts down, so the level plays on whatever is removed.
    Board::Board* BuildPlaying(const std::vector<std::string>& rows, int number = 1) {
        auto asset = LevelFrom(rows, number);
        asset->grassCount = 1;
        Board::Board* board = BuildBoard(asset);
        board->moveCount = 10;
        driver.advanceSeconds(1.1);
        board->gameType = Enums::GameType::Wait;
        return board;
    }

    static Dot* PieceAt(Board::Board& board, int x, int y) {
        auto* object = board.matchArray(x, y).get();
        return object ? object->GetComponent<Dot>() : nullptr;
    }

    std::shared_ptr<LevelSO> levelAsset;
    Platform::GameObject* maskHolder = nullptr;
    Platform::GameObject* tileHolder = nullptr;
    Platform::GameObject* waterEffect = nullptr;
};

} // namespace Ostrel::Testing
