#pragma once
// Image: a picture (or a plain coloured rectangle) filling its element.
//
// The sprite is one of our SVG pictures, rasterised at the size it is drawn
// (rounded up to a few sizes per octave, so a scaling panel does not
// rasterise every frame) and tinted by the colour; without a sprite the
// image is a plain rectangle of its colour. Types:
//   Simple   the picture stretched over the rect (or fitted inside it, centred,
//            with preserveAspect);
//   Sliced   nine-slice: the border (sprite pixels: left, right, top, bottom)
//            keeps its size, the edges stretch along, the centre both ways
//            (a panel of any size from one picture); borders larger than the
//            rect shrink in proportion;
//   Filled   only fillAmount (0..1) of the picture is shown:
//            Horizontal  from the left (origin 0) or the right (1);
//            Vertical    from the bottom (0) or the top (1);
//            Radial90    about a corner: 0 bottom-left, 1 top-left,
//                        2 top-right, 3 bottom-right;
//            Radial180   about the middle of an edge: 0 bottom, 1 left,
//                        2 top, 3 right;
//            Radial360   about the centre, starting from 0 bottom, 1 right,
//                        2 top, 3 left;
//            radial fills sweep clockwise (or not, with fillClockwise off),
//            starting along the edge met first that way.
// Horizontal and vertical fills draw the part of the picture exactly. Radial
// fills are drawn through a coverage mask computed per pixel at the drawn
// size, kept per image and remade when the fill amount moves by 1/512 or
// more (the backend draws only rectangles, not triangle fans).
//
// Pictures rasterise at their own shape; in a rect of another shape the
// picture is stretched when drawn (or fitted, with preserveAspect).
//
// Drawing cost: at rest (not scaled beyond its canvas) a picture is
// rasterised at exactly its size on screen, so the backend copies it pixel
// for pixel, and a nine-slice panel is composed into one picture of its
// size (again when its size changes); while it scales, sizes are bucketed
// and a panel is drawn as its nine parts, so a tween does not rasterise
// every frame.
//
// One interface unit shows one sprite pixel at pixelsPerUnit 100 (the
// default), which is also the preferred size a layout group sees
// (SetNativeSize applies it).

#include "platform/core/DrawGeneration.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutSource.h"
#include "platform/ui/RectOffset.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Ostrel::Platform {

class Sprite;
class Texture;
struct RectF;

class Image : public Graphic, public LayoutSource {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Image() = default;
    Image(const Image& other);

    // ---- Picture ------------------------------------------------------------------
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<Sprite> sprite);
    Type type() const { return type_; }
    void setType(Type type) { DrawGeneration::set(type_, type); }
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on) { DrawGeneration::set(preserveAspect_, on); }
    // Sizes the rect to the sprite (see above).
    void SetNativeSize();

    // ---- Nine-slice ---------------------------------------------------------------------
    // In sprite pixels; left, right, top, bottom.
    const RectOffset& border() const { return border_; }
    void setBorder(RectOffset border) { DrawGeneration::set(border_, border); }
    bool fillCenter() const { return fillCenter_; }
    void setFillCenter(bool on) { DrawGeneration::set(fillCenter_, on); }
    // Above 1 draws the border smaller.
    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void setPixelsPerUnitMultiplier(float m) { DrawGeneration::set(pixelsPerUnitMultiplier_, m > 0.0f ? m : 1.0f); }

    // ---- Fill --------------------------------------------------------------------------
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod method) { DrawGeneration::set(fillMethod_, method); }
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int origin) { DrawGeneration::set(fillOrigin_, origin < 0 ? 0 : (origin > 3 ? 3 : origin)); }
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool on) { DrawGeneration::set(fillClockwise_, on); }

    // ---- Layout ---------------------------------------------------------------------------
    float preferredSize(int axis) const override;
    // Interface units per sprite pixel.
    float unitsPerSpritePixel() const;

    // ---- Drawing ----------------------------------------------------------------------------
    void draw(RenderBackend& backend, const CanvasItem& item) override;
    // Whether a point of the rect (0..1 from the bottom-left) is inside the
    // radial fill; used by the mask and by tests.
    static bool RadialCovers(FillMethod method, int origin, bool clockwise, float amount, float u, float v,
                             float aspect);

private:
    // The rectangle (own space) the picture occupies after preserveAspect.
    Rect pictureRect(const Rect& rect) const;
    std::shared_ptr<Texture> pictureTexture(RenderBackend& backend, int width, int height);
    Vector2 rasterSizeFor(const CanvasItem& item, Vector2 pixels) const;
    void drawSimple(RenderBackend& backend, const CanvasItem& item, const Rect& rect, Color color);
    void drawSliced(RenderBackend& backend, const CanvasItem& item, const Rect& rect, Color color);
    // At rest: the whole panel composed once at its size, drawn pixel for pixel.
    void drawSlicedWhole(RenderBackend& backend, const CanvasItem& item, const Rect& rect, Color color,
                         RectOffset borderUnits);
    void drawFilled(RenderBackend& backend, const CanvasItem& item, const Rect& rect, Color color);
    void drawRadial(RenderBackend& backend, const CanvasItem& item, const Rect& rect, Color color);

    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    RectOffset border_;
    bool fillCenter_ = true;
    float pixelsPerUnitMultiplier_ = 1.0f;
    float fillAmount_ = 1.0f;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;

    // The radial mask, made for one backend at one size and fill step.
    struct RadialCache {
        RenderBackend* backend = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t spriteId = 0;
        int step = -1;
        FillMethod method = FillMethod::Radial360;
        int origin = 0;
        bool clockwise = true;
        std::vector<std::uint8_t> base; // RGBA of the whole picture
        std::shared_ptr<Texture> texture;
    };
    std::unique_ptr<RadialCache> radial_;

    // The composed nine-slice panel, for one backend and size.
    struct SlicedCache {
        RenderBackend* backend = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t spriteId = 0;
        RectOffset border;
        bool fillCenter = true;
        std::shared_ptr<Texture> texture;
    };
    std::unique_ptr<SlicedCache> sliced_;
};

} // namespace Ostrel::Platform
