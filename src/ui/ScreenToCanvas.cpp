/*
 * Turns an interface rectangle into a world point through cam, as the answer to
 * OnConvertSceneToCanvas while enabled.
 */
#include "ui/ScreenToCanvas.h"

#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace Ostrel::UserInterface {
using namespace Platform;

void ScreenToCanvas::OnEnable() {
    OnConvertSceneToCanvas.attach(this, &ScreenToCanvas::GetWorldPositionOfCanvasElement);
}

void ScreenToCanvas::OnDisable() {
    OnConvertSceneToCanvas.detach(this, &ScreenToCanvas::GetWorldPositionOfCanvasElement);
}

Vector3 ScreenToCanvas::GetWorldPositionOfCanvasElement(RectTransform* rect) const {
    if (!rect || !cam) return Vector3::zero();
    // A failed conversion also gives the zero vector, so callers cannot tell it from a point at
    // the origin.
    return RectTransformUtility::CanvasToWorldPoint(rect, cam.get()).value_or(Vector3::zero());
}

} // namespace Ostrel::UserInterface
