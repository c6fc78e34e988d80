// Board: gravity and refill. After cells were cleared the pieces fall,
// placeholders drop into the emptied columns (their colours chosen by the
// smart drop), cells under fixed cells fill diagonally, and the next match
// pass starts.
//
// Pieces always move in matchArray before they move on screen, so the
// refill snapshot already sees the final layout. Every move that continues
// the pass counts its end through OnKill, which also runs when a move is
// killed, and the moves read and write their piece through a Ref: a piece
// that goes away mid-fall ends its move instead of stalling the pass.

#include "board/Board.h"

#include "events/HapticManagerEvents.h"
#include "events/MissionManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "events/TutorialManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "foundation/Helper.h"
#include "foundation/RandomGenaretor.h"
#include "pieces/Dot.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/tween/Tween.h"

#include <algorithm>
#include <memory>

namespace Ostrel::Board {

using Enums::DotType;
using Enums::GameStatus;
using Enums::GameType;
using Enums::TileKind;
using Platform::Ease;
using Platform::GameObject;
using Platform::Vector2Int;
template <class T>
using Ref = Platform::Ref<T>;
using Platform::Mathf;
using Platform::Quaternion;
using Platform::Transform;
using Platform::Tween;
using Platform::Vector3;
using Sound::SoundManagerEvents;
using UserInterface::TutorialManagerEvents;
using UserInterface::UIManagerEvents;

namespace {

// Segment lists a column starts with; more are added when a column needs them.
constexpr std::size_t kSegmentLists = 10;

// Gives null both for a null object and for one without a Dot, so callers need a single test
// before they read the piece.
Dot* pieceOf(GameObject* object) { return object ? object->GetComponent<Dot>() : nullptr; }

// Compares raw pointers and drops the entries that hold the object. Callers run it before Destroy,
// so currentDots keeps no entry for a piece that is on its way out.
void removeFrom(ObjectList& list, const GameObject* object) {
    list.erase(std::remove_if(list.begin(), list.end(), [object](const auto& r) { return r.get() == object; }),
               list.end());
}

} // namespace

// ---- Cell tests ---------------------------------------------------------------------

bool Board::IsEmpty(int i, int j) const { return spaceEnum.contains(i, j) && spaceEnum(i, j) == TileKind::Empty; }

// Reads the kind of the cell from spaceEnum, not the piece standing on it; a cell outside the grid
// answers false.
bool Board::IsBreakable(int i, int j) const {
    return spaceEnum.contains(i, j) && spaceEnum(i, j) == TileKind::Breakable;
}

bool Board::IsBasket(int i, int j) const {
    if (!spaceEnum.contains(i, j)) return false;
    return spaceEnum(i, j) == TileKind::LetterBasket || spaceEnum(i, j) == TileKind::Basket;
}

bool Board::IsWall(int i, int j) const { return spaceEnum.contains(i, j) && spaceEnum(i, j) == TileKind::Wall; }

bool Board::IsGenerator(int i, int j) const {
    return spaceEnum.contains(i, j) && spaceEnum(i, j) == TileKind::Generator;
}

namespace {
// Takes the kind from the piece in matchArray, so the answer moves with the piece when gravity
// moves it. A cell off the grid or without a piece answers false.
bool pieceKindIs(const ObjectGrid& grid, int i, int j, TileKind kind) {
    if (!grid.contains(i, j)) return false;
    const Dot* piece = pieceOf(grid(i, j).get());
    return piece && piece->tileKind == kind;
}
} // namespace

bool Board::IsBlock(int i, int j) const { return pieceKindIs(matchArray, i, j, TileKind::Block); }
bool Board::IsToy(int i, int j) const { return pieceKindIs(matchArray, i, j, TileKind::Toy); }
bool Board::IsLetter(int i, int j) const { return pieceKindIs(matchArray, i, j, TileKind::Letter); }
bool Board::IsEgg(int i, int j) const { return pieceKindIs(matchArray, i, j, TileKind::Egg); }

// Tells whether a cell may receive a falling piece. It does not ask whether the cell is occupied;
// GravityColumnParts keeps track of that with its landing row.
bool Board::IsDecrease(int i, int j) const {
    return !IsBlank(i, j) && !IsBreakable(i, j) && !IsBox(i, j) && !IsBasket(i, j) && !IsWall(i, j) &&
           !IsGenerator(i, j) && !IsBlock(i, j);
}

// The counterpart of IsDecrease: this one asks whether the piece itself may fall. Kinds outside
// the four listed stay where they are, and an empty cell answers false.
bool Board::IsRowDecrease(int i, int j) const {
    if (!matchArray.contains(i, j)) return false;
    const Dot* piece = pieceOf(matchArray(i, j).get());
    if (!piece) return false;
    switch (piece->tileKind) {
    case TileKind::Dot:
    case TileKind::Toy:
    case TileKind::Letter:
    case TileKind::Egg: return true;
    default: return false;
    }
}

// The same tests that IsDecrease excludes, except for blank cells. A blank cell cannot hold a
// piece, yet it is no blocker: pieces pass over it, and it does not make the cells below it
// candidates for a slide.
bool Board::IsStaticBlocker(int i, int j) const {
    return IsBreakable(i, j) || IsBox(i, j) || IsBasket(i, j) || IsWall(i, j) || IsGenerator(i, j) || IsBlock(i, j);
}

bool Board::IsSpecialBombDestroy(int i, int j) const {
    return !IsToy(i, j) && !IsLetter(i, j) && !IsBreakable(i, j) && !IsBox(i, j) && !IsBasket(i, j) &&
           !IsGenerator(i, j) && !IsBlock(i, j);
}

bool Board::IsShuffle(int i, int j) const { return IsEgg(i, j) || IsToy(i, j) || IsLetter(i, j) || IsBlock(i, j); }

// Tests the lower bounds alone, and from 1: column 0 and row 0 answer false, and there is no upper
// limit.
bool Board::IsCoordinateInMapZero(int i, int j) const { return i >= 1 && j >= 1; }

// Counts holes in the playable rows. A hole filled by CreateEmptySpaces holds a piece and is not
// counted. DOGravity stores the result in crossDotCout, which sets the speed of the diagonal
// slides.
int Board::DetermineEmptyLocations() const {
    int count = 0;
    for (int x = 0; x < levelWidth(); ++x) {
        for (int y = 0; y < levelHeight(); ++y) {
            if (!matchArray(x, y) && !IsBlank(x, y)) ++count;
        }
    }
    return count;
}

void Board::AlignSpaceEnum(int x, int y) {
    if (spaceEnum.contains(x, y)) spaceEnum(x, y) = TileKind::Dot;
}

// ---- Moves ------------------------------------------------------------------------------

void Board::GetMoveCount() {
    // Spends a move rather than reading the count. Automatic matches, a selected joker and puzzle
    // levels cost nothing; with no level set, the puzzle test is skipped and the move is spent.
    if (_isAutoMatch || _isSelectedJoker || (levelSO && levelSO->isPuzzleLevel)) return;
    moveCount -= 1;
    UIManagerEvents::onMoveCountText.raise(moveCount);
}

// ---- The refill pass ---------------------------------------------------------------------

void Board::DropAndNewDot() {
    if (status != GameStatus::Play) {
        // The level ended while the turn ran: the turn ends here, so the
        // board must not stay busy and covered.
        dotXList.clear();
        newDotList.clear();
        newBorn.clear();
        gameType = GameType::Wait;
        _isTurnRunning = false;
        UIManagerEvents::onMaskPanel.raise(false);
        return;
    }
    DeleteGhostDot();
    DestroyMergebomb();
    AlignMatchArray(false, false);
    // Has to run before CheckDest: an Empty piece still occupies its cell in matchArray, so its
    // hole would not be counted and would get no new piece.
    RemoveEmpty();
    CheckDest();
    // Uses the columns CheckDest has just gathered. The coroutine started below needs both
    // dotXList and newDotList filled.
    NewDots();
    selectDots.clear();
    StartCoroutine(DecreaseColumnAndLine());
}

// Undoes the object half of CreateEmptySpaces. The cell keeps TileKind::Empty in spaceEnum, which
// FindAndGroupSpaces accepts as open, until a piece lands there and GravityColumnParts sets it
// back to Dot.
void Board::RemoveEmpty() {
    for (int x = 0; x < levelWidth(); ++x) {
        for (int y = 0; y < levelHeight(); ++y) {
            GameObject* object = matchArray(x, y).get();
            const Dot* piece = pieceOf(object);
            if (!piece || piece->tileKind != TileKind::Empty) continue;
            removeFrom(currentDots, object);
            matchArray(x, y) = nullptr;
            Destroy(object);
        }
    }
}

// Adds the column once per hole, and the duplicates matter: three holes in column 4 give 4, 4, 4
// and so three placeholders. Holes under fixed cells count too, so some placeholders may find no
// room in the straight fall. It appends, and relies on the list having been cleared at the end of
// the previous pass.
void Board::CheckDest() {
    for (int x = 0; x < levelWidth(); ++x) {
        for (int y = 0; y < levelHeight(); ++y) {
            if (!matchArray(x, y) && !IsBlank(x, y)) dotXList.push_back(x);
        }
    }
}

// Stacks the placeholders in the rows above the level, one per entry of dotXList. With a level
// height of 9 and columns 2, 2, 5 they go to (2,9), (2,10) and (5,9).
void Board::NewDots() {
    CellList distinct;
    for (const auto& cell : destVectorList) {
        if (std::find(distinct.begin(), distinct.end(), cell) == distinct.end()) distinct.push_back(cell);
    }
    destVectorList = std::move(distinct);
    // The stacking below compares an entry with the next one, so equal columns must stand side by
    // side.
    std::stable_sort(dotXList.begin(), dotXList.end());

    Transform* pieces = transform()->childCount() > 1 ? transform()->GetChild(1) : transform();
    const int h = levelHeight();
    int k = 0;
    for (std::size_t n = 0; n < dotXList.size(); ++n) {
        const int x = dotXList[n];
        // A tutorial may supply the piece for this column; without one the general placeholder
        // template is used.
        Ref<GameObject> scripted = TutorialManagerEvents::OnTutorialSmartDrop.raise(x);
        GameObject* original = scripted ? scripted.get() : randomDot.get();
        const int row = h + k;
        // The grid has a limited number of rows above the level. A placeholder that would lie
        // beyond them is left out, and the loop goes on with the next entry.
        if (original && matchArray.contains(x, row)) {
            GameObject* object = Instantiate(
                original, Vector3{static_cast<float>(x), static_cast<float>(row), 0.0f}, Quaternion::identity(), pieces);
            matchArray(x, row) = object;
            currentDots.push_back(object);
            newDotList.push_back({x, row});
            newBorn.push_back(object);
        } else if (!original) {
            Platform::Log::Error("Board: no placeholder template for the refill");
        }
        // Counts up while the next entry names the same column and returns to 0 at a column
        // change, so each column's stack starts at the level height.
        k = n + 1 < dotXList.size() && dotXList[n + 1] == x ? k + 1 : 0;
    }
}

Platform::Routine Board::DecreaseColumnAndLine() {
    GetMoveCount();
    // Nothing to drop, so no move would end the pass: it ends here after a short wait. newDotList
    // is tested as well because it stays empty when no piece could be created, and back() below
    // needs an element.
    if (dotXList.empty() || newDotList.empty()) {
        co_await Platform::WaitForSeconds{0.3f};
        EndDecrease();
        co_return;
    }
    co_await Platform::WaitForSeconds{0.15f};
    Haptic::HapticManagerEvents::OnHaptic.raise(Enums::HapticTypes::DecreaseHaptic);
    const Vector2Int end = newDotList.back();
    // NewDots left the list sorted, so unique removes every repeat: 2, 2, 5 becomes 2, 5.
    // DOGravity walks this list, and a repeated column would have its pieces animated and counted
    // twice.
    dotXList.erase(std::unique(dotXList.begin(), dotXList.end()), dotXList.end());
    for (int column : dotXList) {
        std::vector<CellList> table(kSegmentLists);
        // With isDecrease true the pieces move in matchArray and not on screen. DOGravity animates
        // them later from the difference between their cell and their position.
        FindAndGroupSpaces(table, column, 0, end, true);
    }
    // The last column's top segment holds the end cell, so every column is
    // compacted now; the fall starts from here rather than from inside the
    // segment that reaches the end cell, so a pass can never miss its start.
    DOGravity();
}

// Cuts column i into runs of open cells, from the bottom up through the spare rows, and compacts
// each run on its own, so a piece cannot fall through a fixed cell. With a wall at row 3, rows 0
// to 2 form one run and the rows from 4 up the next. Blank cells do not cut a run; the compaction
// steps over them.
void Board::FindAndGroupSpaces(std::vector<CellList>& mArray, int i, int counter, Vector2Int maxVec,
                               bool isDecrease) {
    std::size_t current = static_cast<std::size_t>(std::max(0, counter));
    // Fetches the current list anew at each use. Growing the table may relocate its lists, so a
    // reference kept from an earlier call could dangle.
    auto list = [&]() -> CellList& {
        while (mArray.size() <= current) mArray.emplace_back();
        return mArray[current];
    };
    for (int j = 0; j < gridRows(); ++j) {
        // A block is recognised by its piece, the other fixed kinds by spaceEnum, so both sources
        // have to be asked.
        const bool cut = IsBlock(i, j) || (!IsBlank(i, j) && !IsEmpty(i, j) && spaceEnum(i, j) != TileKind::Dot);
        if (!cut) {
            list().push_back({i, j});
            continue;
        }
        // Two fixed cells in a row leave the list empty; the index then stays put and nothing is
        // compacted.
        if (!list().empty()) {
            GravityColumnParts(list(), maxVec, isDecrease);
            ++current;
        }
    }
    // The topmost run has no fixed cell above it to close it, so it is handled after the loop.
    if (!list().empty()) GravityColumnParts(list(), maxVec, isDecrease);
}

// Packs the pieces of one run downwards, keeping their order. t is the next landing row; it steps
// over cells that cannot take a piece and rises by one after each landing. Pieces at rows 0, 2 and
// 4 end at 0, 1 and 2. The cells must come in rising order, since a piece is written to a row at
// or below its own.
void Board::GravityColumnParts(CellList& gravityList, Vector2Int max, bool isDecrease) {
    if (gravityList.empty()) return;
    int t = gravityList.front().y;
    for (const Vector2Int cell : gravityList) {
        const int x = cell.x;
        const int y = cell.y;
        GameObject* object = matchArray(x, y).get();
        if (!object) continue;
        while (t < y && !IsDecrease(x, t)) ++t;
        if (!IsRowDecrease(x, y)) continue;
        // A piece already on its landing row must skip this: the second assignment would clear the
        // cell it stands in.
        if (t != y) {
            matchArray(x, t) = object;
            matchArray(x, y) = nullptr;
        }
        spaceEnum(x, t) = TileKind::Dot;
        if (!isDecrease) {
            if (Dot* piece = pieceOf(object)) piece->SetSpriteLayer(t);
            Tween move = Board::MovePiece(object, Vector3{static_cast<float>(x), static_cast<float>(t), 0.0f}, 0.05f);
            move.SetEase(Ease::InQuad);
            // cell is where the piece started, not where it lands, so max must name a starting
            // cell. A single cell can match, which makes the pass go on once rather than once per
            // moved piece.
            if (cell == max) {
                Ref<Board> self = this;
                move.OnKill([self] {
                    if (Board* board = Continuing(self)) board->CheckIsCrossOrIsEndDecrease();
                });
            }
        }
        ++t;
    }
}

// Animates the layout that DecreaseColumnAndLine has already written to matchArray. Each move
// counts its end in a shared tally, and the last one decides between a diagonal slide and the end
// of the pass.
void Board::DOGravity() {
    // Must come before the pieces are collected: it replaces placeholders by coloured dots, and a
    // list made earlier would hold the replaced objects.
    CheckMatchPotential(true);

    CellList targets;
    ObjectList pieces;
    for (int x : dotXList) {
        for (int y = 0; y < levelHeight(); ++y) {
            if (!IsRowDecrease(x, y)) continue;
            GameObject* object = matchArray(x, y).get();
            // Skips a piece already shown on its row. What is left has to move, and these pieces
            // are the ones the landing tally waits for.
            if (Mathf::nearest(object->transform()->position().y) == y) continue;
            targets.push_back({x, y});
            pieces.push_back(object);
        }
    }
    // With no moves there is no callback to continue the pass, so it continues directly.
    if (targets.empty()) {
        CheckIsCrossOrIsEndDecrease();
        return;
    }
    const std::vector<int> columnStarts = Helper::CalculateXGrowth(targets);

    struct Landing {
        std::size_t landed = 0;
        bool first = true;
    };
    // Shared by the callbacks of this fall, which run after this function has returned; a local
    // would be gone by then.
    auto landing = std::make_shared<Landing>();
    const std::size_t total = targets.size();
    Ref<Board> self = this;
    // The delay of a move is c + d: c grows with each new column, d with each piece inside one.
    // The first piece waits 0.25 s and the one above it 0.29 to 0.30 s; the first piece of the
    // second column waits 0.145 to 0.155 s.
    float c = 0.0f;
    float d = 0.25f;
    for (std::size_t n = 0; n < total; ++n) {
        const Vector2Int cell = targets[n];
        if (n > 0 && cell.x != targets[n - 1].x) {
            c += RandomGenaretor::FloatRandom(0.045f, 0.055f);
            d = 0.1f;
        }
        GameObject* object = pieces[n].get();
        Dot* piece = pieceOf(object);
        if (piece) piece->SetSpriteLayer(cell.y);
        // The height before the fall, kept so that the bounce can grow with the distance. A fall
        // of 3 rows gives 0.07 + 3 / 300 = 0.08.
        const float notedY = object->transform()->position().y;
        Ref<GameObject> ref = object;
        Tween move = Board::MovePiece(object, Vector3{static_cast<float>(cell.x), static_cast<float>(cell.y), 0.0f}, 0.1f);
        move.SetEase(Ease::InQuad).SetDelay(c + d);
        move.OnComplete([ref, cell, notedY] {
            GameObject* o = ref.get();
            if (!o) return;
            if (Dot* p = pieceOf(o)) p->SetSpriteLayer(cell.y);
            const float punch = 0.07f + (notedY - o->transform()->position().y) / 300.0f;
            Tween::PunchPosition(o->transform(), Vector3{0.0f, punch, 0.0f}, 0.07f,
                                 Platform::PunchOptions{.vibrato = 5, .elasticity = 1.0f});
        });
        // The count belongs here and not in OnComplete, which holds just the bounce and the sprite
        // layer: a killed move must still be counted, or the total would not be reached.
        move.OnKill([self, landing, columnStarts, total] {
            Board* board = Continuing(self);
            if (!board) return;
            if (landing->first) {
                landing->first = false;
                SoundManagerEvents::onSFX.raise(Enums::SoundType::DropSingle, 0.0f);
            }
            landing->landed += 1;
            const int landed = static_cast<int>(landing->landed);
            if (std::find(columnStarts.begin(), columnStarts.end(), landed) != columnStarts.end()) {
                SoundManagerEvents::onSFX.raise(Enums::SoundType::Drop, 0.0f);
            }
            // The holes are counted once the straight fall is over. The slides that follow share
            // this number, so their speed stays the same although they fill holes.
            if (landing->landed == total) {
                board->crossDotCout = board->DetermineEmptyLocations();
                board->CheckIsCrossOrIsEndDecrease();
            }
        });
        d += RandomGenaretor::FloatRandom(0.04f, 0.05f);
    }
}

// The junction that the finished moves return to: one more slide if a cell can be filled from the
// side, otherwise the end of the pass.
void Board::CheckIsCrossOrIsEndDecrease() {
    if (IsCheckCrossGravity()) {
        CheckAndExecuteCrossGravity();
    } else {
        EndDecrease();
    }
}

// Closes the pass. The lists have to be empty before AutomaticMatch, since CheckDest and NewDots
// append to them in the next pass and would find old columns and cells there.
void Board::EndDecrease() {
    _generateWashMachineDelay = 0.0f;
    _seaBallDelay = 0.0f;
    isSlide = false;
    checkBombList.clear();
    newDotList.clear();
    dotXList.clear();
    destVectorList.clear();
    newBorn.clear();
    specialBombType = Enums::SpecialBombType::Null;
    SetInitPositions();
    ClearMatched();
    MissionSystem::MissionManagerEvents::onSceneToCanvasDelay.raise();
    AutomaticMatch(true);
    TutorialManagerEvents::OnNextTutorial.raise();
}

// Removes what still waits above the playable rows, such as placeholders whose hole lay under a
// fixed cell.
void Board::ClearMatched() {
    for (int x = 0; x < levelWidth(); ++x) {
        for (int y = levelHeight(); y < gridRows(); ++y) {
            GameObject* object = matchArray(x, y).get();
            if (!object) continue;
            removeFrom(currentDots, object);
            matchArray(x, y) = nullptr;
            Destroy(object);
        }
    }
}

// Fills each open hole with a real piece of kind Empty, so matchArray has an entry there, and
// marks the cell Empty in spaceEnum. RemoveEmpty takes these pieces out before the next refill.
void Board::CreateEmptySpaces() {
    if (!emptyDotPrefab) return;
    Transform* pieces = transform()->childCount() > 1 ? transform()->GetChild(1) : transform();
    for (int x = 0; x < levelWidth(); ++x) {
        for (int y = 0; y < levelHeight(); ++y) {
            if (matchArray(x, y) || IsBlank(x, y)) continue;
            GameObject* object = Instantiate(emptyDotPrefab.get(),
                                             Vector3{static_cast<float>(x), static_cast<float>(y), 0.0f},
                                             Quaternion::identity(), pieces);
            if (!object) continue;
            if (Dot* piece = pieceOf(object)) piece->EmptyDot();
            matchArray(x, y) = object;
            currentDots.push_back(object);
            spaceEnum(x, y) = TileKind::Empty;
        }
    }
}

// ---- Diagonal gravity ----------------------------------------------------------------------

float Board::CalculateCrossMovementDelay() const {
    // The more holes are left, the faster a slide runs. Callers add 0.023 s: 10 holes give 0.022 +
    // 0.023 = 0.045 s for each of the two parts of a slide, more than 21 holes give 0.023 s.
    const int n = crossDotCout;
    if (n <= 3) return 0.028f;
    if (n <= 5) return 0.026f;
    if (n <= 8) return 0.024f;
    if (n <= 11) return 0.022f;
    if (n <= 14) return 0.017f;
    if (n <= 17) return 0.012f;
    if (n <= 21) return 0.007f;
    return 0.0f;
}

// Looks for the piece that can fill (i, j) from the column beside it; direction 0 searches column
// i itself. The first loop finds the limit b, the second searches from b down to j + 1, so the
// highest dot wins. For (3,2) with a wall at (3,5) and direction -1 it tries (2,5), (2,4), (2,3).
// Without a hit it returns row b, so the caller must test the cell it gets.
Board::Vector2Int Board::FindNextTile(int i, int j, int direction) {
    const int w = levelWidth();
    const int h = levelHeight();
    const int nx = std::clamp(i + direction, 0, std::max(0, w - 1));
    int b = j + 1;
    for (int r = j + 1; r < h; ++r) {
        if ((IsBlank(i, r) && !IsBlank(nx, r)) || IsStaticBlocker(i, r)) {
            b = r;
            break;
        }
    }
    for (int r = b; r >= j + 1; --r) {
        if (!matchArray.contains(nx, r)) continue;
        const Dot* piece = pieceOf(matchArray(nx, r).get());
        if (piece && piece->tileKind == TileKind::Dot && spaceEnum(nx, r) == TileKind::Dot) return {nx, r};
    }
    return {nx, b};
}

// Tests the result again, because FindNextTile also returns a cell when it found no dot. The test
// is wider than the search: a toy standing in row b of an open cell passes as well.
bool Board::IsNextTileDot(int i, int j, int direction) {
    const Vector2Int s = FindNextTile(i, j, direction);
    if (!matchArray.contains(s.x, s.y)) return false;
    const Dot* piece = pieceOf(matchArray(s.x, s.y).get());
    return piece && piece->tileKind != TileKind::Block && spaceEnum(s.x, s.y) == TileKind::Dot;
}

// Includes the row of vec itself. To ask what lies above a cell, callers pass the row above it.
bool Board::IsBoxExists(Vector2Int vec) {
    for (int r = std::max(0, vec.y); r < levelHeight(); ++r) {
        if (IsStaticBlocker(vec.x, r)) return true;
    }
    return false;
}

// Picks the side from which pieces can still come. It looks outwards in turn, left 1, right 1,
// left 2, right 2, for a column with a dot and nothing fixed from that dot up; at equal distance
// left wins. "None" does not forbid a slide: the callers then try both sides, left first.
std::string Board::CheckDirection(Vector2Int vec) {
    const int w = levelWidth();
    const int h = levelHeight();
    bool leftOpen = true;
    bool rightOpen = true;
    auto sideTest = [&](int column, bool& open) {
        const Vector2Int t = FindNextTile(column, vec.y, 0);
        const bool fixed = IsStaticBlocker(t.x, t.y);
        if (open && !fixed && !IsBoxExists(t) && IsNextTileDot(column, vec.y, 0)) return true;
        // A fixed cell with no dot found below it closes this side for the columns further out.
        if (fixed) open = false;
        return false;
    };
    for (int k = 0; k + 1 < w; ++k) {
        const int left = vec.x - 1 - k;
        if (left >= 0 && left < w && vec.y + 1 + k < h && sideTest(left, leftOpen)) return "Left";
        const int right = vec.x + 1 + k;
        if (right + 1 < w && h >= 2 && sideTest(right, rightOpen)) return "Right";
    }
    return "None";
}

bool Board::IsCrossCandidate(int x, int y) {
    // Only a cell under something fixed can be filled from the side (the
    // slide itself asks for it); any other empty cell is passed over, so it
    // cannot end the pass while cells under fixed cells are still empty.
    return !matchArray(x, y) && !IsBlank(x, y) && IsBoxExists({x, y + 1});
}

// The dry run of CheckAndExecuteCrossGravity. Both scan in the same order with the same conditions
// and must stay alike, or a slide announced here would not be found there.
bool Board::IsCheckCrossGravity() {
    const int w = levelWidth();
    const int h = levelHeight();
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            if (!IsCrossCandidate(x, y)) continue;
            const std::string d = CheckDirection({x, y});
            // The neighbour column must exist: FindNextTile clamps at the edge and would search
            // the cell's own column instead.
            if (x >= 1 && w >= 2 && y + 1 < h && (d == "Left" || d == "None") && IsNextTileDot(x, y, -1)) return true;
            if (x + 1 < w && y + 1 < h && (d == "Right" || d == "None") && IsNextTileDot(x, y, 1)) return true;
        }
    }
    return false;
}

