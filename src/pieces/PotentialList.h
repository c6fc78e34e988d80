#pragma once
// PotentialList: the slides that would match, kept compactly: one shared cell
// store and one small header per slide. A refill on a nearly empty board can
// rerun the search after every new dot and gather many thousands of these in
// one snapshot, so nothing here allocates per slide.

#include "pieces/Potential.h"

#include <cstdint>
#include <span>
#include <vector>

class PotentialList {
public:
    struct Entry {
        Ostrel::Platform::Vector2Int originPos;
        Ostrel::Enums::DotType color;
        std::span<const Ostrel::Platform::Vector2Int> neighbors;
    };

    int size() const { return static_cast<int>(heads_.size()); }
    bool empty() const { return heads_.empty(); }
    void clear() {
        heads_.clear();
        cells_.clear();
    }

    // Adds one slide; the cells are copied.
    void add(Ostrel::Platform::Vector2Int originPos, Ostrel::Enums::DotType color,
             std::span<const Ostrel::Platform::Vector2Int> neighbors);
    Entry operator[](int i) const;
    Entry back() const { return (*this)[size() - 1]; }

    // The list as the board's hint handler takes it.
    std::vector<Potential> ToPotentials() const;
    // The same into a list kept from the last hand-over: its potentials keep
    // their cell storage, so a check allocates only when it finds more (or
    // larger) slides than any before.
    void CopyTo(std::vector<Potential>& out) const;

private:
    struct Head {
        Ostrel::Platform::Vector2Int originPos;
        Ostrel::Enums::DotType color;
        std::uint32_t first;
        std::uint32_t count;
    };
    std::vector<Head> heads_;
    std::vector<Ostrel::Platform::Vector2Int> cells_;
};
