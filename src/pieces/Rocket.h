#pragma once
// Rocket: the special piece that clears its row (HorRocket) or its column
// (VerRocket). The board fires and merges it itself and reads rocketType,
// set on the template, to know which line it clears.

#include "pieces/Dot.h"
#include "platform/core/Vector2.h"
#include "shared/Enums.h"

#include <vector>

// The scene's wave surface the rockets were meant to ripple. The platform
// has no such component yet; the rocket only carries a handle to one.
class WaveSurface;

class Rocket : public Dot {
public:
    Ostrel::Enums::BombType bombType = Ostrel::Enums::BombType::Rocket; // carried, not read

    // Horizontal for the row rocket, Vertical for the column rocket; set on
    // the template, never changed by where the rocket stands.
    Ostrel::Enums::RocketType rocketType = Ostrel::Enums::RocketType::Horizontal;

    // Carried on the piece; no step of the game reads them.
    bool isTrigger = false;
    std::vector<Ostrel::Platform::Vector2> destVectorList;
    Ref<GameObject> rocketVFX; // template
    Ref<WaveSurface> wave;

    // Offered to the scene's animation bindings; the wave is not drawn.
    void StaticRocketWaveEffect();
    void MoveRocketWaveEffect();
};
