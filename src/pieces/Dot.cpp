/*
 * Keeps a piece's cell, drawing order, layers, lock, ghost copies and highlights in step with the
 * board. While enabled, the piece is attached to board, input and smart drop events, whose
 * handlers are methods of this class; the remaining operations are called directly. Level set-up
 * gives breakableCount, tileKind and dotType their values, the two detract methods wear them down,
 * and a spent covering or lock changes the kind and raises events back to the board. Drawing order
 * is worked out from spriteLayer, which Awake reads before the first sort.
 */
#include "pieces/Dot.h"

#include "events/BoardEvents.h"
#include "events/InputManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "foundation/RandomGenaretor.h"
#include "pieces/SmartDrop.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/Tween.h"

using Ostrel::Board::BoardEvents;
using Ostrel::Enums::DotType;
using Ostrel::Enums::ItemType;
using Ostrel::Enums::TileKind;
using Ostrel::InputTouch::InputManagerEvents;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::Mathf;
using Ostrel::Platform::Object;
using Ostrel::Platform::ParticleSystem;
using Ostrel::Platform::Quaternion;
using Ostrel::Platform::ShakeOptions;
using Ostrel::Platform::Transform;
using Ostrel::Platform::Tween;
using Ostrel::Platform::Vector2;
using Ostrel::Platform::Vector2Int;
using Ostrel::Platform::Vector3;
using Ostrel::Sound::SoundManagerEvents;

namespace {

// The child at index, or null when the object has no such child.
GameObject* ChildAt(const GameObject* parent, int index) {
    // A negative index also gives null, so callers may pass a count minus one without testing it
    // first.
    if (!parent || index < 0 || index >= parent->transform()->childCount()) return nullptr;
    return parent->transform()->GetChild(index)->gameObject();
}

bool IsBoxKind(TileKind kind) { return kind == TileKind::Box || kind == TileKind::ColorBox; }

} // namespace

// ---------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------

void Dot::Awake() {
    rb = GetComponent<Ostrel::Platform::Rigidbody2D>();
    id = gameObject()->GetInstanceID();
    isExp = false;

    const Vector3 position = transform()->position();
    // The cell comes from where the object was created, rounded to whole numbers, so a piece has
    // to be instantiated at its cell.
    x = Mathf::nearest(position.x);
    y = Mathf::nearest(position.y);
    initPos = Vector2(static_cast<float>(x), static_cast<float>(y));

    // The template's order is saved before SetSpriteLayer overwrites it. An order of 5 in row 3
    // draws at 5 + 10 * 3 = 35; read after that call, spriteLayer would already contain the row
    // and later calls would add it again.
    spriteLayer = sprite ? sprite->sortingOrder() : 0;
    SetSpriteLayer(y);
    if (spriteMask) spriteMask->setBackSortingOrder(spriteLayer + 10 * y);
}

// Each attach here needs its detach in OnDisable with the same event and method; a handler left
// attached would still be called on a disabled piece.
void Dot::OnEnable() {
    BoardEvents::onNeighBours.attach(this, &Dot::NeighBours);
    BoardEvents::onDeleteGhostDot.attach(this, &Dot::DeleteGhostOBJ);
    InputManagerEvents::OnMouseClickDown.attach(this, &Dot::PlayBreakableVisual);
    InputManagerEvents::OnMouseClickUp.attach(this, &Dot::StopBreakableVisual);
    SmartDrop::onCheckNeighborForSmartBomb.attach(this, &Dot::CheckNeighborForSmartBomb);
    BoardEvents::onResetSmartBomb.attach(this, &Dot::SetDotSmartBomb);
    BoardEvents::OnCalculateDotCombinMission.attach(this, &Dot::CalculateBrekable);
    BoardEvents::OnBombgMergeShineToDefaultEffect.attach(this, &Dot::ClosedBombBorderHolder);
    BoardEvents::OnBombgMergeTileShineEffect.attach(this, &Dot::ActivetedBombBorderHolder);
    BoardEvents::OnDotColliderDisableded.attach(this, &Dot::DisabledCollider);
    BoardEvents::OnDotColliderEnableded.attach(this, &Dot::EnablededCollider);
    BoardEvents::OnDotDefaultMaterial.attach(this, &Dot::SwitchFromShineToDefaultMaterial);
    BoardEvents::OnDotSetDemagable.attach(this, &Dot::SetDotDemagable);
    BoardEvents::OnDotTweenKill.attach(this, &Dot::TweenKill);
    BoardEvents::OnPlaySlideJokerShake.attach(this, &Dot::PlaySlideJokerShake);
    BoardEvents::OnStopSlideJokerShake.attach(this, &Dot::StopSlideJokerShake);
}

