#pragma once
// SnapshotText: small boards written as text, top row first, one token per
// cell separated by spaces:
//   B G O P R Y   plain dots (Blue, Green, Orange, Purple, Red, Yellow);
//                 a suffix # puts one under breakable layers (kind Breakable),
//                 + gives a plain-kind dot layers (a mobile breakable),
//                 c makes it a colour box, m a piece of kind MobileBreakable
//   ?  placeholder new dot ( ?# of kind Breakable)      .  no piece
//   W wall   L:TD lock with its side letters   X box   S special box
//   T toy   U basket   A:x letter x   K:x letter basket x   E egg   Q block
//   N generator   M multi-cell piece   Mo monster
//   b bomb   h horizontal rocket   v vertical rocket   g big bomb
// and a trailing ~ on any token puts bubbles on that cell's tile.

#include "pieces/SmartDropSnapshot.h"

#include <string>
#include <vector>

class SnapshotText {
public:
    // Throws std::invalid_argument on an unknown token or ragged rows.
    static SmartDropSnapshot Board(const std::vector<std::string>& rowsTopFirst);
    // The piece kinds as text again (cells of `type`), top row first; for
    // messages.
    static std::string Types(const SmartDropSnapshot& s);
};
