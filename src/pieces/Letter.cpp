/*
 * Lets a letter find baskets with its own character, enter one, and answer queries about the cell
 * it stands on. The text in letterType decides both the basket test and the query's answer, and it
 * is also written to the letter's label and its ghost copies. Entering hides the piece and sets
 * isSnap, after which the query gets no answer from it.
 */
#include "pieces/Letter.h"

#include "events/BoardEvents.h"
#include "events/PopUpManagerEvents.h"
#include "pieces/LetterBasket.h"
#include "pieces/SmartDrop.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

using Ostrel::Board::BoardEvents;
using Ostrel::Enums::DotType;
using Ostrel::Enums::TileKind;
using Ostrel::Platform::Claim;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::TextMesh;
using Ostrel::Platform::Vector2;
using Ostrel::Platform::Vector3;

void Letter::OnEnable() {
    Dot::OnEnable();
    BoardEvents::onLetterFindBasketTiles.attach(this, &Letter::FindBasketTiles);
    SmartDrop::onSmartLetterType.attach(this, &Letter::SetType);
}

void Letter::OnDisable() {
    Dot::OnDisable();
    BoardEvents::onLetterFindBasketTiles.detach(this, &Letter::FindBasketTiles);
    SmartDrop::onSmartLetterType.detach(this, &Letter::SetType);
}

// Stores the character even when no label is assigned, since basket matching reads letterType and
// not the label.
void Letter::SetLetter(std::string ch) {
    letterType = std::move(ch);
    if (letterText) letterText->setText(letterType);
}

void Letter::FindBasketTiles(ObjectList& list, KindGrid& sArray, int w, int h, ObjectGrid& mArray) {
    CollectTargets(list, w, h, [&](int i, int j) {
        // The kind grid is tested first, so the object lookup runs only for basket cells. An empty
        // cell or an object without a LetterBasket is then rejected too.
        if (sArray(i, j) != TileKind::LetterBasket) return false;
        const GameObject* object = mArray(i, j).get();
        const auto* basket = object ? object->GetComponent<LetterBasket>() : nullptr;
        return basket && basket->letterType == letterType;
    });
}

void Letter::EnterInBasket(Vector2 targetVec) {
    if (sprite) sprite->setEnabled(false);
    if (letterText) letterText->setEnabled(false);
    // Hidden but still in the scene: no press may find it again, not even
    // after the tutorial switches every collider back on.
    if (dotCollider) dotCollider->setEnabled(false);
    // The handler belongs to Dot, so the piece is passed as a Dot pointer to name the same
    // receiver and method.
    BoardEvents::OnDotColliderEnableded.detach(static_cast<Dot*>(this), &Dot::EnablededCollider);
    // From here on SetType declines every query, so the hidden letter no longer claims the cell it
    // stopped on.
    isSnap = true;
    const Vector3 at = transform()->position();
    // The flight gets the basket as its target, the letter's present position as its start, and
    // the character to show.
    Ostrel::PopUp::PopUpManagerEvents::onSnapLetterAnim.raise(targetVec, Vector2(at.x, at.y), letterType);
    // The finger's slide ends here: the board snaps the run at once.
    Ostrel::Platform::Input::ResetInputAxes();
    BoardEvents::onToySnapBasket.raise();
    BoardEvents::onGameCheckLetter.raise(Vector3(targetVec.x, targetVec.y, 0.0f));
}

void Letter::LeaveBoard() { Ostrel::Platform::Log::Info("Snap Letter"); }

void Letter::ChangeGhostText() {
    // Without a ghost holder there are no copies to relabel.
    if (!ghostObJHolder) return;
    WriteGhostLetters(ghostObJHolder->gameObject()->children());
}

void Letter::WriteGhostLetters(const std::vector<GameObject*>& ghosts) {
    for (GameObject* ghost : ghosts) {
        // The label is looked up on the second child, so a ghost with fewer than two children is
        // skipped.
        if (ghost->transform()->childCount() < 2) continue;
        if (auto* label = ghost->transform()->GetChild(1)->gameObject()->GetComponent<TextMesh>()) {
            label->setText(letterType);
        }
    }
}

Claim<std::string> Letter::SetType(int i, int j, DotType type) {
    if (type != DotType::Letter || isSnap) return std::nullopt;
    const Vector3 at = transform()->position();
    // The comparison is exact: a letter at x 2.0 answers for column 2, while one in mid-slide at
    // 2.3 answers for no column. Declining leaves the query open to other listeners.
    if (at.x != static_cast<float>(i) || at.y != static_cast<float>(j)) return std::nullopt;
    return letterType;
}