// Starts one slide and returns. The end of that slide leads back to the check, so each search sees
// the layout the previous slide left.
void Board::CheckAndExecuteCrossGravity() {
    const int w = levelWidth();
    const int h = levelHeight();
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            if (!IsCrossCandidate(x, y)) continue;
            const std::string d = CheckDirection({x, y});
            if (x >= 1 && w >= 2 && y + 1 < h && (d == "Left" || d == "None") && IsNextTileDot(x, y, -1)) {
                ApplyCrossGravity({x, y}, -1);
                return;
            }
            if (x + 1 < w && y + 1 < h && (d == "Right" || d == "None") && IsNextTileDot(x, y, 1)) {
                ApplyCrossGravity({x, y}, 1);
                return;
            }
        }
    }
    // Nothing to slide after all: the pass must still end.
    EndDecrease();
}

void Board::ApplyCrossGravity(Vector2Int callingCandyPos, int value) {
    const Vector2Int target = callingCandyPos;
    // The search offers no candidate without something fixed above it; one
    // reached otherwise moves nothing and the pass ends here.
    if (matchArray(target.x, target.y) || !IsBoxExists({target.x, target.y + 1})) {
        EndDecrease();
        return;
    }
    // The same arguments as in the search before, with nothing moved since, so this is the cell
    // that passed the test.
    const Vector2Int s = FindNextTile(target.x, target.y, value);
    GameObject* piece = matchArray.contains(s.x, s.y) ? matchArray(s.x, s.y).get() : nullptr;
    if (!piece) {
        EndDecrease();
        return;
    }
    matchArray(target.x, target.y) = piece;
    matchArray(s.x, s.y) = nullptr;
    // Decides who fills the hole left at s: with nothing fixed from there up a new dot drops in
    // from the top, otherwise the next search has to fill it from the side.
    const bool isTopOpen = !IsBoxExists(s);
    DoCrossGravity(piece, target, isTopOpen, value);
}

