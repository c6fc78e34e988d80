/*
 * Draws a sprite or a plain coloured rectangle in one of three ways, and keeps finished pixels for
 * the two costly cases. Drawing starts in draw(), which fits the rectangle to the sprite's aspect
 * and hands it to the simple, sliced or filled path. The simple path and straight fills ask the
 * backend for a sprite texture, while partial radial fills and panels at rest compose RGBA pixels
 * themselves and keep them in radial_ and sliced_. Those caches are filled while drawing and
 * compared with the current state on each draw, so the setters never touch them.
 */
#include "platform/ui/Image.h"

#include "platform/core/DrawGeneration.h"
#include "platform/core/Mathf.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/SdlDrawing.h"
#include "platform/render/Sprite.h"
#include "platform/ui/CanvasDraw.h"
#include "platform/ui/RectTransform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace Ostrel::Platform {
namespace {
// One ARGB pixel as the bytes R, G, B, A.
void storeRgba(std::uint8_t* out, std::uint32_t argb) {
    // The shifts work on the value and not on memory, so the byte order comes out the same on
    // little and big endian machines.
    out[0] = std::uint8_t(argb >> 16);
    out[1] = std::uint8_t(argb >> 8);
    out[2] = std::uint8_t(argb);
    out[3] = std::uint8_t(argb >> 24);
}


// The radial fill amount is rounded to this many steps, which limits how often a moving fill
// remakes its mask.
constexpr int radialSteps = 512;

// The sweep's centre as a fraction of the rect from the bottom-left, the angle where a clockwise
// sweep begins, and the degrees a full fill covers. Angles are in degrees, counter-clockwise from
// the right, as atan2 gives them.
struct RadialFrame {
    float cu, cv, startClockwise, span;
};

// Looks up the sweep for a method and origin. Radial90 with origin 0 is centred on the bottom-left
// corner and starts at 90, straight up, so a clockwise sweep ends at 0 along the bottom edge.
// Masking the origin with 3 keeps the index inside the tables for callers of RadialCovers that
// pass an unclamped value. Methods without a case of their own get the full circle.
RadialFrame radialFrame(Image::FillMethod method, int origin) {
    switch (method) {
    case Image::FillMethod::Radial90: {
        static constexpr RadialFrame corners[4] = {{0, 0, 90, 90}, {0, 1, 0, 90}, {1, 1, 270, 90}, {1, 0, 180, 90}};
        return corners[origin & 3];
    }
    case Image::FillMethod::Radial180: {
        static constexpr RadialFrame edges[4] = {{0.5f, 0, 180, 180}, {0, 0.5f, 90, 180}, {0.5f, 1, 0, 180}, {1, 0.5f, 270, 180}};
        return edges[origin & 3];
    }
    default: {
        static constexpr RadialFrame starts[4] = {{0.5f, 0.5f, 270, 360}, {0.5f, 0.5f, 0, 360}, {0.5f, 0.5f, 90, 360}, {0.5f, 0.5f, 180, 360}};
        return starts[origin & 3];
    }
    }
}

// Brings an angle into one turn from 0. fmod keeps the sign of its input, so -90 stays -90 and
// needs the added 360 to become 270.
float wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    return r < 0.0f ? r + 360.0f : r;
}

} // namespace

// The sprite is shared with the source, but radial_ and sliced_ are left out: they are uniquely
// owned, and the copy builds its own when it first needs them.
Image::Image(const Image& other)
    : Graphic(other),
      LayoutSource(other),
      sprite_(other.sprite_),
      type_(other.type_),
      preserveAspect_(other.preserveAspect_),
      border_(other.border_),
      fillCenter_(other.fillCenter_),
      pixelsPerUnitMultiplier_(other.pixelsPerUnitMultiplier_),
      fillAmount_(other.fillAmount_),
      fillMethod_(other.fillMethod_),
      fillOrigin_(other.fillOrigin_),
      fillClockwise_(other.fillClockwise_) {}

void Image::setSprite(std::shared_ptr<Sprite> sprite) { DrawGeneration::set(sprite_, std::move(sprite)); }

