/*
 * Turns small text boards into snapshots and piece types back into text. Board splits each row
 * into tokens, peels the bubble mark and the argument off each one, and maps what is left to a
 * type and a kind; the lists are rebuilt once every cell is set. Types prints the type of each
 * cell only, so kinds, layers, bubbles and letters do not survive a round trip.
 */
#include "reference/smartdrop/SnapshotText.h"

#include <sstream>
#include <stdexcept>

using Ostrel::Enums::DotType;
using Ostrel::Enums::TileKind;

namespace {

// Any run of whitespace separates tokens, so rows may be padded to line up; a blank row gives no
// tokens.
std::vector<std::string> Split(const std::string& row) {
    std::istringstream in(row);
    std::vector<std::string> out;
    std::string token;
    while (in >> token) out.push_back(token);
    return out;
}

// Leaves t untouched when the letter is no colour, so read it only after a true result.
bool Colour(char ch, DotType& t) {
    switch (ch) {
    case 'B': t = DotType::Blue; return true;
    case 'G': t = DotType::Green; return true;
    case 'O': t = DotType::Orange; return true;
    case 'P': t = DotType::Purple; return true;
    case 'R': t = DotType::Red; return true;
    case 'Y': t = DotType::Yellow; return true;
    default: return false;
    }
}

} // namespace

SmartDropSnapshot SnapshotText::Board(const std::vector<std::string>& rowsTopFirst) {
    const int h = static_cast<int>(rowsTopFirst.size());
    // The first row sets the width that all others must match. No rows at all give a 0 x 0 board.
    const int w = h == 0 ? 0 : static_cast<int>(Split(rowsTopFirst[0]).size());
    SmartDropSnapshot s = SmartDropSnapshot::Empty(w, h);
    s.level = 30;
    // All six colours are listed, whichever the text uses. isSmart stays as Empty left it, even
    // with placeholders on the board, so a test that needs a value sets it.
    s.boardDotTypes = {DotType::Blue, DotType::Green, DotType::Orange, DotType::Purple, DotType::Red, DotType::Yellow};
    std::vector<std::uint8_t> layered(s.type.size(), 0);
    for (int r = 0; r < h; ++r) {
        const auto tokens = Split(rowsTopFirst[static_cast<std::size_t>(r)]);
        if (static_cast<int>(tokens.size()) != w) throw std::invalid_argument("ragged board row " + std::to_string(r));
        // Text runs from the top down while y grows upwards: of three rows, the first becomes y =
        // 2 and the last y = 0.
        const int y = h - 1 - r;
        for (int x = 0; x < w; ++x) {
            std::string tok = tokens[static_cast<std::size_t>(x)];
            const auto i = static_cast<std::size_t>(s.Index(x, y));
            // The mark comes off before the colon is looked for, so L:TD~ gives a lock with TD and
            // bubbles. A lone ~ is kept and ends as an unknown token.
            if (tok.size() > 1 && tok.back() == '~') {
                s.bubbles[i] = 1;
                tok.pop_back();
            }
            DotType t = DotType::Blank;
            TileKind k = TileKind::Dot;
            DotType colour;
            std::string arg;
            const auto colon = tok.find(':');
            if (colon != std::string::npos) {
                arg = tok.substr(colon + 1);
                tok = tok.substr(0, colon);
            }
            // A token such as :x leaves tok empty here; tok[0] is then the null character, which
            // is no colour, and the token is rejected at the end of the chain.
            if (tok.size() <= 2 && Colour(tok[0], colour) && tok != "Mo") {
                t = colour;
                if (tok.size() == 2) {
                    // B# changes the kind to Breakable, while B+ stays a Dot and only raises the
                    // layer flag handed to RebuildLists.
                    switch (tok[1]) {
                    case '#': k = TileKind::Breakable; break;
                    case '+': layered[i] = 1; break;
                    case 'c': k = TileKind::ColorBox; break;
                    case 'm': k = TileKind::MobileBreakable; break;
                    default: throw std::invalid_argument("unknown token " + tokens[static_cast<std::size_t>(x)]);
                    }
                }
            } else if (tok == ".") {
            } else if (tok == "?") {
                t = DotType::Smart;
            } else if (tok == "?#") {
                t = DotType::Smart;
                k = TileKind::Breakable;
            } else if (tok == "W") {
                t = DotType::Wall;
                k = TileKind::Wall;
            } else if (tok == "L") {
                t = DotType::Lock;
                k = TileKind::Lock;
                s.lockTypes[i] = arg;
            } else if (tok == "X") {
                t = DotType::Box;
                k = TileKind::Box;
            } else if (tok == "S") {
                t = DotType::SpecialBox;
                k = TileKind::SpecialBox;
            } else if (tok == "T") {
                t = DotType::Toy;
                k = TileKind::Toy;
            } else if (tok == "U") {
                t = DotType::Basket;
                k = TileKind::Basket;
            } else if (tok == "A") {
                t = DotType::Letter;
                k = TileKind::Letter;
                s.letters[i] = arg;
            } else if (tok == "K") {
                t = DotType::LetterBasket;
                k = TileKind::LetterBasket;
                s.letters[i] = arg;
            } else if (tok == "E") {
                t = DotType::Egg;
                k = TileKind::Egg;
            } else if (tok == "Q") {
                t = DotType::Block;
                k = TileKind::Block;
            } else if (tok == "N") {
                t = DotType::Generator;
                k = TileKind::Generator;
            } else if (tok == "M") {
                t = DotType::MultiDot;
                k = TileKind::MultiDot;
                // Marks this cell alone, so a 2 x 2 piece has to be written as four M tokens.
                s.multiDot[i] = 1;
            } else if (tok == "Mo") {
                t = DotType::Monster;
                k = TileKind::Monster;
                s.multiDot[i] = 1;
            } else if (tok == "b") {
                // This and the other specials keep the kind Dot set above.
                t = DotType::Bomb;
            } else if (tok == "h") {
                t = DotType::HorRocket;
            } else if (tok == "v") {
                t = DotType::VerRocket;
            } else if (tok == "g") {
                t = DotType::BigBomb;
            } else {
                // Quotes the token as written, with the mark and argument that were cut from tok.
                throw std::invalid_argument("unknown token " + tokens[static_cast<std::size_t>(x)]);
            }
            s.type[i] = t;
            s.kinds[i] = k;
        }
    }
    s.RebuildLists(layered);
    return s;
}

std::string SnapshotText::Types(const SmartDropSnapshot& s) {
    // Indexed by the number of the DotType, so the order must follow the enum and a new type needs
    // its name at the same place. The names e and n are output only; Board rejects them.
    static const char* names[] = {"B", "G", "O", "P", "R", "Y", "b", "U", "T", "A", "K", "E", "X", "S",
                                  "L", "W", "?", ".", "h", "v", "g", "M", "e", "N", "Q", "Mo", "n"};
    std::string out;
    for (int y = s.height - 1; y >= 0; --y) {
        for (int x = 0; x < s.width; ++x) {
            out += names[Ostrel::Enums::ToInt(s.type[static_cast<std::size_t>(s.Index(x, y))])];
            // The last cell of a row ends the line, so no row has a trailing space.
            out += x + 1 < s.width ? " " : "\n";
        }
    }
    return out;
}
