/*
 * Centres the lesson texts on the board's width, over its top row; without a board or level they
 * stay put.
 */
#include "scenes/LessonTextPlacer.h"

#include "board/Board.h"
#include "platform/ui/RectTransform.h"

namespace Ostrel::Scenes {

void LessonTextPlacer::OnEnable() {
    if (!board || !board->levelSO) return;
    constexpr float kCell = 100.0f;
    const float middle = static_cast<float>(board->levelSO->width - 1) * 0.5f;
    const float top = static_cast<float>(board->levelSO->height - 1);
    // Eight rows give (7 + 1.35) * 100 = 835; seven give (6 + 2.45) * 100 = 845.
    const float above = board->levelSO->height <= kShortBoardRows ? kAboveShortBoard : kAboveTopRow;
    for (const auto& text : texts) {
        if (text) text->setAnchoredPosition({middle * kCell, (top + above) * kCell});
    }
}

} // namespace Ostrel::Scenes
