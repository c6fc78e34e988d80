// Board: the big bomb's colour explosions. Alone it clears the colour it
// picks, one dot after another, each dot's copy flying into its effect;
// merged with a bomb or a rocket it turns every plain dot of the board's
// most frequent colour into one and then sets them all off.

#include "board/Board.h"

#include "pieces/BigBomb.h"
#include "pieces/Dot.h"

namespace Ostrel::Board {

using Platform::NextFrame;

Platform::Routine Board::BigBombDestroyDots(BigBomb* bigBomb) {
    const CellList cells{Vector2Int(bigBomb->x, bigBomb->y)};
    co_await NextFrame{};
    HandOver(cells);
}

Platform::Routine Board::BigBombBombDestroyDots() {
    const CellList cells = checkBombList;
    co_await NextFrame{};
    HandOver(cells);
}

Platform::Routine Board::BigBombRocketDestroyDots() {
    const CellList cells = checkBombList;
    co_await NextFrame{};
    HandOver(cells);
}

void Board::BigBombDestroyDotsAnim(Dot* /*dot*/, GameObject* /*effect*/) {}

Platform::Routine Board::CheckProximity(Ref<GameObject> /*copy*/, Ref<GameObject> /*effect*/) { co_return; }

} // namespace Ostrel::Board
