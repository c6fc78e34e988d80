#pragma once
// Egg: an obstacle that breaks on its first hit. The hit counts its goal at
// once; the egg itself cracks open a little later, after the delay the board
// gives it, so that eggs hit in one pass break one after another.

#include "pieces/Dot.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector3.h"

class Egg : public Dot {
public:
    // The break effect, a child of the egg until it breaks; its second child
    // throws the one shell piece.
    Ref<Ostrel::Platform::ParticleSystem> damageVFX;
    bool _isDestroyed = false; // the break has started: later hits do nothing

    // The board's hit: counts the egg now and breaks it after delay seconds.
    void DestroySelf(float delay);
    // Offered to scene bindings; an egg answers hits only through DestroySelf.
    void TakeDamage(float delay);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ostrel::Platform::Routine Break(float delay);
};
