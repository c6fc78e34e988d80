// Board: the start step and building a level from its asset.

#include "board/Board.h"

#include "board/Border.h"
#include "board/Tile.h"
#include "events/BoosterManagerEvents.h"
#include "events/CameraManagerEvents.h"
#include "events/LevelManagerEvents.h"
#include "events/MissionManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "events/TutorialManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "events/UserActivityEvents.h"
#include "events/UserManagerEvents.h"
#include "foundation/GameManager.h"
#include "pieces/Dot.h"
#include "pieces/Letter.h"
#include "pieces/LetterBasket.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"

#include <string>

namespace Ostrel::Board {

using Enums::GameStatus;
using Enums::GameType;
using Enums::Missiontype;
using Enums::TileKind;
using Platform::Log;
using Platform::Mathf;
using Platform::Quaternion;
using Platform::Transform;
using UserInterface::UIManagerEvents;

namespace {

// Colour templates with this name are left out of the random choice in GenerateBoardDots.
constexpr const char* kEmptyDot = "EmptyDot";

// Builds names such as "TileA(3,5)" for tiles and pieces, and the cell text in error messages.
std::string cellName(const char* prefix, int x, int y) {
    return std::string(prefix) + "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

// The board's child `index` (0 tiles, 1 pieces); made when the scene lacks it,
// so a bare board still builds.
Transform* holder(Transform* board, int index, const char* name) {
    // Children are added until the index exists. Index 0 is named "Tiles" whatever name is passed,
    // which is why LevelClear can pass "Dots" for both holders.
    while (board->childCount() <= index) {
        Platform::GameObject::Create(index == 0 ? "Tiles" : name, board);
    }
    return board->GetChild(index);
}

} // namespace

// ---- The start step ----------------------------------------------------------------

void Board::StartStep() {
    gameType = GameType::Play;
    // Showing the game menu closes the settings panel, which sets Wait: input
    // is open from here on.
    UIManagerEvents::onGameMenu.raise(true);
    LoadLevel();
    // Without a level there are no counts, pieces or camera framing to work from, so none of the
    // later steps is scheduled.
    if (!levelSO) return;
    GetMissinText();
    GetCameraAnchor();
    User::UserManagerEvents::OnUpdateWinLoseSeries.raise();
    // The delays decide the order, not the lines: the duck comes at 0.2, booster and tutorial at
    // 0.5, and the gameplay set-up last at 1.0. The match check below does not wait for any of
    // them.
    Invoke("SetupGameplayElements", 1.0f, [this] { SetupGameplayElements(); });
    Invoke("InitializeBooster", 0.5f, [this] { InitializeBooster(); });
    Invoke("InitializeTutorial", 0.5f, [this] { InitializeTutorial(); });
    Invoke("InitializeDuck", 0.2f, [this] { InitializeDuck(); });
    CheckMatchPotential(false);
    if (levelSO->level >= 6) PotentialDotLight(false);
}

// The steps build on each other: the grids must exist before the level data is copied in, the
// colours must be collected before random cells are filled, and the pieces must be placed before
// the grid is rebuilt from their positions.
void Board::LoadLevel() {
    levelSO = Level::LevelManagerEvents::onSetLevel.raise();
    if (!levelSO) {
        // Nothing to build: the player sees the error panel instead of an
        // empty board, and no move can start (the board stays busy).
        Log::Error("Board: no level asset to play");
        if (auto* manager = GameManager::GameManager::instance.get()) {
            manager->TryErrorPanel(true, Enums::ErrorType::Server);
        }
        return;
    }
    levelSO->AlignDots();
    _stableCount = 0;
    // Has to come before SetLevelInfo, because it resets the toy count and flags that SetLevelInfo
    // then sets for the new level.
    LevelClear();
    LoadLevelDatabase();
    SetUpArray();
    GenerateBoardDots();
    GenerateLevelData();
    SetLevelInfo();
    InitialDistribute();
    CreateMask();
    OnMultiDotAlignStack.raise(matchArray);
    // Replaces the templates still held in matchArray by the placed pieces and links the
    // neighbours. The second argument is false so that the tile kinds chosen in InitialDistribute,
    // such as Breakable, stay as they are.
    AlignMatchArray(true, false);
    _extraMove = 0;
    UIManagerEvents::OnStatusLevelText.raise(levelSO->level);
}

// Empties the piece list, both holders and the toy state. It is also the first to ask for the
// holders, index 0 before index 1, so on a bare board they are made in the right order.
void Board::LevelClear() {
    currentDots.clear();
    for (int index : {0, 1}) {
        Transform* parent = holder(transform(), index, "Dots");
        // The upward count relies on Destroy leaving the child in its parent for now; if it were
        // taken out at once, every second child would be skipped.
        for (int i = 0; i < parent->childCount(); ++i) Destroy(parent->GetChild(i)->gameObject());
    }
    isToyBasket = false;
    isToy = false;
    toyCount = 0;
    _toyFlights = 0;
    _isEndWaitingForToys = false;
}

// Reads levelSO without a test, so it may run only after LoadLevel has found a level.
void Board::LoadLevelDatabase() { Level::LevelManagerEvents::OnLoadLevelDetails.raise(levelSO->level); }

// Makes all grids new for the size of this level. Tiles need only the visible height, while the
// space and piece grids have gridRows() rows, which must be at least levelHeight() because the
// level's cells are written into them.
void Board::SetUpArray() {
    const int w = levelWidth();
    const int h = levelHeight();
    allTilesA = Grid<Ref<GameObject>>(w, h);
    tileArray = Grid<Ref<Tile>>(w, h);
    spaceArray = BoolGrid(w, gridRows(), false);
    // Every cell starts as Dot; InitialDistribute later changes only the cells within the level's
    // height.
    spaceEnum = KindGrid(w, gridRows(), TileKind::Dot);
    matchArray = ObjectGrid(w, gridRows());
}

void Board::GenerateBoardDots() {
    // dots and boardDotTypes are filled together, so the same index means the same colour in both.
    // A template that is skipped is skipped in both.
    dots.clear();
    boardDotTypes.clear();
    for (const auto& colour : levelSO->colorDots) {
        if (!colour || colour->name() == kEmptyDot) continue;
        auto* piece = colour->GetComponent<Dot>();
        if (!piece) {
            Log::Error("Board: colour template \"" + colour->name() + "\" has no Dot");
            continue;
        }
        dots.push_back(colour);
        boardDotTypes.push_back(piece->dotType);
    }
}

void Board::GenerateLevelData() {
    for (int x = 0; x < levelWidth(); ++x) {
        for (int y = 0; y < levelHeight(); ++y) {
            const auto& cell = levelSO->dots(x, y);
            if (cell && cell->dotObject) {
                // What is stored here is the level's template, not a piece on the board.
                // InitialDistribute makes the copies from it.
                matchArray(x, y) = cell->dotObject;
                spaceArray(x, y) = false;
            } else {
                // True marks a cell with no piece in the level's design; InitialDistribute turns
                // the same cells into blank ones.
                spaceArray(x, y) = true;
            }
        }
    }
}

void Board::SetLevelInfo() {
    // Copies the level's goals into the board's own counters, so that play can change them without
    // touching the asset.
    const LevelSO& l = *levelSO;
    blueCount = l.blueCount;
    redCount = l.redCount;
    greenCount = l.greenCount;
    orangeCount = l.orangeCount;
    purpleCount = l.purpleCount;
    yellowCount = l.yellowCount;
    breakableCount = l.breakableCount;
    mobileBreakableCount = l.mobileBreakableCount;
    seaBallCount = l.seaBallCount;
    boxCount = l.boxCount;
    specialBoxCount = l.specialBoxCount;
    toyCount = l.toyCount;
    letterCount = l.letterCount;
    grassCount = l.grassCount;
    washBashCount = l.washBashCount;
    glassCount = l.glassCount;
    generatorWashMachineCount = l.generatorWashMachineCount;
    blockMonsterCount = l.blockMonsterCount;
    monsterBlueCount = l.monsterCount;
    // The flags are only ever raised here, never lowered, so a level without toys relies on
    // LevelClear having reset the toy flags.
    if (toyCount > 0) isToyBasket = isToy = true;
    if (letterCount > 0) isLetterBasket = isLetter = true;

    // The order of this table is the order of the mission list. Some counts go out under another
    // name: seaBallCount as Egg, glassCount as Bubble.
    const std::pair<int, Missiontype> goals[] = {
        {blueCount, Missiontype::Blue},
        {greenCount, Missiontype::Green},
        {redCount, Missiontype::Red},
        {orangeCount, Missiontype::Orange},
        {purpleCount, Missiontype::Purple},
        {yellowCount, Missiontype::Yellow},
        {breakableCount, Missiontype::Breakable},
        {mobileBreakableCount, Missiontype::MobileBreakable},
        {seaBallCount, Missiontype::Egg},
        {boxCount, Missiontype::Box},
        {specialBoxCount, Missiontype::SpecialBox},
        {toyCount, Missiontype::Toy},
        {letterCount, Missiontype::Letter},
        {grassCount, Missiontype::Grass},
        {washBashCount, Missiontype::WashBash},
        {glassCount, Missiontype::Bubble},
        {generatorWashMachineCount, Missiontype::Generator},
        {blockMonsterCount, Missiontype::BlockMonster},
        {monsterBlueCount, Missiontype::MonsterBlue},
    };
    std::vector<Missiontype> list;
    for (const auto& [count, kind] : goals) {
        // Only goals with something to collect are passed on: with 20 red, 5 boxes and nothing
        // else, the event gets the number 2 and the list Red, Box.
        if (count > 0) list.push_back(kind);
    }
    MissionSystem::MissionManagerEvents::onMission.raise(static_cast<int>(list.size()), list);
}

// Fills the scene from the level: for each cell either a blank with a mask, or a tile with a piece
// on it. Every piece made here goes into currentDots, the list from which the grid is later
// rebuilt.
void Board::InitialDistribute() {
    Transform* tiles = holder(transform(), 0, "Tiles");
    Transform* pieces = holder(transform(), 1, "Dots");
    for (int x = 0; x < levelWidth(); ++x) {
        for (int y = 0; y < levelHeight(); ++y) {
            const Vector3 at{static_cast<float>(x), static_cast<float>(y), 0.0f};
            // An empty cell gets no tile and no piece. Marking it blank is what later makes
            // AlignMatchArray refuse pieces there.
            if (!matchArray(x, y)) {
                spaceEnum(x, y) = TileKind::blank;
                if (mask && maskHolder) Instantiate(mask.get(), at, Quaternion::identity(), maskHolder->transform());
                continue;
            }
            // The cell can be read without a test: matchArray has an entry here only if
            // GenerateLevelData found a cell with a piece object.
            const DotInfo& cell = *levelSO->dots(x, y);

            // Puzzle levels get a checkerboard: (0, 0) and (1, 1) use the first tile, (1, 0) and
            // (0, 1) the second. Other levels use the first tile throughout.
            const bool secondTile = levelSO->isPuzzleLevel && (x + y) % 2 == 1;
            const Ref<GameObject>& tileTemplate = secondTile ? squareTile2 : squareTile1;
            if (GameObject* tileObject = tileTemplate ? Instantiate(tileTemplate.get(), at, Quaternion::identity(), tiles)
                                                      : nullptr) {
                allTilesA(x, y) = tileObject;
                tileObject->setName(cellName("TileA", x, y));
                if (auto* tile = tileObject->GetComponent<Tile>()) {
                    tile->Site(this, x, y);
                    tile->SetBubble(cell.bubbleLevel);
                    tileArray(x, y) = tile;
                }
            }

            GameObject* pieceTemplate = matchArray(x, y).get();
            // A random cell takes one of the level's colours. If no colour could be used, it keeps
            // the template from the level design.
            if (cell.isRandom && !dots.empty()) {
                pieceTemplate = dots[static_cast<std::size_t>(rnd.Next(0, static_cast<int>(dots.size())))].get();
            }
            GameObject* pieceObject = Instantiate(pieceTemplate, at, Quaternion::identity(), pieces);
            // Only random cells are pointed at their new piece here. The others hold the template
            // until AlignMatchArray runs, so until then matchArray must not be taken as the pieces
            // on the board.
            if (cell.isRandom) matchArray(x, y) = pieceObject;
            currentDots.push_back(pieceObject);
            auto* piece = pieceObject ? pieceObject->GetComponent<Dot>() : nullptr;
            if (!piece) {
                Log::Error("Board: the piece of " + cellName("cell", x, y) + " has no Dot");
                continue;
            }
            // Later writes win: first the piece's own kind, then what MakeLock does with the grid,
            // then Dot for the four kinds below, and last Breakable. A toy in a cell with
            // isLockBreakable therefore ends as Breakable.
            spaceEnum(x, y) = piece->tileKind;
            piece->MakeBreakable(cell.breakableLevel, cell.isLockBreakable);
            piece->MakeLock(cell.lockLevel, spaceEnum);
            switch (piece->tileKind) {
            case TileKind::Letter:
            case TileKind::Toy:
            case TileKind::Egg:
            case TileKind::Block: spaceEnum(x, y) = TileKind::Dot; break;
            default: break;
            }
            if (cell.isLockBreakable) spaceEnum(x, y) = TileKind::Breakable;
            if (auto* letter = pieceObject->GetComponent<Letter>()) letter->SetLetter(cell.letter);
            if (auto* basket = pieceObject->GetComponent<LetterBasket>()) basket->SetLetter(cell.letter);
            // These two tests ask the piece, not spaceEnum, because a Block has already been
            // entered as Dot in the grid.
            if (piece->tileKind == TileKind::Empty) piece->EmptyDot();
            if (piece->tileKind == TileKind::Block) OnBlockMonsterSpriteLayer.raise(pieceObject, y);
        }
    }
    if (tileHolder) tileHolder->transform()->setPosition(Vector3{0.0f, 0.0f, 10.0f});
}

void Board::CreateMask() {
    if (!mask || !maskHolder) return;
    const int w = levelWidth();
    const int h = levelHeight();
    // Puts one mask of the given centre and size under maskHolder. The sizes below work as lengths
    // in cells if the template is one unit wide and high.
    auto place = [&](const char* name, float x, float y, float sx, float sy) {
        GameObject* m = Instantiate(mask.get(), Vector3{x, y, 0.0f}, Quaternion::identity(), maskHolder->transform());
        if (!m) return static_cast<GameObject*>(nullptr);
        m->setName(name);
        m->transform()->setLocalScale(Vector3{sx, sy, 0.0f});
        return m;
    };
    // Each edge mask ends exactly at its edge of the board, whatever its
    // size: the board spans [-0.5, w - 0.5] x [-0.5, h - 0.5]. (Placed from
    // integer halves, the masks of an even-sized board reached half a cell
    // into it and left a half-cell gap on the other side.) On an odd square
    // board these are the places the level designs were made with.
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float cx = (fw - 1.0f) * 0.5f, cy = (fh - 1.0f) * 0.5f;
    // For a board 6 wide and 8 high, the centre is at 7.5 + 4 = 11.5 and the height is 8, so the
    // mask covers y from 7.5 to 15.5. The extra 5 in width lets it reach 2.5 past each side, over
    // the corners.
    place("top", cx, fh - 0.5f + fh * 0.5f, fw + 5.0f, fh);
    place("bottom", cx, -0.5f - fh * 0.5f, fw + 5.0f, fh);
    // The object named "left" lies beyond the highest column and "right" below column 0. With 6
    // columns, their centres are at x = 8.5 and x = -3.5.
    place("left", fw - 0.5f + fw * 0.5f, cy, fw, fh);
    place("right", -0.5f - fw * 0.5f, cy, fw, fh);
}

// The counts are passed by position, in the same order as the goal table in SetLevelInfo. They are
// plain numbers, so two swapped arguments would still compile and show the wrong goals.
// SetLevelInfo must have run before.
void Board::GetMissinText() {
    MissionSystem::MissionManagerEvents::onLevelMission.raise(
        blueCount, greenCount, redCount, orangeCount, purpleCount, yellowCount, breakableCount, mobileBreakableCount,
        seaBallCount, boxCount, specialBoxCount, toyCount, letterCount, grassCount, washBashCount, glassCount,
        generatorWashMachineCount, blockMonsterCount, monsterBlueCount);
}

void Board::GetCameraAnchor() {
    if (!levelSO) {
        // A null framing tells the listeners that there is no level to frame.
        Cam::CameraManagerEvents::OnSetGameSceneCamera.raise(nullptr);
        return;
    }
    const Cam::LevelCamera framing = levelSO->CameraFraming();
    // The pointer leads to a local variable and holds only while the event is being raised; a
    // listener that needs the framing later has to copy it.
    Cam::CameraManagerEvents::OnSetGameSceneCamera.raise(&framing);
}

// ---- Delayed start-up steps ----------------------------------------------------------

void Board::InitializeDuck() { UIManagerEvents::OnSetDuckEnableded.raise(true); }

void Board::InitializeBooster() {
    // A level with isLagBooster set leaves at once: gameType stays as it was and the booster check
    // is not raised.
    if (!levelSO || levelSO->isLagBooster) return;
    // Reopening input in the middle of a turn would let a press start while
    // pieces still move.
    if (!_isTurnRunning) gameType = GameType::Wait;
    Booster::BoosterManagerEvents::onCheckBooster.raise(matchArray, spaceEnum, currentDots, levelWidth(), levelHeight());
}

void Board::InitializeTutorial() {
    // The event takes an index from zero: level 1 raises 0.
    if (levelSO) UserInterface::TutorialManagerEvents::onTutorial.raise(levelSO->level - 1);
}

// The last of the delayed start steps. It relies on the counters from SetLevelInfo, which decide
// whether the generator starts.
void Board::SetupGameplayElements() {
    Sound::SoundManagerEvents::onSFX.raise(Enums::SoundType::InGame, 0.0f);
    InitGeneratorWash();
    WriteStartDataBase();
    User::ActivityRange::UserActivityEvents::OnUpdateTwentyDayActivity.raise(GameStatus::Play);
    User::ActivityRange::UserActivityEvents::OnUpdateTwentyDayActivity.raise(GameStatus::Fail);
    ::Border::OnBorderClosePhysic.raise();
    User::ActivityRange::UserActivityEvents::OnUpdatePlayerPointsBasedOnTime.raise();
    User::UserManagerEvents::OnInsertIntoGameSeries.raise(0);
    User::ActivityRange::UserActivityEvents::OnDifficultyDecision.raise();
}

void Board::InitGeneratorWash() {
    // Without generators in the level, neither their sound nor their start event is raised.
    if (generatorWashMachineCount <= 0) return;
    Sound::SoundManagerEvents::OnGeneratorWashSFX.raise(true);
    OnInitGenerator.raise();
}

// Sets the number of moves and its display together, so the two cannot drift apart.
void Board::LoadMoveCount(int dataMoveCount) {
    moveCount = dataMoveCount;
    UIManagerEvents::onMoveCountText.raise(dataMoveCount);
}

// ---- The piece grid from the pieces' positions -------------------------------------------

Board::Vector2Int Board::CellOf(Vector3 position) {
    // Rounds to the nearest cell, so a piece that rests slightly off, at 2.98, still counts for
    // column 3, where cutting off the fraction would give 2.
    return {Mathf::nearest(position.x), Mathf::nearest(position.y)};
}

// Rebuilds matchArray from where the pieces in currentDots stand. A piece missing from that list
// disappears from the grid, and if two stand on one cell, the later one in the list takes it.
void Board::AlignMatchArray(bool isNeighBours, bool isAlignTileKind) {
    ResetMatchArray();
    for (const auto& entry : currentDots) {
        GameObject* object = entry.get();
        // The list may hold entries whose object is gone; they are passed over, not removed.
        if (!object) continue;
        const Vector2Int cell = CellOf(object->transform()->position());
        // A piece outside the grids (never placed by the board) is left out
        // rather than written past them.
        if (!matchArray.contains(cell.x, cell.y) || IsBlank(cell.x, cell.y)) continue;
        // Written before the test for a Dot, so an object without one still takes up its cell.
        matchArray(cell.x, cell.y) = object;
        auto* piece = object->GetComponent<Dot>();
        if (!piece) continue;
        object->setName(cellName(DotTypeName(piece->dotType), cell.x, cell.y));
        if (!isAlignTileKind) continue;
        // Only these kinds are written back. For any other kind the cell keeps its entry in
        // spaceEnum, whatever stood there before.
        switch (piece->tileKind) {
        case TileKind::Empty: spaceEnum(cell.x, cell.y) = TileKind::Empty; break;
        case TileKind::Dot:
        case TileKind::Toy:
        case TileKind::Letter:
        case TileKind::Egg: spaceEnum(cell.x, cell.y) = TileKind::Dot; break;
        default: break;
        }
    }
    // Comes last, because neighbours can be linked only once every piece is in its cell.
    SetNeighBours(isNeighBours);
}

} // namespace Ostrel::Board
