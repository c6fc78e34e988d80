#include "pieces/Wall.h"

#include "events/BoardEvents.h"
#include "platform/core/Mathf.h"

using Ostrel::Board::BoardEvents;
using Ostrel::Enums::TileKind;
using Ostrel::Enums::WallDirection;
using Ostrel::Platform::Mathf;

void Wall::OnEnable() {
    Dot::OnEnable();
    BoardEvents::onCheckWall.attach(this, &Wall::OtherWall);
}

void Wall::OnDisable() {
    Dot::OnDisable();
    BoardEvents::onCheckWall.detach(this, &Wall::OtherWall);
}

void Wall::OtherWall(ObjectGrid& objects, KindGrid& kinds, int w, int h, bool isUp) {
    otherWalls.clear();
    if (w <= 0 || h <= 0) return;
    for (int i = 0; i < w; ++i) {
        for (int j = 0; j < h; ++j) {
            if (!objects.contains(i, j)) continue;
            GameObject* object = objects(i, j).get();
            if (!object || !object->GetComponent<Wall>()) continue;
            otherWalls.push_back(object);
            // Where the wall stands now: after a slide that is not the cell
            // it was scanned in. Taken to the nearest cell and wrapped, so a
            // position a hair below a whole number still names its cell.
            const auto at = object->transform()->position();
            const int x = Mathf::Rem(Mathf::nearest(static_cast<double>(at.x) + w), w);
            const int y = Mathf::Rem(Mathf::nearest(static_cast<double>(at.y) + h), h);
            if (kinds.contains(x, y)) kinds(x, y) = isUp ? TileKind::Dot : TileKind::Wall;
        }
    }
}

WallDirection Wall::CheckWallDirection() const {
    if (otherWalls.size() < 2) return WallDirection::Null;
    const Dot* first = otherWalls[0] ? otherWalls[0]->GetComponent<Dot>() : nullptr;
    const Dot* second = otherWalls[1] ? otherWalls[1]->GetComponent<Dot>() : nullptr;
    if (!first || !second) return WallDirection::Null;
    if (first->initPos.x == second->initPos.x) return WallDirection::Vertical;
    if (first->initPos.y == second->initPos.y) return WallDirection::Horizontal;
    return WallDirection::Null;
}