void Dot::OnDisable() {
    BoardEvents::onNeighBours.detach(this, &Dot::NeighBours);
    BoardEvents::onDeleteGhostDot.detach(this, &Dot::DeleteGhostOBJ);
    InputManagerEvents::OnMouseClickDown.detach(this, &Dot::PlayBreakableVisual);
    InputManagerEvents::OnMouseClickUp.detach(this, &Dot::StopBreakableVisual);
    SmartDrop::onCheckNeighborForSmartBomb.detach(this, &Dot::CheckNeighborForSmartBomb);
    BoardEvents::onResetSmartBomb.detach(this, &Dot::SetDotSmartBomb);
    BoardEvents::OnCalculateDotCombinMission.detach(this, &Dot::CalculateBrekable);
    BoardEvents::OnBombgMergeShineToDefaultEffect.detach(this, &Dot::ClosedBombBorderHolder);
    BoardEvents::OnBombgMergeTileShineEffect.detach(this, &Dot::ActivetedBombBorderHolder);
    BoardEvents::OnDotColliderDisableded.detach(this, &Dot::DisabledCollider);
    BoardEvents::OnDotColliderEnableded.detach(this, &Dot::EnablededCollider);
    BoardEvents::OnDotDefaultMaterial.detach(this, &Dot::SwitchFromShineToDefaultMaterial);
    BoardEvents::OnDotSetDemagable.detach(this, &Dot::SetDotDemagable);
    BoardEvents::OnDotTweenKill.detach(this, &Dot::TweenKill);
    BoardEvents::OnPlaySlideJokerShake.detach(this, &Dot::PlaySlideJokerShake);
    BoardEvents::OnStopSlideJokerShake.detach(this, &Dot::StopSlideJokerShake);
}

// A tween still running on the transform would otherwise outlive the object it moves.
void Dot::OnDestroy() { Tween::KillTarget(transform()); }

// ---------------------------------------------------------------------------
// Cell and drawing order
// ---------------------------------------------------------------------------

void Dot::SetXY(int w, int h) {
    const Vector3 position = transform()->position();
    // Adding w and h first brings a piece that wrapped past the left or
    // bottom edge back inside; the remainder keeps the dividend's sign.
    x = Mathf::Rem(Mathf::nearest(static_cast<double>(position.x) + w), w);
    // With h = 8, a piece at y = -1 gives 7 and stays 7, while one at y = 8 gives 16 and wraps to
    // 0. One addition covers a single board height: y = -9 would still come out as -1.
    y = Mathf::Rem(Mathf::nearest(static_cast<double>(position.y) + h), h);
    initPos = Vector2(static_cast<float>(x), static_cast<float>(y));
    // GetConnectedDot refuses a piece with this flag set, so it has to be cleared before the piece
    // can head a group from its new cell.
    isContact = false;
}

