/*
 * Runs an egg's single break as a coroutine: it reports the hit at once, waits, then plays an
 * effect that outlives the egg. The _isDestroyed flag links DestroySelf and Break, so repeated
 * hits start nothing new.
 */
#include "pieces/Egg.h"

#include "events/BoardEvents.h"
#include "events/SoundManagerEvents.h"
#include "platform/render/ParticleSystem.h"

using Ostrel::Board::BoardEvents;
using Ostrel::Enums::Missiontype;
using Ostrel::Platform::Object;
using Ostrel::Platform::Routine;
using Ostrel::Platform::Vector3;
using Ostrel::Platform::WaitForSeconds;
using Ostrel::Sound::SoundManagerEvents;

namespace {
// How long the detached break effect stays before it is removed.
constexpr float kEffectLifetime = 3.0f;
} // namespace

void Egg::OnEnable() { Dot::OnEnable(); }

void Egg::OnDisable() { Dot::OnDisable(); }

void Egg::DestroySelf(float delay) {
    if (_isDestroyed) return;
    StartCoroutine(Break(delay));
}

void Egg::TakeDamage(float /*delay*/) {}

Routine Egg::Break(float delay) {
    // Set before the wait, so a second hit that lands during the delay is turned away in
    // DestroySelf.
    _isDestroyed = true;
    if (!damageVFX || !gameObject()) co_return;
    // Taken before the wait: both the report and the later effect use the cell where the egg was
    // hit.
    const Vector3 position = transform()->position();
    BoardEvents::OnCheckSeaBall.raise(position);
    co_await WaitForSeconds{delay};
    // The egg or its effect may have gone during the wait, so both are tested again before use.
    if (!damageVFX || !gameObject()) co_return;
    SoundManagerEvents::OnMissionSFX.raise(Missiontype::Egg, 1.0f, 1.0f);
    damageVFX->Play();
    Ostrel::Platform::Transform* effect = damageVFX->transform();
    // GetChild(1) needs at least two children; an effect with fewer plays without the shell piece.
    if (effect->childCount() > 1) {
        if (auto* shell = effect->GetChild(1)->gameObject()->GetComponent<Ostrel::Platform::ParticleSystem>())
            shell->Emit(1);
    }
    // The effect must leave the egg before the egg is destroyed, or it would be removed along with
    // its parent. It then lives on alone for kEffectLifetime seconds.
    effect->SetParent(nullptr);
    effect->setPosition(position);
    Object::Destroy(effect->gameObject(), kEffectLifetime);
    Object::Destroy(gameObject());
}
