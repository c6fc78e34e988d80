/*
 * Listens for the catch event only while enabled and passes its own position with the board's
 * lists to BasketSeeker::CatchAbove. The filter accepts only objects carrying a Toy component, so
 * another kind of seeker above stays put.
 */
#include "pieces/Basket.h"

#include "events/BoardEvents.h"
#include "pieces/BasketSeeker.h"
#include "pieces/Toy.h"

using Ostrel::Board::BoardEvents;
using Ostrel::Platform::GameObject;

void Basket::OnEnable() {
    Dot::OnEnable();
    BoardEvents::onBasketCatchToy.attach(this, &Basket::CatchToy);
}

void Basket::OnDisable() {
    Dot::OnDisable();
    BoardEvents::onBasketCatchToy.detach(this, &Basket::CatchToy);
}

void Basket::CatchToy(ObjectGrid& mArray, ObjectList& currentList, std::vector<int>& xList, CellList& destVec,
                      int h) {
    BasketSeeker::CatchAbove(*this, mArray, currentList, xList, destVec, h,
                             [](const GameObject& piece) { return piece.GetComponent<Toy>() != nullptr; });
}
