/*
 * Grows an item from zero to the scale read in Awake within 0.1 s, then punches it by 0.05 for 0.5
 * s and finally sets that scale outright, so that no leftover of the bounce stays in it.
 */
#include "ui/AreaAnimation.h"

#include "events/SoundManagerEvents.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"

using namespace Ostrel::Platform;

void AreaAnimation::Awake() { initScale = transform()->localScale(); }

void AreaAnimation::AnimateArea() {
    if (particles) {
        particles->gameObject()->SetActive(true);
        particles->Play();
    }
    Ostrel::Sound::SoundManagerEvents::OnUIHitSFX.raise();
    Tween::Scale(transform(), initScale, 0.1f).From(Vector3{0, 0, 0}).SetTarget(this).OnComplete([this] {
        PunchOptions bounce;
        bounce.vibrato = 5;
        bounce.elasticity = 1.0f;
        Tween::PunchScale(transform(), Vector3{0.05f, 0.05f, 0.05f}, 0.5f, bounce).SetTarget(this).OnComplete(
            [this] { transform()->setLocalScale(initScale); });
    });
}
