#pragma once
// SdlRenderBackend: the game's window: resizable, portrait 540 x 960 by
// default, high-DPI aware, accelerated, vsync where the driver offers it.
//
// The game always sees the 1080 x 1920 reference shape: the largest 9:16
// view that fits the window's drawable area is drawn into, centred, with
// black bars around it (letterbox), and Screen is set to that view's size in
// drawable pixels (crisp on high-DPI screens; 1080 x 1920 on a 2x screen at
// the default window size). Call refreshSize() after a resize event.
//
// toView() converts window coordinates (SDL mouse events, in points) into
// view pixels, top-left origin, so input can be fed in the game's own pixels.

#include "platform/render/SdlDrawing.h"

#include <string>

struct SDL_Window;

namespace Ostrel::Platform {

class SdlRenderBackend : public SdlDrawing {
public:
    struct Options {
        std::string title = "Ostrel";
        int width = 540;
        int height = 960;
        bool vsync = true;
    };
    // SDL's video must be initialised; ok() tells whether a window came up.
    explicit SdlRenderBackend(Options options);
    SdlRenderBackend() : SdlRenderBackend(Options{}) {}
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    bool ok() const { return renderer() != nullptr; }
    const std::string& error() const { return error_; }
    SDL_Window* window() const { return window_; }
    bool vsync() const { return vsync_; }

    SizeI size() const override { return {int(view_.w), int(view_.h)}; }
    // Re-reads the drawable size, recomputes the view and sets Screen.
    void refreshSize();
    // Window points -> view pixels (top-left origin); may lie outside the view.
    Vector2 toView(float windowX, float windowY) const;
    // Normalised window coordinates (touch events) -> view pixels.
    Vector2 normalisedToView(float x, float y) const;

    void beginFrame() override;
    void endFrame() override; // shows the frame

private:
    SDL_Window* window_ = nullptr;
    std::string error_;
    bool vsync_ = false;
    RectF view_{0, 0, 1080, 1920};
    int drawableW_ = 1080;
    int drawableH_ = 1920;
    int windowW_ = 540;
    int windowH_ = 960;
};

} // namespace Ostrel::Platform
