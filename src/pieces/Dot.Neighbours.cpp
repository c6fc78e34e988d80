// Dot: the neighbour step and the connected-group search the board runs
// before every match pass.

#include "pieces/Dot.h"

#include <algorithm>

using Ostrel::Enums::DotType;
using Ostrel::Enums::ItemType;
using Ostrel::Enums::TileKind;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::Vector2Int;

namespace {

// An empty entry and an object without a Dot both come back as null, so callers need a single
// test.
Dot* PieceOf(const Ostrel::Platform::Ref<GameObject>& entry) {
    GameObject* object = entry.get();
    return object ? object->GetComponent<Dot>() : nullptr;
}

bool Holds(const ObjectList& list, const GameObject* object) {
    return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry.get() == object; });
}

} // namespace

bool Dot::IsContact() const {
    switch (tileKind) {
    case TileKind::Empty:
    case TileKind::Box:
    case TileKind::Lock:
    case TileKind::Wall:
    case TileKind::ColorBox:
        return false;
    default:
        return true;
    }
}

// Has to run on the whole board before GetConnectedDot, since that search walks the around lists
// of other pieces as well as its own. It also empties contactDot, to which the search only
// appends.
void Dot::NeighBours(ObjectGrid& array, BoolGrid& blank, int w, int h, bool isNeighbours) {
    if (!isNeighbours) return;
    switch (tileKind) {
    case TileKind::Empty:
    case TileKind::SpecialBox:
    case TileKind::Letter:
    case TileKind::Basket:
    case TileKind::Toy:
    case TileKind::Wall:
        return; // they keep their (empty) lists and never head a group
    default:
        break;
    }

    around.clear();
    contactDot.clear();
    isNeigBomb = false;

    // Left, down, right, up; the board's edges are edges here, even though
    // runs wrap when they slide.
    const struct {
        bool inside;
        int cx;
        int cy;
    } sides[] = {
        {x > 0, x - 1, y},
        {y > 0, x, y - 1},
        {x < w - 1, x + 1, y},
        {y < h - 1, x, y + 1},
    };
    for (const auto& side : sides) {
        if (!side.inside || !array.contains(side.cx, side.cy)) continue;
        if (blank.contains(side.cx, side.cy) && blank(side.cx, side.cy)) continue;
        const Ref<GameObject>& neighbour = array(side.cx, side.cy);
        around.push_back(neighbour);
        if (const Dot* piece = PieceOf(neighbour); piece && piece->itemType == ItemType::SpecialDot) isNeigBomb = true;
    }

    // This only switches the frame off, when no special piece is left beside this one;
    // ActivetedBombBorderHolder switches it on.
    if (itemType == ItemType::SpecialDot && !isNeigBomb && bombBorderHolder) bombBorderHolder->SetActive(false);
}

// The head enters its own group as a neighbour's neighbour. In a row A B C of one dotType started
// from A, B is appended, then the child search from B appends A and C, giving B, A, C and a count
// of three. Pass the piece itself as selectDot: the child search fills selectDot->contactDot,
// while the counts here read this piece's own list.
void Dot::GetConnectedDot(Dot* selectDot, ObjectList& dots) {
    if (!selectDot) return;
    if (isContact || itemType != ItemType::Dot || !IsContact() || dotType == DotType::Egg) return;

    for (std::size_t i = 0; i < around.size(); ++i) {
        const Ref<GameObject> neighbour = around[i];
        Dot* piece = PieceOf(neighbour);
        if (!piece) continue;
        if (piece->dotType != selectDot->dotType || piece->itemType != ItemType::Dot || !piece->IsContact()) continue;
        contactDot.push_back(neighbour);
        GetConnectedChildDot(selectDot, piece);
        // The count may include repeats, and the test runs after each matching neighbour, so the
        // head can land in dots more than once; dropHead therefore erases every entry of it.
        if (contactDot.size() > 2) {
            isContact = true;
            piece->isContact = true;
            dots.push_back(gameObject());
        }
    }

    // Distinct members, first occurrence kept.
    ObjectList distinct;
    for (const auto& member : contactDot) {
        if (member && !Holds(distinct, member.get())) distinct.push_back(member);
    }
    contactDot = std::move(distinct);

    const auto dropHead = [&] {
        const GameObject* self = gameObject();
        std::erase_if(dots, [&](const auto& entry) { return entry.get() == self; });
        contactDot.clear();
        around.clear();
    };

    // Exactly three count only in a straight line.
    if (contactDot.size() == 3) {
        // Cells (2,2), (3,2) and (3,3) share neither one x nor one y, so the head is dropped; four
        // or more members pass in any shape.
        const Dot* a = PieceOf(contactDot[0]);
        const Dot* b = PieceOf(contactDot[1]);
        const Dot* c = PieceOf(contactDot[2]);
        const bool oneColumn = a && b && c && a->x == b->x && b->x == c->x;
        const bool oneRow = a && b && c && a->y == b->y && b->y == c->y;
        if (!oneColumn && !oneRow) {
            dropHead();
            return;
        }
    }

    // A group needs at least one plain member.
    const bool anyPlain = std::any_of(contactDot.begin(), contactDot.end(), [](const auto& member) {
        const Dot* piece = PieceOf(member);
        return piece && piece->tileKind == TileKind::Dot;
    });
    // An empty list has no plain member either, so a piece that found nothing also loses its
    // around list here.
    if (!anyPlain) dropHead();
}

void Dot::GetConnectedChildDot(Dot* selectDot, Dot* smilarDot) {
    if (!selectDot || !smilarDot) return;
    // Only plain pieces, fixed breakables and boxes carry the group further;
    // the others join but stop it.
    const TileKind kind = smilarDot->tileKind;
    if (kind != TileKind::Dot && kind != TileKind::Breakable && kind != TileKind::Box) return;

    for (std::size_t i = 0; i < smilarDot->around.size(); ++i) {
        const Ref<GameObject> entry = smilarDot->around[i];
        Dot* piece = PieceOf(entry);
        if (!piece) continue;
        if (piece->dotType != selectDot->dotType || piece->itemType != ItemType::Dot) continue;
        // A piece already held is not entered again, which ends the recursion when two neighbours
        // list each other.
        if (Holds(selectDot->contactDot, entry.get()) || !piece->IsContact()) continue;
        selectDot->contactDot.push_back(entry);
        GetConnectedChildDot(selectDot, piece);
        piece->isContact = true;
    }
}

// With pos (3,4) the pieces whose dotPos is (2,4), (4,4), (3,3) or (3,5) are marked, not the
// diagonals. The mark is only set here, so marks from several calls add up until SetDotSmartBomb
// clears them.
void Dot::CheckNeighborForSmartBomb(Vector2Int pos) {
    const int cx = static_cast<int>(dotPos.x);
    const int cy = static_cast<int>(dotPos.y);
    if ((pos.x == cx - 1 && pos.y == cy) || (pos.x == cx + 1 && pos.y == cy) || (pos.x == cx && pos.y == cy - 1) ||
        (pos.x == cx && pos.y == cy + 1)) {
        isSmartBomb = true;
    }
}

void Dot::SetDotSmartBomb() { isSmartBomb = false; }
