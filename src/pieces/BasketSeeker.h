#pragma once
// BasketSeeker: what toys and letters share on their way into a basket. At
// each press the board hands the piece its run; the piece notes the target
// cells of its row and column, measures its distance to them every frame of
// the slide, enters one when close enough, and leaves the board when the
// slide snaps (or at once when a basket catches it from below).

#include "pieces/Dot.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector2Int.h"
#include "shared/Enums.h"
#include "shared/Grid.h"

#include <functional>
#include <vector>

class BasketSeeker : public Dot {
public:
    // Target cells in the piece's row and column, newest first. Both are
    // rebuilt at every press, so targets of an earlier press are never
    // measured again.
    std::vector<Ostrel::Platform::Vector2Int> lineTargetList;
    std::vector<Ostrel::Platform::Vector2Int> columnTargetList;
    // Entered a basket: leaves the board at the end of the slide, or at once
    // when a basket caught it from below.
    bool isSnap = false;
    // Entered a basket by distance; it enters no second one.
    bool isDistance = false;

    // Ghosts are hidden once the piece is this close to its target.
    static constexpr float kGhostHideDistance = 0.9f;

    // Every frame of a slide, for the pieces of the sliding run. Only a
    // list of one or two targets is measured (of two, the one found first);
    // Free does nothing.
    void BasketDistance(Ostrel::Enums::Direction direction);
    // At the snap and after a catch: a piece that entered a basket leaves
    // currentList and hands its cell to the refill (column to xList, cell
    // to destVec).
    void SnapToy(ObjectList& currentList, std::vector<int>& xList, CellList& destVec);
    // Shows (true) or hides (false) every ghost copy.
    void GhostVisibility(bool value);

    virtual void EnterInBasket(Ostrel::Platform::Vector2 targetVec) = 0;

    // A basket's catch at the start of a match pass: the piece standing in
    // the cell right above `basket` enters it and leaves the board when
    // `accepts` takes it. A basket in the top row (y >= h - 1) never catches.
    static void CatchAbove(const Dot& basket, ObjectGrid& mArray, ObjectList& currentList, std::vector<int>& xList,
                           CellList& destVec, int h, const std::function<bool(const GameObject&)>& accepts);

protected:
    // Within this distance of its target the piece enters.
    virtual float EnterDistance() const = 0;
    // The piece is out of the board's lists; what becomes of its object.
    virtual void LeaveBoard() = 0;

    // The press's targets: nothing unless the piece is in list; isTarget
    // tells a target cell, scanned column by column, each from the bottom.
    void CollectTargets(const ObjectList& list, int w, int h, const std::function<bool(int i, int j)>& isTarget);
};
