#pragma once
// A frame-by-frame record of what the input facade reads, and a screen size
// that is put back after the test.

#include "platform/core/FrameDriver.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"

#include <vector>

namespace Ostrel::Testing {

struct PointerFrame {
    bool down = false;
    bool held = false;
    bool up = false;
    Platform::Vector3 position;
};

// Runs `frames` frames and records the primary pointer after each.
inline std::vector<PointerFrame> recordPointer(Platform::FrameDriver& driver, int frames) {
    std::vector<PointerFrame> out;
    for (int i = 0; i < frames; ++i) {
        driver.advance(1);
        out.push_back({Platform::Input::GetMouseButtonDown(0), Platform::Input::GetMouseButton(0),
                       Platform::Input::GetMouseButtonUp(0), Platform::Input::mousePosition()});
    }
    return out;
}

// The 1-based frame numbers at which `field` read true.
template <class F>
std::vector<int> framesWhere(const std::vector<PointerFrame>& record, F field) {
    std::vector<int> out;
    for (std::size_t i = 0; i < record.size(); ++i) {
        if (field(record[i])) out.push_back(static_cast<int>(i) + 1);
    }
    return out;
}

class ScreenSize {
public:
    ScreenSize(int width, int height) : width_(Platform::Screen::width()), height_(Platform::Screen::height()) {
        Platform::Screen::setSize(width, height);
    }
    ~ScreenSize() { Platform::Screen::setSize(width_, height_); }

private:
    int width_;
    int height_;
};

} // namespace Ostrel::Testing
