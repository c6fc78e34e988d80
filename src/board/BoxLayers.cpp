/*
 * Shows the first children of a layered picture, as many as the breakableCount that Start reads
 * from the Dot above it.
 */
#include "board/BoxLayers.h"

#include "pieces/Dot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

void BoxLayers::Show(int count) {
    int index = 0;
    for (Ostrel::Platform::GameObject* layer : gameObject()->children()) {
        layer->SetActive(index < count);
        ++index;
    }
}

void BoxLayers::Start() {
    if (const Dot* piece = gameObject()->GetComponentInParent<Dot>()) Show(piece->breakableCount);
}
