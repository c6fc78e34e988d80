#pragma once
// Basket: a fixed cell that takes toys. A toy enters it from its row or
// column during a slide (the toy measures that itself), or drops in from the
// cell right above at the start of a match pass, which this piece handles.

#include "pieces/Dot.h"
#include "shared/Grid.h"

#include <vector>

class Basket : public Dot {
public:
    // Handler of Board.onBasketCatchToy: a toy standing right above enters.
    void CatchToy(ObjectGrid& mArray, ObjectList& currentList, std::vector<int>& xList, CellList& destVec, int h);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
