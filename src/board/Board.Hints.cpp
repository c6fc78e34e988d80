// Board: the snapshot it hands the smart drop, the move hints that follow a
// potential check, and the board shuffle.
//
// The three hint timers are real-time delayed calls keyed to the board's
// lightList, so killing them by that key reaches exactly those three. Every
// timer and move reaches the board through a Ref: one that outlives the game
// scene does nothing.

#include "board/Board.h"

#include "board/Tile.h"
#include "events/SmartDropEvents.h"
#include "events/TutorialManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "pieces/Dot.h"
#include "pieces/Potential.h"
#include "pieces/SmartDropSnapshot.h"
#include "platform/core/Log.h"
#include "platform/core/Quaternion.h"
#include "platform/tween/Tween.h"

#include <algorithm>
#include <memory>

namespace Ostrel::Board {

using Enums::DotType;
using Enums::GameStatus;
using Enums::GameType;
using Enums::ItemType;
using Enums::TileKind;
using Enums::TutorialType;
using Platform::Ease;
using Platform::GameObject;
using Platform::Vector2Int;
template <class T>
using Ref = Platform::Ref<T>;
using Platform::Transform;
using Platform::Tween;
using Platform::Vector3;
using UserInterface::TutorialManagerEvents;
using UserInterface::UIManagerEvents;

namespace {

Dot* pieceOf(GameObject* object) { return object ? object->GetComponent<Dot>() : nullptr; }


// The six colours have the values 0 to 5, which CheckMatchPotential also uses as list indices; a
// wider range here would put pieces into the lists of other groups.
bool isColour(DotType type) { return Enums::ToInt(type) >= 0 && Enums::ToInt(type) <= 5; }

} // namespace

// ---- The snapshot ------------------------------------------------------------------------

int Board::CalculateTotalMissionCount() const {
    // What the level still asks for, summed over its own counters. CheckMatchPotential adds the
    // totals reported by dots and tiles to get the combined figure.
    return blueCount + redCount + greenCount + orangeCount + purpleCount + yellowCount + breakableCount +
           mobileBreakableCount + seaBallCount + boxCount + specialBoxCount + toyCount + letterCount + grassCount +
           washBashCount + glassCount + generatorWashMachineCount + blockMonsterCount + monsterBlueCount;
}

// Describes the playable rows in a snapshot, hands it to the smart drop and, for a refill, turns
// the placeholders into coloured dots. DOGravity calls it after the pieces moved in matchArray and
// before they move on screen, so the colours are chosen for the final layout. Placeholders still
// above the level are not seen and stay as they are.
void Board::CheckMatchPotential(bool isSmart) {
    if (status != GameStatus::Play || !levelSO) return;
    // Emptied before the new report: AddedCombinedBombs appends, and groups from the previous
    // layout would stay in the choice for the hint.
    combinedBombList.clear();
    isBoardInBomb = false;

    const int w = levelWidth();
    const int h = levelHeight();
    SmartDropSnapshot snapshot = SmartDropSnapshot::Empty(w, h);
    snapshot.level = levelSO->level;
    snapshot.boardDotTypes = boardDotTypes;
    snapshot.isSmart = isSmart;
    auto& lists = snapshot.colors;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const auto i = static_cast<std::size_t>(snapshot.Index(x, y));
            if (tileArray.contains(x, y)) {
                if (const Tile* tile = tileArray(x, y).get()) snapshot.bubbles[i] = tile->isBubble ? 1 : 0;
            }
            const Dot* piece = pieceOf(matchArray(x, y).get());
            if (!piece) continue;
            snapshot.type[i] = piece->dotType;
            snapshot.kinds[i] = piece->tileKind;
            // The lists overlap on purpose: a coloured dot with breakableCount 1 goes into its
            // colour list and into the mobile breakable list.
            const bool plainKind = piece->tileKind == TileKind::Dot || piece->tileKind == TileKind::Breakable;
            if (plainKind && isColour(piece->dotType)) {
                lists[static_cast<std::size_t>(Enums::ToInt(piece->dotType))].push_back({x, y});
            }
            if (plainKind && piece->dotType == DotType::Smart) lists[SmartDropSnapshot::SmartList].push_back({x, y});
            if (piece->tileKind == TileKind::Basket) lists[SmartDropSnapshot::BasketList].push_back({x, y});
            if (piece->tileKind == TileKind::Dot && piece->breakableCount >= 1) {
                lists[SmartDropSnapshot::MobileBreakableList].push_back({x, y});
            }
            if (piece->tileKind == TileKind::LetterBasket) lists[SmartDropSnapshot::LetterBasketList].push_back({x, y});
            if (piece->itemType == ItemType::SpecialDot) {
                lists[SmartDropSnapshot::SpecialList].push_back({x, y});
                // Pushed together with the cell, so entry n of bombTypes belongs to entry n of the
                // special list.
                snapshot.bombTypes.push_back(piece->dotType);
                // Keeps the timed shuffle away: BoardShuffler returns early while a special piece
                // is on the board, unless a joker asked for it.
                isBoardInBomb = true;
            }
            if (piece->tileKind == TileKind::Lock) snapshot.lockTypes[i] = piece->lockType;
        }
    }
    for (int c = 0; c < 6; ++c) {
        snapshot.colorCount[static_cast<std::size_t>(c)] = static_cast<int>(lists[static_cast<std::size_t>(c)].size());
    }

    onResetSmartBomb.raise();
    snapshot.totalMission = CalculateTotalMissionCount();
    // Starts at 0 and is filled in by the handlers, so with none attached it adds nothing to the
    // combined total.
    int dotTotal = 0;
    OnCalculateDotCombinMission.raise(dotTotal);
    int tileTotal = 0;
    OnCalculateTileCombinMission.raise(tileTotal);
    snapshot.totalMoves = moveCount;
    snapshot.totalCombinMission = snapshot.totalMission + dotTotal + tileTotal;
    snapshot.isAutoMatch = _isAutoMatch;

    if (isSmart && !SmartDropEvents::OnSmartDrop.hasHandlers() && !lists[SmartDropSnapshot::SmartList].empty()) {
        Platform::Log::Error("Board: no smart drop in the scene; the new dots keep their placeholder");
    }
    SmartDropEvents::OnSmartDrop.raise(this, snapshot);

    if (isSmart) {
        // The colours the smart drop chose are in the snapshot; a placeholder
        // it did not replace itself is replaced here, from the template of
        // the same colour.
        for (const Vector2Int cell : lists[SmartDropSnapshot::SmartList]) {
            // Read after the event, because the smart drop writes its choice into the snapshot;
            // the piece on the board may still be the placeholder.
            const DotType chosen = snapshot.TypeAt(cell);
            if (!isColour(chosen)) continue;
            const auto found = std::find(boardDotTypes.begin(), boardDotTypes.end(), chosen);
            if (found == boardDotTypes.end()) continue;
            // boardDotTypes and dots are used as parallel lists: a colour found at index 2 of the
            // first is copied from dots[2]. Changing the order of one alone would place the wrong
            // colours.
            PlaceSmartDot(cell, static_cast<int>(found - boardDotTypes.begin()));
        }
    }

    mostColorType = DotType::Blue;
    mostColorCount = snapshot.colorCount[0];
    for (int c = 1; c < 6; ++c) {
        // The strict comparison leaves a tie with the lower colour: counts of 4, 7, 7 choose index
        // 1.
        if (snapshot.colorCount[static_cast<std::size_t>(c)] > mostColorCount) {
            mostColorCount = snapshot.colorCount[static_cast<std::size_t>(c)];
            mostColorType = static_cast<DotType>(c);
        }
    }
}

