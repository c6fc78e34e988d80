/*
 * Recomputes the clear window around the board in every late update and anchors four shades around
 * it. The corners low and high are fractions of the screen, from 0 to 1. Without a colour image
 * the shades turn fully transparent.
 */
#include "ui/JokerShade.h"

#include "board/LevelSO.h"
#include "events/LevelManagerEvents.h"
#include "platform/core/Mathf.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace Ostrel::UserInterface {
using namespace Platform;

namespace {
void Stretch(Image* shade, Vector2 min, Vector2 max) {
    if (!shade) return;
    RectTransform* rect = shade->rectTransform();
    rect->setAnchors(min, max);
    rect->setOffsetMin({0, 0});
    rect->setOffsetMax({0, 0});
}
} // namespace

void JokerShade::LateUpdate() {
    const Color tint = colour ? colour->color() : Color(0, 0, 0, 0);
    for (auto& shade : shades) {
        if (shade) shade->setColor(tint);
    }
    // The window: the board's cells, one world unit each from (0, 0), and
    // their border; the whole screen is shaded when no board is framed.
    Vector2 low{0.5f, 0.5f};
    // Both corners at the middle leave the window empty: the left and right shades cover half the
    // screen each.
    Vector2 high{0.5f, 0.5f};
    const auto level = Level::LevelManagerEvents::onSetLevel.raise();
    const Camera* camera = Camera::main();
    // At least 1, because both sizes are divisors below.
    const float width = static_cast<float>(std::max(1, Screen::width()));
    const float height = static_cast<float>(std::max(1, Screen::height()));
    if (level && camera && level->width > 0 && level->height > 0) {
        // Cells are centred on whole coordinates, so a board 9 wide spans x from -0.65 to 8.65.
        const float margin = 0.5f + kBorderMargin;
        const Vector2 a = RectTransformUtility::WorldToScreenPoint(camera, {-margin, -margin, 0});
        const Vector2 b = RectTransformUtility::WorldToScreenPoint(
            camera, {level->width - 1 + margin, level->height - 1 + margin, 0});
        // Whole pixels, so the shades meet without a seam.
        const auto at = [](float pixels, float size) { return Mathf::Clamp01(std::round(pixels) / size); };
        // Sorting the two points keeps low below high however the camera projects them.
        low = {at(std::min(a.x, b.x), width), at(std::min(a.y, b.y), height)};
        high = {at(std::max(a.x, b.x), width), at(std::max(a.y, b.y), height)};
    }
    Stretch(shades[0].get(), {low.x, 0}, {high.x, low.y});
    Stretch(shades[1].get(), {low.x, high.y}, {high.x, 1});
    Stretch(shades[2].get(), {0, 0}, {low.x, 1});
    Stretch(shades[3].get(), {high.x, 0}, {1, 1});
}

} // namespace Ostrel::UserInterface
