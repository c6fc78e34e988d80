/*
 * Computes the control tint from the clock whenever it is read, with no per-frame update.
 * CrossFadeColor() stores the end points and start time, and tint() interpolates between them,
 * asking for another frame until the fade is over.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/DrawGeneration.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Ostrel::Platform {

Color Graphic::tint() const {
    if (tintSeconds_ <= 0.0f) return tintTo_;
    const double t = (Time::unscaledTimeAsDouble() - tintStart_) / tintSeconds_;
    if (t >= 1.0) return tintTo_;
    DrawGeneration::bump(); // still fading: the next frame draws too
    return Color::Lerp(tintFrom_, tintTo_, static_cast<float>(t < 0.0 ? 0.0 : t));
}

void Graphic::CrossFadeColor(Color target, float seconds) {
    if (target == tintTo_ && tint() == tintTo_) return;
    // Starts from the tint shown now, so interrupting a fade does not jump. It must be read before
    // the fields below change, since tint() uses them.
    tintFrom_ = tint();
    tintTo_ = target;
    tintStart_ = Time::unscaledTimeAsDouble();
    tintSeconds_ = seconds > 0.0f ? seconds : 0.0f;
    DrawGeneration::bump();
}

Color Graphic::drawColor() const { return color_ * tint(); }

RectTransform* Graphic::rectTransform() { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

void Graphic::OnEnable() { RectTransform::Of(gameObject()); }

} // namespace Ostrel::Platform
