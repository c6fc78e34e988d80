#pragma once
// Bomb: a special piece that a big group leaves. The board fires and merges
// it itself; the piece is marked special by its template (itemType
// SpecialDot) and offers its blast picture to the scene.

#include "pieces/Dot.h"
#include "platform/core/Vector2.h"
#include "shared/Enums.h"

#include <vector>

class Bomb : public Dot {
public:
    // Carried on the piece; no step of the game reads them.
    Ostrel::Enums::BombType bombType = Ostrel::Enums::BombType::Bomb;
    bool isTrigger = false;
    std::vector<Ostrel::Platform::Vector2> destVectorList;

    Ref<GameObject> bombAnim; // template: the blast picture SetAnim spawns

    // Spawns bombAnim where the bomb stands, unrotated, into the scene (not
    // under the bomb, which leaves the board as it fires). Nothing without
    // a template.
    void SetAnim();
};
