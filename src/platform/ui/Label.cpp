/*
 * Turns marked-up text into pictures in stages, each kept until its inputs change. layoutFor
 * builds the line layout for a rect size and pixel scale and, when it has to build a new one,
 * drops the pictures made from the old. draw asks for the layout first, then makes what is
 * missing: rasterise turns glyphs into coverage, while paintPlain and makeShadow bake a colour
 * into that coverage. A colour change therefore repaints without touching the font, and an alpha
 * change repaints nothing. The measuring calls convert pixel results back to interface units.
 */
#include "platform/ui/Label.h"

#include "platform/core/DrawGeneration.h"
#include "platform/render/RenderBackend.h"
#include "platform/text/Font.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasDraw.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"

#include <algorithm>
#include <cmath>

namespace Ostrel::Platform {
namespace {

// Anchors count row by row, three to a row, so the remainder is the column: value 5 gives 2, the
// last one. The cast relies on Align listing its values in the same order as the columns.
TextLayout::Align horizontalOf(TextAnchor anchor) {
    return static_cast<TextLayout::Align>(static_cast<int>(anchor) % 3);
}

// Two passes of a box blur each way: close enough to a Gaussian for a shadow.
void blur(std::vector<std::uint8_t>& a, int w, int h, int radius) {
    if (radius <= 0 || w <= 0 || h <= 0) return;
    // Two rounds of reach r spread the coverage by 2 * r pixels. With radius 4, r is 2 and the
    // spread is 4, the same as the margin makeShadow leaves around the block.
    const int r = std::max(1, radius / 2);
    std::vector<std::uint8_t> tmp(a.size());
    // One pass averages along rows or columns with a sliding window, so its cost does not grow
    // with the radius. src and dst must be different buffers, because the pixel leaving the window
    // is read after its place in the output was written.
    auto pass = [&](std::vector<std::uint8_t>& src, std::vector<std::uint8_t>& dst, bool horizontal) {
        const int lines = horizontal ? h : w;
        const int length = horizontal ? w : h;
        const int window = 2 * r + 1;
        for (int line = 0; line < lines; ++line) {
            auto at = [&](int i) -> std::uint8_t& {
                return horizontal ? src[std::size_t(line) * w + i] : src[std::size_t(i) * w + line];
            };
            auto out = [&](int i) -> std::uint8_t& {
                return horizontal ? dst[std::size_t(line) * w + i] : dst[std::size_t(i) * w + line];
            };
            int sum = 0;
            for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < length) ? at(i) : 0;
            for (int i = 0; i < length; ++i) {
                out(i) = std::uint8_t(sum / window);
                const int add = i + r + 1;
                const int drop = i - r;
                if (add < length) sum += at(add);
                if (drop >= 0) sum -= at(drop);
            }
        }
    };
    // The vertical pass writes back into a, so the result ends in the caller's buffer.
    for (int round = 0; round < 2; ++round) {
        pass(a, tmp, true);
        pass(tmp, a, false);
    }
}

// The colour goes into every pixel, even fully transparent ones, and is not multiplied by the
// coverage. The alpha of c is ignored here; draw applies it as a tint. Clamping comes before the
// conversion so that a channel above 1 does not wrap around in a byte.
std::vector<std::uint8_t> colouredAlpha(const std::vector<std::uint8_t>& alpha, Color c) {
    std::vector<std::uint8_t> rgba(alpha.size() * 4);
    const auto r = std::uint8_t(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
    const auto g = std::uint8_t(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
    const auto b = std::uint8_t(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        rgba[i * 4] = r;
        rgba[i * 4 + 1] = g;
        rgba[i * 4 + 2] = b;
        rgba[i * 4 + 3] = alpha[i];
    }
    return rgba;
}

// Leaves alpha out, since the pictures do not contain the label's or the shadow's alpha; comparing
// it would repaint them on each step of a fade.
bool sameRgb(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

} // namespace

// Copies the settings only. The layout, its key and the pictures start empty, so the copy builds
// its own on first use. A new setting has to be added to this list by hand, or copies silently get
// its default.
Label::Label(const Label& other)
    : Graphic(other),
      LayoutSource(other),
      text_(other.text_),
      richText_(other.richText_),
      font_(other.font_),
      fontSize_(other.fontSize_),
      bold_(other.bold_),
      lineSpacing_(other.lineSpacing_),
      alignment_(other.alignment_),
      wrapping_(other.wrapping_),
      autoSize_(other.autoSize_),
      fontSizeMin_(other.fontSizeMin_),
      fontSizeMax_(other.fontSizeMax_) {}

// ---- Text and type ------------------------------------------------------------------

void Label::setText(std::string text) { DrawGeneration::set(text_, std::move(text)); }
void Label::setRichText(bool on) { DrawGeneration::set(richText_, on); }
std::string Label::shownText() const { return richText_ ? RichText::Strip(text_) : text_; }

const std::shared_ptr<Font>& Label::font() const {
    // Filled in on first use, also from const code, so that the returned reference is to the
    // member and not to a temporary.
    if (!font_) const_cast<Label*>(this)->font_ = Font::Default();
    return font_;
}

void Label::setFont(std::shared_ptr<Font> font) {
    DrawGeneration::set(font_, font ? std::move(font) : Font::Default());
}
// The lower bound also keeps layoutAt from dividing by zero.
void Label::setFontSize(float size) { DrawGeneration::set(fontSize_, std::max(0.5f, size)); }
void Label::setBold(bool on) { DrawGeneration::set(bold_, on); }
void Label::setLineSpacing(float spacing) { DrawGeneration::set(lineSpacing_, spacing > 0.0f ? spacing : 1.0f); }
void Label::setWrapping(bool on) { DrawGeneration::set(wrapping_, on); }
void Label::setAutoSize(bool on) { DrawGeneration::set(autoSize_, on); }
void Label::setFontSizeMin(float size) { DrawGeneration::set(fontSizeMin_, std::max(0.5f, size)); }
void Label::setFontSizeMax(float size) { DrawGeneration::set(fontSizeMax_, std::max(0.5f, size)); }

// ---- Layout -------------------------------------------------------------------------------

float Label::canvasScale() const {
    const Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

// Runs are parsed at fontSize_ and the whole text is then scaled through the pixel ratio, so runs
// with a size of their own keep their proportion under auto-size. With fontSize_ 36, unitSize 18
// and 2 pixels per unit, ppu is 1 and a 36-unit run comes out 36 pixels high, which is 18 units.
TextLayout Label::layoutAt(float unitSize, float pixelsPerUnit, int wrapWidth) const {
    const auto runs = RichText::Parse(text_, fontSize_, bold_, richText_);
    const float ppu = pixelsPerUnit * unitSize / fontSize_;
    return TextLayout::Build(*font(), runs, ppu, wrapWidth, lineSpacing_, horizontalOf(alignment_));
}

// Must test every input that layoutFor stores in the key; one left out here would leave stale text
// on screen. Sizes are compared in whole pixels, so a smaller change of the rect keeps the layout.
// Vertical alignment and colour are absent because draw applies them afterwards.
bool Label::keyMatches(Vector2 rectSize, float pixelsPerUnit) const {
    const Key& k = key_;
    return haveLayout_ && k.text == text_ && k.font == font().get() && k.fontSize == fontSize_ &&
           k.lineSpacing == lineSpacing_ && k.min == fontSizeMin_ && k.max == fontSizeMax_ && k.scale == pixelsPerUnit &&
           k.width == static_cast<int>(std::lround(rectSize.x * pixelsPerUnit)) &&
           k.height == static_cast<int>(std::lround(rectSize.y * pixelsPerUnit)) && k.bold == bold_ &&
           k.rich == richText_ && k.wrap == wrapping_ && k.autoSize == autoSize_ &&
           k.align == static_cast<int>(horizontalOf(alignment_));
}

const TextLayout& Label::layoutFor(Vector2 rectSize, float pixelsPerUnit) {
    // The common case, every frame: nothing changed (and nothing is copied).
    if (keyMatches(rectSize, pixelsPerUnit)) return layout_;
    Key key;
    key.text = text_;
    key.font = font().get();
    key.fontSize = fontSize_;
    key.lineSpacing = lineSpacing_;
    key.min = fontSizeMin_;
    key.max = fontSizeMax_;
    key.scale = pixelsPerUnit;
    key.width = static_cast<int>(std::lround(rectSize.x * pixelsPerUnit));
    key.height = static_cast<int>(std::lround(rectSize.y * pixelsPerUnit));
    key.bold = bold_;
    key.rich = richText_;
    key.wrap = wrapping_;
    key.autoSize = autoSize_;
    key.align = static_cast<int>(horizontalOf(alignment_));

    // A width of 0 stands for no wrapping, which is also what a rect that rounds to no width gets.
    const int wrapWidth = wrapping_ && key.width > 0 ? key.width : 0;
    usedSize_ = fontSize_;
    if (autoSize_) {
        // The small tolerance keeps float error from losing a size: a minimum that comes out as
        // 27.00001 pixels stays 27 and does not become 28. hi is never below lo, so a minimum
        // above the maximum wins.
        int lo = std::max(1, static_cast<int>(std::ceil(fontSizeMin_ * pixelsPerUnit - 1e-3f)));
        int hi = std::max(lo, static_cast<int>(std::floor(fontSizeMax_ * pixelsPerUnit + 1e-3f)));
        auto fits = [&](int px) {
            const TextLayout l = layoutAt(px / pixelsPerUnit, pixelsPerUnit, wrapWidth);
            return l.height <= key.height && l.width <= key.width;
        };
        // Binary search for the largest fitting pixel size, assuming that text which fits at one
        // size also fits at smaller ones. From 18 to 72 it tries 45 first, then 59 if that fits or
        // 31 if not. best starts at the minimum, which stays the answer when nothing fits.
        int best = lo;
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            if (fits(mid)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        usedSize_ = best / pixelsPerUnit;
    }
    layout_ = layoutAt(usedSize_, pixelsPerUnit, wrapWidth);
    key_ = std::move(key);
    haveLayout_ = true;
    // The pictures show the old layout; without this, draw would go on using them.
    raster_.reset();
    return layout_;
}

// usedSize_ is only current after a layout, hence the call whose result is dropped.
float Label::renderedFontSize() {
    layoutFor(rectTransform()->rect().size(), canvasScale());
    return usedSize_;
}

Vector2 Label::textSize() {
    const float ppu = canvasScale();
    const TextLayout& l = layoutFor(rectTransform()->rect().size(), ppu);
    return {l.width / ppu, l.height / ppu};
}

// Measures at fontSize_ even with auto-size on, and goes around the cache: a layout of another
// width stored there would throw away the pictures.
float Label::preferredWidth() {
    const float ppu = canvasScale();
    return layoutAt(fontSize_, ppu, 0).width / ppu;
}

float Label::preferredHeight() {
    const float ppu = canvasScale();
    // Depends on the current width, so a layout pass has to settle widths before it asks for
    // heights.
    const int width = static_cast<int>(std::lround(rectTransform()->rect().width * ppu));
    return layoutAt(fontSize_, ppu, wrapping_ && width > 0 ? width : 0).height / ppu;
}

float Label::preferredSize(int axis) const {
    auto* self = const_cast<Label*>(this);
    return axis == 0 ? self->preferredWidth() : self->preferredHeight();
}

// ---- Drawing -------------------------------------------------------------------------------

void Label::rasterise(RenderBackend& backend, const TextLayout& layout) {
    raster_ = std::make_unique<Raster>();
    raster_->backend = &backend;
    // At least one pixel each way, so that the buffers and textures are never empty.
    const int w = std::max(1, layout.width);
    const int h = std::max(1, layout.height);
    raster_->width = w;
    raster_->height = h;
    std::vector<std::uint8_t> plain(std::size_t(w) * std::size_t(h), 0);
    std::vector<std::uint8_t> colored;
    Font& f = *font();
    for (const auto& line : layout.lines) {
        for (const auto& piece : line.pieces) {
            const Font::Bitmap glyphs = f.rasterise(piece.text, piece.pixelSize, piece.bold);
            if (glyphs.empty()) continue;
            // Puts all pieces of a line on one baseline: with a line ascent of 30, a piece whose
            // own ascent is 20 starts 10 pixels lower.
            const int top = line.top + line.ascent - f.metrics(piece.pixelSize, piece.bold).ascent;
            const int left = line.x + piece.x;
            if (piece.color && colored.empty()) colored.assign(std::size_t(w) * std::size_t(h) * 4, 0);
            for (int y = 0; y < glyphs.height; ++y) {
                const int ty = top + y;
                if (ty < 0 || ty >= h) continue;
                for (int x = 0; x < glyphs.width; ++x) {
                    const int tx = left + x;
                    if (tx < 0 || tx >= w) continue;
                    const std::uint8_t a = glyphs.alpha[std::size_t(y) * glyphs.width + x];
                    if (a == 0) continue;
                    const std::size_t at = std::size_t(ty) * w + tx;
                    if (!piece.color) {
                        // Where glyphs overlap the stronger coverage stays; adding the two could
                        // overflow the byte.
                        plain[at] = std::max(plain[at], a);
                    } else {
                        std::uint8_t* px = &colored[at * 4];
                        const auto ca = std::uint8_t(a * piece.color->a);
                        // A pixel holds one colour, so the piece with the higher alpha takes it,
                        // and on a tie the later one.
                        if (ca >= px[3]) {
                            px[0] = std::uint8_t(std::lround(piece.color->r * 255));
                            px[1] = std::uint8_t(std::lround(piece.color->g * 255));
                            px[2] = std::uint8_t(std::lround(piece.color->b * 255));
                            px[3] = ca;
                        }
                    }
                }
            }
        }
    }
    // The shadow needs the coverage of both kinds of run, so this copy is merged with the coloured
    // alpha before plain is moved away.
    coverage_ = plain;
    if (!colored.empty()) {
        for (std::size_t i = 0; i < coverage_.size(); ++i) coverage_[i] = std::max(coverage_[i], colored[i * 4 + 3]);
        raster_->colored = backend.rgbaTexture(w, h, colored.data());
    }
    plainCoverage_ = std::move(plain);
    shadowCoverage_.clear();
}

void Label::paintPlain(RenderBackend& backend, Color color) {
    const auto rgba = colouredAlpha(plainCoverage_, color);
    raster_->plain = backend.rgbaTexture(raster_->width, raster_->height, rgba.data());
    raster_->plainColor = color;
}

void Label::makeShadow(RenderBackend& backend, int radius, Color color) {
    // A change of colour alone skips the blur and reuses the kept coverage.
    if (radius != raster_->shadowRadius || shadowCoverage_.empty()) {
        const int w = raster_->width + 2 * radius;
        const int h = raster_->height + 2 * radius;
        shadowCoverage_.assign(std::size_t(w) * std::size_t(h), 0);
        for (int y = 0; y < raster_->height; ++y) {
            // Sets the block in by radius on each side to give the blur room. For a 100 by 20
            // block and radius 4 the buffer is 108 by 28, and the first pixel lands at 4 * 108 + 4
            // = 436.
            std::copy_n(&coverage_[std::size_t(y) * raster_->width], raster_->width,
                        &shadowCoverage_[std::size_t(y + radius) * w + radius]);
        }
        blur(shadowCoverage_, w, h, radius);
    }
    const auto rgba = colouredAlpha(shadowCoverage_, color);
    raster_->shadow = backend.rgbaTexture(raster_->width + 2 * radius, raster_->height + 2 * radius, rgba.data());
    raster_->shadowRadius = radius;
    raster_->shadowColor = color;
}

void Label::draw(RenderBackend& backend, const CanvasItem& item) {
    const Color color = drawColor();
    if (color.a <= 0.0f || text_.empty()) return;
    const float ppu = item.canvasScale;
    const Rect& rect = item.localRect;
    const TextLayout& layout = layoutFor(rect.size(), ppu);
    if (layout.empty() || layout.width <= 0) return;
    // Has to follow layoutFor, which may just have dropped the raster. Textures belong to the
    // backend that made them, so another backend needs its own.
    if (!raster_ || raster_->backend != &backend) rasterise(backend, layout);

    const float bw = raster_->width / ppu;
    const float bh = raster_->height / ppu;
    const int column = static_cast<int>(alignment_) % 3;
    const int row = static_cast<int>(alignment_) / 3;
    // Local y points up, so the top row hangs from yMax. A block larger than the rect overflows
    // away from the aligned edge, or on both sides when centred.
    float bx = column == 0 ? rect.xMin() : column == 1 ? rect.center().x - bw * 0.5f : rect.xMax() - bw;
    float by = row == 0 ? rect.yMax() - bh : row == 1 ? rect.center().y - bh * 0.5f : rect.yMin();
    if (item.toScreen.axisAligned()) {
        // On whole screen pixels, so the glyphs are not resampled.
        const Vector2 at = item.toScreen.apply({bx, by + bh});
        // The distance to the nearest pixel is measured on screen and divided by the scale to get
        // local units: at 10.3 with a scale of 2, the block moves by -0.15.
        bx += (std::round(at.x) - at.x) / item.toScreen.a;
        by += (std::round(at.y) - at.y) / item.toScreen.d;
    }
    const Rect block{bx, by, bw, bh};

    const Color alphaOnly = Color::white().withAlpha(color.a);
    // The shadow is drawn before the text so that it lies underneath.
    if (Shadow* shadow = item.rect->parts().shadow; shadow && shadow->isActiveAndEnabled() && !shadow->isDestroyRequested()) {
        const int radius = shadow->blurPixels(usedSize_ * ppu);
        const Color shade = shadow->color();
        if (!raster_->shadow || raster_->shadowRadius != radius || !sameRgb(raster_->shadowColor, shade)) {
            makeShadow(backend, radius, shade);
        }
        // Grows the area by the blur margin, so the text inside the shadow picture keeps the size
        // of the block.
        const float pad = radius / ppu;
        const Vector2 off = shadow->offset();
        const Rect area{bx + off.x - pad, by + off.y - pad, bw + 2 * pad, bh + 2 * pad};
        if (raster_->shadow) {
            CanvasDraw::DrawTexture(backend, item, *raster_->shadow, std::nullopt, area,
                                    Color::white().withAlpha(shade.a * color.a));
        }
    }
    // Checked on every draw, as the key does not cover colour; a fresh raster has no plain picture
    // and is painted here too.
    if (!plainCoverage_.empty() && (!raster_->plain || !sameRgb(raster_->plainColor, color))) paintPlain(backend, color);
    if (raster_->plain) CanvasDraw::DrawTexture(backend, item, *raster_->plain, std::nullopt, block, alphaOnly);
    if (raster_->colored) {
        CanvasDraw::DrawTexture(backend, item, *raster_->colored, std::nullopt, block, Color::white().withAlpha(color.a));
    }
}

} // namespace Ostrel::Platform
