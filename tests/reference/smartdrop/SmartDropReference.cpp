#include "reference/smartdrop/SmartDropReference.h"

#include <algorithm>

using Ostrel::Enums::DotType;
using Ostrel::Enums::TileKind;
using Ostrel::Enums::Direction;
using Ostrel::Platform::Vector2Int;

namespace {
void AddOnce(std::vector<Vector2Int>& list, Vector2Int c) {
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}
} // namespace

std::vector<DotType> SmartDropReference::CopyDotTypeArray() {
    const int w = snapshot()->width, h = snapshot()->height;
    std::vector<DotType> grid(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    controlPositions.assign(grid.size(), Vector2Int{});
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            grid[static_cast<std::size_t>(x * h + y)] = snapshot()->type[static_cast<std::size_t>(x * h + y)];
            controlPositions[static_cast<std::size_t>(x * h + y)] = {x, y};
        }
    }
    return grid;
}

void SmartDropReference::AssignColorsToPositionsInArray(std::vector<DotType>& grid, const ShiftedColors& shifted,
                                                        const std::vector<Vector2Int>& positions) {
    for (std::size_t j = 0; j < positions.size(); ++j) {
        grid[static_cast<std::size_t>(Idx(positions[j]))] = shifted.colors[j];
        controlPositions[static_cast<std::size_t>(Idx(positions[j]))] = shifted.orgins[j];
    }
}

TileKind SmartDropReference::PieceKind(Vector2Int cell) const {
    return snapshot()->KindAt(controlPositions[static_cast<std::size_t>(Idx(cell))]);
}

void SmartDropReference::ExamineRunForPotentials(int run, Direction d) {
    const Traverse& r = Runs(d)[static_cast<std::size_t>(run)];
    shifteds = GetAllShiftedColors(r);
    const int n = static_cast<int>(r.positions.size());
    for (int k = 0; k < n; ++k) {
        for (int j = 0; j < n; ++j) {
            Finding f;
            const DotType c = shifteds[static_cast<std::size_t>(k)].colors[static_cast<std::size_t>(j)];
            if (Ostrel::Enums::ToInt(c) > 5) continue;
            std::vector<DotType> grid = CopyDotTypeArray();
            AssignColorsToPositionsInArray(grid, shifteds[static_cast<std::size_t>(k)], r.positions);
            f.start = r.positions[static_cast<std::size_t>(j)];
            f.color = c;
            f.direction = d;
            f.run = run;
            f.rotation = k;
            FloodFill(grid, f);
            if (f.group.size() < 3) continue;
            AcceptPotential(f);
        }
    }
}

void SmartDropReference::ExamineRunForCard(int run, Direction d, DotType c, Vector2Int p,
                                           const std::vector<Vector2Int>& same,
                                           const std::vector<std::uint32_t>& /*sameMark*/, std::uint32_t /*sameStamp*/,
                                           ColorCard& card) {
    const Traverse& r = Runs(d)[static_cast<std::size_t>(run)];
    shifteds = GetAllShiftedColors(r);
    const int n = static_cast<int>(r.positions.size());
    auto inSame = [&](Vector2Int cell) { return std::find(same.begin(), same.end(), cell) != same.end(); };
    for (int k = 0; k < n; ++k) {
        for (int j = 0; j < n; ++j) {
            Finding f;
            if (shifteds[static_cast<std::size_t>(k)].colors[static_cast<std::size_t>(j)] != c) continue;
            std::vector<DotType> grid = CopyDotTypeArray();
            grid[static_cast<std::size_t>(Idx(p))] = c;
            AssignColorsToPositionsInArray(grid, shifteds[static_cast<std::size_t>(k)], r.positions);
            const Vector2Int pj = r.positions[static_cast<std::size_t>(j)];
            if (d == Direction::Vertical) {
                if (!inSame({pj.x + 1, pj.y}) && !inSame({pj.x - 1, pj.y})) continue;
            } else {
                if (!inSame({pj.x, pj.y + 1}) && !inSame({pj.x, pj.y - 1})) continue;
            }
            f.start = pj;
            f.color = c;
            f.direction = d;
            f.run = run;
            f.rotation = k;
            FloodFill(grid, f);
            AddCardFinding(f, p, k == 0, card);
        }
    }
}

void SmartDropReference::FloodFill(const std::vector<DotType>& grid, Finding& f) {
    if (!StartsGroup(PieceKind(f.start))) return;
    Fill(grid, f, f.start);
    for (const Vector2Int g : f.group) f.mapped.push_back(controlPositions[static_cast<std::size_t>(Idx(g))]);
}

void SmartDropReference::Fill(const std::vector<DotType>& grid, Finding& f, Vector2Int cell) {
    const Vector2Int around[4] = {{cell.x - 1, cell.y}, {cell.x + 1, cell.y}, {cell.x, cell.y - 1}, {cell.x, cell.y + 1}};
    for (const Vector2Int n : around) {
        if (!OnGrid(n.x, n.y)) continue;
        if (std::find(f.group.begin(), f.group.end(), n) != f.group.end()) continue;
        const DotType v = grid[static_cast<std::size_t>(Idx(n))];
        const TileKind own = snapshot()->KindAt(n);
        if (v == f.color && JoinsGroup(PieceKind(n))) {
            f.group.push_back(n);
            if (SpreadsGroup(PieceKind(n))) Fill(grid, f, n);
        }
        if (IsSpecial(v)) {
            f.lists[0].push_back(n);
            f.specialKinds.push_back(v);
        } else if (v == DotType::Box) {
            AddOnce(f.lists[1], n);
        } else if (v == DotType::Block || v == DotType::Egg) {
            AddOnce(f.lists[2], n);
        } else if (v == DotType::Monster || v == DotType::MultiDot) {
            AddOnce(f.lists[9], n);
        } else if (v == DotType::Generator) {
            AddOnce(f.lists[10], n);
        } else if (own == TileKind::ColorBox && v == f.color) {
            AddOnce(f.lists[4], n);
        } else if (own == TileKind::Breakable && v == f.color) {
            AddOnce(f.lists[6], n);
        } else if (v == DotType::Lock) {
            AddOnce(f.lists[8], n);
        }
    }
}
