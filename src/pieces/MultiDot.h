#pragma once
// MultiDot: the wash-bash piece, a 2 x 2 obstacle with shared layers. The
// WashBash type loses at most one layer per match pass however many of its
// cells are hit; the Null type loses one for every hit. Its removal counts
// the WashBash goal.

#include "pieces/MultiCellDot.h"
#include "shared/Enums.h"

namespace Ostrel::Platform {
class AudioSource;
}

class MultiDot : public MultiCellDot {
public:
    Ostrel::Enums::MultiDotType types = Ostrel::Enums::MultiDotType::WashBash; // template
    Ref<Ostrel::Platform::AudioSource> waterSFX; // the looping water sound; optional

    int Side() const override { return 2; }

    void MultiDotDestroy() override;
    void BreakableDetractEvent(std::uint64_t uniqID, bool isBombDemageble) override;
    void DestroyEvent(std::uint64_t uniqID) override;
    // Switches the water sound on; run by name 1 s after the piece starts.
    void SetWaterSFX();

protected:
    void Start() override;

private:
    bool OncePerPass() const { return types == Ostrel::Enums::MultiDotType::WashBash; }
    void PlayLayerHit(int layersLeft);
};
