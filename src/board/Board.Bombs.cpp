// Board: special-piece taps, merges and chains. A tapped (or hammered)
// special piece goes off alone, or merges with its strongest special
// neighbour into one stronger explosion picked by the product of their merge
// values. Before anything goes off, every special piece the explosion will
// reach, directly or through a chain, is listed in allBombsList; each
// explosion takes its own entries off when it ends.
//
// One refill per set of explosions: the explosion routines of a turn are
// counted as they start, and only the hand-over of the last one still
// running starts the refill, once. A listed cell that never went off cannot
// hold the turn open, and a cell taken off by another routine cannot start a
// second refill on top of the first.

#include "board/Board.h"
#include "board/BoardLists.h"

#include "events/SoundManagerEvents.h"
#include "events/TutorialManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "foundation/Helper.h"
#include "pieces/BigBomb.h"
#include "pieces/Bomb.h"
#include "pieces/Dot.h"
#include "pieces/Rocket.h"
#include "platform/core/Log.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Ostrel::Board {

using Enums::Direction;
using Enums::DotType;
using Enums::ItemType;
using Enums::Movement;
using Enums::SpecialBombType;
using Platform::GameObject;
using Platform::Object;
using Platform::Tween;
using Platform::Vector2Int;
using Platform::Vector3;
using UserInterface::TutorialManagerEvents;

using namespace Lists;

namespace {

// The fraction is cut off, not rounded: an initPos of (3.0, 5.0) gives cell (3, 5), but 2.9 would
// give 2. So initPos has to hold whole cell coordinates here, unlike the live positions that
// CellOf rounds to the nearest cell.
Vector2Int CellOfInitPos(const Dot& piece) {
    return {static_cast<int>(std::trunc(piece.initPos.x)), static_cast<int>(std::trunc(piece.initPos.y))};
}

bool IsRocket(DotType type) { return type == DotType::HorRocket || type == DotType::VerRocket; }

// The rocket's axis: from its class, else from its kind.
Enums::RocketType RocketTypeOf(const Dot& piece, DotType kind) {
    if (const auto* rocket = dynamic_cast<const Rocket*>(&piece)) return rocket->rocketType;
    return kind == DotType::VerRocket ? Enums::RocketType::Vertical : Enums::RocketType::Horizontal;
}

// Duration of the tapped piece's glide back to its start cell; ChooseBomb runs only once that
// glide has ended.
constexpr float kTapGlide = 0.25f;
// Flight time of each partner's copy to the tapped cell in BombMergeAnim.
constexpr float kMergeFlight = 0.3f;

} // namespace

// ---- The tap -------------------------------------------------------------------------------------

bool Board::TapSpecial(Dot* pressed) {
    // In this tutorial step the tap is refused before the turn is marked as running, so the caller
    // gets false and there is no turn to end.
    if (TutorialManagerEvents::OnSetTutorialType.raise() == Enums::TutorialType::JokerSlideSec) {
        isSlide = false;
        return false;
    }
    gameType = Enums::GameType::Play;
    // From here on the turn counts as running, so each way out of the glide has to reach either an
    // explosion or EndTapTurn.
    _isTurnRunning = true;
    UserInterface::UIManagerEvents::onMaskPanel.raise(true);
    // The callback runs later, when the piece or the board may be gone. It therefore captures
    // references it can test again, and the cell by value.
    const Ref<Dot> tapped = pressed;
    const Vector2Int cell = firstDotStartPos;
    const Ref<Board> self = this;
    // Killed or completed, the glide hands the piece on: the turn must go on
    // either way.
    Tween::Move(pressed->transform(), Vector3(static_cast<float>(cell.x), static_cast<float>(cell.y), 0.0f), kTapGlide)
        .SetTarget(pressed->transform())
        .OnKill([self, tapped, cell] {
            // No board to go on with means no turn to finish either, so the callback simply stops.
            Board* board = Continuing(self);
            if (!board) return;
            board->DeleteGhostDot();
            Dot* piece = tapped.get();
            // The piece vanished during the glide. The turn was already opened by the tap, so it
            // still has to be closed.
            if (!piece) {
                board->EndTapTurn();
                return;
            }
            // Both fields are written again from the captured values: the merge steps read them as
            // the centre of the explosion, and they must describe this tap whatever was stored
            // there during the glide.
            board->firstDot = tapped;
            board->firstDotStartPos = cell;
            board->ChooseBomb(piece);
        });
    // True means the tap was taken, not that it is finished: the choice of explosion follows when
    // the glide ends.
    return true;
}

