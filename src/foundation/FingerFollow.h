#pragma once
// FingerFollow: keeps a small circle collider under the pointer while it is
// pressed, so pieces can react to the finger touching them. The collider is
// switched on by a press and off by a release, or as soon as nothing is down
// (the touch reader may have reset the release frame's input before this
// component reads it).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/CircleCollider2D.h"

namespace Ostrel::InputTouch {

class FingerFollow : public Platform::Component {
public:
    // ---- Fields -------------------------------------------------------------
    // Scene value: a circle of radius 0.3; on only while the pointer is down.
    Platform::Ref<Platform::CircleCollider2D> col;

protected:
    void Update() override;
};

} // namespace Ostrel::InputTouch