// Clamping here lets the fill code use the amount directly as a fraction of the rect and of the
// texture.
void Image::setFillAmount(float amount) { DrawGeneration::set(fillAmount_, Mathf::Clamp01(amount)); }

// A sprite at 200 pixels per unit gives 0.5. Without a sprite, or with a density of zero or less,
// the result is 1, which avoids the division.
float Image::unitsPerSpritePixel() const {
    return sprite_ && sprite_->pixelsPerUnit() > 0.0f ? 100.0f / sprite_->pixelsPerUnit() : 1.0f;
}

// Axis 0 is the width and any other value the height. A sprite 64 pixels wide at 50 pixels per
// unit asks for 64 * 2 = 128 units; without a sprite the image asks for nothing.
float Image::preferredSize(int axis) const {
    if (!sprite_) return 0.0f;
    return (axis == 0 ? sprite_->pixelWidth() : sprite_->pixelHeight()) * unitsPerSpritePixel();
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    RectTransform* rt = rectTransform();
    // With both anchors at one point the size delta is the size itself; with stretched anchors it
    // would be added to the span between them.
    rt->setAnchorMax(rt->anchorMin());
    rt->setSizeDelta({preferredSize(0), preferredSize(1)});
}

// Shrinks the rect on one axis to the sprite's aspect. Sliced images keep the whole rect, as their
// borders are meant to hold while the middle stretches. The height checks keep the two aspect
// divisions from dividing by zero.
Rect Image::pictureRect(const Rect& rect) const {
    if (!preserveAspect_ || !sprite_ || type_ == Type::Sliced || sprite_->pixelHeight() <= 0.0f || rect.height <= 0.0f) {
        return rect;
    }
    const float spriteAspect = sprite_->pixelWidth() / sprite_->pixelHeight();
    const float rectAspect = rect.width / rect.height;
    const Vector2 pivot = const_cast<Image*>(this)->rectTransform()->pivot();
    Rect r = rect;
    // The rect is wider than the sprite, so the height stays and the width shrinks. A square
    // sprite in a 200 by 100 rect becomes 100 wide, and the spare 100 is split by the pivot: 50 on
    // the left at pivot 0.5, none at pivot 0.
    if (rectAspect > spriteAspect) {
        const float w = rect.height * spriteAspect;
        r.x += (rect.width - w) * pivot.x;
        r.width = w;
    } else {
        const float h = rect.width / spriteAspect;
        r.y += (rect.height - h) * pivot.y;
        r.height = h;
    }
    return r;
}

std::shared_ptr<Texture> Image::pictureTexture(RenderBackend& backend, int width, int height) {
    if (!sprite_) return nullptr;
    return backend.spriteTexture(*sprite_, width, height);
}

Vector2 Image::rasterSizeFor(const CanvasItem& item, Vector2 pixels) const {
    // Pictures rasterise at their own shape (fitted, not stretched); a rect
    // of another shape gets the picture at its shape, stretched when drawn.
    const float aspect = sprite_ && sprite_->pixelHeight() > 0.0f ? sprite_->pixelWidth() / sprite_->pixelHeight() : 0.0f;
    // With no usable aspect, or a width within one pixel of the sprite's shape, each side is sized
    // on its own.
    if (aspect <= 0.0f || std::fabs(pixels.x - pixels.y * aspect) <= 1.0f) {
        return {float(CanvasDraw::RasterSize(item, pixels.x)), float(CanvasDraw::RasterSize(item, pixels.y))};
    }
    // Takes the smallest width at the sprite's shape that covers the target both ways. For a 200
    // by 50 target and aspect 2 that is max(200, 100) = 200, and the height follows from the
    // rounded width, so both sides keep the same shape.
    const float w = std::max(pixels.x, pixels.y * aspect);
    const int rw = CanvasDraw::RasterSize(item, w);
    return {float(rw), float(std::max(1, static_cast<int>(std::lround(rw / aspect))))};
}

// Fully transparent or empty images leave before any rasterising or cache work. The size test runs
// on the fitted rect, which is also the one passed on to the drawing methods.
void Image::draw(RenderBackend& backend, const CanvasItem& item) {
    const Color color = drawColor();
    if (color.a <= 0.0f) return;
    const Rect rect = pictureRect(item.localRect);
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    if (type_ == Type::Sliced) {
        drawSliced(backend, item, rect, color);
        return;
    }
    if (type_ == Type::Filled) {
        drawFilled(backend, item, rect, color);
        return;
    }
    drawSimple(backend, item, rect, color);
}

