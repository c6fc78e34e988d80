/*
 * Matches letters to a fixed basket by comparing characters. On the board's catch event it hands
 * BasketSeeker a test for the piece above, and on a SmartDrop query it gives its character for its
 * own cell. Both depend on letterType, so SetLetter has to run first.
 */
#include "pieces/LetterBasket.h"

#include "events/BoardEvents.h"
#include "pieces/BasketSeeker.h"
#include "pieces/Letter.h"
#include "pieces/SmartDrop.h"
#include "platform/core/Transform.h"
#include "platform/render/TextMesh.h"

using Ostrel::Board::BoardEvents;
using Ostrel::Enums::DotType;
using Ostrel::Platform::Claim;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::Vector3;

void LetterBasket::OnEnable() {
    Dot::OnEnable();
    BoardEvents::onLetterBasketCatchToy.attach(this, &LetterBasket::CatchToy);
    SmartDrop::onSmartLetterBasketType.attach(this, &LetterBasket::SetType);
}

void LetterBasket::OnDisable() {
    Dot::OnDisable();
    BoardEvents::onLetterBasketCatchToy.detach(this, &LetterBasket::CatchToy);
    SmartDrop::onSmartLetterBasketType.detach(this, &LetterBasket::SetType);
}

void LetterBasket::SetLetter(std::string ch) {
    letterType = std::move(ch);
    if (letterText) letterText->setText(letterType);
}

// The grid, run lists and height pass straight through to CatchAbove; this class supplies only the
// test of which piece may enter.
void LetterBasket::CatchToy(ObjectGrid& mArray, ObjectList& currentList, std::vector<int>& xList, CellList& destVec,
                            int h) {
    BasketSeeker::CatchAbove(*this, mArray, currentList, xList, destVec, h, [this](const GameObject& piece) {
        const auto* letter = piece.GetComponent<Letter>();
        // The null check turns away pieces that are not letters, and the comparison turns away
        // letters with another character.
        return letter && letter->letterType == letterType;
    });
}

Claim<std::string> LetterBasket::SetType(int i, int j, DotType type) {
    if (type != DotType::LetterBasket) return std::nullopt;
    const Vector3 at = transform()->position();
    // Grid indices are compared with the exact position, so a basket answers only for the cell it
    // stands on.
    if (at.x != static_cast<float>(i) || at.y != static_cast<float>(j)) return std::nullopt;
    return letterType;
}
