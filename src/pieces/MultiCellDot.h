#pragma once
// MultiCellDot: what the two square obstacles (the wash-bash piece and the
// monster) share. Every cell of the square is a piece of its own; the
// top-left cell is the anchor, which shows the picture, plays the effects
// and counts for goals and layer totals. The cells share one set of layers:
// a hit on any cell takes a layer off all of them, and a hit on a cell with
// no layer left removes them all. They find each other by multiDotID, the
// anchor's instance identifier, handed out when the level loads.

#include "pieces/Dot.h"
#include "platform/core/Vector2Int.h"
#include "platform/event/Event.h"

#include <cstdint>
#include <vector>

class MultiCellDot : public Dot {
public:
    // ---- Set on the template --------------------------------------------------
    bool isFirstPiece = false; // this cell is the anchor
    // The anchor's layer pictures: pieces[k] shows while more than k layers
    // are left. A piece with more layers than pictures keeps its last
    // picture until its layers come down to the pictures it has.
    std::vector<Ref<GameObject>> pieces;
    // Effect templates: [0] the removal of the whole piece, [k] the loss of
    // the k-th layer from the bottom; a layer past the list plays the last.
    std::vector<Ref<GameObject>> piecesVFX;

    // ---- State ------------------------------------------------------------------
    std::uint64_t multiDotID = 0; // the anchor's instance identifier; 0 before the level loads
    bool isDamageble = true;      // may take a layer in this match pass

    // Cells covered, as offsets from the anchor (x right, y up), row by row
    // from the top, left to right, for a square of `side` cells.
    static std::vector<Ostrel::Platform::Vector2Int> Offsets(int side);
    // The side of this piece's square.
    virtual int Side() const { return 2; }

    // ---- Identity ---------------------------------------------------------------
    // The anchor hands its identifier to every cell it covers.
    void AlignStack(ObjectGrid& array);
    void SetUniqID(int initPosX, int initPosY, std::uint64_t uniqID);

    // ---- Hits (the board calls the first two on the hit cell) --------------------
    // A hit on a cell with layers: every cell of the piece loses one.
    void MultiDotBreakableDetract(bool isBombDemageble);
    // A hit on a cell without layers: every cell of the piece leaves.
    virtual void MultiDotDestroy() = 0;
    virtual void BreakableDetractEvent(std::uint64_t uniqID, bool isBombDemageble) = 0;
    virtual void DestroyEvent(std::uint64_t uniqID) = 0;
    void SetMultiDotDamageble() { isDamageble = true; }

    // ---- The smart drop's question -------------------------------------------
    // Only the cell standing on (x, y) answers: whether one of `others` is its cell.
    Ostrel::Platform::Claim<bool> SmartDropAddedMission(int x, int y,
                                                        const std::vector<Ostrel::Platform::Vector2Int>& others);
    bool CheckSmartList(std::uint64_t id, const std::vector<Ostrel::Platform::Vector2Int>& others) const;

protected:
    // Whether this cell belongs to the piece `uniqID` and still stands.
    bool IsCellOf(std::uint64_t uniqID) const;
    // The anchor's layer effect for `layersLeft`, and the picture to hide
    // (none past the list).
    GameObject* LayerEffect(int layersLeft) const;
    GameObject* LayerPicture(int layersLeft) const;

    bool CountsOwnLayers() const override { return isFirstPiece; }
    void OnEnable() override;
    void OnDisable() override;
};
