/*
 * Takes a hit on one cell to the whole 2 x 2 piece through board events that carry the shared
 * multiDotID. A handler acts only if that identifier is its own piece's, so every cell lowers its
 * own copy of the layer count, while the anchor alone plays the sound and effects.
 */
#include "pieces/MultiDot.h"

#include "events/BoardEvents.h"
#include "events/SoundManagerEvents.h"
#include "foundation/RandomGenaretor.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Quaternion.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

using Ostrel::Board::BoardEvents;
using Ostrel::Enums::Missiontype;
using Ostrel::Enums::SoundType;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::Object;
using Ostrel::Platform::Quaternion;
using Ostrel::Platform::ShakeOptions;
using Ostrel::Platform::Transform;
using Ostrel::Platform::Tween;
using Ostrel::Platform::Vector3;
using Ostrel::Sound::SoundManagerEvents;

namespace {

// The centre of the 2 x 2 square, where the piece's effects play.
Vector3 SquareCentre(const Dot& anchor) {
    // Half a cell right and half a cell down, since y grows upwards: an anchor on (3, 5) gives
    // (3.5, 4.5).
    return {static_cast<float>(anchor.x) + 0.5f, static_cast<float>(anchor.y) - 0.5f, 0.0f};
}

void Shake(Transform* target) {
    Tween::ShakePosition(target, 0.3f, Vector3(0.1f, 0.1f, 0.0f),
                         ShakeOptions{.vibrato = 10, .randomness = 90.0f, .fadeOut = true});
    Tween::ShakeRotation(target, 0.3f, Vector3(0.0f, 0.0f, 2.0f),
                         ShakeOptions{.vibrato = 10, .randomness = 90.0f, .fadeOut = false})
        .SetEase(Ostrel::Platform::Ease::OutElastic);
}

} // namespace

void MultiDot::Start() {
    // The anchor's layer pictures are the piece's picture.
    if (sprite) sprite->setEnabled(false);
    Invoke("SetWaterSFX", 1.0f, [this] { SetWaterSFX(); });
}

void MultiDot::SetWaterSFX() {
    if (auto* source = waterSFX.get()) {
        source->setLoop(true);
        source->Play();
    }
}

void MultiDot::MultiDotDestroy() {
    // Once a WashBash piece has lost its last layer, a second hit in the same pass must not remove
    // it too; SetMultiDotDamageble lifts the block.
    if (OncePerPass() && !isDamageble) return;
    if (multiDotID == 0) return;
    BoardEvents::OnMultiDotDestroy.raise(multiDotID);
}

void MultiDot::BreakableDetractEvent(std::uint64_t uniqID, bool /*isBombDemageble*/) {
    if (!IsCellOf(uniqID) || breakableCount <= 0) return;
    // With 3 layers and two hits in one pass, WashBash stops here on the second and keeps 2; Null
    // goes on to 1.
    if (OncePerPass() && !isDamageble) return;
    BreDotDebug(1);
    isDamageble = false;
    breakableCount -= 1;
    // Gets the lowered count: going from 3 layers to 2 hides pieces[2].
    if (isFirstPiece) PlayLayerHit(breakableCount);
}

void MultiDot::PlayLayerHit(int layersLeft) {
    Transform* body = sprite ? sprite->transform() : nullptr;
    if (body) Shake(body);
    if (transform()->childCount() > 0) {
        // The first child may be the sprite's own object, which is shaking already.
        Transform* first = transform()->GetChild(0);
        if (first != body) Shake(first);
    }
    SoundManagerEvents::OnMissionSFX.raise(Missiontype::WashBash, 0.15f, RandomGenaretor::FloatRandom(0.7f, 1.01f));
    if (GameObject* effect = LayerEffect(layersLeft)) {
        Object::Instantiate(effect, SquareCentre(*this), Quaternion::identity());
    }
    if (GameObject* picture = LayerPicture(layersLeft)) picture->SetActive(false);
}

void MultiDot::DestroyEvent(std::uint64_t uniqID) {
    if (!IsCellOf(uniqID)) return;
    if (isFirstPiece) {
        SoundManagerEvents::onSFX.raise(SoundType::WashBashBroken, 1.0f);
        if (!piecesVFX.empty() && piecesVFX.front()) {
            Object::Instantiate(piecesVFX.front().get(), SquareCentre(*this), Quaternion::identity());
        }
    }
    // Raised for each cell, not just the anchor, as every cell is a board piece of its own.
    BoardEvents::OnBoardMultiDotDestroy.raise(this);
}
