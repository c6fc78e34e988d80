#pragma once
// SmartDropReference: the searches over rotated runs written the slow,
// literal way: every start cell of every rotation gets a fresh copy of the
// grid and a fresh origin map, group membership is a list search, nothing is
// skipped early. Kept as the oracle the game's SmartDropSearch must match.

#include "pieces/SmartDropModel.h"

#include <vector>

class SmartDropReference final : public SmartDropModel {
public:
    explicit SmartDropReference(std::uint64_t seed) : SmartDropModel(seed) {}

    // The origin map of the last arrangement built.
    std::vector<Vector2Int> controlPositions;

    // A copy of the snapshot's type grid; the origin map set to identity.
    std::vector<DotType> CopyDotTypeArray();
    // Writes one rotation into the run's cells of a copied grid.
    void AssignColorsToPositionsInArray(std::vector<DotType>& grid, const ShiftedColors& shifted,
                                        const std::vector<Vector2Int>& positions);

protected:
    void ExamineRunForPotentials(int run, Direction d) override;
    void ExamineRunForCard(int run, Direction d, DotType c, Vector2Int p, const std::vector<Vector2Int>& same,
                           const std::vector<std::uint32_t>& sameMark, std::uint32_t sameStamp,
                           ColorCard& card) override;

private:
    void FloodFill(const std::vector<DotType>& grid, Finding& f);
    void Fill(const std::vector<DotType>& grid, Finding& f, Vector2Int cell);
    TileKind PieceKind(Vector2Int cell) const;
};
