#pragma once
// ColliderDestroyer: a board-scene helper that finds the board when it
// starts ("Board") and keeps it; it does nothing else.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Ostrel::Board {
class Board;
}

namespace Ostrel::UserInterface {

class ColliderDestroyer : public Platform::Component {
public:
    Platform::Ref<Board::Board> board;

protected:
    void Start() override;
};

} // namespace Ostrel::UserInterface