// The order is worked out from the saved spriteLayer each time, not from the sprite's current
// value, so repeated calls do not add up.
void Dot::SetSpriteLayer(int row) {
    if (!sprite) return;
    const int order = spriteLayer + 10 * row;
    sprite->setSortingOrder(order);
    if (tileKind == TileKind::Generator) SortGeneratorParts(row);
    if (dotType == DotType::Toy) {
        if (GameObject* under = ChildAt(sprite->gameObject(), 0)) {
            if (auto* renderer = under->GetComponent<Ostrel::Platform::SpriteRenderer>())
                renderer->setSortingOrder(order - 1);
        }
    }
    if (dotType == DotType::Box) {
        const GameObject* holder = sprite->gameObject();
        // Children are drawn in front of the box, in child order: a box at 20 has them at 22, 23,
        // 24. Rows are 10 apart, so a ninth child would reach the order of a box one row higher.
        for (int i = 0; i < holder->transform()->childCount(); ++i) {
            if (auto* renderer = ChildAt(holder, i)->GetComponent<Ostrel::Platform::SpriteRenderer>())
                renderer->setSortingOrder(order + i + 2);
        }
    }
}

// The height is cut, not rounded, and spriteLayer plays no part: at y = 3.7 the order is 3 * 10 -
// 100 = -70. SetSpriteLayer has to run again to bring back the resting order.
void Dot::SpriteLayerYAxis() {
    if (!sprite || dotType == DotType::Toy) return;
    const int row = static_cast<int>(transform()->position().y); // toward zero
    sprite->setSortingOrder(row * 10 - 100);
}

// Only the fields and the drawing order change; the transform is not moved here.
void Dot::SetShuffle(Vector2 shuffle) {
    x = static_cast<int>(shuffle.x);
    y = static_cast<int>(shuffle.y);
    dotPos = shuffle;
    initPos = shuffle;
    SetSpriteLayer(y);
}

// ---------------------------------------------------------------------------
// Layers and locks
// ---------------------------------------------------------------------------

void Dot::SetDefaultType() {
    // Has to run while the piece still has its own kind. Once MakeLock has written Lock, another
    // call would save Lock as the kind to go back to.
    _defaultDotType = dotType;
    _defaultTileType = tileKind;
}

void Dot::MakeBreakable(int bC, bool isLock) {
    SetDefaultType();
    // Multi-cell pieces take their layers from their template.
    if (tileKind == TileKind::MultiDot || tileKind == TileKind::Monster) return;
    // Set before the returns below, so boxes and pieces without a picture template still get their
    // count.
    breakableCount = bC;
    // Boxes show the layered picture assigned on their template.
    if (bC <= 0 || IsBoxKind(tileKind)) return;
    if (!breakableVFX) return;
    Transform* parent = sprite ? sprite->transform() : transform();
    GameObject* visual =
        Object::Instantiate(breakableVFX.get(), Vector3(initPos.x, initPos.y, 0.0f), Quaternion::identity(), parent);
    _breakableVisual = visual;
    // Child k stands for k + 1 layers, so bC = 3 switches on child 2.
    if (GameObject* layer = ChildAt(visual, bC - 1)) layer->SetActive(true);
    if (isLock) tileKind = TileKind::Breakable;
}

void Dot::MakeLock(const std::string& type, KindGrid& space) {
    if (type.empty()) return;
    lockType = type;
    SetDefaultType();
    dotType = DotType::Lock;
    tileKind = TileKind::Lock;
    if (space.contains(x, y)) space(x, y) = TileKind::Lock;
    // The whole lock counts as one, however many sides it has, and is added to the layers already
    // there. MakeBreakable assigns the count instead of adding, so it has to come before MakeLock
    // or the lock's share is lost.
    breakableCount += 1;
    if (!lockHolder) return;
    for (GameObject* side : lockHolder->children()) {
        // The name is searched for inside lockType, and an empty name would be found in any
        // string, so it is ruled out first.
        if (!side->name().empty() && lockType.find(side->name()) != std::string::npos) side->SetActive(true);
    }
}