// Puts a coloured dot in the place of a placeholder. It is created at the placeholder's position
// on screen, above its target cell, so DOGravity still finds a distance to animate.
void Board::PlaceSmartDot(Vector2Int cell, int dotIndex) {
    if (!matchArray.contains(cell.x, cell.y)) return;
    GameObject* placeholder = matchArray(cell.x, cell.y).get();
    const Dot* piece = pieceOf(placeholder);
    if (!piece || piece->dotType != DotType::Smart) return; // already replaced
    if (dotIndex < 0 || dotIndex >= static_cast<int>(dots.size()) || !dots[static_cast<std::size_t>(dotIndex)]) return;
    Transform* pieces = transform()->childCount() > 1 ? transform()->GetChild(1) : transform();
    GameObject* object = Instantiate(dots[static_cast<std::size_t>(dotIndex)].get(), placeholder->transform()->position(),
                                     Platform::Quaternion::identity(), pieces);
    if (!object) return;
    // The lists are searched by the old pointer, so both must be updated before the placeholder is
    // destroyed. In newBorn the entry is exchanged in place, which keeps the order.
    auto same = [placeholder](const auto& r) { return r.get() == placeholder; };
    currentDots.erase(std::remove_if(currentDots.begin(), currentDots.end(), same), currentDots.end());
    std::replace_if(newBorn.begin(), newBorn.end(), same, Ref<GameObject>(object));
    Destroy(placeholder);
    matchArray(cell.x, cell.y) = object;
    currentDots.push_back(object);
}

