/*
 * Enables the shadow's renderer once, `delay` seconds after Start, if one is set.
 */
#include "pieces/ShadowFade.h"

#include "platform/render/SpriteRenderer.h"

void ShadowFade::Start() { Invoke("SpriteActiveted", delay, [this] { SpriteActiveted(); }); }

void ShadowFade::SpriteActiveted() {
    if (sR) sR->setEnabled(true);
}
