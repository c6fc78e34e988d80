#pragma once
// Screen: the size of what the game draws into, in pixels.
//
// The window backend sets it from the window's drawable size; headless it is
// the 1080 x 1920 reference. Screen positions have their origin at the
// bottom-left, y up, as the camera conversions expect.

namespace Ostrel::Platform {

class Screen {
public:
    static constexpr int referenceWidth = 1080;
    static constexpr int referenceHeight = 1920;

    static int width();
    static int height();
    static float dpi();
    static void setSize(int width, int height);
    static void setDpi(float dpi);
};

} // namespace Ostrel::Platform
