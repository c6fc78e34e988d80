#pragma once
// ContentSizeFitter: sizes its own element to what its content asks for
// (the min or preferred size from its layout group, label or image), per
// axis; the scroll list's content grows with its rows this way. Runs in the
// layout pass before the element's own group places the children.

#include "platform/core/Component.h"
#include "platform/core/DrawGeneration.h"

namespace Ostrel::Platform {

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    ContentSizeFitter() = default;
    ContentSizeFitter(const ContentSizeFitter&) = default;

    FitMode horizontalFit() const { return fit_[0]; }
    void setHorizontalFit(FitMode mode) { DrawGeneration::set(fit_[0], mode); }
    FitMode verticalFit() const { return fit_[1]; }
    void setVerticalFit(FitMode mode) { DrawGeneration::set(fit_[1], mode); }

    // Layout pass.
    void setLayout(int axis);

private:
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

} // namespace Ostrel::Platform
