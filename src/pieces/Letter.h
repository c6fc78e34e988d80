#pragma once
// Letter: a goal piece carrying one character. It slides and falls like a
// dot but never matches, and enters only a letter basket showing the same
// character: when a slide brings it within 0.3 of that basket along its row
// or column, or when it stands right above the basket at the start of a
// match pass. The letter goal is counted at once.
//
// A letter that entered stays in the scene, hidden and without its collider,
// outside the board's lists; it no longer answers the letter query.

#include "pieces/BasketSeeker.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/event/Event.h"
#include "shared/Enums.h"
#include "shared/Grid.h"

#include <string>

class Letter : public BasketSeeker {
public:
    static constexpr float kEnterDistance = 0.3f;

    std::string letterType;                     // the character, set when the level is built
    Ref<Ostrel::Platform::TextMesh> letterText; // shows letterType (template)

    void SetLetter(std::string ch);
    // Handler of Board.onLetterFindBasketTiles: the letter baskets of the
    // letter's row and column showing its character, when the letter is in
    // the gathered run.
    void FindBasketTiles(ObjectList& list, KindGrid& sArray, int w, int h, ObjectGrid& mArray);
    // Hidden; the flight into the basket at targetVec starts, the slide
    // snaps and the letter goal is counted.
    void EnterInBasket(Ostrel::Platform::Vector2 targetVec) override;
    // Every ghost copy's label (its second child) shows letterType.
    void ChangeGhostText();
    // Handler of SmartDrop.onSmartLetterType: the character, when asked for
    // a Letter on the cell this letter stands on.
    Ostrel::Platform::Claim<std::string> SetType(int i, int j, Ostrel::Enums::DotType type);

protected:
    float EnterDistance() const override { return kEnterDistance; }
    // The object stays, hidden.
    void LeaveBoard() override;
    void WriteGhostLetters(const std::vector<GameObject*>& ghosts) override;

    void OnEnable() override;
    void OnDisable() override;
};
