#pragma once
// Label: text on the interface, with the rich-text subset of RichText
// (colour, bold, size).
//
// The text is laid out in the label's rect: lines wrap at the rect's width
// (wrapping, on by default) and the block of lines is placed by alignment
// (UpperLeft .. LowerRight; each line is aligned the same way). Text that
// does not fit overflows the rect; it is not cut. With auto-size the font
// size is the largest whole pixel size between fontSizeMin and fontSizeMax
// at which the text fits the rect (wrapped to its width, no taller than
// it), or fontSizeMin when none does; renderedFontSize() tells the size
// used. Sizes are interface units; the text is measured and rasterised at
// the canvas's pixel size, so it is crisp on any screen.
//
// Colour: the label's colour (with alpha) tints the text; a <color> run has
// its own colour and takes only the label's alpha, so fading a label fades
// all of it. The font can be swapped at any time (a language with its own
// typeface); bold (or <b>) uses the font's bold face.
//
// A Shadow component on the same object draws a soft shadow under the text.
// A LocalizeStringEvent on the same object binds the text to a string table
// entry. The text is rasterised once per change of text, size, font or rect
// width, not per frame.

#include "platform/core/DrawGeneration.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutSource.h"
#include "platform/ui/TextLayout.h"

#include <memory>
#include <string>

namespace Ostrel::Platform {

class Font;
class Texture;

class Label : public Graphic, public LayoutSource {
public:
    Label() = default;
    Label(const Label& other);

    // ---- Text --------------------------------------------------------------------
    const std::string& text() const { return text_; }
    void setText(std::string text);
    bool richText() const { return richText_; }
    void setRichText(bool on);
    // The text as shown, tags removed.
    std::string shownText() const;

    // ---- Type --------------------------------------------------------------------------
    // Never null: Font::Default() until set.
    const std::shared_ptr<Font>& font() const;
    void setFont(std::shared_ptr<Font> font);
    float fontSize() const { return fontSize_; }
    void setFontSize(float size);
    bool bold() const { return bold_; }
    void setBold(bool on);
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float spacing);

    // ---- Placement -----------------------------------------------------------------------
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor alignment) { DrawGeneration::set(alignment_, alignment); }
    bool wrapping() const { return wrapping_; }
    void setWrapping(bool on);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    float fontSizeMin() const { return fontSizeMin_; }
    void setFontSizeMin(float size);
    float fontSizeMax() const { return fontSizeMax_; }
    void setFontSizeMax(float size);

    // ---- Measured ----------------------------------------------------------------------------
    // The size the text is drawn at (fontSize, or the auto-size result), interface units.
    float renderedFontSize();
    // The text block's size in interface units as laid out in the current rect.
    Vector2 textSize();
    // Width of the text without wrapping, and height when wrapped at the current width.
    float preferredWidth();
    float preferredHeight();
    float preferredSize(int axis) const override;

    // ---- Drawing ------------------------------------------------------------------------------
    void draw(RenderBackend& backend, const CanvasItem& item) override;
    bool drawsOutsideRect() const override { return true; }
    // The laid-out text for a rect of that size and pixels per interface
    // unit (tests look at lines and widths).
    const TextLayout& layoutFor(Vector2 rectSize, float pixelsPerUnit);

private:
    struct Key {
        std::string text;
        const Font* font = nullptr;
        float fontSize = 0, lineSpacing = 0, min = 0, max = 0, scale = 0;
        int width = 0, height = 0;
        bool bold = false, rich = false, wrap = false, autoSize = false;
        int align = 0;
        bool operator==(const Key&) const = default;
    };
    // The colours are baked into the pictures (and the pictures remade from
    // the kept coverage when a colour changes), so a label at full alpha is
    // drawn untinted: the backend then copies its pixels instead of tinting
    // each one.
    struct Raster {
        RenderBackend* backend = nullptr;
        std::shared_ptr<Texture> plain;   // runs in the label's colour
        std::shared_ptr<Texture> colored; // runs with their own colour
        std::shared_ptr<Texture> shadow;  // blurred coverage of both, in the shadow's colour
        Color plainColor;
        Color shadowColor;
        int shadowRadius = -1;
        int width = 0, height = 0;
    };

    float canvasScale() const;
    TextLayout layoutAt(float unitSize, float pixelsPerUnit, int wrapWidth) const;
    void rasterise(RenderBackend& backend, const TextLayout& layout);
    void paintPlain(RenderBackend& backend, Color color);
    void makeShadow(RenderBackend& backend, int radius, Color color);
    bool keyMatches(Vector2 rectSize, float pixelsPerUnit) const;

    std::string text_;
    bool richText_ = true;
    std::shared_ptr<Font> font_;
    float fontSize_ = 36.0f;
    bool bold_ = false;
    float lineSpacing_ = 1.0f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrapping_ = true;
    bool autoSize_ = false;
    float fontSizeMin_ = 18.0f;
    float fontSizeMax_ = 72.0f;

    // The last layout and what it was made for; the raster belongs to it.
    Key key_;
    bool haveLayout_ = false;
    TextLayout layout_;
    float usedSize_ = 0.0f;
    std::unique_ptr<Raster> raster_;
    std::vector<std::uint8_t> plainCoverage_; // alpha of the runs in the label's colour
    std::vector<std::uint8_t> coverage_;      // alpha of the whole block, for the shadow
    std::vector<std::uint8_t> shadowCoverage_;
};

} // namespace Ostrel::Platform
