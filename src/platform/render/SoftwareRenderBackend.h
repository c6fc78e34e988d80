#pragma once
// SoftwareRenderBackend: drawing without a display: SDL's software renderer
// on an off-screen surface, 1080 x 1920 (the reference size) unless told
// otherwise. Headless runs, screenshots and the end-to-end tests use it.
//
// Creating one initialises SDL's video with the "dummy" driver when no video
// driver is set up yet (and SDL_VIDEODRIVER is not set), so it works on a
// machine without a display. Pixels can be read back or saved as PNG
// (SDL2_image); a failed save logs the reason and answers false.
//
// Speed: pictures (the board, labels, spinning particles and effects:
// everything but the multiply blend), clears and filled rectangles are
// blended straight into the surface from a kept copy of their pixels, with
// SDL's blend formulas and nearest-pixel scaling; a turned picture is sampled
// through the inverse turn, about the pixel centres; pictures drawn 1:1 and
// untinted copy their opaque runs whole and skip their transparent ones.
// These draws are recorded and run band by band
// (64 rows at a time, every draw that touches the band, in order), so the
// rows being blended stay in the cache however many layers cover them. The
// result is the same as drawing them one after the other. A busy frame's
// bands (many draws, or a few that cover the surface twice over) are
// shared by a pool of threads kept for the backend's life (RasterWorkers). The multiply
// blend goes through SDL's software renderer; the recorded draws run first,
// as they do before any read of the pixels.

#include "platform/render/RasterWorkers.h"
#include "platform/render/SdlDrawing.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace Ostrel::Platform {

class SdlTexture;

class SoftwareRenderBackend : public SdlDrawing {
public:
    explicit SoftwareRenderBackend(int width = 1080, int height = 1920);
    ~SoftwareRenderBackend() override;
    SoftwareRenderBackend(const SoftwareRenderBackend&) = delete;
    SoftwareRenderBackend& operator=(const SoftwareRenderBackend&) = delete;

    // False when SDL could not make the surface or its renderer (logged).
    bool ok() const { return renderer() != nullptr; }
    SizeI size() const override { return {width_, height_}; }

    // ---- Reading back ------------------------------------------------------------
    // 0xAARRGGBB of a pixel, (0, 0) top-left; 0 outside the surface.
    std::uint32_t pixel(int x, int y) const;
    Color pixelColor(int x, int y) const;
    bool savePng(const std::string& path) const;
    // The pixels, with every recorded draw run.
    SDL_Surface* surface() const {
        runRecorded();
        return surface_;
    }

    // Off: everything goes through SDL's renderer (the reference the direct
    // blending is tested against). On by default.
    void setDirectBlending(bool on) { direct_ = on; }

    void drawTexture(const Texture& texture, std::optional<RectF> sourcePixels, RectF destination,
                     float rotationDegrees = 0.0f, Vector2 pivot = {0.5f, 0.5f}, Color tint = Color::white(),
                     bool flipX = false, bool flipY = false, BlendMode blend = BlendMode::Alpha) override;
    void fillRect(RectF rect, Color color, BlendMode blend = BlendMode::Alpha) override;
    void clear(Color color) override;
    void endFrame() override { runRecorded(); }

protected:
    bool keepsPixels() const override { return true; }

private:
    // A draw waiting for its band: pixel bounds already clipped.
    struct Recorded {
        std::shared_ptr<const SdlTexture> texture; // null: a fill
        int X0, Y0, X1, Y1;                               // the whole destination
        int x0, y0, x1, y1;                               // the part drawn (clipped)
        int sx, sy, sw, sh;                               // the source rectangle
        std::uint32_t tint;                               // 0xAARRGGBB; the colour of a fill
        BlendMode blend;
        bool flipX, flipY;
        bool oneToOne;
        // A turned picture: X0..Y1 stand unturned, x0..y1 bound it turned
        // about the pivot (surface pixels) by the angle (cosine and sine).
        bool turned = false;
        float cosA = 1.0f, sinA = 0.0f, pivotX = 0.0f, pivotY = 0.0f;
    };
    void record(Recorded draw);
    void runRecorded() const;
    void run(const Recorded& draw, int fromRow, int toRow) const;
    // True when the draw paints every pixel of its rectangle opaque.
    static bool paintsOpaque(const Recorded& draw);

    mutable std::vector<Recorded> recorded_;
    mutable std::size_t recordedPixels_ = 0; // the area the recorded draws cover, summed
    // Started on the first busy frame, kept until the backend goes.
    mutable std::unique_ptr<RasterWorkers> workers_;
    int width_;
    int height_;
    SDL_Surface* surface_ = nullptr;
    void* pixels_ = nullptr;
    std::size_t pixelBytes_ = 0;
    bool ownsVideo_ = false;
    bool direct_ = true;
};

} // namespace Ostrel::Platform