// First part of a slide: one row down and across into the target column. CompleteDoCrossGravity
// then drops the piece straight to its row. From (2,5) to target (3,2) the path is (3,4), then
// (3,2).
void Board::DoCrossGravity(GameObject* candyGO, Vector2Int targetPos, bool isTopOpen, int value) {
    spaceEnum(targetPos.x, targetPos.y) = TileKind::Dot;
    if (Dot* piece = pieceOf(candyGO)) piece->SetSpriteLayer(0);
    const float duration = CalculateCrossMovementDelay() + 0.023f;
    const Vector3 at = candyGO->transform()->position();
    Ref<Board> self = this;
    Ref<GameObject> ref = candyGO;
    Board::MovePiece(candyGO, Vector3{static_cast<float>(targetPos.x), at.y - 1.0f, 0.0f}, duration)
        .SetEase(Ease::InQuad)
        .OnKill([self, ref, targetPos, isTopOpen, value] {
            Board* board = Continuing(self);
            if (!board) return;
            // If the piece is gone there is no second part to end the slide, so the pass is
            // continued from here.
            if (GameObject* o = ref.get()) {
                board->CompleteDoCrossGravity(o, targetPos, isTopOpen, value);
            } else {
                board->CheckIsCrossOrIsEndDecrease();
            }
        });
}

