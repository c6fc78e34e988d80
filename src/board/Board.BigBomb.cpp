// Board: the big bomb's colour explosions. Alone it clears the colour it
// picks, one dot after another, each dot's copy flying into its effect;
// merged with a bomb or a rocket it turns every plain dot of the board's
// most frequent colour into one and then sets them all off.
//
// The effect comes from the board effects service and may be missing (a
// scene without one): the copies then fly to the big bomb's own cell, nothing
// is punched, and every routine still runs to its one hand-over.

#include "board/Board.h"
#include "board/BoardLists.h"

#include "events/HapticManagerEvents.h"
#include "events/PopUpManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "events/TutorialManagerEvents.h"
#include "pieces/BigBomb.h"
#include "pieces/Dot.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Ostrel::Board {

using Enums::DotType;
using Enums::HapticTypes;
using Enums::SoundType;
using Haptic::HapticManagerEvents;
using Platform::GameObject;
using Platform::NextFrame;
using Platform::Object;
using Platform::Tween;
using Platform::Vector2Int;
using Platform::Vector3;
using Platform::WaitForSeconds;
using PopUp::PopUpManagerEvents;
using Sound::SoundManagerEvents;

using namespace Lists;

namespace {

// A full clear of the most frequent colour takes about 2 s; a count below
// one (no potential check yet, or no colour left) counts as one.
float StepTime(int mostColorCount) { return 2.0f / static_cast<float>(std::max(1, mostColorCount)); }

constexpr float kMergeFlight = 0.3f;   // the partner flying into the tapped piece
constexpr float kCopyFlight = 0.8f;    // a removed dot's copy into the effect
constexpr float kNewPieceFlight = 0.45f;
constexpr float kPunch = 0.15f;
constexpr float kProximity = 0.5f;     // a copy this close to the effect is hidden
constexpr float kEndPause = 1.0f;      // after the lone big bomb's last dot
constexpr float kChainPause = 0.5f;    // after the merges' last conversion
constexpr float kTriggerGap = 0.05f;
constexpr int kCopyOrder = 162;
constexpr int kNewPieceOrder = 200;
const Platform::PunchOptions kPunchOptions{.vibrato = 10, .elasticity = 1.0f};

Vector3 At(Vector2Int cell) { return {static_cast<float>(cell.x), static_cast<float>(cell.y), 0.0f}; }

GameObject* ChildAt(const GameObject* object, int index) {
    if (!object || index < 0 || index >= object->transform()->childCount()) return nullptr;
    return object->transform()->GetChild(index)->gameObject();
}

GameObject* LastChild(const GameObject* object) {
    return object ? ChildAt(object, object->transform()->childCount() - 1) : nullptr;
}

void PunchEffect(const Platform::Ref<GameObject>& effect, float strength) {
    if (GameObject* centre = effect.get())
        Tween::PunchScale(centre->transform(), Vector3(strength, strength, strength), kPunch, kPunchOptions);
}

// The effect's end: its first child's tweens stopped, the blast shown where
// it stood, the effect gone.
void EndEffect(const Platform::Ref<GameObject>& effect, Vector2Int cell) {
    GameObject* centre = effect.get();
    if (GameObject* first = ChildAt(centre, 0)) Tween::KillTarget(first->transform());
    PopUpManagerEvents::OnBigBombVFX.raise(cell.x, cell.y);
    if (centre) Object::Destroy(centre);
}

} // namespace

// ---- The big bomb alone -----------------------------------------------------------------------------

Platform::Routine Board::BigBombDestroyDots(BigBomb* bigBomb) {
    // The first step runs while the big bomb still stands: the trigger
    // removes it right after, and it must have picked its colour by then.
    const Vector2Int home(bigBomb->x, bigBomb->y);
    const CellList cells{home};
    SoundManagerEvents::onSFX.raise(SoundType::BigBomb, 1.0f);
    const float step = StepTime(mostColorCount);
    bigBomb->BigBombSelectedDotType(currentDots);
    const DotType target = bigBomb->dotType;
    const Ref<GameObject> effect = PopUpManagerEvents::OnBigBombAnim.raise(home.x, home.y);

    for (int x = 0; x < levelWidth(); ++x) {
        for (int y = 0; y < levelHeight(); ++y) {
            Dot* piece = PieceOf(matchArray(x, y));
            if (!piece || piece->dotType != target) continue;
            // Ice over the cell loses a layer; a cell that is still iced
            // afterwards keeps its dot.
            if (IsBreakable(x, y)) piece->BreakableCountDetract(true);
            if (IsBasket(x, y) || IsBreakable(x, y) || IsBox(x, y) || IsWall(x, y) || IsGenerator(x, y) ||
                IsBlock(x, y))
                continue;

            co_await WaitForSeconds{step};
            // Gone meanwhile (the big bomb's own cell, once its removal took
            // effect) or already leaving: nothing to draw in.
            piece = PieceOf(matchArray(x, y));
            if (!piece || piece->isExp) continue;
            HapticManagerEvents::OnHaptic.raise(HapticTypes::Soft);
            SoundManagerEvents::OnWhooshSFX.raise(0.8f, 0.5f);
            BigBombDestroyDotsAnim(piece, effect.get(), home);
            ActionDot({x, y}, true);
        }
    }

    co_await WaitForSeconds{kEndPause};
    EndEffect(effect, home);
    SoundManagerEvents::onSFX.raise(SoundType::BigBombBom, 1.0f);
    HandOver(cells);
}

