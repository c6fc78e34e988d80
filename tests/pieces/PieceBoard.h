#pragma once
// PieceBoard: a small grid of Dot pieces written as text, for the piece tests.
// No board component: the grids are filled the way the board fills them and
// the match pass is driven by hand, through the board's own events.
//
// Rows are written top row first. Legend:
//   R G B O P Y  plain colour dot (kind Dot)
//   r g b        the same colour under a breakable layer (kind Breakable)
//   m            red of kind MobileBreakable
//   c            red colour box (kind ColorBox)
//   x            box (kind Box, dotType Box)
//   S            special piece (a bomb: itemType SpecialDot)
//   E            egg
//   L            red under a lock (kind Lock)
//   .            a cell without a piece
//   #            a hole

#include "board/Board.h"
#include "pieces/Dot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "shared/Enums.h"
#include "shared/Grid.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Ostrel::Testing {

class PieceBoard {
public:
    using DotType = Enums::DotType;
    using TileKind = Enums::TileKind;
    using ItemType = Enums::ItemType;

    explicit PieceBoard(const std::vector<std::string>& rows)
        : width(rows.empty() ? 0 : static_cast<int>(rows.front().size())), height(static_cast<int>(rows.size())),
          matchArray(width, 2 * height + 10), spaceArray(width, 2 * height + 10, false) {
        for (int row = 0; row < height; ++row) {
            const int y = height - 1 - row;
            for (int x = 0; x < width; ++x) {
                const char c = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)];
                if (c == '#') {
                    spaceArray(x, y) = true;
                    continue;
                }
                if (c == '.') continue;
                Dot* piece = Make(c, x, y);
                matchArray(x, y) = piece->gameObject();
                currentDots.push_back(piece);
            }
        }
    }

    // A piece object at (x, y) with the kind a legend letter stands for.
    static Dot* Make(char c, int x, int y) {
        auto* object = Platform::GameObject::Create(std::string("Dot ") + c);
        object->transform()->setPosition(Platform::Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f));
        auto* piece = object->AddComponent<Dot>();
        Apply(*piece, c);
        return piece;
    }

    static void Apply(Dot& piece, char c) {
        piece.itemType = ItemType::Dot;
        piece.tileKind = TileKind::Dot;
        switch (c) {
        case 'R': piece.dotType = DotType::Red; break;
        case 'G': piece.dotType = DotType::Green; break;
        case 'B': piece.dotType = DotType::Blue; break;
        case 'O': piece.dotType = DotType::Orange; break;
        case 'P': piece.dotType = DotType::Purple; break;
        case 'Y': piece.dotType = DotType::Yellow; break;
        case 'r': piece.dotType = DotType::Red; piece.tileKind = TileKind::Breakable; piece.breakableCount = 1; break;
        case 'g': piece.dotType = DotType::Green; piece.tileKind = TileKind::Breakable; piece.breakableCount = 1; break;
        case 'b': piece.dotType = DotType::Blue; piece.tileKind = TileKind::Breakable; piece.breakableCount = 1; break;
        case 'm': piece.dotType = DotType::Red; piece.tileKind = TileKind::MobileBreakable; piece.breakableCount = 1; break;
        case 'c': piece.dotType = DotType::Red; piece.tileKind = TileKind::ColorBox; piece.breakableCount = 1; break;
        case 'x': piece.dotType = DotType::Box; piece.tileKind = TileKind::Box; piece.breakableCount = 1; break;
        case 'S': piece.dotType = DotType::Bomb; piece.itemType = ItemType::SpecialDot; piece.dotValue = 3; break;
        case 'E': piece.dotType = DotType::Egg; piece.tileKind = TileKind::Egg; break;
        case 'L': piece.dotType = DotType::Lock; piece.tileKind = TileKind::Lock; piece.breakableCount = 1; break;
        default: break;
        }
    }

    Dot* at(int x, int y) const {
        auto* object = matchArray(x, y).get();
        return object ? object->GetComponent<Dot>() : nullptr;
    }

    // The board's steps before a match: every piece recomputes its cell
    // (clearing its group mark), then its neighbours.
    void Neighbours() {
        for (Dot* piece : currentDots) piece->SetXY(width, height);
        Board::Board::onNeighBours.raise(matchArray, spaceArray, width, height, true);
    }

    // One match pass in the given search order (default: the order the
    // pieces were made in): the cells matched, drawn as text with '*'.
    std::vector<std::string> MatchPass(const std::vector<Dot*>& order = {}) {
        Neighbours();
        selectDots.clear();
        for (Dot* piece : order.empty() ? currentDots : order) {
            if (piece->itemType == ItemType::Dot) piece->GetConnectedDot(piece, selectDots);
        }
        std::vector<std::string> drawn(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '.'));
        for (const auto& head : selectDots) {
            if (!head) continue;
            for (const auto& member : head->GetComponent<Dot>()->contactDot) {
                const Dot* piece = member->GetComponent<Dot>();
                drawn[static_cast<std::size_t>(height - 1 - piece->y)][static_cast<std::size_t>(piece->x)] = '*';
            }
        }
        return drawn;
    }

    // Distinct heads reported in the last pass.
    std::size_t HeadCount() const {
        std::vector<const Platform::GameObject*> heads;
        for (const auto& head : selectDots) {
            if (head && std::find(heads.begin(), heads.end(), head.get()) == heads.end()) heads.push_back(head.get());
        }
        return heads.size();
    }

    int width;
    int height;
    ObjectGrid matchArray;
    BoolGrid spaceArray;
    std::vector<Dot*> currentDots;
    ObjectList selectDots;
};

} // namespace Ostrel::Testing
