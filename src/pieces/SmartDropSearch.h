#pragma once
// SmartDropSearch: the game's search over rotated runs. A rotation is read
// through the run's own colour list instead of a copied grid, the cheap
// neighbour condition is checked before any search, and group membership is
// a stamp grid, so a full check of a 16 x 16 board stays well under a frame.
// It gives exactly what the literal search gives, finding for finding.

#include "pieces/SmartDropModel.h"

class SmartDropSearch final : public SmartDropModel {
public:
    explicit SmartDropSearch(std::uint64_t seed) : SmartDropModel(seed) {}

protected:
    void ExamineRunForPotentials(int run, Direction d) override;
    void ExamineRunForCard(int run, Direction d, DotType c, Vector2Int p, const std::vector<Vector2Int>& same,
                           const std::vector<std::uint32_t>& sameMark, std::uint32_t sameStamp,
                           ColorCard& card) override;

private:
    // The arrangement being searched: run `run_` of the direction rotated by
    // k_, and for a card the candidate colour written at the placeholder.
    void Begin(int run, Direction d);
    DotType ColourAt(int cell) const;
    TileKind KindAt(int cell) const; // of the piece standing there in the arrangement
    int OriginOf(int cell) const;
    bool AnyJoiningNeighbour(int x, int y, DotType c) const;
    void Search(Finding& f);
    void Visit(Finding& f, int x, int y);

    const Traverse* runPtr_ = nullptr;
    const std::vector<int>* runOf_ = nullptr;
    const std::vector<int>* indexOf_ = nullptr;
    int run_ = -1;
    int n_ = 0;
    int k_ = 0;
    int cardCell_ = -1;
    DotType cardColour_ = DotType::Blue;
    DotType colour_ = DotType::Blue;
    std::vector<std::uint32_t> groupMark_;
    std::uint32_t groupStamp_ = 0;
    Finding finding_;
};