// Way out for a tap that sets off nothing. It takes back what ChooseBomb may have marked and goes
// on with PlayCoroutine instead of a refill through HandOver.
void Board::EndTapTurn() {
    for (const Vector2Int cell : checkBombList) {
        if (!matchArray.contains(cell.x, cell.y)) continue;
        // ChooseBomb flags both merge pieces before it knows whether their product has a merge.
        // When it has none, the flags must go, or the pieces would stay marked as exploding while
        // still on the board.
        if (Dot* piece = PieceOf(matchArray(cell.x, cell.y))) piece->isExp = false;
    }
    checkBombList.clear();
    allBombsList.clear();
    specialBombType = SpecialBombType::Null;
    isLocking = false;
    StartCoroutine(PlayCoroutine());
}

// ---- Choosing the explosion ------------------------------------------------------------------------

void Board::ChooseBomb(Dot* bomb) {
    if (!bomb) {
        EndTapTurn();
        return;
    }
    // Without a lock, both dotLine and dotColumn must have entries; if one is empty the tap ends
    // here. While isLocking is set, this test is passed over.
    if (!isLocking && (dotLine.empty() || dotColumn.empty())) {
        EndTapTurn();
        return;
    }

    // The same piece may turn up more than once in the neighbour list, so each special neighbour
    // is kept a single time before the strongest is picked.
    std::vector<Dot*> specials;
    for (const auto& entry : bomb->around) {
        Dot* piece = PieceOf(entry);
        if (!piece || piece->itemType != ItemType::SpecialDot) continue;
        if (std::find(specials.begin(), specials.end(), piece) == specials.end()) specials.push_back(piece);
    }
    Dot* partner = Helper::GetHighestValueDot(specials);

    if (partner) {
        bomb->isExp = true;
        partner->isExp = true;
        // The order matters: entry 0 is the tapped piece and entry 1 its partner.
        // DetermineBombPosition is called with them in that order, and BigBombMerge replaces the
        // piece at entry 1.
        checkBombList.push_back(CellOfInitPos(*bomb));
        checkBombList.push_back(CellOfInitPos(*partner));
        // A product does not depend on which of the two was tapped. With values 2, 3 and 5 each
        // pair also has a product of its own: 2 and 3 give 6, 3 and 3 give 9, 2 and 5 give 10.
        const int product = bomb->dotValue * partner->dotValue;
        SpecialBombType kind = SpecialBombType::Null;
        switch (product) {
        case 4: kind = SpecialBombType::RocketPlus; break;
        case 6: kind = SpecialBombType::SpecialRocket; break;
        case 9: kind = SpecialBombType::BombPlus; break;
        case 10: kind = SpecialBombType::BigBombRocket; break;
        case 15: kind = SpecialBombType::BigBombBomb; break;
        case 25: kind = SpecialBombType::BigBombPlus; break;
        default:
            Platform::Log::Warning("Board: no merge for special pieces of values " + std::to_string(bomb->dotValue) +
                                   " and " + std::to_string(partner->dotValue));
            // EndTapTurn finds the two flagged pieces through checkBombList, so the list must
            // still be filled at this point.
            EndTapTurn();
            return;
        }
        if (product == 10) TutorialManagerEvents::OnNextTutorial.raise();
        specialBombType = kind;
        allBombsList.clear();
        Movement position = Movement::None;
        // Two pieces of value 3 are the one merge whose area leans towards the partner. The same
        // position goes to the checklist and to the explosion routine, so both work from one
        // direction.
        if (product == 9) position = DetermineBombPosition(checkBombList[0], checkBombList[1]);
        // The big bomb's merges with a bomb or a rocket list the pieces they
        // make themselves.
        if (product != 10 && product != 15) {
            AddMergeBombChecklist(kind, firstDotStartPos, position);
            // HandOver erases one entry for each cell it is given, so a cell listed twice could
            // leave a leftover behind.
            MakeDistinct(allBombsList);
        }
        switch (kind) {
        case SpecialBombType::RocketPlus: StartExplosion(RocketPlusDestroyDots()); break;
        case SpecialBombType::SpecialRocket: StartExplosion(SpecialRocketDestroyDots()); break;
        case SpecialBombType::BombPlus: StartExplosion(BombPlusDestroyDots(firstDotStartPos, true, position)); break;
        case SpecialBombType::BigBombRocket: StartExplosion(BigBombRocketDestroyDots()); break;
        case SpecialBombType::BigBombBomb: StartExplosion(BigBombBombDestroyDots()); break;
        case SpecialBombType::BigBombPlus: StartExplosion(BigBombPlusDestroyDots()); break;
        default: break;
        }
        return;
    }

    const DotType kind = bomb->dotType;
    if (IsRocket(kind) || kind == DotType::Bomb) {
        if (IsRocket(kind)) TutorialManagerEvents::OnNextTutorial.raise();
        allBombsList.clear();
        // Listed before the trigger runs, because the search reads the pieces from matchArray and
        // the trigger goes on to remove this one.
        AddBombChecklist(CellOfInitPos(*bomb), kind);
        MakeDistinct(allBombsList);
        if (IsRocket(kind)) {
            TriggerRocket(bomb);
            TutorialManagerEvents::OnCloseTutorial.raise();
        } else {
            TriggerBomb(bomb);
        }
        return;
    }
    if (kind == DotType::BigBomb) {
        TutorialManagerEvents::OnNextTutorial.raise();
        // Like the other kinds, a lone big bomb starts its turn on an empty list.
        allBombsList.clear();
        TriggerBigBomb(bomb);
        TutorialManagerEvents::OnCloseTutorial.raise();
        return;
    }
    // A special piece of any other kind has no explosion here, so the turn is closed at once.
    EndTapTurn();
}