void Dot::BreakableCountDetract(bool isDamageBomb) {
    if (!isDamageBomb && !_isDotDamageble) return;
    // A piece without a layered picture takes no hit here, and a locked one is worn down by
    // LockBreakableCountDetract first.
    if (!_breakableVisual || dotType == DotType::Lock) return;

    // Comes before the count drops, because the effect is picked by the layers left before the
    // hit.
    PlayBoxBrokenVFX(false);
    // A direct hit clears the flag too, so a neighbouring match cannot take a second layer until
    // SetDotDemagable sets it again.
    _isDotDamageble = false;

    // Only a hit that takes the last layer counts the goal; a bare piece hit
    // again must not count its breakable a second time.
    bool lastLayerWent = false;
    if (breakableCount > 0) {
        breakableCount -= 1;
        lastLayerWent = breakableCount == 0;
        if (dotType != DotType::Box) {
            Tween::ShakeRotation(transform(), 0.3f, Vector3(0.5f, 0.5f, 0.0f),
                                 ShakeOptions{.vibrato = 10, .randomness = 90.0f, .fadeOut = false});
        }
    }

    GameObject* visual = _breakableVisual.get();
    // A box only hides the child of the layer just lost; no other child is switched on, and the
    // goal events below are not raised for it.
    if (IsBoxKind(tileKind)) {
        // The board removes the box when its last layer is gone.
        if (GameObject* layer = ChildAt(visual, breakableCount)) layer->SetActive(false);
        return;
    }
    // Going from 3 layers to 2 switches child 2 off and child 1 on, so the picture matches the new
    // count.
    if (GameObject* layer = ChildAt(visual, breakableCount)) layer->SetActive(false);
    if (breakableCount > 0) {
        if (GameObject* layer = ChildAt(visual, breakableCount - 1)) layer->SetActive(true);
    }

    GameObject* cleaning = nullptr;
    if (cleaningVFX) {
        cleaning = Object::Instantiate(cleaningVFX.get(), Vector3(initPos.x, initPos.y, 0.0f), Quaternion::identity(),
                                       transform());
    }
    SoundManagerEvents::OnMissionSFX.raise(Ostrel::Enums::Missiontype::MobileBreakable, 1.0f, 1.0f);
    if (cleaning) {
        if (auto* particles = cleaning->GetComponentInChildren<ParticleSystem>(true)) particles->Play();
    }

    if (lastLayerWent) {
        const Vector3 position = transform()->position();
        // The kind picks which of the two goal events is raised, so it may become Dot only after
        // this test.
        if (tileKind == TileKind::Breakable) {
            BoardEvents::OnCheckBreakable.raise(position);
        } else {
            BoardEvents::OnCheckMobileBreakable.raise(position);
        }
        BoardEvents::onAlignSpace.raise(x, y);
        tileKind = TileKind::Dot;
    }
}

void Dot::LockBreakableCountDetract() {
    if (tileKind != TileKind::Lock || lockType.empty()) return;
    // One letter goes per hit: "TL" loses T first and becomes "L", and the next hit empties it and
    // frees the piece.
    const std::string side(1, lockType.front());
    lockType.erase(0, 1);

    if (lockHolder) {
        for (GameObject* picture : lockHolder->children()) {
            if (picture->name() != side) continue;
            SoundManagerEvents::onSFX.raise(Ostrel::Enums::SoundType::LockBreakable, 1.0f);
            Transform* pictureTransform = picture->transform();
            // Destruction waits for the end of the frame, so the picture leaves the holder at once
            // by being detached.
            pictureTransform->SetParent(nullptr);
            if (lockBreakableVFX) {
                Object::Instantiate(lockBreakableVFX.get(), pictureTransform->position(), Quaternion::identity());
            }
            Object::Destroy(picture);
        }
    }

    if (lockType.empty()) {
        dotType = _defaultDotType;
        tileKind = _defaultTileType;
        // Takes back the one that MakeLock added, so a piece with 2 layers under its lock goes
        // from 3 to 2 and keeps its covering.
        breakableCount -= 1;
        // The cell stops being a lock now, not at the end of the turn: the
        // freed piece may fall at once, and once matched its cell refills.
        if (tileKind == TileKind::Dot) BoardEvents::onAlignSpace.raise(x, y);
    }
}

