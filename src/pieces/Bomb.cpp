/*
 * Spawns the blast picture as a separate object and keeps no reference to it.
 */
#include "pieces/Bomb.h"

#include "platform/core/Object.h"
#include "platform/core/Quaternion.h"

void Bomb::SetAnim() {
    if (!bombAnim) return;
    Ostrel::Platform::Object::Instantiate(bombAnim.get(), transform()->position(),
                                          Ostrel::Platform::Quaternion::identity());
}
