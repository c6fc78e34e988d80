#pragma once
// Sprite: a picture to draw in the world: an SVG document of our own, the
// number of its pixels that make one world unit, and its pivot.
//
// The SVG's width and height attributes (or its viewBox) give the picture's
// size in pixels; size() is that over pixelsPerUnit, in world units. The
// pivot is the point of the picture at the transform's position, 0..1 from
// the bottom-left ((0.5, 0.5), the centre, by default). A sprite is shared
// by every renderer that shows it; the backend rasterises it at the size it
// is drawn and caches the result.
//
// Load() reads files below the asset folder ("art/dot_blue.svg") and keeps
// each (path, pixelsPerUnit, pivot) once per process; a missing or broken
// file logs an error and answers null, so the renderer simply draws nothing.

#include "platform/core/Vector2.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Ostrel::Platform {

class Sprite {
public:
    static std::shared_ptr<Sprite> Load(const std::string& assetPath, float pixelsPerUnit = 100.0f,
                                        Vector2 pivot = {0.5f, 0.5f});
    // From SVG text; null (with an error logged) when it has no usable size.
    static std::shared_ptr<Sprite> FromSvg(std::string name, std::string svgText, float pixelsPerUnit = 100.0f,
                                           Vector2 pivot = {0.5f, 0.5f});
    // A plain white square of 100 x 100 pixels: rectangular masks, flashes, tests.
    static std::shared_ptr<Sprite> WhiteSquare(float pixelsPerUnit = 100.0f);

    const std::string& name() const { return name_; }
    const std::string& svg() const { return svg_; }
    // Unique per sprite for the run; the texture cache's key.
    std::uint64_t id() const { return id_; }
    float pixelWidth() const { return pixelWidth_; }
    float pixelHeight() const { return pixelHeight_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    Vector2 pivot() const { return pivot_; }
    // World units.
    Vector2 size() const { return {pixelWidth_ / pixelsPerUnit_, pixelHeight_ / pixelsPerUnit_}; }

    Sprite(std::string name, std::string svg, float pixelWidth, float pixelHeight, float pixelsPerUnit,
           Vector2 pivot);

private:
    std::string name_;
    std::string svg_;
    std::uint64_t id_;
    float pixelWidth_;
    float pixelHeight_;
    float pixelsPerUnit_;
    Vector2 pivot_;
};

} // namespace Ostrel::Platform