void Board::CompleteDoCrossGravity(GameObject* candyGO, Vector2Int targetPos, bool isTopOpen, int value) {
    spaceEnum(targetPos.x, targetPos.y) = TileKind::Dot;
    if (Dot* piece = pieceOf(candyGO)) piece->SetSpriteLayer(targetPos.y);
    const float duration = CalculateCrossMovementDelay() + 0.023f;
    Ref<Board> self = this;
    Board::MovePiece(candyGO, Vector3{static_cast<float>(targetPos.x), static_cast<float>(targetPos.y), 0.0f}, duration)
        .SetEase(Ease::InQuad)
        .OnKill([self, targetPos, isTopOpen, value] {
            Board* board = Continuing(self);
            if (!board) return;
            if (isTopOpen) {
                // value points from the target to the column the piece came from: target column 3
                // with value -1 refills column 2.
                board->CreateAndApplyNewDotGravity(targetPos.x + value);
            } else {
                board->CheckIsCrossOrIsEndDecrease();
            }
            SoundManagerEvents::onSFX.raise(Enums::SoundType::Drop, 0.0f);
        });
}

// Refills the column a slide took its piece from. The new dot comes from the coloured templates
// and not from the placeholder, because the smart drop ran before the fall and does not run again
// for it.
void Board::CreateAndApplyNewDotGravity(int xPosition) {
    const int h = levelHeight();
    if (dots.empty() || !matchArray.contains(xPosition, h)) {
        EndDecrease();
        return;
    }
    // Placeholders that found no room in the straight fall still wait in
    // this column; they would fall uncoloured behind the new dot.
    for (int y = h; y < gridRows(); ++y) {
        GameObject* left = matchArray(xPosition, y).get();
        if (!left) continue;
        removeFrom(currentDots, left);
        matchArray(xPosition, y) = nullptr;
        Destroy(left);
    }
    GameObject* original = dots[static_cast<std::size_t>(rnd.Next(0, static_cast<int>(dots.size())))].get();
    Transform* pieces = transform()->childCount() > 1 ? transform()->GetChild(1) : transform();
    GameObject* object =
        original ? Instantiate(original, Vector3{static_cast<float>(xPosition), static_cast<float>(h), 0.0f},
                               Quaternion::identity(), pieces)
                 : nullptr;
    if (!object) {
        EndDecrease();
        return;
    }
    matchArray(xPosition, h) = object;
    currentDots.push_back(object);
    std::vector<CellList> table(kSegmentLists);
    // The new dot's starting cell is passed as max, so the end of its move continues the pass.
    // With isDecrease false the column is animated at once.
    FindAndGroupSpaces(table, xPosition, 0, {xPosition, h}, false);
}

