#pragma once
// TutorialMaskFollowDot: keeps a lesson mask (or the water effect) over a
// moving dot. It keeps the offset it had from the dot when the target was
// set and follows at every physics step, while the dot exists.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"

namespace Ostrel::UserInterface {

class TutorialMaskFollowDot : public Platform::Component {
public:
    void SetTarget(Platform::Transform* dot);
    Platform::Transform* target() const { return target_.get(); }

protected:
    void FixedUpdate() override;

private:
    Platform::Ref<Platform::Transform> target_;
    Platform::Vector3 offset_;
};

} // namespace Ostrel::UserInterface