// Tells on which side of its partner the tapped piece lies, with y growing upwards. Tapped (2, 5)
// with partner (2, 4) gives Top; tapped (2, 5) with partner (3, 5) gives Left. Equal or diagonal
// cells give None, which leaves the merge area symmetrical.
Movement Board::DetermineBombPosition(Vector2Int selected, Vector2Int other) {
    if (selected.x == other.x) {
        if (other.y < selected.y) return Movement::Top;
        if (selected.y < other.y) return Movement::Down;
    } else if (selected.y == other.y) {
        if (other.x < selected.x) return Movement::Right;
        if (selected.x < other.x) return Movement::Left;
    }
    return Movement::None;
}

// ---- Chain lists ------------------------------------------------------------------------------------

void Board::ChainCell(Vector2Int cell) {
    // The sweeps also pass cells beyond the board, such as x - d below zero, so this test has to
    // come before matchArray is read.
    if (!CheckBombPathExist(cell)) return;
    Dot* piece = PieceOf(matchArray(cell.x, cell.y));
    // ChainCell and AddBombChecklist call each other. The recursion ends because a cell is listed
    // before its own reach is searched, and a listed cell is not entered again: two rockets in one
    // row find each other once.
    if (!piece || piece->itemType != ItemType::SpecialDot || Contains(allBombsList, cell)) return;
    AddBombChecklist(cell, piece->dotType);
}

void Board::AddBombChecklist(Vector2Int vec, DotType bombType) {
    // Listed before anything else, so that a chain leading back to this cell stops there. A big
    // bomb matches neither branch below and is listed without spreading further.
    allBombsList.push_back(vec);
    const auto take = [this](Vector2Int cell) { ChainCell(cell); };
    const int x = vec.x;
    const int y = vec.y;
    if (IsRocket(bombType)) {
        // A rocket that is one of the two merging pieces is listed but does not follow its own
        // line: the merge has its own area, searched by AddMergeBombChecklist. A lone rocket gets
        // past this test because ChooseBomb adds nothing to checkBombList for it.
        if (checkBombList.size() >= 2 && Contains(checkBombList, vec)) return;
        const Dot* rocket = matchArray.contains(x, y) ? PieceOf(matchArray(x, y)) : nullptr;
        // The piece standing in the cell decides the axis; the kind passed in is used only when
        // the cell is outside the grid or empty.
        const Enums::RocketType axis =
            rocket ? RocketTypeOf(*rocket, bombType)
                   : (bombType == DotType::VerRocket ? Enums::RocketType::Vertical : Enums::RocketType::Horizontal);
        if (axis == Enums::RocketType::Horizontal) {
            // The sweep goes outwards from the rocket, nearest cells first. Running d up to the
            // full width reaches both ends from any column; d = 0 is the rocket itself, already
            // listed.
            for (int d = 0; d < levelWidth(); ++d) {
                take({x - d, y});
                take({x + d, y});
            }
        } else {
            for (int d = 0; d < levelHeight(); ++d) {
                take({x, y + d});
                take({x, y - d});
            }
        }
    } else if (bombType == DotType::Bomb) {
        // The bomb reaches the 3 by 3 block around its cell.
        for (int cx = x - 1; cx <= x + 1; ++cx) {
            for (int cy = y - 1; cy <= y + 1; ++cy) take({cx, cy});
        }
    }
}

