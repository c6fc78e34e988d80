#pragma once
// Generator: an obstacle that is never removed. Each hit counts once toward
// the level's generator goal, a little after the hit (the board staggers the
// hits of one pass); when the goal is met every generator on the board closes
// and takes no more hits.

#include "pieces/Dot.h"
#include "platform/core/Routine.h"

#include <vector>

namespace Ostrel::Platform {
class Animator;
}

class Generator : public Dot {
public:
    bool _isDamageble = true; // hits count; cleared when the generator closes
    // Switched off on the template and on after the start delay; triggers
    // "Hit" and "End".
    Ref<Ostrel::Platform::Animator> anim;
    Ref<Ostrel::Platform::Transform> midPoint; // where a hit is reported from
    std::vector<Ref<Ostrel::Platform::SpriteRenderer>> sprites;
    std::vector<int> sLayers;   // resting order offset of each of sprites
    std::vector<int> hitLayers; // order offset of each of sprites after a hit
    Ref<Ostrel::Platform::ParticleSystem> loopBubbles;

    // The board's hit: counts after delay seconds unless the generator has
    // closed by then.
    void TakeDamage(float delay);
    // The level start: the animation begins after a random short wait, so
    // generators on one board do not move in step.
    void InitGenerator();
    // The goal is met: fade, play the end and take no more hits.
    void DestroySelf();

    // Drawing orders for row y.
    void SpriteLayers(int y);
    void SpriteHitLayers(int y);
    void VFXLayers(int orderInLayer);

    // The most the start of the animation waits, in seconds.
    static constexpr float kMaxStartDelay = 1.1f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void SortGeneratorParts(int y) override { SpriteLayers(y); }

private:
    Ostrel::Platform::Routine Hit(float delay);
    Ostrel::Platform::Routine StartAnimation();
    void ApplyLayers(int y, const std::vector<int>& offsets);
};
