/*
 * Lays out equal cells in two passes per axis: calculateLayoutInput() reports the space wanted,
 * setLayout() applies it to the children. The horizontal pass only sizes the children; the
 * vertical pass sets their positions on both axes, because the cell counts depend on the rect's
 * final width and height.
 */
#include "platform/ui/GridLayoutGroup.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Ostrel::Platform {
namespace {

// Divides rounding up: 7 children in rows of 3 need (7 + 2) / 3 = 3 rows.
int ceilDiv(int n, int d) { return d <= 0 ? n : (n + d - 1) / d; }

} // namespace

void GridLayoutGroup::calculateLayoutInput(int axis) {
    const int n = static_cast<int>(children().size());
    if (axis == 0) {
        int minColumns = 1;
        int preferredColumns = 1;
        if (constraint_ == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = constraintCount_;
        } else if (constraint_ == Constraint::FixedRowCount) {
            minColumns = preferredColumns = ceilDiv(n, constraintCount_);
        } else {
            minColumns = 1;
            // Without a constraint the preferred shape is about square: 10 children give a root of
            // 3.16, so 4 columns.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        }
        // Each column is counted with a gap after it, and the last gap is taken off again. Three
        // columns of 100 with spacing 10 need 330 - 10 = 320, plus padding.
        setLayoutInput(padding_.horizontal() + (cellSize_.x + spacing_.x) * minColumns - spacing_.x,
                       padding_.horizontal() + (cellSize_.x + spacing_.x) * preferredColumns - spacing_.x, -1.0f, 0);
        return;
    }
    int minRows = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = ceilDiv(n, constraintCount_);
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        const RectTransform* own = ownRect();
        const float width = own ? own->rect().width : 0.0f;
        // Needs the width already settled by the horizontal pass. One spacing is added because the
        // last cell has no gap after it: a width of 320 without padding gives 330 / 110 = 3
        // columns. The 0.001 keeps a rounding error from losing a column that just fits.
        const int columns = std::max(
            1, static_cast<int>(std::floor((width - padding_.horizontal() + spacing_.x + 0.001f) / (cellSize_.x + spacing_.x))));
        minRows = ceilDiv(n, columns);
    }
    const float space = padding_.vertical() + (cellSize_.y + spacing_.y) * minRows - spacing_.y;
    setLayoutInput(space, space, -1.0f, 1);
}

void GridLayoutGroup::setLayout(int axis) {
    const auto kids = children();
    if (axis == 0) {
        // Sizes first, so that the vertical pass places cells of the final size.
        for (RectTransform* child : kids) {
            child->setDriven(0, 0.0f, cellSize_.x, child->anchoredPosition().x);
            child->setDriven(1, 1.0f, cellSize_.y, child->anchoredPosition().y);
        }
        return;
    }
    const RectTransform* own = ownRect();
    if (!own || kids.empty()) return;
    const int n = static_cast<int>(kids.size());
    const Rect r = own->rect();
    int cellsX = 1;
    int cellsY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellsX = constraintCount_;
        if (n > cellsX) cellsY = ceilDiv(n, cellsX);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellsY = constraintCount_;
        if (n > cellsY) cellsX = ceilDiv(n, cellsY);
    } else {
        cellsX = cellSize_.x + spacing_.x <= 0.0f
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor((r.width - padding_.horizontal() + spacing_.x + 0.001f) /
                                                               (cellSize_.x + spacing_.x))));
        cellsY = cellSize_.y + spacing_.y <= 0.0f
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor((r.height - padding_.vertical() + spacing_.y + 0.001f) /
                                                               (cellSize_.y + spacing_.y))));
    }
    // Splits the Corner value into two flags, right and lower: UpperRight (1) gives 1 and 0,
    // LowerLeft (2) gives 0 and 1. The numbers in the enum must keep this pattern.
    const int cornerX = static_cast<int>(startCorner_) % 2;
    const int cornerY = static_cast<int>(startCorner_) / 2;
    int perMainAxis = 1;
    int actualX = 1;
    int actualY = 1;
    if (startAxis_ == StartAxis::Horizontal) {
        perMainAxis = cellsX;
        // Counts the cells really used, so that alignment works on the visible block and not on
        // every cell that would fit. Five children with room for 3 columns and 4 rows use 3 by 2.
        actualX = std::clamp(cellsX, 1, n);
        actualY = std::clamp(cellsY, 1, ceilDiv(n, perMainAxis));
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, n);
        actualX = std::clamp(cellsX, 1, ceilDiv(n, perMainAxis));
    }
    const Vector2 required{actualX * cellSize_.x + (actualX - 1) * spacing_.x,
                           actualY * cellSize_.y + (actualY - 1) * spacing_.y};
    const Vector2 start{startOffset(0, required.x), startOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int x = startAxis_ == StartAxis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int y = startAxis_ == StartAxis::Horizontal ? i / perMainAxis : i % perMainAxis;
        // Mirrors the index within the used block. In 3 columns filled by rows, child 3 has x = 0
        // and y = 1; starting from the right, x becomes 2.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        setChildAlongAxis(kids[i], 0, start.x + (cellSize_.x + spacing_.x) * x, cellSize_.x);
        setChildAlongAxis(kids[i], 1, start.y + (cellSize_.y + spacing_.y) * y, cellSize_.y);
    }
}

} // namespace Ostrel::Platform