void Image::drawSimple(RenderBackend& backend, const CanvasItem& item, const Rect& rect, Color color) {
    if (!sprite_) {
        CanvasDraw::Fill(backend, item, rect, color);
        return;
    }
    const Vector2 size = rasterSizeFor(item, CanvasDraw::PixelSize(item, rect));
    // A null texture means nothing is drawn this time.
    if (auto texture = pictureTexture(backend, int(size.x), int(size.y))) {
        CanvasDraw::DrawTexture(backend, item, *texture, std::nullopt, rect, color);
    }
}

// Straight fills cut the rect and the texture by the same fraction, so the visible part is not
// squeezed. Radial fills go through the mask, except when full, where the plain picture gives the
// result without one.
void Image::drawFilled(RenderBackend& backend, const CanvasItem& item, const Rect& rect, Color color) {
    const float f = fillAmount_;
    if (f <= 0.0f) return;
    if (fillMethod_ != FillMethod::Horizontal && fillMethod_ != FillMethod::Vertical) {
        if (f >= 1.0f) {
            drawSimple(backend, item, rect, color);
            return;
        }
        drawRadial(backend, item, rect, color);
        return;
    }
    Rect part = rect;
    const bool horizontal = fillMethod_ == FillMethod::Horizontal;
    if (horizontal) {
        part.width = rect.width * f;
        // Only origin 1 moves the part to the far side; other values fill from the left or bottom.
        // A quarter of a 200 wide rect from the right is 50 wide and starts 150 in.
        if (fillOrigin_ == 1) part.x = rect.xMax() - part.width;
    } else {
        part.height = rect.height * f;
        if (fillOrigin_ == 1) part.y = rect.yMax() - part.height;
    }
    if (!sprite_) {
        CanvasDraw::Fill(backend, item, part, color);
        return;
    }
    // The texture covers the whole rect; the part shows its matching piece.
    const Vector2 size = rasterSizeFor(item, CanvasDraw::PixelSize(item, rect));
    auto texture = pictureTexture(backend, int(size.x), int(size.y));
    if (!texture) return;
    const float tw = float(texture->width());
    const float th = float(texture->height());
    // The source rectangle is in texture pixels, so it is worked out from the size the texture
    // really has and not from the size asked for.
    RectF source{0, 0, tw, th};
    if (horizontal) {
        source.w = tw * f;
        if (fillOrigin_ == 1) source.x = tw - source.w;
    } else {
        source.h = th * f;
        // Texture rows run top-down: the bottom part is at the end.
        if (fillOrigin_ != 1) source.y = th - source.h;
    }
    CanvasDraw::DrawTexture(backend, item, *texture, source, part, color);
}

// Measures how far the sweep must turn from its starting edge to reach the point, and compares
// that with the filled part of the span. For Radial90 at origin 0, clockwise and aspect 1, the
// point (0.5, 0.5) lies at 45 degrees, so it is 90 - 45 = 45 into the sweep and covered from
// amount 0.5.
bool Image::RadialCovers(FillMethod method, int origin, bool clockwise, float amount, float u, float v, float aspect) {
    if (amount >= 1.0f) return true;
    if (amount <= 0.0f) return false;
    const RadialFrame frame = radialFrame(method, origin);
    // Scaling by the aspect measures angles in the rect's real shape; in the unit square a wide
    // rect would have its angles distorted.
    const float dx = (u - frame.cu) * aspect;
    const float dy = v - frame.cv;
    // The centre has no direction of its own, so it counts as covered by any fill above zero.
    if (dx == 0.0f && dy == 0.0f) return true;
    const float theta = wrap360(std::atan2(dy, dx) * Mathf::Rad2Deg);
    // An anticlockwise sweep starts from the other end of the span, at startClockwise - span.
    // Wrapping puts points behind the start near 360, beyond the filled part.
    const float phi = clockwise ? wrap360(frame.startClockwise - theta) : wrap360(theta - (frame.startClockwise - frame.span));
    return phi <= amount * frame.span;
}

