#pragma once
// LessonTextPlacer: stands the board lessons' texts just over the top row of
// the level being played, whose size the scene does not know when it is
// built. It sits on the board lessons' layer and places the step templates'
// texts each time the layer is switched on, before the step's overlay is
// made from them.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace Ostrel::Board {
class Board;
}
namespace Ostrel::Platform {
class RectTransform;
}

namespace Ostrel::Scenes {

class LessonTextPlacer : public Platform::Component {
public:
    Platform::Ref<Board::Board> board;
    std::vector<Platform::Ref<Platform::RectTransform>> texts; // in layer units, a hundred a cell
    // From the top row's centre to the text's centre, in cells.
    static constexpr float kAboveTopRow = 1.35f;
    // A short board leaves room higher up, clear of a finger that slides
    // along its top row.
    static constexpr int kShortBoardRows = 7;
    static constexpr float kAboveShortBoard = 2.45f;

protected:
    void OnEnable() override;
};

} // namespace Ostrel::Scenes