// ---- What the smart drop reports ----------------------------------------------------------

void Board::SelectDotPotentialLight(std::vector<Potential>& potentials) {
    // Cleared even when nothing was found: PotentialDotLight takes an empty list to mean that no
    // move is possible and arms the shuffle.
    lightList.clear();
    if (potentials.empty()) return;
    // The largest slide; of equal ones the last, as a stable sort by size
    // would leave it at the end.
    const Potential* largest = &potentials.front();
    for (const Potential& p : potentials) {
        // The >= lets a later one of equal size win: of sizes 3, 5, 5 the last is taken.
        if (p.neighbors.size() >= largest->neighbors.size()) largest = &p;
    }
    lightList = largest->neighbors;
}

void Board::AddedCombinedBombs(CellList& vecs) {
    // Cells are compared in order, so the same cells listed in another order count as a different
    // group.
    if (std::find(combinedBombList.begin(), combinedBombList.end(), vecs) != combinedBombList.end()) return;
    combinedBombList.push_back(vecs);
}

// ---- Hints --------------------------------------------------------------------------------

void Board::PotentialDotLight(bool isLight) {
    // Arms the hint timers, unless a tutorial is running. The callbacks look at the lists when
    // they fire, not now, so they show what is stored by then.
    if (TutorialManagerEvents::OnSetTutorialType.raise() != TutorialType::Null) return;
    Ref<Board> self = this;
    // An address that stays the same while the board lives. CancelAllDelayedCalls must use the
    // same one to find the timers.
    const void* timers = &lightList;
    // After the level ended no shuffle may start, so none is armed.
    if (lightList.empty() && isLight && status == GameStatus::Play) {
        gameType = GameType::Play;
        // The mask goes up now, not when the shuffle starts, so the 0.1 s in between are covered
        // too.
        UIManagerEvents::onMaskPanel.raise(true);
        Tween::DelayedCall(0.1f, [self] {
            if (Board* board = Continuing(self)) board->BoardShuffler(false);
        }).SetUpdate(true).SetTarget(timers);
    }
    Tween::DelayedCall(3.0f, [self] {
        Board* board = Continuing(self);
        if (!board) return;
        for (const Vector2Int cell : board->lightList) {
            if (!board->matchArray.contains(cell.x, cell.y)) continue;
            if (Dot* piece = pieceOf(board->matchArray(cell.x, cell.y).get())) piece->ShineGlowEffect();
        }
        board->lightList.clear();
    }).SetUpdate(true).SetTarget(timers);
    Tween::DelayedCall(1.0f, [self] {
        Board* board = Continuing(self);
        if (!board || board->combinedBombList.empty()) return;
        board->mergeBombList.clear();
        // The list was found non-empty just above, so the random range holds at least one index.
        const int pick = board->rnd.Next(0, static_cast<int>(board->combinedBombList.size()));
        board->mergeBombList = board->combinedBombList[static_cast<std::size_t>(pick)];
        for (const Vector2Int cell : board->mergeBombList) OnBombgMergeTileShineEffect.raise(cell.x, cell.y);
    }).SetUpdate(true).SetTarget(timers);
}

// With an empty lightList nothing is cancelled, so a shuffle armed because no move was found
// survives this call. The list itself is kept; the caller clears it if needed.
void Board::PotentialMatchPutOff() {
    if (lightList.empty()) return;
    CancelAllDelayedCalls();
    for (const Vector2Int cell : lightList) {
        if (!matchArray.contains(cell.x, cell.y)) continue;
        if (Dot* piece = pieceOf(matchArray(cell.x, cell.y).get())) piece->SetDefaultMaterial();
    }
}

