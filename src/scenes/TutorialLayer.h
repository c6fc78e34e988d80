#pragma once
// TutorialLayer: the lessons' scene content. In the game scene: the board
// lessons' layer, standing in the board's world (one interface unit a
// hundredth of a cell) so that overlays and the finger point at cells; the
// joker bar's lesson layer over the game's interface; the shade; and the
// manager with the board's colour dots as its scripted dots. In the menu
// scene: the menu lessons' layer over the menu's popups, under the busy
// mask, with its shade and the four menu steps.
//
// A step overlay is built as the manager wants it: the marker first, then
// the pictures and texts, the finger holder last with the finger (and its
// animator: "Press", "Up", "Slide", "Down") as its child 0.

namespace Ostrel::Board {
class Board;
}
namespace Ostrel::UserInterface {
class TutorialManager;
class UIManager;
} // namespace Ostrel::UserInterface

namespace Ostrel::Scenes {

class TutorialLayer {
public:
    TutorialLayer() = delete;

    // Sorting orders on the "Dot" layer: above the game's interface and the
    // menu's popups, below the end-of-level panels and the busy mask.
    static constexpr int kJokerLayerOrder = 295;
    static constexpr int kMenuLayerOrder = 400;

    static UserInterface::TutorialManager* BuildGame(Board::Board* board);
    static UserInterface::TutorialManager* BuildMenu();
    // Once, with the interface kept across scenes: the area button and the
    // prize-wheel button lead the menu lessons on.
    static void WireButtons(UserInterface::UIManager* ui);
};

} // namespace Ostrel::Scenes
