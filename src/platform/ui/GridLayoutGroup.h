#pragma once
// GridLayoutGroup: children in cells of one size, row by row (or column by
// column), `spacing` between cells.
//
// Without a constraint the grid fits as many columns (and rows) as the
// rect's width (height) allows; FixedColumnCount and FixedRowCount fix one
// of them to constraintCount. startCorner says where the first cell is
// (UpperLeft, UpperRight, LowerLeft, LowerRight) and startAxis whether cells
// fill rows first (Horizontal) or columns first (Vertical). The block of
// cells is placed by childAlignment. Every child is sized to cellSize.

#include "platform/core/DrawGeneration.h"
#include "platform/core/Vector2.h"
#include "platform/ui/LayoutGroup.h"

namespace Ostrel::Platform {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class StartAxis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    GridLayoutGroup() = default;
    GridLayoutGroup(const GridLayoutGroup&) = default;

    Vector2 cellSize() const { return cellSize_; }
    void setCellSize(Vector2 size) { DrawGeneration::set(cellSize_, size); }
    Vector2 spacing() const { return spacing_; }
    void setSpacing(Vector2 spacing) { DrawGeneration::set(spacing_, spacing); }
    Corner startCorner() const { return startCorner_; }
    void setStartCorner(Corner corner) { DrawGeneration::set(startCorner_, corner); }
    StartAxis startAxis() const { return startAxis_; }
    void setStartAxis(StartAxis axis) { DrawGeneration::set(startAxis_, axis); }
    Constraint constraint() const { return constraint_; }
    void setConstraint(Constraint constraint) { DrawGeneration::set(constraint_, constraint); }
    int constraintCount() const { return constraintCount_; }
    void setConstraintCount(int count) { DrawGeneration::set(constraintCount_, count < 1 ? 1 : count); }

    void calculateLayoutInput(int axis) override;
    void setLayout(int axis) override;

private:
    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_{};
    Corner startCorner_ = Corner::UpperLeft;
    StartAxis startAxis_ = StartAxis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

} // namespace Ostrel::Platform
