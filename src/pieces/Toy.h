#pragma once
// Toy: a goal piece that slides and falls like a dot but never matches. It
// enters any basket of its row or column when a slide brings it to the
// basket's neighbouring cell (within 1.0), or when it stands right above a
// basket at the start of a match pass; its picture then flies into the
// basket and the toy goal is counted when it lands.

#include "pieces/BasketSeeker.h"
#include "platform/core/Vector2.h"
#include "shared/Grid.h"

class Toy : public BasketSeeker {
public:
    static constexpr float kEnterDistance = 1.0f;

    // Handler of Board.onFindBasketTiles: the baskets of the toy's row and
    // column, when the toy is in the gathered run.
    void FindBasketTiles(ObjectList& list, KindGrid& sArray, int w, int h);
    // Hidden, ghosts gone, marked leaving (blasts skip it); the flight into
    // the basket at targetVec starts and the slide snaps.
    void EnterInBasket(Ostrel::Platform::Vector2 targetVec) override;

protected:
    float EnterDistance() const override { return kEnterDistance; }
    // The toy's object goes.
    void LeaveBoard() override;

    void OnEnable() override;
    void OnDisable() override;
};