// Works in two stages so a moving fill stays cheaper: the unmasked pixels are remade only for a
// new size or sprite, the masked texture also for a new step, method, origin, direction or
// backend.
void Image::drawRadial(RenderBackend& backend, const CanvasItem& item, const Rect& rect, Color color) {
    const Vector2 px = CanvasDraw::PixelSize(item, rect);
    const int w = CanvasDraw::RasterSize(item, px.x);
    const int h = CanvasDraw::RasterSize(item, px.y);
    if (!radial_) radial_ = std::make_unique<RadialCache>();
    RadialCache& cache = *radial_;
    const std::uint64_t spriteId = sprite_ ? sprite_->id() : 0;
    if (cache.width != w || cache.height != h || cache.spriteId != spriteId || cache.base.empty()) {
        cache.width = w;
        cache.height = h;
        cache.spriteId = spriteId;
        // Opaque white is the base when there is no sprite, so the tint alone gives the colour.
        // With a sprite every pixel is overwritten below.
        cache.base.assign(std::size_t(w) * std::size_t(h) * 4, 255);
        // Dropping the texture forces the mask stage below to run on the new base.
        cache.texture.reset();
        if (sprite_) {
            const Vector2 shape = rasterSizeFor(item, {float(w), float(h)});
            SDL_Surface* surface = SdlDrawing::RasteriseSvg(sprite_->svg(), int(shape.x), int(shape.y));
            SDL_Surface* argb = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
            if (surface) SDL_FreeSurface(surface);
            if (!argb) return;
            SDL_LockSurface(argb);
            for (int y = 0; y < h; ++y) {
                // Picks the nearest source row, stretching the picture from its own shape to the
                // size of the mask. From 100 rows to 200, row 150 reads row 75.
                const int sy = std::min(argb->h - 1, y * argb->h / h);
                // Rows are stepped in bytes by the pitch, since a surface may pad its rows beyond
                // width * 4.
                const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                         std::size_t(sy) * std::size_t(argb->pitch));
                for (int x = 0; x < w; ++x) {
                    const std::uint32_t p = row[std::min(argb->w - 1, x * argb->w / w)];
                    std::uint8_t* out = &cache.base[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
                    storeRgba(out, p);
                }
            }
            SDL_UnlockSurface(argb);
            SDL_FreeSurface(argb);
        }
    }
    // An amount of 0.25 becomes step 128. The mask is computed from the step and not from the
    // exact amount, so equal steps give equal masks.
    const int step = static_cast<int>(std::lround(fillAmount_ * radialSteps));
    if (!cache.texture || cache.backend != &backend || cache.step != step || cache.method != fillMethod_ ||
        cache.origin != fillOrigin_ || cache.clockwise != fillClockwise_) {
        // The mask is cut into a copy, so the next step can start again from the whole picture.
        std::vector<std::uint8_t> masked(cache.base);
        const float amount = float(step) / radialSteps;
        const float aspect = rect.height > 0.0f ? rect.width / rect.height : 1.0f;
        for (int y = 0; y < h; ++y) {
            // Sampling is at pixel centres, and v is flipped because rows run top-down while
            // RadialCovers counts from the bottom: with 100 rows, row 0 is at 0.995.
            const float v = 1.0f - (y + 0.5f) / h;
            for (int x = 0; x < w; ++x) {
                const float u = (x + 0.5f) / w;
                if (!RadialCovers(fillMethod_, fillOrigin_, fillClockwise_, amount, u, v, aspect)) {
                    // Clearing only the alpha byte hides the pixel and leaves its colour alone.
                    masked[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + 3] = 0;
                }
            }
        }
        cache.texture = backend.rgbaTexture(w, h, masked.data());
        cache.backend = &backend;
        cache.step = step;
        cache.method = fillMethod_;
        cache.origin = fillOrigin_;
        cache.clockwise = fillClockwise_;
    }
    if (cache.texture) CanvasDraw::DrawTexture(backend, item, *cache.texture, std::nullopt, rect, color);
}