void Dot::PlayBoxBrokenVFX(bool /*isLast*/) {
    if (!IsBoxKind(tileKind)) return;
    // One effect per layer count; a count the template has no entry for
    // plays nothing rather than reading past the list.
    if (breakableCount < 0 || breakableCount >= static_cast<int>(boxBreakableVFX.size())) return;
    const Ref<GameObject>& effectTemplate = boxBreakableVFX[static_cast<std::size_t>(breakableCount)];
    if (!effectTemplate) return;

    // Spawned without a parent, so the effect does not go away with the box.
    GameObject* effect =
        Object::Instantiate(effectTemplate.get(), transform()->position(), Quaternion::identity());
    if (auto* particles = effect->GetComponent<ParticleSystem>()) particles->Emit(4);
    if (GameObject* third = ChildAt(effect, 2)) {
        if (auto* particles = third->GetComponent<ParticleSystem>()) particles->Play();
    }
    const int which = RandomGenaretor::IntRandom(0, 2);
    const float pitch = RandomGenaretor::FloatRandom(0.6f, 0.9f);
    if (SoundManagerEvents::OnSetSound.raise(false)) {
        if (GameObject* voice = ChildAt(effect, which)) {
            if (auto* source = voice->GetComponent<Ostrel::Platform::AudioSource>()) {
                source->setPitch(pitch);
                source->Play();
            }
        }
    }
}

// Every attached piece adds to the same total. A multi-cell piece is asked through
// CountsOwnLayers, so its layers are not added once per cell. Two layers under a lock add 3.
void Dot::CalculateBrekable(int& total) {
    if (breakableCount <= 0) return;
    if ((tileKind == TileKind::MultiDot || tileKind == TileKind::Monster) && !CountsOwnLayers()) return;
    total += breakableCount;
}

// ---------------------------------------------------------------------------
// Removal and materials
// ---------------------------------------------------------------------------

void Dot::EmptyDot() {
    // The object itself stays alive and only its sprite is hidden; with kind Empty, IsContact and
    // NeighBours keep it out of groups.
    if (!gameObject() || isDestroyRequested()) return;
    if (sprite) sprite->setEnabled(false);
    dotType = DotType::None;
    tileKind = TileKind::Empty;
}

void Dot::SetEmptyDotMask(bool isEnableded) {
    if (tileKind != TileKind::Empty) return;
    if (GameObject* mask = ChildAt(gameObject(), 2)) mask->SetActive(isEnableded);
}

void Dot::SetParticles() {
    if (!dotMatchVFX) return;
    dotMatchVFX->Play();
    // Detached so that the effect can play on after the piece is destroyed; it is then removed by
    // its own timer of 3 seconds.
    dotMatchVFX->transform()->SetParent(nullptr);
    Object::Destroy(dotMatchVFX->gameObject(), 3.0f);
}

void Dot::GlowEffect() {
    if (sprite && glowMat) sprite->setMaterial(glowMat);
}

void Dot::ShineGlowEffect() {
    if (sprite && shineGlowMat) sprite->setMaterial(shineGlowMat);
}

void Dot::SetDefaultMaterial() {
    if (sprite && defaultMat) sprite->setMaterial(defaultMat);
}

void Dot::SwitchFromShineToDefaultMaterial() { SetDefaultMaterial(); }

void Dot::DeactivateAllChildren() {
    for (GameObject* child : gameObject()->children()) child->SetActive(false);
}

// ---------------------------------------------------------------------------
// Ghost copies
// ---------------------------------------------------------------------------

