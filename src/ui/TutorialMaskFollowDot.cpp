/*
 * Adds the offset SetTarget measured once to the dot's position at each physics step; a null
 * target stops the following.
 */
#include "ui/TutorialMaskFollowDot.h"

namespace Ostrel::UserInterface {

void TutorialMaskFollowDot::SetTarget(Platform::Transform* dot) {
    target_ = dot;
    if (dot) offset_ = transform()->position() - dot->position();
}

void TutorialMaskFollowDot::FixedUpdate() {
    if (!target_) return;
    transform()->setPosition(target_->position() + offset_);
}

} // namespace Ostrel::UserInterface
