#pragma once
// UiTween: tween shortcuts for interface elements, on the generic tween
// engine (Tween::To), with the same options and rules as every tween:
//     UiTween::FillAmount(weeklyBar, 0.6f, 1.0f);
//     UiTween::AnchorPosX(page, -2 * width, 0.2f).SetEase(Ease::OutElastic);
//     UiTween::Fade(curtainImage, 0.0f, 0.25f).SetDelay(0.5f).OnComplete(...);
// Targets: the image, label or slider tweened; for the rect shortcuts the
// element's Transform, so killing an element's tweens by its transform stops
// its anchored moves along with its scale and rotation tweens. A tween whose
// target is freed stops without touching it.

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/tween/Tween.h"

namespace Ostrel::Platform {

class Graphic;
class Image;
class Label;
class RectTransform;
class Slider;

class UiTween {
public:
    // ---- Graphics (images and labels) -------------------------------------------
    static Tween Fade(Graphic* graphic, float endAlpha, float duration);
    static Tween ColorTo(Graphic* graphic, Color end, float duration);
    static Tween FillAmount(Image* image, float end, float duration);

    // ---- Rect transforms --------------------------------------------------------------
    static Tween AnchorPos(RectTransform* rect, Vector2 end, float duration);
    static Tween AnchorPosX(RectTransform* rect, float endX, float duration);
    static Tween AnchorPosY(RectTransform* rect, float endY, float duration);
    static Tween SizeDelta(RectTransform* rect, Vector2 end, float duration);
    // Around the anchored position it starts from, ending there (see Tween::Punch).
    static Tween PunchAnchorPos(RectTransform* rect, Vector2 punch, float duration, PunchOptions options = {});

    // ---- Controls -----------------------------------------------------------------------
    // Sets the value with notification, as a drag would.
    static Tween Value(Slider* slider, float end, float duration);
};

} // namespace Ostrel::Platform
