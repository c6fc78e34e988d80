#include "platform/core/Screen.h"

namespace Ostrel::Platform {
namespace {
int screenWidth = Screen::referenceWidth;
int screenHeight = Screen::referenceHeight;
float screenDpi = 96.0f;
} // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
float Screen::dpi() { return screenDpi; }
void Screen::setSize(int width, int height) {
    screenWidth = width > 0 ? width : 1;
    screenHeight = height > 0 ? height : 1;
}
void Screen::setDpi(float dpi) { screenDpi = dpi; }

} // namespace Ostrel::Platform