// Turns the borders into interface units, shrinks them to fit, then either draws one composed
// texture at rest or up to nine stretched parts while scaling.
void Image::drawSliced(RenderBackend& backend, const CanvasItem& item, const Rect& rect, Color color) {
    if (!sprite_) {
        CanvasDraw::Fill(backend, item, rect, color);
        return;
    }
    // The multiplier's setter replaces values of zero or less with 1, so this division has a
    // positive divisor.
    const float unit = unitsPerSpritePixel() / pixelsPerUnitMultiplier_;
    float left = border_.left * unit, right = border_.right * unit;
    float top = border_.top * unit, bottom = border_.bottom * unit;
    // Borders of 30 and 90 in a rect 60 wide are scaled by 0.5 to 15 and 45, which leaves no
    // middle. Each axis shrinks on its own.
    if (left + right > rect.width && left + right > 0.0f) {
        const float k = rect.width / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > rect.height && top + bottom > 0.0f) {
        const float k = rect.height / (top + bottom);
        top *= k;
        bottom *= k;
    }
    if (CanvasDraw::AtRest(item)) {
        drawSlicedWhole(backend, item, rect, color, {left, right, top, bottom});
        return;
    }
    // The picture at its own size on screen, so the corners stay crisp.
    const float pixelsPerUnit = item.toScreen.scaleX();
    const int tw = CanvasDraw::Bucket(sprite_->pixelWidth() * unit * pixelsPerUnit);
    const int th = CanvasDraw::Bucket(sprite_->pixelHeight() * unit * pixelsPerUnit);
    auto texture = pictureTexture(backend, tw, th);
    if (!texture) return;
    // Texture pixels per sprite pixel. The source cuts use the full border even when the drawn
    // border was shrunk, so a corner is scaled down and not cropped.
    const float sx = float(texture->width()) / sprite_->pixelWidth();
    const float sy = float(texture->height()) / sprite_->pixelHeight();
    const float srcX[4] = {0.0f, border_.left * sx, float(texture->width()) - border_.right * sx, float(texture->width())};
    // Source rows run top-down; the rows below run bottom-up.
    const float srcY[4] = {float(texture->height()), float(texture->height()) - border_.bottom * sy, border_.top * sy, 0.0f};
    const float dstX[4] = {rect.xMin(), rect.xMin() + left, rect.xMax() - right, rect.xMax()};
    const float dstY[4] = {rect.yMin(), rect.yMin() + bottom, rect.yMax() - top, rect.yMax()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter_) continue;
            const Rect part = Rect::MinMax({dstX[col], dstY[row]}, {dstX[col + 1], dstY[row + 1]});
            // srcY falls as the row rises, so the upper edge of the piece is srcY[row + 1]. With a
            // texture 100 high and a bottom border of 10, row 0 reads from 90 with height 10.
            const RectF source{srcX[col], srcY[row + 1], srcX[col + 1] - srcX[col], srcY[row] - srcY[row + 1]};
            // A border of zero, or a middle squeezed out by the shrinking above, leaves empty
            // parts to skip.
            if (part.width <= 0.0f || part.height <= 0.0f || source.w <= 0.0f || source.h <= 0.0f) continue;
            CanvasDraw::DrawTexture(backend, item, *texture, source, part, color);
        }
    }
}

namespace {

// Maps each destination pixel of one axis to a source pixel: the two border
// parts keep their scale, the middle stretches.
std::vector<int> sliceMap(int destination, int source, float sourceLow, float sourceHigh, float destLow,
                          float destHigh) {
    std::vector<int> map(static_cast<std::size_t>(destination));
    const float middleDest = destination - destLow - destHigh;
    const float middleSource = source - sourceLow - sourceHigh;
    for (int d = 0; d < destination; ++d) {
        const float at = d + 0.5f;
        float s;
        // A border of zero never reaches its division: no pixel centre lies below a destLow of 0
        // or at the end of the destination.
        if (at < destLow) {
            s = at * (sourceLow / destLow);
        } else if (at >= destination - destHigh) {
            s = source - sourceHigh + (at - (destination - destHigh)) * (sourceHigh / destHigh);
        } else {
            s = sourceLow + (at - destLow) * (middleDest > 0.0f ? middleSource / middleDest : 0.0f);
        }
        // The clamp keeps rounding at the ends inside the source and needs a source of at least
        // one pixel, which the caller ensures.
        map[static_cast<std::size_t>(d)] = std::clamp(static_cast<int>(s), 0, source - 1);
    }
    return map;
}

} // namespace

