#pragma once
// Monster: a 3 x 3, 4 x 4 or 5 x 5 obstacle whose health is its layers plus
// one. It loses at most one layer per match pass; once its layers are gone
// the next pass that hits it removes it and counts the MonsterBlue goal.
// The anchor shows the health bar, a filled interface image standing with
// the monster.

#include "pieces/MultiCellDot.h"
#include "shared/Enums.h"

#include <memory>

namespace Ostrel::Platform {
class Image;
class Material;
} // namespace Ostrel::Platform

class Monster : public MultiCellDot {
public:
    Ostrel::Enums::MonsterType monsterType = Ostrel::Enums::MonsterType::Monster4x3; // template
    std::shared_ptr<Ostrel::Platform::Material> hitMat; // the anchor's picture while a hit shows
    Ref<Ostrel::Platform::Image> healthBar;             // the anchor's health bar, full at the start
    int maxHealth = 0;                                  // layers + 1, set when the piece starts

    // Any type other than 4 x 4 and 5 x 5 covers 3 x 3.
    static int SideOf(Ostrel::Enums::MonsterType type);
    int Side() const override { return SideOf(monsterType); }

    void MultiDotDestroy() override;
    void BreakableDetractEvent(std::uint64_t uniqID, bool isBombDemageble) override;
    void DestroyEvent(std::uint64_t uniqID) override;

protected:
    void Start() override;
};
