/*
 * Looks up "Board" by name once at start; without such an object, board keeps its value.
 */
#include "ui/ColliderDestroyer.h"

#include "board/Board.h"
#include "platform/core/GameObject.h"

namespace Ostrel::UserInterface {
using namespace Platform;

void ColliderDestroyer::Start() {
    if (GameObject* object = GameObject::Find("Board")) board = object->GetComponent<Board::Board>();
}

} // namespace Ostrel::UserInterface
