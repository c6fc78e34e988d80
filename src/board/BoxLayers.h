#pragma once
// BoxLayers: sits on the layered picture of a box template (boxes and colour
// boxes) and shows exactly as many layer pictures as the piece has layers.
//
// A box's layered picture comes with its template, one child per layer,
// while the count comes from the level cell (MakeBreakable), after the
// piece was made; so the template keeps every layer hidden and this shows
// children 0 .. breakableCount - 1 on the piece's first frame. Hits then
// hide them one by one from the top.

#include "platform/core/Component.h"

class BoxLayers : public Ostrel::Platform::Component {
public:
    // Shows the first `count` children and hides the rest; a count past the
    // pictures shows them all.
    void Show(int count);

protected:
    void Start() override;
};
