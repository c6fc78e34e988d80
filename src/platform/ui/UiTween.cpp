/*
 * Builds tweens for interface properties from a getter, a setter, an end value and a duration.
 * Each function first checks its pointer through present() and returns a default Tween if it is
 * null. Otherwise it hands the lambdas to Tween and sets the tween's target: the graphic, image or
 * slider itself, but the transform for the RectTransform functions.
 */
#include "platform/ui/UiTween.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace Ostrel::Platform {
namespace {

// Logs the name of the calling function on null, so a caller gets an error line and an empty tween
// instead of a null access in the getter.
bool present(const void* target, const char* what) {
    if (target) return true;
    Log::Error(std::string("UiTween::") + what + ": nothing to tween");
    return false;
}

} // namespace

Tween UiTween::Fade(Graphic* graphic, float endAlpha, float duration) {
    if (!present(graphic, "Fade")) return {};
    return Tween::To([graphic] { return graphic->alpha(); }, [graphic](float a) { graphic->setAlpha(a); }, endAlpha,
                     duration)
        .SetTarget(static_cast<Object*>(graphic));
}

Tween UiTween::ColorTo(Graphic* graphic, Color end, float duration) {
    if (!present(graphic, "ColorTo")) return {};
    // The whole Color is written at each step, its alpha included.
    return Tween::To([graphic] { return graphic->color(); }, [graphic](Color c) { graphic->setColor(c); }, end, duration)
        .SetTarget(static_cast<Object*>(graphic));
}

Tween UiTween::FillAmount(Image* image, float end, float duration) {
    if (!present(image, "FillAmount")) return {};
    return Tween::To([image] { return image->fillAmount(); }, [image](float f) { image->setFillAmount(f); }, end,
                     duration)
        .SetTarget(static_cast<Object*>(image));
}

Tween UiTween::AnchorPos(RectTransform* rect, Vector2 end, float duration) {
    if (!present(rect, "AnchorPos")) return {};
    return Tween::To([rect] { return rect->anchoredPosition(); }, [rect](Vector2 p) { rect->setAnchoredPosition(p); },
                     end, duration)
        .SetTarget(static_cast<Object*>(rect->transform()));
}

Tween UiTween::AnchorPosX(RectTransform* rect, float endX, float duration) {
    if (!present(rect, "AnchorPosX")) return {};
    // The setter reads y afresh at each step instead of keeping the starting one, so an AnchorPosY
    // tween can run on the same rect at the same time.
    return Tween::To([rect] { return rect->anchoredPosition().x; },
                     [rect](float x) { rect->setAnchoredPosition({x, rect->anchoredPosition().y}); }, endX, duration)
        .SetTarget(static_cast<Object*>(rect->transform()));
}

Tween UiTween::AnchorPosY(RectTransform* rect, float endY, float duration) {
    if (!present(rect, "AnchorPosY")) return {};
    return Tween::To([rect] { return rect->anchoredPosition().y; },
                     [rect](float y) { rect->setAnchoredPosition({rect->anchoredPosition().x, y}); }, endY, duration)
        .SetTarget(static_cast<Object*>(rect->transform()));
}

Tween UiTween::SizeDelta(RectTransform* rect, Vector2 end, float duration) {
    if (!present(rect, "SizeDelta")) return {};
    return Tween::To([rect] { return rect->sizeDelta(); }, [rect](Vector2 s) { rect->setSizeDelta(s); }, end, duration)
        .SetTarget(static_cast<Object*>(rect->transform()));
}

Tween UiTween::PunchAnchorPos(RectTransform* rect, Vector2 punch, float duration, PunchOptions options) {
    if (!present(rect, "PunchAnchorPos")) return {};
    // Tween::Punch is given Vector3 values here, so the 2D position is widened for the getter and
    // narrowed again in the setter.
    return Tween::Punch([rect] { return Vector3(rect->anchoredPosition()); },
                        [rect](Vector3 p) { rect->setAnchoredPosition(Vector2(p)); }, Vector3(punch), duration, options)
        .SetTarget(static_cast<Object*>(rect->transform()));
}

Tween UiTween::Value(Slider* slider, float end, float duration) {
    if (!present(slider, "Value")) return {};
    // Steps go through setValue(), so each is clamped to the slider's range, rounded with
    // wholeNumbers, and raises onValueChanged when the stored value changes. An end of 15 on a 0
    // to 10 slider stops at 10.
    return Tween::To([slider] { return slider->value(); }, [slider](float v) { slider->setValue(v); }, end, duration)
        .SetTarget(static_cast<Object*>(slider));
}

} // namespace Ostrel::Platform
