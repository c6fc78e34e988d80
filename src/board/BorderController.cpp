/*
 * Resets a tile's outline on each enable, passing over empty refs.
 */
#include "board/BorderController.h"

void BorderController::OnEnable() {
    for (auto& child : childs) {
        if (child) child->SetActive(true);
    }
    for (auto& corner : cornerChilds) {
        if (corner) corner->SetActive(false);
    }
}
