/*
 * Holds the drawing size and dpi in file-level variables that start at the reference size, and
 * bumps DrawGeneration when the size changes.
 */
#include "platform/core/Screen.h"

#include "platform/core/DrawGeneration.h"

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
    // Zero or negative sizes become 1 before the comparison, so width() and height() never return
    // 0.
    const int w = width > 0 ? width : 1, h = height > 0 ? height : 1;
    if (w == screenWidth && h == screenHeight) return;
    screenWidth = w;
    screenHeight = h;
    DrawGeneration::bump();
}
void Screen::setDpi(float dpi) { DrawGeneration::set(screenDpi, dpi); }

} // namespace Ostrel::Platform
