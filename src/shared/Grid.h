#pragma once
// Grid<T>: a two-dimensional table indexed [x, y], x the column from the left
// and y the row from the bottom, as every board table is. The board's piece,
// cell-kind and hole grids are width x (2 x height + 10), its tile grids
// width x height; handlers of the board's events receive them by reference
// and may change them, as the walls and baskets do.
//
// Cells outside the grid are never addressed by the game; at() checks and
// throws so that a slip shows up as an error rather than a stray write.

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2Int.h"
#include "shared/Enums.h"

#include <stdexcept>
#include <string>
#include <vector>

template <class T>
class Grid {
public:
    Grid() = default;
    Grid(int width, int height, const T& fill = T{})
        : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height),
          cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Slot{fill}) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return cells_.empty(); }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    T& at(int x, int y) {
        check(x, y);
        return cells_[index(x, y)].value;
    }
    const T& at(int x, int y) const {
        check(x, y);
        return cells_[index(x, y)].value;
    }
    T& operator()(int x, int y) { return at(x, y); }
    const T& operator()(int x, int y) const { return at(x, y); }

    void fill(const T& value) {
        for (auto& slot : cells_) slot.value = value;
    }

private:
    // A slot wraps the value so that Grid<bool> hands out real references.
    struct Slot {
        T value;
    };
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(height_) + static_cast<std::size_t>(y);
    }
    void check(int x, int y) const {
        if (!contains(x, y)) {
            throw std::out_of_range("cell (" + std::to_string(x) + "," + std::to_string(y) + ") outside a " +
                                    std::to_string(width_) + "x" + std::to_string(height_) + " grid");
        }
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<Slot> cells_;
};

// The shapes the board's events carry.
using ObjectGrid = Grid<Ostrel::Platform::Ref<Ostrel::Platform::GameObject>>; // pieces by cell
using KindGrid = Grid<Ostrel::Enums::TileKind>;                                // cell kinds
using BoolGrid = Grid<bool>;                                                    // holes
// A list of scene objects (pieces, gradients, markers); stale entries read as gone.
using ObjectList = std::vector<Ostrel::Platform::Ref<Ostrel::Platform::GameObject>>;
using CellList = std::vector<Ostrel::Platform::Vector2Int>;