// Lists the special pieces inside the merge's area, starting with the centre cell. Each one found
// also brings in its own chain through ChainCell.
void Board::AddMergeBombChecklist(SpecialBombType kind, Vector2Int vec, Movement bombPlusPosition) {
    allBombsList.push_back(vec);
    const auto take = [this](Vector2Int cell) { ChainCell(cell); };
    const int fx = vec.x;
    const int fy = vec.y;
    switch (kind) {
    case SpecialBombType::BombPlus: {
        // The base area is 7 by 7, three cells to each side. The known position adds one line on
        // the partner's side: with the tapped piece on top at fy = 5, the rows run from 1 to 8
        // instead of 2 to 8, so the block is 7 by 8.
        int left = fx - 3, right = fx + 3, bottom = fy - 3, top = fy + 3;
        switch (bombPlusPosition) {
        case Movement::Top: bottom = fy - 4; break;
        case Movement::Down: top = fy + 4; break;
        case Movement::Left: right = fx + 4; break;
        case Movement::Right: left = fx - 4; break;
        default: break;
        }
        for (int cx = left; cx <= right; ++cx) {
            for (int cy = bottom; cy <= top; ++cy) take({cx, cy});
        }
        break;
    }
    case SpecialBombType::RocketPlus:
        // The whole row and the whole column through the centre, whichever way the two rockets
        // pointed.
        for (int cx = 0; cx < levelWidth(); ++cx) take({cx, fy});
        for (int cy = 0; cy < levelHeight(); ++cy) take({fx, cy});
        break;
    case SpecialBombType::BigBombPlus:
        for (int cx = 0; cx < levelWidth(); ++cx) {
            for (int cy = 0; cy < levelHeight(); ++cy) take({cx, cy});
        }
        break;
    case SpecialBombType::SpecialRocket:
        for (int d = 0; d < levelWidth(); ++d) {
            for (int k = -1; k <= 1; ++k) {
                take({fx + d, fy + k});
                take({fx - d, fy + k});
                take({fx + k, fy + d});
                take({fx + k, fy - d});
            }
        }
        break;
    default: break;
    }
}

// ---- Triggers and the hand-over ---------------------------------------------------------------------

void Board::TriggerBomb(Dot* obj) {
    // A missing piece starts no routine and is not counted, so it cannot leave the turn waiting
    // for a hand-over.
    if (!obj || !obj->gameObject()) return;
    obj->isExp = true;
    if (auto* bomb = dynamic_cast<Bomb*>(obj)) StartExplosion(BombDestroyDots(bomb));
    DotRemove(obj->gameObject(), false, false);
}

void Board::TriggerRocket(Dot* obj) {
    if (!obj || !obj->gameObject()) return;
    obj->isExp = true;
    // The routine is started while the piece is still at hand; its removal comes after.
    if (auto* rocket = dynamic_cast<Rocket*>(obj)) StartExplosion(RocketDestroyDots(rocket));
    DotRemove(obj->gameObject(), false, false);
}

void Board::TriggerBigBomb(Dot* obj) {
    // Tested like the other kinds: a big bomb already gone starts nothing.
    if (!obj || !obj->gameObject()) return;
    obj->isExp = true;
    if (auto* bigBomb = dynamic_cast<BigBomb*>(obj)) StartExplosion(BigBombDestroyDots(bigBomb));
    DotRemove(obj->gameObject(), false, false);
}

void Board::StartExplosion(Platform::Routine routine) {
    // Counted before the start: a routine that reached HandOver while uncounted would find the
    // count too low and could start the refill early. Each routine started here must therefore
    // hand over exactly once.
    ++_explosionsRunning;
    StartCoroutine(std::move(routine));
}

// Closes one explosion. With two running, the first call takes the count from 2 to 1 and returns;
// the second takes it to 0 and goes on to the refill.
void Board::HandOver(const CellList& cells) {
    for (const Vector2Int cell : cells) {
        // Cells that are not listed, or that another routine has already taken off, are passed
        // over without effect.
        if (auto it = std::find(allBombsList.begin(), allBombsList.end(), cell); it != allBombsList.end()) {
            allBombsList.erase(it);
        }
    }
    if (_explosionsRunning > 0) --_explosionsRunning;
    if (_explosionsRunning > 0) return;
    if (!allBombsList.empty()) {
        Platform::Log::Warning("Board: " + std::to_string(allBombsList.size()) +
                               " listed special piece(s) never went off this turn");
        // Leftovers are dropped so that they do not carry over into the next turn's list.
        allBombsList.clear();
    }
    DropAndNewDot();
}

// ---- Merge animations -------------------------------------------------------------------------------

