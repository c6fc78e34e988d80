/*
 * Gives obstacles that cover several cells a common identity and sends damage to all of their
 * cells. The anchor announces its id for each covered cell, and the piece standing there stores it
 * as multiDotID. Later hits are raised with that id, and each listening piece uses IsCellOf to
 * decide whether it is meant. The id therefore has to be handed out before hits can spread.
 */
#include "pieces/MultiCellDot.h"

#include "events/BoardEvents.h"
#include "events/SmartDropEvents.h"

#include <algorithm>

using Ostrel::Board::BoardEvents;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::Vector2Int;

// Cells run from the anchor to the right and towards lower y. Side 3 gives (0,0), (1,0), (2,0),
// then (0,-1) and so on to (2,-2), nine in all.
std::vector<Vector2Int> MultiCellDot::Offsets(int side) {
    std::vector<Vector2Int> offsets;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) offsets.push_back({column, -row});
    }
    return offsets;
}

void MultiCellDot::AlignStack(ObjectGrid& /*array*/) {
    // Only an anchor with a nonzero id hands it out, so the other cells do not overwrite the
    // group's id.
    if (!isFirstPiece || id == 0) return;
    for (const Vector2Int offset : Offsets(Side())) {
        BoardEvents::OnMultiDotSetUniqID.raise(x + offset.x, y + offset.y, id);
    }
}

void MultiCellDot::SetUniqID(int initPosX, int initPosY, std::uint64_t uniqID) {
    // Every attached piece hears each announcement; only one standing on the named cell takes the
    // id. The anchor gets its own through offset (0,0).
    if (x == initPosX && y == initPosY) multiDotID = uniqID;
}

// One struck cell raises the event for the whole group. A piece without layers or without a group
// id sends nothing.
void MultiCellDot::MultiDotBreakableDetract(bool isBombDemageble) {
    if (breakableCount <= 0 || multiDotID == 0) return;
    BoardEvents::OnMultiDotBreakableDetract.raise(multiDotID, isBombDemageble);
}

bool MultiCellDot::IsCellOf(std::uint64_t uniqID) const {
    // A piece already marked for destruction may still hear events, so it no longer counts as a
    // cell of its group.
    return uniqID != 0 && multiDotID == uniqID && gameObject() && !gameObject()->isDestroyRequested();
}

GameObject* MultiCellDot::LayerEffect(int layersLeft) const {
    if (piecesVFX.empty()) return nullptr;
    // The index is one above the layers left and is held within the list. With three effects, 0
    // layers left picks index 1, and 5 left picks the last, index 2.
    const auto index = std::min<std::size_t>(static_cast<std::size_t>(std::max(layersLeft + 1, 0)), piecesVFX.size() - 1);
    return piecesVFX[index].get();
}

GameObject* MultiCellDot::LayerPicture(int layersLeft) const {
    // Unlike LayerEffect, this uses the count itself as the index and returns null outside the
    // list.
    if (layersLeft < 0 || layersLeft >= static_cast<int>(pieces.size())) return nullptr;
    return pieces[static_cast<std::size_t>(layersLeft)].get();
}

Ostrel::Platform::Claim<bool> MultiCellDot::SmartDropAddedMission(int cellX, int cellY,
                                                                  const std::vector<Vector2Int>& others) {
    // Answers only for the piece's initial cell, with the coordinates cut to whole numbers; other
    // pieces leave the query unanswered.
    if (static_cast<int>(initPos.x) != cellX || static_cast<int>(initPos.y) != cellY) return std::nullopt;
    return CheckSmartList(multiDotID, others);
}

bool MultiCellDot::CheckSmartList(std::uint64_t /*id*/, const std::vector<Vector2Int>& others) const {
    const Vector2Int own{static_cast<int>(initPos.x), static_cast<int>(initPos.y)};
    // True when the piece's own initial cell is already among the given cells; the id plays no
    // part.
    return std::find(others.begin(), others.end(), own) != others.end();
}

// The damage and destroy handlers are virtual, so attaching them here reaches the overrides of a
// derived piece such as Monster. A handler added here needs its detach in OnDisable.
void MultiCellDot::OnEnable() {
    Dot::OnEnable();
    BoardEvents::OnMultiDotSetUniqID.attach(this, &MultiCellDot::SetUniqID);
    BoardEvents::OnMultiDotAlignStack.attach(this, &MultiCellDot::AlignStack);
    BoardEvents::OnMultiDotBreakableDetract.attach(this, &MultiCellDot::BreakableDetractEvent);
    BoardEvents::OnMultiDotDestroy.attach(this, &MultiCellDot::DestroyEvent);
    BoardEvents::OnDotSetDemagable.attach(this, &MultiCellDot::SetMultiDotDamageble);
    SmartDropEvents::OnSmartCheckMultiDot.attach(this, &MultiCellDot::SmartDropAddedMission);
}

void MultiCellDot::OnDisable() {
    Dot::OnDisable();
    BoardEvents::OnMultiDotSetUniqID.detach(this, &MultiCellDot::SetUniqID);
    BoardEvents::OnMultiDotAlignStack.detach(this, &MultiCellDot::AlignStack);
    BoardEvents::OnMultiDotBreakableDetract.detach(this, &MultiCellDot::BreakableDetractEvent);
    BoardEvents::OnMultiDotDestroy.detach(this, &MultiCellDot::DestroyEvent);
    BoardEvents::OnDotSetDemagable.detach(this, &MultiCellDot::SetMultiDotDamageble);
    SmartDropEvents::OnSmartCheckMultiDot.detach(this, &MultiCellDot::SmartDropAddedMission);
}
