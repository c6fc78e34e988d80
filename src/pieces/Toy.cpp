/*
 * A board piece that looks for basket cells and plays its exit into one. While enabled it answers
 * the basket search event; EnterInBasket hides it, flags it and tells the listeners, and
 * LeaveBoard destroys the object separately.
 */
#include "pieces/Toy.h"

#include "events/BoardEvents.h"
#include "events/PopUpManagerEvents.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/SpriteRenderer.h"

using Ostrel::Board::BoardEvents;
using Ostrel::Enums::TileKind;
using Ostrel::Platform::Vector2;
using Ostrel::Platform::Vector3;

void Toy::OnEnable() {
    Dot::OnEnable();
    BoardEvents::onFindBasketTiles.attach(this, &Toy::FindBasketTiles);
}

void Toy::OnDisable() {
    Dot::OnDisable();
    BoardEvents::onFindBasketTiles.detach(this, &Toy::FindBasketTiles);
}

void Toy::FindBasketTiles(ObjectList& list, KindGrid& sArray, int w, int h) {
    // The test holds sArray by reference, so it may only run while this call lasts.
    CollectTargets(list, w, h, [&sArray](int i, int j) { return sArray(i, j) == TileKind::Basket; });
}

void Toy::EnterInBasket(Vector2 targetVec) {
    Ostrel::Platform::Log::Info("Entey Toy");
    if (sprite) sprite->gameObject()->SetActive(false);
    DeleteGhostOBJ();
    isExp = true;
    isSnap = true;
    const Vector3 at = transform()->position();
    Ostrel::PopUp::PopUpManagerEvents::onSnapToyAnim.raise(targetVec, Vector2(at.x, at.y));
    // The finger's slide ends here: the board snaps the run at once.
    Ostrel::Platform::Input::ResetInputAxes();
    // Raised last, so its handlers find the sprite hidden, both flags set and the input already
    // reset.
    BoardEvents::onToySnapBasket.raise();
}

void Toy::LeaveBoard() { Ostrel::Platform::Object::Destroy(gameObject()); }