void Dot::SetGhostOBJ(int w, int h) {
    if (tileKind == TileKind::Empty || isExp || !ghostObJHolder || !ghostOBJ) return;
    Transform* holder = ghostObJHolder.get();
    // The touched piece is in both runs and gets two sets; never a third.
    if (holder->childCount() > 4) return;

    const Vector3 position = transform()->position();
    const Quaternion rotation = transform()->rotation();
    std::vector<GameObject*> made;
    const auto spawn = [&](Vector3 at) { made.push_back(Object::Instantiate(ghostOBJ.get(), at, rotation, holder)); };
    // The copies sit one run length to either side: with w = 8 and x = 2 they stand at -6 and 10,
    // so one is ready to come in as the piece slides out. Zero means no run on that axis.
    if (w != 0) {
        spawn(Vector3(position.x - static_cast<float>(w), position.y, position.z));
        spawn(Vector3(position.x + static_cast<float>(w), position.y, position.z));
    }
    if (h != 0) {
        spawn(Vector3(position.x, position.y + static_cast<float>(h), position.z));
        spawn(Vector3(position.x, position.y - static_cast<float>(h), position.z));
    }
    WriteGhostLetters(made);

    if (!_breakableVisual) return;
    // Each new ghost carries a still copy of the layered picture, drawn on
    // the ghost layer above the board.
    for (GameObject* ghost : made) {
        GameObject* copy = Object::Instantiate(_breakableVisual.get(), ghost->transform()->position(),
                                               Quaternion::identity(), ghost->transform());
        // Only renderers two levels down, on the children's children, are moved to the ghost
        // layer; a picture nested differently would keep its sorting.
        for (GameObject* child : copy->children()) {
            if (auto* particles = child->GetComponent<ParticleSystem>()) particles->Stop(true);
            for (GameObject* grandchild : child->children()) {
                if (auto* renderer = grandchild->GetComponent<Ostrel::Platform::SpriteRenderer>()) {
                    renderer->setSortingLayerName("GhostDot");
                    renderer->setSortingOrder(0);
                }
            }
        }
    }
}

void Dot::DeleteGhostOBJ() {
    if (ghostObJHolder) {
        // Detached first: destruction waits for the end of the frame, and a
        // slide-back in the same frame must find the holder empty.
        for (GameObject* ghost : ghostObJHolder->gameObject()->children()) {
            ghost->transform()->SetParent(nullptr);
            Object::Destroy(ghost);
        }
    }
    SetEmptyDotMask(true);
}

// ---------------------------------------------------------------------------
// Highlights
// ---------------------------------------------------------------------------

void Dot::ActivetedBombBorderHolder(int cellX, int cellY) {
    // The exact float comparison works because Awake and SetXY write initPos from whole numbers.
    if (initPos.x != static_cast<float>(cellX) || initPos.y != static_cast<float>(cellY)) return;
    if (!bombBorderHolder) return;
    bombBorderHolder->SetActive(true);
    ShineGlowEffect();
}

void Dot::ClosedBombBorderHolder() {
    // All enabled pieces hear this event; the test keeps the material reset to those that have a
    // frame.
    if (!bombBorderHolder) return;
    bombBorderHolder->SetActive(false);
    SetDefaultMaterial();
}

void Dot::ClosedBombBorderWithAround() { ClosedBombBorderHolder(); }

// ---------------------------------------------------------------------------
// Input, colliders, tweens
// ---------------------------------------------------------------------------

namespace {

// The particle systems of a layered picture that follow the finger: every
// child's, and for each child after the first also its first child's.
std::vector<ParticleSystem*> LayerParticles(const GameObject* visual) {
    std::vector<ParticleSystem*> found;
    if (!visual) return found;
    const int count = visual->transform()->childCount();
    for (int i = 0; i < count; ++i) {
        GameObject* child = ChildAt(visual, i);
        if (auto* particles = child->GetComponent<ParticleSystem>()) found.push_back(particles);
        // A picture with three children yields at most five systems: one from child 0 and two each
        // from children 1 and 2.
        if (i == 0) continue;
        if (GameObject* first = ChildAt(child, 0)) {
            if (auto* particles = first->GetComponent<ParticleSystem>()) found.push_back(particles);
        }
    }
    return found;
}

bool FollowsFinger(TileKind kind) {
    return kind != TileKind::Box && kind != TileKind::Lock && kind != TileKind::ColorBox;
}

} // namespace

