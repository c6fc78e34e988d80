#pragma once
// LetterBasket: a fixed cell showing one character; it takes only letters
// carrying the same character, from its row or column during a slide (the
// letter measures that itself) or from the cell right above at the start of
// a match pass, which this piece handles.

#include "pieces/Dot.h"
#include "platform/core/Ref.h"
#include "platform/event/Event.h"
#include "shared/Enums.h"
#include "shared/Grid.h"

#include <string>
#include <vector>

class LetterBasket : public Dot {
public:
    std::string letterType;                     // the character it takes, set when the level is built
    Ref<Ostrel::Platform::TextMesh> letterText; // shows letterType (template)

    void SetLetter(std::string ch);
    // Handler of Board.onLetterBasketCatchToy: a letter with the same
    // character standing right above enters.
    void CatchToy(ObjectGrid& mArray, ObjectList& currentList, std::vector<int>& xList, CellList& destVec, int h);
    // Handler of SmartDrop.onSmartLetterBasketType: the character, when
    // asked for a LetterBasket on this basket's cell.
    Ostrel::Platform::Claim<std::string> SetType(int i, int j, Ostrel::Enums::DotType type);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