void Board::BigBombDestroyDotsAnim(Dot* dot, GameObject* effect, Vector2Int bigBombCell) {
    if (!dot || !dot->ghostOBJ) return;
    GameObject* copy = Object::Instantiate(dot->ghostOBJ.get(), Vector3(dot->initPos.x, dot->initPos.y, 0.0f),
                                           Platform::Quaternion::identity());
    if (GameObject* glow = ChildAt(copy, 1)) {
        glow->SetActive(true);
        Tween::Scale(glow->transform(), Vector3(0.8f, 0.8f, 0.0f), 0.2f).From(Vector3(0.0f, 0.0f, 0.0f));
    }
    copy->transform()->setLocalScale(Vector3(0.2f, 0.2f, 0.0f) * 0.8f);
    GameObject* body = ChildAt(copy, 0);
    if (auto* sprite = body ? body->GetComponent<Platform::SpriteRenderer>() : nullptr) {
        sprite->setSortingLayerName("Dot");
        sprite->setSortingOrder(kCopyOrder);
    }

    const Ref<Board> self = this;
    const Ref<GameObject> flying = copy;
    const Ref<GameObject> centre = effect;
    const Ref<GameObject> picture = body;
    const Vector3 end = effect ? effect->transform()->position() : At(bigBombCell);
    auto arrived = std::make_shared<bool>(false);
    Tween::Move(copy->transform(), end, kCopyFlight)
        .SetEase(Platform::Ease::InBack)
        .SetTarget(copy->transform())
        .OnStart([self, flying, centre, picture] {
            HapticManagerEvents::OnHaptic.raise(HapticTypes::Heavy);
            if (Board* board = self.get()) board->StartCoroutine(board->CheckProximity(flying, centre));
            if (GameObject* spinning = picture.get()) {
                Tween::Rotate(spinning->transform(), Vector3(0.0f, 0.0f, 360.0f), kCopyFlight,
                              Platform::RotateMode::FastBeyond360)
                    .SetEase(Platform::Ease::InOutSine);
            }
        })
        .OnComplete([flying, centre, arrived] {
            *arrived = true;
            HapticManagerEvents::OnHaptic.raise(HapticTypes::Heavy);
            GameObject* copyObject = flying.get();
            if (!centre) {
                if (copyObject) Object::Destroy(copyObject);
                return;
            }
            PunchEffect(centre, 0.5f);
            // Timed on the copy rather than on the punch, so the copy goes
            // even when the effect is destroyed before the punch ends.
            Tween::DelayedCall(kPunch,
                               [flying] {
                                   HapticManagerEvents::OnHaptic.raise(HapticTypes::Heavy);
                                   if (GameObject* done = flying.get()) Object::Destroy(done);
                               })
                .SetUpdate(Platform::UpdateType::Game)
                .SetTarget(copyObject);
        })
        .OnKill([flying, arrived] {
            // A flight cut short still takes its copy away.
            if (*arrived) return;
            if (GameObject* copyObject = flying.get()) Object::Destroy(copyObject);
        });
}

Platform::Routine Board::CheckProximity(Ref<GameObject> copy, Ref<GameObject> effect) {
    // Ends at the latest when the copy goes (its flight always takes it
    // away) or the effect does (destroyed at the end of the explosion).
    while (true) {
        GameObject* copyObject = copy.get();
        GameObject* centre = effect.get();
        if (!copyObject || !centre) co_return;
        if (Vector3::Distance(copyObject->transform()->position(), centre->transform()->position()) <= kProximity) {
            copyObject->SetActive(false);
            co_return;
        }
        co_await NextFrame{};
    }
}

// ---- Merged with a bomb or a rocket -------------------------------------------------------------------

Platform::Routine Board::BigBombBombDestroyDots() { return BigBombConvertDots(false); }