void Board::CancelAllDelayedCalls() { Tween::KillTarget(static_cast<const void*>(&lightList), false); }

// ---- Shuffle --------------------------------------------------------------------------------

void Board::BoardShuffler(bool isJoker) {
    if (status != GameStatus::Play) return;
    // A joker passes this test and the next one; they hold back the timed shuffle alone.
    if (!isJoker && isBoardInBomb) return;
    // A finger holding a piece owns the board: the timer's shuffle would
    // move the run under it. The slide's own end of turn checks again.
    if (!isJoker && firstDot) return;
    PotentialMatchPutOff();
    gameType = GameType::Play;
    UIManagerEvents::onMaskPanel.raise(true);
    // After PotentialMatchPutOff, which needs the cells to reset their material.
    lightList.clear();

    ObjectList pieces;
    CellList cells;
    for (int x = 0; x < levelWidth(); ++x) {
        for (int y = 0; y < levelHeight(); ++y) {
            GameObject* object = matchArray(x, y).get();
            const Dot* piece = pieceOf(object);
            // Other kinds, and dots on special cells, keep their place; their cells are not given
            // to anyone else.
            if (!piece || piece->tileKind != TileKind::Dot || spaceEnum(x, y) != TileKind::Dot) continue;
            pieces.push_back(object);
            cells.push_back({x, y});
            // The cells are emptied before any piece is placed. Clearing them during the placement
            // could wipe out a piece that has just arrived.
            matchArray(x, y) = nullptr;
        }
    }
    const int n = static_cast<int>(cells.size());
    if (n == 0) {
        // Nothing to move, so no move would end the shuffle: the board goes
        // back to the player at once.
        gameType = GameType::Wait;
        UIManagerEvents::onMaskPanel.raise(false);
        return;
    }
    // Shuffles the cells by sorting them on random keys; the pieces keep the scan order. Cells A,
    // B, C with keys 2, 0, 2 become B, A, C: the first two pieces swap and the third stays. Equal
    // keys are harmless, as each cell still appears once.
    std::vector<std::pair<int, Vector2Int>> keyed;
    keyed.reserve(cells.size());
    for (const Vector2Int cell : cells) keyed.emplace_back(rnd.Next(0, n), cell);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    // Shared with the callbacks, which run after this function has returned.
    auto arrived = std::make_shared<int>(0);
    Ref<Board> self = this;
    for (int k = 0; k < n; ++k) {
        const Vector2Int cell = keyed[static_cast<std::size_t>(k)].second;
        GameObject* object = pieces[static_cast<std::size_t>(k)].get();
        if (!object) {
            // Gone since the scan: counted as arrived so the shuffle still ends.
            ++*arrived;
            continue;
        }
        matchArray(cell.x, cell.y) = object;
        if (Dot* piece = pieceOf(object)) {
            piece->SetShuffle(Platform::Vector2{static_cast<float>(cell.x), static_cast<float>(cell.y)});
        }
        // Starts are spread by 0.005 s per piece: with 60 pieces the last one leaves after 0.3 s
        // and arrives after 0.8 s.
        Board::MovePiece(object, Vector3{static_cast<float>(cell.x), static_cast<float>(cell.y), 0.0f}, 0.5f)
            .SetEase(Ease::InCubic)
            .SetDelay(0.005f * static_cast<float>(k + 1))
            .OnKill([self, arrived, n] {
                Board* board = Continuing(self);
                // Counts each ended move and lets the last one through, so the check below sees
                // the pieces in their new cells and runs once.
                if (!board || ++*arrived != n) return;
                // Without the smart flag, since a shuffle brings no placeholders to colour. It
                // runs before AutomaticMatch so that the potential data fits the new layout.
                board->CheckMatchPotential(false);
                board->AutomaticMatch(true);
                if (TutorialManagerEvents::OnSetTutorialType.raise() == TutorialType::JokerShuffleSec) {
                    TutorialManagerEvents::OnNextTutorial.raise();
                }
            });
    }
}

} // namespace Ostrel::Board
