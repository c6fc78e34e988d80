#pragma once
// TutorialDesign: the designer values of the lesson steps: for each step the
// one or two board cells the player may touch, where the finger points (a
// world point) and whether it presses or slides. The cells belong to the
// lesson levels' fixed starts; a test holds the two together.

#include <vector>

#include "platform/core/Vector2.h"
#include "platform/core/Vector2Int.h"
#include "shared/Enums.h"

namespace Ostrel::Scenes {

struct TutorialStepDesign {
    Enums::TutorialType type = Enums::TutorialType::Null;
    // The touchable cells (x = column, y = row); (-1, -1) is "no cell".
    Platform::Vector2Int selected{-1, -1};
    Platform::Vector2Int secSelected{-1, -1};
    // The finger's end, in world units.
    Platform::Vector2 fingerEnd;
    // Press once, or the slide loop.
    bool press = false;
};

class TutorialDesign {
public:
    TutorialDesign() = delete;

    // The 24 steps, Beginning to TutorialSpinSec, in step order.
    static const std::vector<TutorialStepDesign>& Steps();
    // The row of one step; Null and values outside the steps answer a row
    // with no cells.
    static const TutorialStepDesign& Step(Enums::TutorialType type);
    // The board cell a step's finger end points at: a slide's end lies half
    // a cell above the cell its dot reaches, a press sits on its cell.
    static Platform::Vector2Int FingerCell(const TutorialStepDesign& step);
};

} // namespace Ostrel::Scenes
