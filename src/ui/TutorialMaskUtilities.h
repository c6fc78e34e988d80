#pragma once
// TutorialMaskUtilities: a lesson mask that switches itself off when the
// tutorial asks (TutorialManager.OnTutorialMaskClosed), while it is on.

#include "platform/core/Component.h"

namespace Ostrel::UserInterface {

class TutorialMaskUtilities : public Platform::Component {
public:
    void SetActiveted();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Ostrel::UserInterface
