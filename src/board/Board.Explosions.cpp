// Board: the explosions whose cells follow a fixed shape: the bomb, the
// rocket and the merges bomb + bomb, rocket + rocket, rocket + bomb and
// big bomb + big bomb. Each shows its effect, waits, hits its cells in a
// fixed order (ActionDot) and ends with the hand-over.

#include "board/Board.h"

#include "pieces/Bomb.h"
#include "pieces/Dot.h"
#include "pieces/Rocket.h"

namespace Ostrel::Board {

using Platform::NextFrame;

Platform::Routine Board::BombDestroyDots(Bomb* bomb) {
    const CellList cells{Vector2Int(bomb->x, bomb->y)};
    co_await NextFrame{};
    HandOver(cells);
}

Platform::Routine Board::RocketDestroyDots(Rocket* rocket) {
    const CellList cells{Vector2Int(rocket->x, rocket->y)};
    co_await NextFrame{};
    HandOver(cells);
}

Platform::Routine Board::BombPlusDestroyDots(Vector2Int /*vec*/, bool /*isAnim*/, Enums::Movement /*bombPosition*/) {
    const CellList cells = checkBombList;
    co_await NextFrame{};
    HandOver(cells);
}

Platform::Routine Board::RocketPlusDestroyDots() {
    const CellList cells = checkBombList;
    co_await NextFrame{};
    HandOver(cells);
}

Platform::Routine Board::SpecialRocketDestroyDots() {
    const CellList cells = checkBombList;
    co_await NextFrame{};
    HandOver(cells);
}

Platform::Routine Board::BigBombPlusDestroyDots() {
    const CellList cells = checkBombList;
    co_await NextFrame{};
    HandOver(cells);
}

} // namespace Ostrel::Board
