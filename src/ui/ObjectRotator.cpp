#include "ui/ObjectRotator.h"

#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace Ostrel::UserInterface {
using namespace Platform;

void ObjectRotator::OnEnable() { OnRawCoinRotater.attach(this, &ObjectRotator::StartRotation); }

void ObjectRotator::OnDisable() { OnRawCoinRotater.detach(this, &ObjectRotator::StartRotation); }

void ObjectRotator::StartRotation() {
    // A full-range turn: 180 degrees is not taken the short way round.
    const Vector3 half = transform()->localEulerAngles() + Vector3{0.0f, 180.0f, 0.0f};
    Tween::LocalRotate(transform(), half, animationDuration, RotateMode::FastBeyond360)
        .SetLoops(-1, LoopType::Incremental);
}

} // namespace Ostrel::UserInterface
