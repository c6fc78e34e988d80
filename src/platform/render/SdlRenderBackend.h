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
//
// A still screen is not drawn again: a frame's draws are recorded
// (FrameRecord) and, at its end, drawn and presented only when they differ
// from the frame shown last; otherwise the window keeps showing that one.
// A resize, or redrawNextFrame() (the window was uncovered), draws the next
// frame whatever it holds.

#include "platform/core/DrawGeneration.h"
#include "platform/render/FrameRecord.h"
#include "platform/render/SdlDrawing.h"

#include <cstdint>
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

    // ---- The frame ------------------------------------------------------------------
    void beginFrame() override; // starts recording
    void endFrame() override;   // draws and shows the frame unless it is the one shown
    void clear(Color color) override;
    void drawTexture(const Texture& texture, std::optional<RectF> sourcePixels, RectF destination,
                     float rotationDegrees = 0.0f, Vector2 pivot = {0.5f, 0.5f}, Color tint = Color::white(),
                     bool flipX = false, bool flipY = false, BlendMode blend = BlendMode::Alpha) override;
    void fillRect(RectF rect, Color color, BlendMode blend = BlendMode::Alpha) override;
    void pushClip(RectF rect) override;
    void popClip() override;
    RectF clip() const override;
    void redrawNextFrame() {
        record_.forget();
        DrawGeneration::bump();
    }
    // Frames drawn and presented, and frames kept because nothing changed.
    std::int64_t framesShown() const { return framesShown_; }
    std::int64_t framesKept() const { return framesKept_; }
private:
    void present();

    FrameRecord record_;
    bool recording_ = false;
    std::int64_t framesShown_ = 0;
    std::int64_t framesKept_ = 0;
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
