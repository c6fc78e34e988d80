/*
 * Takes a piece from press to basket. CollectTargets fills the target lists, BasketDistance
 * measures against them during the slide and triggers the entry, and SnapToy then takes the piece
 * off the board. CatchAbove skips the measuring and runs entry and removal back to back.
 */
#include "pieces/BasketSeeker.h"

#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

using Ostrel::Enums::Direction;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::Vector2Int;
using Ostrel::Platform::Vector3;

namespace {

void AddToFront(std::vector<Vector2Int>& list, Vector2Int cell) {
    if (std::find(list.begin(), list.end(), cell) == list.end()) list.insert(list.begin(), cell);
}

} // namespace

void BasketSeeker::CollectTargets(const ObjectList& list, int w, int h,
                                  const std::function<bool(int i, int j)>& isTarget) {
    const GameObject* self = gameObject();
    const bool inRun = std::any_of(list.begin(), list.end(), [self](const auto& entry) { return entry.get() == self; });
    if (!inRun) return;
    GhostVisibility(true);
    lineTargetList.clear();
    columnTargetList.clear();
    for (int i = 0; i < w; ++i) {
        for (int j = 0; j < h; ++j) {
            if (!isTarget(i, j)) continue;
            // The two tests are independent: a target on the piece's own cell lands in both lists.
            if (i == x) AddToFront(columnTargetList, {i, j});
            if (j == y) AddToFront(lineTargetList, {i, j});
        }
    }
}

void BasketSeeker::BasketDistance(Direction direction) {
    const std::vector<Vector2Int>* targets = nullptr;
    if (direction == Direction::Vertical) targets = &columnTargetList;
    else if (direction == Direction::Horizontal) targets = &lineTargetList;
    if (!targets || targets->empty() || targets->size() > 2) return;
    // Of two, the one the scan found first (the list is newest first).
    const Vector2Int target = targets->back();
    const Vector3 at = transform()->position();
    // World positions are compared directly with cell indices, so one unit is one cell. A piece at
    // (3, 4.2) with target (3, 5) gets d = 0.8: its ghosts hide, while entry still depends on
    // EnterDistance().
    const float d = std::hypot(at.x - static_cast<float>(target.x), at.y - static_cast<float>(target.y));
    if (d <= kGhostHideDistance) GhostVisibility(false);
    if (d <= EnterDistance() && !isDistance) {
        EnterInBasket(Ostrel::Platform::Vector2(static_cast<float>(target.x), static_cast<float>(target.y)));
        isDistance = true;
    }
}

void BasketSeeker::SnapToy(ObjectList& currentList, std::vector<int>& xList, CellList& destVec) {
    if (!isSnap) return;
    const GameObject* self = gameObject();
    std::erase_if(currentList, [self](const auto& entry) { return entry.get() == self; });
    xList.push_back(x);
    destVec.emplace_back(x, y);
    // Comes last because it decides what becomes of the object; x and y are read before it.
    LeaveBoard();
}

void BasketSeeker::GhostVisibility(bool value) {
    if (!ghostObJHolder) return;
    for (GameObject* ghost : ghostObJHolder->gameObject()->children()) ghost->SetActive(value);
}

void BasketSeeker::CatchAbove(const Dot& basket, ObjectGrid& mArray, ObjectList& currentList, std::vector<int>& xList,
                              CellList& destVec, int h, const std::function<bool(const GameObject&)>& accepts) {
    const int bx = static_cast<int>(basket.initPos.x);
    const int by = static_cast<int>(basket.initPos.y);
    // With h = 9, a basket at y = 8 stops here, while one at y = 7 looks at row 8.
    if (by >= h - 1 || !mArray.contains(bx, by + 1)) return;
    GameObject* above = mArray(bx, by + 1).get();
    auto* piece = above ? above->GetComponent<BasketSeeker>() : nullptr;
    // A piece already entered is skipped, or its cell would be handed to the refill twice.
    if (!piece || piece->isSnap || !accepts(*above)) return;
    piece->EnterInBasket(Ostrel::Platform::Vector2(static_cast<float>(bx), static_cast<float>(by)));
    // SnapToy does nothing unless isSnap is set by now, so entry must come first.
    piece->SnapToy(currentList, xList, destVec);
}
