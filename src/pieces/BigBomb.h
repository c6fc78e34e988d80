#pragma once
// BigBomb: the special piece that clears one colour from the whole board.
// The board fires and merges it itself; the piece chooses the colour.

#include "pieces/Dot.h"
#include "platform/core/Vector2.h"
#include "shared/Enums.h"
#include "shared/Grid.h"

#include <vector>

class BigBomb : public Dot {
public:
    // Carried on the piece; no step of the game reads them.
    Ostrel::Enums::BombType bombType = Ostrel::Enums::BombType::BigBomb;
    Ostrel::Enums::SpecialBombType specialBombType = Ostrel::Enums::SpecialBombType::Null;
    bool isTrigger = false;
    std::vector<Ostrel::Platform::Vector2> destVectorList;

    // The colour tally of the choice: each colour touching the bomb once per
    // touching piece, then once more per piece of that colour in the list.
    std::vector<Ostrel::Enums::DotType> dotTypes;

    // Called as the bomb fires, with every piece on the board: sets dotType to
    // the colour it clears. Only a colour that touches the bomb can win; the
    // most pieces (touching plus on the board) wins, a tie goes to the colour
    // met first around it (left, down, right, up), and with no colour around
    // it clears Blue. The tally is not emptied first: a bomb chooses once.
    void BigBombSelectedDotType(const ObjectList& dotList);
};