// Composes the panel at its exact pixel size and reuses it until the compared state changes. It
// needs a sprite, which drawSliced has checked, and borderUnits already shrunk to fit the rect.
void Image::drawSlicedWhole(RenderBackend& backend, const CanvasItem& item, const Rect& rect, Color color,
                            RectOffset borderUnits) {
    const Vector2 px = CanvasDraw::PixelSize(item, rect);
    const int w = std::max(1, static_cast<int>(std::lround(px.x)));
    const int h = std::max(1, static_cast<int>(std::lround(px.y)));
    if (!sliced_) sliced_ = std::make_unique<SlicedCache>();
    SlicedCache& cache = *sliced_;
    if (!cache.texture || cache.backend != &backend || cache.width != w || cache.height != h ||
        cache.spriteId != sprite_->id() || cache.border != border_ || cache.fillCenter != fillCenter_) {
        const float scale = item.toScreen.scaleX();
        // The sprite at the size its border shows at on screen.
        const float unit = unitsPerSpritePixel() / pixelsPerUnitMultiplier_;
        const int sw = std::max(1, static_cast<int>(std::lround(sprite_->pixelWidth() * unit * scale)));
        const int sh = std::max(1, static_cast<int>(std::lround(sprite_->pixelHeight() * unit * scale)));
        SDL_Surface* surface = SdlDrawing::RasteriseSvg(sprite_->svg(), sw, sh);
        SDL_Surface* argb = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (surface) SDL_FreeSurface(surface);
        // Leaving before the cache is changed keeps its old keys, so the next draw tries again.
        if (!argb) return;
        // The two ends of each map use different scales: border_ in sprite pixels becomes raster
        // pixels, and the fitted borderUnits become screen pixels.
        const float kx = float(sw) / sprite_->pixelWidth();
        const float ky = float(sh) / sprite_->pixelHeight();
        const auto columns = sliceMap(w, sw, border_.left * kx, border_.right * kx, borderUnits.left * scale,
                                      borderUnits.right * scale);
        // Rows run top-down on both sides: the top border first.
        const auto rows = sliceMap(h, sh, border_.top * ky, border_.bottom * ky, borderUnits.top * scale,
                                   borderUnits.bottom * scale);
        // Bounds of the middle in whole destination pixels, used only to leave the hole when the
        // centre is not filled.
        const int centreX0 = static_cast<int>(std::lround(borderUnits.left * scale));
        const int centreX1 = w - static_cast<int>(std::lround(borderUnits.right * scale));
        const int centreY0 = static_cast<int>(std::lround(borderUnits.top * scale));
        const int centreY1 = h - static_cast<int>(std::lround(borderUnits.bottom * scale));
        // Starts fully transparent, so the pixels skipped for an open centre stay clear.
        std::vector<std::uint8_t> rgba(std::size_t(w) * std::size_t(h) * 4, 0);
        SDL_LockSurface(argb);
        for (int y = 0; y < h; ++y) {
            const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                     std::size_t(rows[y]) * std::size_t(argb->pitch));
            std::uint8_t* out = &rgba[std::size_t(y) * std::size_t(w) * 4];
            const bool centreRow = y >= centreY0 && y < centreY1;
            for (int x = 0; x < w; ++x, out += 4) {
                if (!fillCenter_ && centreRow && x >= centreX0 && x < centreX1) continue;
                const std::uint32_t p = src[columns[x]];
                storeRgba(out, p);
            }
        }
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
        cache.texture = backend.rgbaTexture(w, h, rgba.data());
        cache.backend = &backend;
        cache.width = w;
        cache.height = h;
        cache.spriteId = sprite_->id();
        cache.border = border_;
        cache.fillCenter = fillCenter_;
    }
    if (cache.texture) CanvasDraw::DrawTexture(backend, item, *cache.texture, std::nullopt, rect, color);
}

} // namespace Ostrel::Platform