Platform::Routine Board::BigBombRocketDestroyDots() { return BigBombConvertDots(true); }

Platform::Routine Board::BigBombConvertDots(bool isRocket) {
    const CellList cells = checkBombList;
    const Vector2Int merge = firstDotStartPos;
    BombMergeAnim(true);
    co_await WaitForSeconds{kMergeFlight};

    Ref<GameObject> effect;
    if (isRocket) {
        effect = PopUpManagerEvents::OnBigBombAnim.raise(merge.x, merge.y);
        SoundManagerEvents::onSFX.raise(SoundType::BigBomb, 1.0f);
    } else {
        SoundManagerEvents::onSFX.raise(SoundType::BigBomb, 1.0f);
        effect = PopUpManagerEvents::OnBigBombAnim.raise(merge.x, merge.y);
    }
    if (Dot* tapped = firstDot.get(); tapped && tapped->sprite) tapped->sprite->setEnabled(false);
    if (isRocket) UserInterface::TutorialManagerEvents::OnCloseTutorial.raise();

    const DotType target = mostColorType;
    const float step = StepTime(mostColorCount);
    // Each rocket's axis is drawn on its own: 1 along the row, 0 along the column.
    const auto nextTemplate = [this, isRocket]() -> const Ref<GameObject>& {
        if (!isRocket) return bombs;
        return rnd.Next(0, 2) == 1 ? horRockets : verRockets;
    };
    std::vector<Ref<Dot>> made;
    BigBombMerge(made, nextTemplate());

    for (int x = 0; x < levelWidth(); ++x) {
        for (int y = 0; y < levelHeight(); ++y) {
            if (!IsSpecialBombDestroy(x, y)) continue;
            const Dot* piece = PieceOf(matchArray(x, y));
            if (!piece || piece->dotType != target || piece->breakableCount != 0) continue;

            co_await WaitForSeconds{step};
            HapticManagerEvents::OnHaptic.raise(HapticTypes::Soft);
            SoundManagerEvents::OnBigbombWhooshSFX.raise(1.0f, 0.5f);
            if (GameObject* old = matchArray(x, y).get()) {
                RemoveFrom(currentDots, old);
                Object::Destroy(old);
            }
            const Ref<GameObject>& original = nextTemplate();
            if (!original) continue;

            // At the top level and off currentDots: it lives only until it
            // goes off below.
            GameObject* object = Object::Instantiate(original.get(), At({x, y}), Platform::Quaternion::identity());
            if (GameObject* fuse = LastChild(object)) fuse->SetActive(true);
            Dot* newPiece = object->GetComponent<Dot>();
            if (newPiece) {
                made.push_back(newPiece);
                newPiece->x = x;
                newPiece->y = y;
                newPiece->initPos = {static_cast<float>(x), static_cast<float>(y)};
                if (newPiece->sprite) newPiece->sprite->setSortingOrder(kNewPieceOrder);
            }
            matchArray(x, y) = object;
            PunchEffect(effect, 0.3f);

            object->transform()->setPosition(At(merge));
            const Ref<GameObject> flying = object;
            const int row = y;
            Tween::Move(object->transform(), At({x, y}), kNewPieceFlight)
                .SetTarget(object->transform())
                .OnComplete([flying, row] {
                    GameObject* landed = flying.get();
                    if (!landed) return;
                    Tween::PunchScale(landed->transform(), Vector3(0.3f, 0.3f, 0.3f), kPunch, kPunchOptions);
                    if (Dot* landedPiece = landed->GetComponent<Dot>()) landedPiece->SetSpriteLayer(row);
                });
        }
    }

    specialBombType = Enums::SpecialBombType::Null;
    if (isRocket) PopUpManagerEvents::OnBigBombVFX.raise(merge.x, merge.y);
    co_await WaitForSeconds{kChainPause};

    // Only pieces still standing are listed: one that is gone would never
    // hand its cell back.
    for (const Ref<Dot>& entry : made) {
        if (const Dot* newPiece = entry.get()) AddBombChecklist({newPiece->x, newPiece->y}, newPiece->dotType);
    }
    MakeDistinct(allBombsList);

    for (const Ref<Dot>& entry : made) {
        // A piece another blast has already set off is not set off twice.
        if (Dot* newPiece = entry.get(); newPiece && !newPiece->isExp) {
            if (isRocket) {
                TriggerRocket(newPiece);
            } else {
                TriggerBomb(newPiece);
            }
        }
        co_await WaitForSeconds{kTriggerGap};
    }

    EndEffect(effect, merge);
    HandOver(cells);
}

} // namespace Ostrel::Board
