#pragma once
// Wall: a fixed piece (its cell is of kind Wall in the board's grid). A press
// on a wall lets every wall slide with its run: each wall marks all wall
// cells as ordinary ones while the finger is down and as walls again where
// they stand once the slide is over. The walls' layout limits the slide to
// their common axis.

#include "pieces/Dot.h"
#include "shared/Enums.h"
#include "shared/Grid.h"

class Wall : public Dot {
public:
    // Every wall on the board, this one included, in the order of the last
    // scan: columns from the left, within a column rows from the bottom.
    ObjectList otherWalls;

    // Handler of Board.onCheckWall: records the walls of objects (w x h) and
    // marks their cells Dot when the press starts (isUp) or Wall where the
    // walls now stand when the slide ends. Every wall reaches the same result.
    void OtherWall(ObjectGrid& objects, KindGrid& kinds, int w, int h, bool isUp);

    // The axis the first two walls of the scan share: Vertical for one
    // column, Horizontal for one row, Null otherwise and with fewer than two
    // walls (the press then slides freely).
    Ostrel::Enums::WallDirection CheckWallDirection() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
