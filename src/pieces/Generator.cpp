/*
 * Drives an obstacle that reports hits until a board event closes it. Hits and the start animation
 * run as coroutines, and _isDamageble is the state that closing shares with hits still waiting.
 * Drawing orders are worked out from the row plus an offset per sprite, with one offset list for
 * rest and another for after a hit.
 */
#include "pieces/Generator.h"

#include "events/BoardEvents.h"
#include "events/SoundManagerEvents.h"
#include "foundation/RandomGenaretor.h"
#include "platform/core/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

#include <algorithm>

using Ostrel::Board::BoardEvents;
using Ostrel::Enums::Missiontype;
using Ostrel::Platform::Routine;
using Ostrel::Platform::WaitForSeconds;
using Ostrel::Sound::SoundManagerEvents;

namespace {
constexpr float kClosedAlpha = 0.2f;
constexpr float kCloseFade = 0.25f;
constexpr int kBubbleOffset = 7; // the bubbles draw above the pictures of their row
} // namespace

// Closing and starting come as board events without an argument, so every enabled generator
// answers them together. Each attach here needs its matching detach in OnDisable.
void Generator::OnEnable() {
    Dot::OnEnable();
    BoardEvents::OnGeneratorClosed.attach(this, &Generator::DestroySelf);
    BoardEvents::OnInitGenerator.attach(this, &Generator::InitGenerator);
}

void Generator::OnDisable() {
    Dot::OnDisable();
    BoardEvents::OnGeneratorClosed.detach(this, &Generator::DestroySelf);
    BoardEvents::OnInitGenerator.detach(this, &Generator::InitGenerator);
}

// Each call starts its own coroutine, so hits that overlap in their delays are all counted,
// provided the generator is still open when each wait ends.
void Generator::TakeDamage(float delay) { StartCoroutine(Hit(delay)); }

Routine Generator::Hit(float delay) {
    if (!_isDamageble) co_return;
    co_await WaitForSeconds{delay};
    // The goal may have been met while this hit waited: a closed generator
    // counts nothing more.
    if (!_isDamageble) co_return;
    BoardEvents::OnGenerateWashMachineHit.raise(midPoint ? midPoint->position() : transform()->position());
    SoundManagerEvents::OnMissionSFX.raise(Missiontype::Generator, 1.0f, 1.0f);
    // The hit offsets are applied to the piece's current row. They stay until SpriteLayers runs
    // again, which SortGeneratorParts does.
    SpriteHitLayers(y);
    if (anim) anim->SetTrigger("Hit");
}

void Generator::InitGenerator() { StartCoroutine(StartAnimation()); }

Routine Generator::StartAnimation() {
    // The animator is switched on only after the wait, which is drawn between 0 and kMaxStartDelay
    // for each generator separately.
    co_await WaitForSeconds{RandomGenaretor::FloatRandom(0.0f, kMaxStartDelay)};
    if (anim) anim->setEnabled(true);
}

void Generator::DestroySelf() {
    // Clearing the flag also cancels hits still in their delay, because Hit tests it again after
    // waiting.
    _isDamageble = false;
    if (sprite) Ostrel::Platform::Tween::Fade(sprite.get(), kClosedAlpha, kCloseFade);
    if (anim) anim->SetTrigger("End");
    SoundManagerEvents::OnGeneratorWashSFX.raise(false);
}

// ---- Drawing order ----------------------------------------------------------------

void Generator::ApplyLayers(int row, const std::vector<int>& offsets) {
    // Only pairs that exist in both lists are used; a sprite without an offset keeps the order it
    // had.
    const std::size_t count = std::min(sprites.size(), offsets.size());
    for (std::size_t i = 0; i < count; ++i) {
        // Rows are ten orders apart: in row 3 an offset of 4 gives 34. Offsets from 0 to 9 keep a
        // sprite below the next row's base of 40.
        if (sprites[i]) sprites[i]->setSortingOrder(10 * row + offsets[i]);
    }
}

void Generator::SpriteLayers(int row) {
    ApplyLayers(row, sLayers);
    // In row 3 the bubbles get 37. A hit reorders the sprites only and leaves this value alone.
    VFXLayers(10 * row + kBubbleOffset);
}

void Generator::SpriteHitLayers(int row) { ApplyLayers(row, hitLayers); }

void Generator::VFXLayers(int orderInLayer) {
    // The particle system draws itself, so it always has its renderer.
    if (!loopBubbles) {
        Ostrel::Platform::Log::Error("Generator: no particle system is assigned for the bubbles");
        return;
    }
    loopBubbles->setSortingOrder(orderInLayer);
}
