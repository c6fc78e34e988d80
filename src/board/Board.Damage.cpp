// Board: cell damage and removal. A match, a blast or a joker reaches a piece
// through DestroyDot, which peels one layer off a layered piece or removes a
// bare one, counts its goal and, for a matched plain piece, damages its four
// neighbours (BoxDestroy). Blasts reach a cell through ActionDot.
//
// Removal state lives on the piece: breakableCount above zero counts layers,
// zero is bare, below zero means removed this frame; the object itself goes
// at the end of the frame, so a second hit in the same frame finds it below
// zero and removes and counts nothing.

#include "board/Board.h"
#include "board/BoardLists.h"

#include "events/SoundManagerEvents.h"
#include "events/TutorialManagerEvents.h"
#include "foundation/Helper.h"
#include "pieces/StableAnim.h"
#include "pieces/Block.h"
#include "pieces/Dot.h"
#include "pieces/Egg.h"
#include "pieces/Generator.h"
#include "pieces/MultiCellDot.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

#include <algorithm>

namespace Ostrel::Board {

using Enums::DotType;
using Enums::ItemType;
using Enums::SpecialBombType;
using Enums::TileKind;
using Platform::GameObject;
using Platform::Object;
using namespace Lists;

namespace {

bool IsMultiCell(const Dot& piece) {
    return piece.tileKind == TileKind::MultiDot || piece.tileKind == TileKind::Monster;
}

// Eggs removed by the big bomb's merges react 0.001 s apart, all others 0.01 s.
float EggDelayStep(SpecialBombType type) {
    switch (type) {
    case SpecialBombType::BigBombPlus:
    case SpecialBombType::BigBombBomb:
    case SpecialBombType::BigBombRocket: return 0.001f;
    default: return 0.01f;
    }
}

// ---- The piece classes' own reactions -----------------------------------------------------

// An egg counts itself at once and breaks after its delay.
void EggDestroySelf(Dot& piece, float delay) {
    if (auto* egg = dynamic_cast<Egg*>(&piece)) egg->DestroySelf(delay);
}

// A block counts and removes itself, once however often it is hit in a frame.
void BlockDestroySelf(Dot& block) {
    if (auto* piece = block.GetComponent<Block>()) piece->DestroySelf();
    else Object::Destroy(block.gameObject());
}

// A multi-cell piece reacts as a whole, through the cell that was hit.
void MultiDotDestroy(Dot& piece) {
    if (auto* cell = dynamic_cast<MultiCellDot*>(&piece)) cell->MultiDotDestroy();
}

void MultiDotBreakableDetract(Dot& piece, bool isBombDemageble) {
    if (auto* cell = dynamic_cast<MultiCellDot*>(&piece)) cell->MultiDotBreakableDetract(isBombDemageble);
}

// A generator keeps its cell; the hit counts after its delay.
void GeneratorTakeDamage(Dot& piece, float delay) {
    if (auto* generator = dynamic_cast<Generator*>(&piece)) generator->TakeDamage(delay);
}

} // namespace

// ---- Cell queries ----------------------------------------------------------------------------

bool Board::CheckBombPathExist(Vector2Int vec) {
    if (vec.x < 0 || vec.y < 0 || vec.x >= levelWidth() || vec.y >= levelHeight()) return false;
    if (!matchArray.contains(vec.x, vec.y) || !matchArray(vec.x, vec.y)) return false;
    return !IsToy(vec.x, vec.y) && !IsLetter(vec.x, vec.y) && !IsBasket(vec.x, vec.y) && !IsWall(vec.x, vec.y) &&
           !IsGenerator(vec.x, vec.y);
}

// ---- Hits ------------------------------------------------------------------------------------

void Board::ActionDot(Vector2Int vec, bool isBox) {
    if (vec.x < 0 || vec.y < 0 || vec.x >= levelWidth() || vec.y >= levelHeight()) return;
    if (CheckBombPathExist(vec)) {
        Dot* piece = PieceOf(matchArray(vec.x, vec.y));
        if (piece && !piece->isExp) {
            if (piece->itemType == ItemType::Dot) {
                // Read before the hit: a red dot adds its collectible whether
                // the hit removed it or only peeled a layer.
                const bool isRed = piece->dotType == DotType::Red;
                const Platform::Vector2 at = piece->initPos;
                DotRemove(piece->gameObject(), isBox, false);
                if (isRed) SetStableAnimPrefab(at, 1);
            } else {
                switch (piece->dotType) {
                case DotType::Bomb: TriggerBomb(piece); break;
                case DotType::HorRocket:
                case DotType::VerRocket: TriggerRocket(piece); break;
                case DotType::BigBomb: TriggerBigBomb(piece); break;
                default: break;
                }
            }
        }
    }
    HandleTileInteractions(vec.x, vec.y);
}

void Board::HandleTileInteractions(int x, int y) {
    if (!matchArray.contains(x, y)) return;
    Dot* piece = PieceOf(matchArray(x, y));
    if (!piece || piece->tileKind != TileKind::Generator) return;
    _generateWashMachineDelay += 0.01f;
    GeneratorTakeDamage(*piece, _generateWashMachineDelay);
}

void Board::DotRemove(GameObject* piece, bool isBoxDestroy, bool /*isDestGrass*/) {
    if (!piece) return;
    if (Dot* dot = piece->GetComponent<Dot>()) DestroyDot(dot, isBoxDestroy, 0.0f, false);
}

void Board::DestroyDot(Dot* dot, bool isBox, float delay, bool /*isDestGrass*/) {
    if (!dot || !dot->gameObject()) return;

    if (dot->breakableCount > 0) {
        // A direct hit always lands, whatever the once-per-pass guard says.
        if (dot->tileKind == TileKind::Lock) {
            dot->LockBreakableCountDetract();
        } else if (IsMultiCell(*dot)) {
            MultiDotBreakableDetract(*dot, true);
        } else {
            dot->BreakableCountDetract(true);
        }
        return;
    }
    if (dot->breakableCount < 0) return; // already removed this frame
    // A bare multi-cell piece removes all its cells itself, or stands when it
    // may take no more damage this pass; either way the hit cell must stay
    // listed and keep its kind until the piece goes.
    if (IsMultiCell(*dot)) {
        MultiDotDestroy(*dot);
        return;
    }

    BoxDestroy(dot, isBox);
    if (dot->tileKind == TileKind::Dot || dot->tileKind == TileKind::Empty || dot->itemType == ItemType::SpecialDot) {
        OnCleanBubbleIfSizeMatches.raise(dot->x, dot->y);
    }
    GameObject* object = dot->gameObject();
    RemoveFrom(currentDots, object);
    dot->GlowEffect();
    dot->SetParticles();

    const Vector3 position = dot->transform()->position();
    const bool hasCell = spaceEnum.contains(dot->x, dot->y);
    switch (dot->dotType) {
    case DotType::Egg:
        _seaBallDelay += EggDelayStep(specialBombType);
        EggDestroySelf(*dot, _seaBallDelay);
        break;
    case DotType::Box:
        CheckBox(position);
        if (hasCell) spaceEnum(dot->x, dot->y) = TileKind::Dot;
        dot->PlayBoxBrokenVFX(true);
        break;
    case DotType::SpecialBox:
        CheckSpecialBox(position);
        if (hasCell) spaceEnum(dot->x, dot->y) = TileKind::Dot;
        break;
    case DotType::MultiDot:
    case DotType::Monster: MultiDotDestroy(*dot); break;
    case DotType::Generator:
        _generateWashMachineDelay += 0.01f;
        GeneratorTakeDamage(*dot, _generateWashMachineDelay);
        break;
    case DotType::Block: BlockDestroySelf(*dot); break;
    default: break;
    }

    switch (dot->dotType) {
    case DotType::Egg:
    case DotType::MultiDot:
    case DotType::Generator:
    case DotType::Block:
    case DotType::Monster: return; // these remove themselves
    default: break;
    }
    dot->breakableCount -= 1;
    CheckDotColor(dot, position);
    Object::Destroy(object, delay);
}

void Board::BoxDestroy(Dot* dot, bool isSpecialDotMatch) {
    if (!dot) return;
    if (!isSpecialDotMatch || dot->tileKind != TileKind::Dot) {
        if (IsBox(dot->x, dot->y)) spaceEnum(dot->x, dot->y) = TileKind::Empty;
        return;
    }

    const auto removeNeighbour = [&](Dot& piece) {
        piece.EmptyDot();
        if (spaceEnum.contains(piece.x, piece.y)) spaceEnum(piece.x, piece.y) = TileKind::Dot;
        piece.SetParticles();
        RemoveFrom(currentDots, piece.gameObject());
        Object::Destroy(piece.gameObject());
    };
    const auto setCellDot = [&](const Dot& piece) {
        if (spaceEnum.contains(piece.x, piece.y)) spaceEnum(piece.x, piece.y) = TileKind::Dot;
    };

    // Left, below, right, above. A copy: removing a neighbour changes no
    // piece's list, but the walk should not depend on that.
    const ObjectList around = dot->around;
    for (const auto& entry : around) {
        Dot* neighbour = PieceOf(entry);
        if (!neighbour) continue;

        if (neighbour->breakableCount > 0) {
            if (neighbour->tileKind == TileKind::Box) neighbour->BreakableCountDetract(false);
            if (neighbour->tileKind == TileKind::ColorBox) {
                if (neighbour->dotType == dot->dotType) neighbour->BreakableCountDetract(false);
            } else if (IsMultiCell(*neighbour)) {
                MultiDotBreakableDetract(*neighbour, false);
            } else {
                neighbour->LockBreakableCountDetract(); // acts on locks only
            }
            continue;
        }
        if (neighbour->breakableCount < 0) continue;

        neighbour->PlayBoxBrokenVFX(true);
        switch (neighbour->tileKind) {
        case TileKind::Box:
        case TileKind::Egg:
        case TileKind::ColorBox:
        case TileKind::MultiDot:
        case TileKind::Generator:
        case TileKind::Block:
        case TileKind::Monster:
            if (neighbour->dotType == DotType::Egg) {
                neighbour->EmptyDot();
                setCellDot(*neighbour);
                _seaBallDelay += EggDelayStep(specialBombType);
                EggDestroySelf(*neighbour, _seaBallDelay);
                RemoveFrom(currentDots, neighbour->gameObject());
            } else if (neighbour->dotType == DotType::Box) {
                // A box whose last layer went in this pass takes no second
                // hit from another matched neighbour.
                if (!neighbour->_isDotDamageble) continue;
                CheckBox(neighbour->transform()->position());
                removeNeighbour(*neighbour);
            } else if (neighbour->dotType == DotType::MultiDot || neighbour->dotType == DotType::Monster) {
                MultiDotDestroy(*neighbour);
            } else if (neighbour->dotType == DotType::Block) {
                neighbour->EmptyDot();
                setCellDot(*neighbour);
                BlockDestroySelf(*neighbour);
                RemoveFrom(currentDots, neighbour->gameObject());
            } else if (neighbour->tileKind == TileKind::ColorBox) {
                if (neighbour->dotType == dot->dotType) removeNeighbour(*neighbour);
            } else if (neighbour->dotType == DotType::Generator) {
                _generateWashMachineDelay += 0.01f;
                GeneratorTakeDamage(*neighbour, _generateWashMachineDelay);
            }
            break;
        case TileKind::Lock:
            if (neighbour->dotType == DotType::Lock) neighbour->LockBreakableCountDetract();
            break;
        default: break;
        }
    }
}

void Board::DestroyMergebomb() {
    for (const Vector2Int cell : checkBombList) {
        OnCleanBubbleIfSizeMatches.raise(cell.x, cell.y);
        if (!matchArray.contains(cell.x, cell.y)) continue;
        GameObject* object = matchArray(cell.x, cell.y).get();
        if (!object) continue;
        RemoveFrom(currentDots, object);
        Object::Destroy(object);
    }
    checkBombList.clear();
}

// ---- Goals the damage counts -------------------------------------------------------------------

// ---- Special pieces and collectibles -----------------------------------------------------------

void Board::AddSpecialDot(Dot* dot, float x, float y, Enums::Direction direction) {
    if (!dot) return;
    // Members still under a layer do not count.
    int counted = 0;
    for (const auto& member : dot->contactDot) {
        if (const Dot* piece = PieceOf(member); piece && piece->breakableCount <= 0) ++counted;
    }
    if (counted >= 3 && dot->dotType == DotType::Red) SetStableAnimPrefab(Platform::Vector2(x, y), counted);
    if (counted < 5) return;

    ObjectList copies = CreateBombAnimations(dot);
    const Platform::Vector2 position = UserInterface::TutorialManagerEvents::OnSetTutorialBomb.raise()
                                           ? Platform::Vector2(x, y)
                                           : FindBombNeigPosition(dot, Platform::Vector2(x, y));
    if (counted == 5) {
        AddRocket(position.x, position.y, direction, copies);
    } else if (counted <= 7) {
        AddBomb(position.x, position.y, copies);
    } else {
        AddBigBomb(position.x, position.y, copies);
    }
}

ObjectList Board::CreateBombAnimations(Dot* dot) {
    ObjectList copies;
    if (!dot) return copies;
    for (const auto& member : dot->contactDot) {
        Dot* piece = PieceOf(member);
        if (!piece) continue;
        piece->dotMatchVFX = nullptr;
        // A piece without a ghost picture sends no copy; the new piece still
        // appears (MoveAndDestroyDots with fewer copies).
        if (!piece->ghostOBJ) continue;
        GameObject* copy = Object::Instantiate(piece->ghostOBJ.get(), Vector3(piece->initPos.x, piece->initPos.y, 0.0f),
                                               Platform::Quaternion::identity());
        copy->transform()->setLocalScale(Vector3(0.2f, 0.2f, 0.0f));
        if (copy->transform()->childCount() > 0) {
            if (auto* sprite = copy->transform()->GetChild(0)->gameObject()->GetComponent<Platform::SpriteRenderer>()) {
                sprite->setSortingLayerName("Dot");
                if (dotMergeMat) sprite->setMaterial(dotMergeMat);
            }
        }
        copies.push_back(copy);
    }
    return copies;
}

Platform::Vector2 Board::FindBombNeigPosition(Dot* dot, Platform::Vector2 /*defaultPos*/) {
    // Only the counted (bare) members may take the new piece: a layered
    // member stays on the board, so replacing it would lose its layer and
    // its goal.
    ObjectList counted;
    for (const auto& member : dot->contactDot) {
        if (const Dot* piece = PieceOf(member); piece && piece->breakableCount <= 0) counted.push_back(member);
    }
    for (const auto& member : counted) {
        const Dot* piece = PieceOf(member);
        if (!piece || !piece->isNeigBomb) continue;
        const Vector3 at = piece->transform()->position();
        return {at.x, at.y};
    }
    const int middle = Helper::FindMiddleElementIndex(counted);
    const Dot* piece = middle >= 0 ? PieceOf(counted[static_cast<std::size_t>(middle)]) : nullptr;
    if (!piece) return {static_cast<float>(dot->x), static_cast<float>(dot->y)};
    const Vector3 at = piece->transform()->position();
    return {at.x, at.y};
}

namespace {

// The cell a new special piece takes: it must hold a piece (the member it
// replaces).
bool PlacementCell(const ObjectGrid& grid, float x, float y, int& cx, int& cy) {
    cx = static_cast<int>(x);
    cy = static_cast<int>(y);
    return grid.contains(cx, cy) && grid(cx, cy);
}

// Flying copies that have nowhere to fly go at once, rather than stay drawn
// over the board for good.
void DropCopies(ObjectList& copies) {
    for (const auto& copy : copies) {
        if (GameObject* object = copy.get()) Object::Destroy(object);
    }
    copies.clear();
}

} // namespace

void Board::AddRocket(float x, float y, Enums::Direction direction, ObjectList& copies) {
    PlaceSpecial(direction == Enums::Direction::Vertical ? verRockets : horRockets, x, y, copies);
}

void Board::AddBomb(float x, float y, ObjectList& copies) { PlaceSpecial(bombs, x, y, copies); }

void Board::AddBigBomb(float x, float y, ObjectList& copies) { PlaceSpecial(bigBombs, x, y, copies); }

void Board::PlaceSpecial(const Ref<GameObject>& original, float x, float y, ObjectList& copies) {
    int cx = 0, cy = 0;
    // Without a template (a scene that sets none) the group goes without
    // leaving a piece, and so do its copies.
    if (!original || !PlacementCell(matchArray, x, y, cx, cy)) {
        DropCopies(copies);
        return;
    }
    GameObject* piece = CreateBomb(original.get(), static_cast<float>(cx), static_cast<float>(cy));
    GameObject* replaced = matchArray(cx, cy).get();
    RemoveFrom(currentDots, replaced);
    const Vector3 at = piece->transform()->position();
    MoveAndDestroyDots(copies, {at.x, at.y}, piece);
    Object::Destroy(replaced);
}

GameObject* Board::CreateBomb(GameObject* original, float x, float y) {
    const int column = static_cast<int>(x);
    if (auto it = std::find(dotXList.begin(), dotXList.end(), column); it != dotXList.end()) dotXList.erase(it);
    Platform::Transform* pieces = transform()->childCount() > 1 ? transform()->GetChild(1) : transform();
    GameObject* piece =
        Object::Instantiate(original, Vector3(x, y, 0.0f), Platform::Quaternion::identity(), pieces);
    piece->transform()->setLocalScale(Vector3(0.0f, 0.0f, 0.0f));
    currentDots.push_back(piece);
    return piece;
}

void Board::MoveAndDestroyDots(ObjectList& copies, Platform::Vector2 targetPos, GameObject* piece) {
    Platform::Ref<GameObject> made = piece;
    const auto appear = [made] {
        Sound::SoundManagerEvents::OnBombInitSFX.raise();
        GameObject* object = made.get();
        if (!object) return;
        Platform::Tween::Scale(object->transform(), Vector3(1.0f, 1.0f, 1.0f), 0.15f)
            .SetTarget(object->transform())
            .OnComplete([made] {
                if (GameObject* grown = made.get()) {
                    Platform::Tween::PunchScale(grown->transform(), Vector3(0.3f, 0.3f, 0.3f), 0.15f,
                                                Platform::PunchOptions{.vibrato = 10, .elasticity = 1.0f});
                }
            });
    };
    // No copy to wait for: the piece appears at once rather than stay unseen.
    if (copies.empty()) {
        appear();
        return;
    }
    const std::size_t last = copies.size() - 1;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        GameObject* copy = copies[i].get();
        if (!copy) continue;
        Platform::Ref<GameObject> flying = copy;
        const bool isLast = i == last;
        // OnKill: a flight cut short still takes its copy away.
        Platform::Tween::Move(copy->transform(), Vector3(targetPos.x, targetPos.y, 0.0f), 0.5f)
            .SetEase(Platform::Ease::InBack)
            .SetTarget(copy->transform())
            .OnKill([flying, isLast, appear] {
                if (GameObject* arrived = flying.get()) Object::Destroy(arrived);
                if (isLast) appear();
            });
    }
}

void Board::SetStableAnimPrefab(Platform::Vector2 pos, int amount) {
    if (!levelSO || levelSO->level < 25) return;
    if (stableRewardAnim) {
        Platform::Transform* parent = transform()->parent();
        GameObject* count = Object::Instantiate(stableRewardAnim.get(), Vector3(pos.x + 0.4f, pos.y - 0.4f, 0.0f),
                                                Platform::Quaternion::identity(), parent);
        if (auto* pop = count ? count->GetComponent<StableAnim>() : nullptr) pop->Play(amount);
    }
    _stableCount += amount;
}

} // namespace Ostrel::Board