// On a press the particles are not stopped: with looping off, each system plays its current cycle
// to the end and then rests until StopBreakableVisual starts it again.
void Dot::PlayBreakableVisual() {
    if (!FollowsFinger(tileKind) || !_breakableVisual) return;
    for (ParticleSystem* particles : LayerParticles(_breakableVisual.get())) particles->main.loop = false;
}

void Dot::StopBreakableVisual(Vector2, Ostrel::Enums::Direction, float, bool) {
    if (!FollowsFinger(tileKind) || !_breakableVisual) return;
    for (ParticleSystem* particles : LayerParticles(_breakableVisual.get())) {
        // Looping is set before Play, so a system that ran out during the press starts again and
        // keeps going.
        particles->main.loop = true;
        particles->Play();
    }
}

void Dot::DisabledCollider(Vector2Int vec, Vector2Int secVec) {
    // The cell the piece stands on now: a step shown again right after a
    // slide-back comes before the board writes the pieces' cells back, and
    // the cells it points at must be the ones the player sees.
    const Ostrel::Platform::Vector3 at = transform()->position();
    const Vector2Int cell{Mathf::nearest(at.x), Mathf::nearest(at.y)};
    // Pieces on the two given cells keep their colliders and can still be pressed; the others stay
    // off until EnablededCollider runs.
    if (cell == vec || cell == secVec) return;
    if (dotCollider) dotCollider->setEnabled(false);
}

void Dot::EnablededCollider() {
    if (dotCollider) dotCollider->setEnabled(true);
}

void Dot::SetDotDemagable() { _isDotDamageble = true; }

void Dot::TweenKill() {
    // A toy's flight into its basket is not cut.
    if (dotType == DotType::Toy) return;
    // This reaches only tweens on the piece's own transform. The joker shake runs on the
    // transforms of the sprite and the ghost holder, and StopSlideJokerShake ends it.
    Tween::KillTarget(transform());
}

void Dot::PlaySlideJokerShake(int dotX, int dotY) {
    if (x != dotX || y != dotY || !sprite) return;
    const ShakeOptions options{.vibrato = 50, .randomness = 20.0f, .fadeOut = false};
    // A loop count of -1 repeats without end, so the shake lasts until its target's tweens are
    // killed.
    Tween::ShakeRotation(sprite->transform(), 0.5f, Vector3(10.0f, 10.0f, 10.0f), options).SetLoops(-1);
    if (ghostObJHolder) {
        Tween::ShakeRotation(ghostObJHolder.get(), 0.5f, Vector3(1.0f, 1.0f, 1.0f), options).SetLoops(-1);
    }
}

void Dot::StopSlideJokerShake() {
    if (sprite) {
        Tween::KillTarget(sprite->transform());
        // A killed shake leaves the rotation wherever it was, so it is set straight afterwards;
        // done before the kill, the tween could turn it again.
        sprite->transform()->setRotation(Quaternion::identity());
    }
    if (ghostObJHolder) {
        Tween::KillTarget(ghostObJHolder.get());
        ghostObJHolder->setRotation(Quaternion::identity());
    }
}

void Dot::BreDotDebug(int color) {
    // Colours other than 0 and 1 leave the label's colour alone, but the count is written in each
    // case.
    if (!textMesh) return;
    if (color == 1) textMesh->setColor(Ostrel::Platform::Color(0.0f, 1.0f, 0.0f, 1.0f));
    if (color == 0) textMesh->setColor(Ostrel::Platform::Color(1.0f, 1.0f, 1.0f, 1.0f));
    textMesh->setText(std::to_string(breakableCount));
}
