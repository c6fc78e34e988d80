#pragma once
// Smart: the cards of one placeholder whose colour is chosen smartly. The
// match side (cards holding a smart match) is sorted by card point
// ascending, equal points keeping the level's colour order.

#include "pieces/ColorCard.h"

#include <vector>

class Smart {
public:
    Ostrel::Platform::Vector2Int originPos;
    std::vector<Ostrel::Enums::DotType> matchType;
    std::vector<ColorCard> matchCard;
    std::vector<Ostrel::Enums::DotType> noMatchType;
    std::vector<ColorCard> noMatchCard;
    std::vector<ColorCard> cards; // every card, in the level's colour order
};
