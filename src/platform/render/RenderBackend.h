#pragma once
// RenderBackend: the drawing surface the world and the interface both draw
// through.
//
// Coordinates are pixels of the surface with the origin at the top-left, y
// down (the camera and the UI convert from their own spaces); size() is the
// surface in pixels and equals Screen::width() x Screen::height() while a
// frame is drawn. Rotation is in degrees, clockwise on screen, about
// `pivot`, given 0..1 of the destination rectangle ((0.5, 0.5): its centre).
// A tint multiplies the texture's colour and alpha.
//
// Clips nest: pushClip intersects the new rectangle with the current one;
// popClip restores the previous. Textures come from the backend and are
// cached where noted; every texture answer may be null (a broken SVG, a
// missing font), in which case there is nothing to draw and an error was
// logged once.
//
// Two implementations: SdlRenderBackend (a window, accelerated) and
// SoftwareRenderBackend (an off-screen surface at the reference size,
// headless, savePng). Both draw through SdlDrawing.

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Ostrel::Platform {

class Sprite;

struct RectF {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    constexpr float right() const { return x + w; }
    constexpr float bottom() const { return y + h; }
    constexpr bool empty() const { return w <= 0.0f || h <= 0.0f; }
    constexpr bool contains(Vector2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    static RectF Intersect(const RectF& a, const RectF& b);
    constexpr bool operator==(const RectF&) const = default;
};

struct SizeI {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const SizeI&) const = default;
};

enum class TextAlignment { Left, Center, Right };

// Text to rasterise: DejaVu Sans (or Bold) at a pixel size (the font's
// point size at 72 dpi, so roughly the line height), white, so a tint gives
// it its colour. '\n' breaks lines; wrapWidth > 0 also breaks them at that
// many pixels; lines line up by `alignment`.
struct TextStyle {
    int pixelSize = 32;
    bool bold = false;
    int wrapWidth = 0;
    TextAlignment alignment = TextAlignment::Left;
    constexpr bool operator==(const TextStyle&) const = default;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual SizeI size() const = 0;

    // ---- Textures ------------------------------------------------------------
    // A sprite's picture rasterised at width x height pixels; cached by
    // (sprite, size). Callers ask for the size they draw at.
    virtual std::shared_ptr<Texture> spriteTexture(const Sprite& sprite, int width, int height) = 0;
    // An SVG file below the asset folder, at that size; cached by (path, size).
    virtual std::shared_ptr<Texture> svgTexture(const std::string& assetPath, int width, int height) = 0;
    // One line (or wrapped lines) of UTF-8 text, white on transparent; cached
    // by (text, style) for the last few hundred distinct texts.
    virtual std::shared_ptr<Texture> textTexture(const std::string& utf8, const TextStyle& style) = 0;
    // The size textTexture would have, without rasterising.
    virtual SizeI measureText(const std::string& utf8, const TextStyle& style) = 0;
    // Rows of width x height RGBA bytes (R first); not cached.
    virtual std::shared_ptr<Texture> rgbaTexture(int width, int height, const std::uint8_t* rgba) = 0;

    // ---- Drawing ---------------------------------------------------------------
    virtual void clear(Color color) = 0;
    virtual void drawTexture(const Texture& texture, std::optional<RectF> sourcePixels, RectF destination,
                             float rotationDegrees = 0.0f, Vector2 pivot = {0.5f, 0.5f},
                             Color tint = Color::white(), bool flipX = false, bool flipY = false,
                             BlendMode blend = BlendMode::Alpha) = 0;
    virtual void fillRect(RectF rect, Color color, BlendMode blend = BlendMode::Alpha) = 0;
    virtual void pushClip(RectF rect) = 0;
    virtual void popClip() = 0;
    // The current clip (the whole surface when none is pushed).
    virtual RectF clip() const = 0;

    // ---- The frame ---------------------------------------------------------------
    // Called by RenderSystem around each drawn frame.
    virtual void beginFrame() {}
    virtual void endFrame() {}

    // Counters of the last frame: what the benchmarks and tests look at.
    struct Stats {
        int drawCalls = 0;
        int textureUploads = 0;
    };
    const Stats& stats() const { return stats_; }
    void resetStats() { stats_ = {}; }

protected:
    Stats stats_;
};

} // namespace Ostrel::Platform