void Board::BombMergeAnim(bool isPunch) {
    // Held as a reference because the punch at the end of the flight comes later, when the tapped
    // piece may no longer exist.
    const Ref<Dot> tapped = firstDot;
    for (const Vector2Int cell : checkBombList) {
        // The tapped piece stays where it is; only its partner flies towards it.
        if (cell == firstDotStartPos || !matchArray.contains(cell.x, cell.y)) continue;
        Dot* piece = PieceOf(matchArray(cell.x, cell.y));
        if (!piece) continue;
        GameObject* copy = piece->ghostOBJ ? Object::Instantiate(piece->ghostOBJ.get(),
                                                                 Vector3(piece->initPos.x, piece->initPos.y, 0.0f),
                                                                 Platform::Quaternion::identity())
                                           : nullptr;
        // The real piece is hidden and its ghost copy makes the flight. A piece without a ghost is
        // hidden all the same, just without a flight.
        piece->DeactivateAllChildren();
        if (!copy) continue;
        copy->transform()->setLocalScale(Vector3(0.2f, 0.2f, 0.0f));
        if (copy->transform()->childCount() > 0) {
            if (auto* sprite = copy->transform()->GetChild(0)->gameObject()->GetComponent<Platform::SpriteRenderer>())
                sprite->setSortingLayerName("Dot");
        }
        // Read before the tween starts, while the copy still stands on the partner's cell. Tapped
        // (4, 3) with partner (4, 4) share x = 4 and give Vertical.
        directionType = copy->transform()->position().x == static_cast<float>(firstDotStartPos.x) ? Direction::Vertical
                                                                                                  : Direction::Horizontal;
        const Ref<GameObject> flying = copy;
        Tween::Move(copy->transform(),
                    Vector3(static_cast<float>(firstDotStartPos.x), static_cast<float>(firstDotStartPos.y), 0.0f),
                    kMergeFlight)
            .SetEase(Platform::Ease::InBack)
            .SetTarget(copy->transform())
            .OnComplete([flying, tapped, isPunch] {
                if (GameObject* arrived = flying.get()) Object::Destroy(arrived);
                // Without the punch, the arrival only removes the copy.
                if (!isPunch) return;
                if (Dot* piece = tapped.get()) {
                    Tween::PunchScale(piece->transform(), Vector3(0.45f, 0.45f, 0.45f), 0.15f,
                                      Platform::PunchOptions{.vibrato = 10, .elasticity = 1.0f});
                }
            });
    }
}

// Swaps the big bomb's partner for a fresh piece made from the given template and hands that piece
// back through newBombList.
void Board::BigBombMerge(std::vector<Ref<Dot>>& newBombList, const Ref<GameObject>& bomb) {
    // Entry 1 is read next, so both merge cells must already be listed.
    if (checkBombList.size() < 2) return;
    const Vector2Int cell = checkBombList[1];
    if (matchArray.contains(cell.x, cell.y)) {
        if (GameObject* partner = matchArray(cell.x, cell.y).get()) {
            // Taken off currentDots before it is destroyed, since AlignMatchArray rebuilds the
            // grid from that list.
            RemoveFrom(currentDots, partner);
            Object::Destroy(partner);
        }
    }
    if (!bomb || !matchArray.contains(cell.x, cell.y)) return;
    GameObject* made = Object::Instantiate(bomb.get(), Vector3(static_cast<float>(cell.x), static_cast<float>(cell.y), 0.0f),
                                           Platform::Quaternion::identity());
    if (made->transform()->childCount() > 0) made->transform()->GetChild(made->transform()->childCount() - 1)->gameObject()->SetActive(true);
    Dot* piece = made->GetComponent<Dot>();
    if (piece) {
        newBombList.push_back(piece);
        // The piece is told its cell and the grid is pointed at it, so both agree before the
        // animation begins.
        piece->x = cell.x;
        piece->y = cell.y;
    }
    matchArray(cell.x, cell.y) = made;
    // Starts at nothing and grows to full size; the punch follows only when the growth has
    // completed.
    made->transform()->setLocalScale(Vector3(0.0f, 0.0f, 0.0f));
    const Ref<GameObject> grown = made;
    Tween::Scale(made->transform(), Vector3(1.0f, 1.0f, 1.0f), 0.15f)
        .SetTarget(made->transform())
        .OnComplete([grown] {
            if (GameObject* object = grown.get()) {
                Tween::PunchScale(object->transform(), Vector3(0.3f, 0.3f, 0.3f), 0.15f,
                                  Platform::PunchOptions{.vibrato = 10, .elasticity = 1.0f});
            }
        });
}

} // namespace Ostrel::Board
