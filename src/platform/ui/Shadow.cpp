/*
 * Scales a shadow's softness by font size, rounding to whole pixels.
 */
#include "platform/ui/Shadow.h"

#include <cmath>

namespace Ostrel::Platform {

int Shadow::blurPixels(float fontPixels) const {
    return static_cast<int>(std::lround(size_ * fontPixels * 0.1f));
}

} // namespace Ostrel::Platform
