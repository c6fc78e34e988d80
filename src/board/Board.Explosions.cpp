// Board: the explosions whose cells follow a fixed shape: the bomb, the
// rocket and the merges bomb + bomb, rocket + rocket, rocket + bomb and
// big bomb + big bomb. Each shows its effect, waits, hits its cells in a
// fixed order (ActionDot) and ends with the hand-over.
//
// Each routine reads what it needs of its pieces before its first wait: a
// lone piece is removed right after its routine's first step, and a merged
// pair is only reached through references afterwards. The effect objects the
// merges get back may be missing (no effect service listening); they are
// then neither scaled nor destroyed.

#include "board/Board.h"
#include "board/BoardLists.h"

#include "events/HapticManagerEvents.h"
#include "events/PopUpManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "pieces/Bomb.h"
#include "pieces/Dot.h"
#include "pieces/Rocket.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

#include <algorithm>

namespace Ostrel::Board {

using Enums::HapticTypes;
using Enums::Movement;
using Enums::SoundType;
using Haptic::HapticManagerEvents;
using Platform::GameObject;
using Platform::Object;
using Platform::Ref;
using Platform::Tween;
using Platform::Vector3;
using Platform::WaitForSeconds;
using PopUp::PopUpManagerEvents;
using Sound::SoundManagerEvents;

using namespace Lists;

namespace {

constexpr float kBombFuse = 0.6f;       // a bomb's effect to its blast
constexpr float kSweepStep = 0.05f;     // between a sweep's steps
constexpr float kMergeFlight = 0.3f;    // the partner flying into the tapped piece
constexpr float kBombPlusFuse = 0.6f;   // bomb + bomb: effect to blast
constexpr float kCrossCharge = 0.7f;    // rocket + bomb: effect to the first cross step
constexpr float kBigBombPlusFuse = 3.0f; // big bomb + big bomb: effect to blast
constexpr float kBigBombPlusLinger = 1.0f; // its merge effect stays past the blast
constexpr float kEffectSettle = 0.1f;
const Vector3 kEffectSize{0.3f, 0.3f, 0.0f};

// The object the blasts' effects are placed under: the board's own parent.
GameObject* EffectParent(const Board& board) {
    Platform::Transform* parent = board.transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}

// A merge effect shrinks to its resting size once it appears.
void SettleEffect(const Ref<GameObject>& effect) {
    if (GameObject* object = effect.get()) Tween::Scale(object->transform(), kEffectSize, kEffectSettle);
}

void DestroyEffect(const Ref<GameObject>& effect, float delay = 0.0f) {
    if (GameObject* object = effect.get()) Object::Destroy(object, delay);
}

} // namespace

Platform::Routine Board::BombDestroyDots(Bomb* bomb) {
    const int x = bomb->x;
    const int y = bomb->y;
    const CellList cells{Vector2Int(x, y)};
    PopUpManagerEvents::onBombVFX.raise(x, y, EffectParent(*this));
    HapticManagerEvents::OnHaptic.raise(HapticTypes::Long);
    SoundManagerEvents::onSFX.raise(SoundType::Bomb, 1.0f);
    co_await WaitForSeconds{kBombFuse};

    HapticManagerEvents::OnHaptic.raise(HapticTypes::BombHaptic);
    for (int cx = x - 1; cx <= x + 1; ++cx) {
        for (int cy = y - 1; cy <= y + 1; ++cy) ActionDot({cx, cy}, false);
    }
    HandOver(cells);
}

Platform::Routine Board::RocketDestroyDots(Rocket* rocket) {
    const int x = rocket->x;
    const int y = rocket->y;
    const Enums::RocketType axis = rocket->rocketType;
    const CellList cells{Vector2Int(x, y)};
    SoundManagerEvents::onSFX.raise(SoundType::Rocket, 0.0f);
    HapticManagerEvents::OnHaptic.raise(HapticTypes::RocketHaptic);
    PopUpManagerEvents::onRocketVFX.raise(levelWidth(), levelHeight(), x, y, axis, EffectParent(*this));

    // Both ways out from the rocket's cell at once, one cell further each step.
    const bool isRow = axis == Enums::RocketType::Horizontal;
    const int reach = isRow ? levelWidth() : levelHeight();
    for (int d = 0; d < reach; ++d) {
        if (isRow) {
            ActionDot({x + d, y}, false);
            ActionDot({x - d, y}, false);
        } else {
            ActionDot({x, y + d}, false);
            ActionDot({x, y - d}, false);
        }
        co_await WaitForSeconds{kSweepStep};
    }
    HandOver(cells);
}

Platform::Routine Board::BombPlusDestroyDots(Vector2Int vec, bool /*isAnim*/, Movement bombPosition) {
    const CellList cells = checkBombList;
    BombMergeAnim(false);
    co_await WaitForSeconds{kMergeFlight};

    PopUpManagerEvents::OnBombPlusVFX.raise(vec.x, vec.y);
    SoundManagerEvents::onSFX.raise(SoundType::BombPlus, 1.0f);
    HapticManagerEvents::OnHaptic.raise(HapticTypes::Heavy);
    co_await WaitForSeconds{kBombPlusFuse};

    // Seven by seven, one line wider on the partner's side.
    int left = vec.x - 3, right = vec.x + 3, bottom = vec.y - 3, top = vec.y + 3;
    switch (bombPosition) {
    case Movement::Top: bottom = vec.y - 4; break;
    case Movement::Down: top = vec.y + 4; break;
    case Movement::Left: right = vec.x + 4; break;
    case Movement::Right: left = vec.x - 4; break;
    default: break;
    }
    for (int cx = left; cx <= right; ++cx) {
        for (int cy = bottom; cy <= top; ++cy) ActionDot({cx, cy}, false);
    }
    HandOver(cells);
}

Platform::Routine Board::RocketPlusDestroyDots() {
    const CellList cells = checkBombList;
    const int fx = firstDotStartPos.x;
    const int fy = firstDotStartPos.y;
    BombMergeAnim(false);
    HapticManagerEvents::OnHaptic.raise(HapticTypes::Long);
    co_await WaitForSeconds{kMergeFlight};

    HapticManagerEvents::OnHaptic.raise(HapticTypes::Rigid);
    SoundManagerEvents::onSFX.raise(SoundType::RocketPlus, 0.0f);
    PopUpManagerEvents::onRocketPlusVFX.raise(levelWidth(), levelHeight(), fx, fy);
    // The row and the column together, both ways from the merge cell.
    const int reach = std::max(levelWidth(), levelHeight());
    for (int d = 0; d < reach; ++d) {
        ActionDot({fx + d, fy}, false);
        ActionDot({fx - d, fy}, false);
        ActionDot({fx, fy + d}, false);
        ActionDot({fx, fy - d}, false);
        co_await WaitForSeconds{kSweepStep};
    }
    HandOver(cells);
}

Platform::Routine Board::SpecialRocketDestroyDots() {
    const CellList cells = checkBombList;
    const int fx = firstDotStartPos.x;
    const int fy = firstDotStartPos.y;
    const Ref<Dot> tapped = firstDot;
    Enums::DotType partnerType = Enums::DotType::Bomb;
    if (cells.size() >= 2 && matchArray.contains(cells[1].x, cells[1].y)) {
        if (const Dot* partner = PieceOf(matchArray(cells[1].x, cells[1].y))) partnerType = partner->dotType;
    }
    BombMergeAnim(true);
    co_await WaitForSeconds{kMergeFlight};

    if (Dot* piece = tapped.get()) piece->gameObject()->SetActive(false);
    const Ref<GameObject> effect = PopUpManagerEvents::OnSpecialBombMergeAnim.raise(fx, fy, directionType, partnerType);
    SettleEffect(effect);
    SoundManagerEvents::onSFX.raise(SoundType::BombSpecial, 0.0f);
    HapticManagerEvents::OnHaptic.raise(HapticTypes::SpecialRocketHaptic);
    co_await WaitForSeconds{kCrossCharge};

    DestroyEffect(effect);
    PopUpManagerEvents::OnSpecialRocketVFX.raise(levelWidth(), levelHeight(), fx, fy);
    // A cross three cells wide; its first step hits the cells beside the
    // merge cell twice.
    for (int d = 0; d < levelWidth(); ++d) {
        for (int k = -1; k <= 1; ++k) {
            ActionDot({fx + d, fy + k}, false);
            ActionDot({fx - d, fy + k}, false);
            ActionDot({fx + k, fy + d}, false);
            ActionDot({fx + k, fy - d}, false);
        }
        co_await WaitForSeconds{kSweepStep};
    }
    HandOver(cells);
}

Platform::Routine Board::BigBombPlusDestroyDots() {
    BombMergeAnim(true);
    const CellList cells = checkBombList;
    const int fx = firstDotStartPos.x;
    const int fy = firstDotStartPos.y;
    const Ref<Dot> tapped = firstDot;
    co_await WaitForSeconds{kMergeFlight};

    if (Dot* piece = tapped.get()) {
        if (Platform::SpriteRenderer* sprite = piece->sprite.get()) sprite->setEnabled(false);
    }
    const Ref<GameObject> effect = PopUpManagerEvents::OnBigBombPlusMergeAnim.raise(fx, fy, directionType);
    SettleEffect(effect);
    SoundManagerEvents::onSFX.raise(SoundType::BigBombPlus, 1.0f);
    HapticManagerEvents::OnHaptic.raise(HapticTypes::BigBombPlusHaptic);
    co_await WaitForSeconds{kBigBombPlusFuse};

    // The whole board at once; these hits damage the neighbours too.
    for (int cx = 0; cx < levelWidth(); ++cx) {
        for (int cy = 0; cy < levelHeight(); ++cy) {
            if (matchArray(cx, cy)) ActionDot({cx, cy}, true);
        }
    }
    PopUpManagerEvents::OnBigBombVFX.raise(fx, fy);
    DestroyEffect(effect, kBigBombPlusLinger);
    HandOver(cells);
}

} // namespace Ostrel::Board
