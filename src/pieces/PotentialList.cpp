/*
 * Packs the neighbours of all slides into the single array cells_, while each head records where
 * its slice starts and how long it is; add extends both, and the readers cut the slices out again.
 */
#include "pieces/PotentialList.h"

void PotentialList::add(Ostrel::Platform::Vector2Int originPos, Ostrel::Enums::DotType color,
                        std::span<const Ostrel::Platform::Vector2Int> neighbors) {
    // The head must go in before the cells, as the current size is the slice's start: with 5 cells
    // stored, 3 neighbours give first = 5, count = 3. `neighbors` must not view cells_ itself,
    // which may move as it grows.
    heads_.push_back({originPos, color, static_cast<std::uint32_t>(cells_.size()),
                      static_cast<std::uint32_t>(neighbors.size())});
    cells_.insert(cells_.end(), neighbors.begin(), neighbors.end());
}

PotentialList::Entry PotentialList::operator[](int i) const {
    const Head& h = heads_[static_cast<std::size_t>(i)];
    // A view, not a copy: it holds until the next add or clear. The index is not checked, so
    // back() needs a non-empty list.
    return {h.originPos, h.color, std::span<const Ostrel::Platform::Vector2Int>(cells_.data() + h.first, h.count)};
}

std::vector<Potential> PotentialList::ToPotentials() const {
    std::vector<Potential> out;
    out.reserve(heads_.size());
    for (const Head& h : heads_) {
        Potential p;
        p.originPos = h.originPos;
        p.color = h.color;
        p.neighbors.assign(cells_.begin() + h.first, cells_.begin() + h.first + h.count);
        out.push_back(std::move(p));
    }
    return out;
}

void PotentialList::CopyTo(std::vector<Potential>& out) const {
    out.resize(heads_.size());
    for (std::size_t i = 0; i < heads_.size(); ++i) {
        const Head& h = heads_[i];
        Potential& p = out[i];
        p.originPos = h.originPos;
        p.color = h.color;
        p.neighbors.assign(cells_.begin() + h.first, cells_.begin() + h.first + h.count);
    }
}