void Board::DoScaleGravity(GameObject* candyGO) {
    if (!candyGO) return;
    Transform* t = candyGO->transform();
    const Vector3 scale = t->localScale();
    Tween::Scale(t, Vector3{scale.x / 2.0f, scale.y / 2.0f, scale.z}, 0.05f)
        .SetEase(Ease::InQuad)
        .OnComplete([t, scale] { Tween::Scale(t, scale, 0.05f); });
}

// Delayed callbacks pass through here before they touch the board. A board that is gone or
// inactive gives null, and the callback then drops out without continuing the pass.
Board* Board::Continuing(const Ref<Board>& self) {
    Board* board = self.get();
    return board && board->isActiveAndEnabled() ? board : nullptr;
}

// Reads and writes the position through a Ref. If the piece goes away the move still runs, without
// effect, and its end callbacks still come.
Tween Board::MovePiece(GameObject* piece, Vector3 end, float duration) {
    Platform::Ref<GameObject> ref = piece;
    Tween tween = Tween::To(
        [ref] {
            GameObject* o = ref.get();
            return o ? o->transform()->position() : Vector3{};
        },
        [ref](Vector3 v) {
            if (GameObject* o = ref.get()) o->transform()->setPosition(v);
        },
        end, duration);
    // The key is the address of the Object base. The cast goes through that type first because a
    // base part can have another address than the whole object, and a kill by key compares
    // addresses.
    tween.SetTarget(static_cast<const void*>(static_cast<Platform::Object*>(piece->transform())));
    return tween;
}

} // namespace Ostrel::Board
