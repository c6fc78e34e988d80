#pragma once
// TextMesh: a text label in the world (a piece's debug number, floating
// scores), sorted and masked like sprites.
//
// fontSize is the font's em size in world units (0.5 by default; a line is
// about 1.2 em tall); the text is DejaVu Sans (Bold when bold) in `color`, placed by `anchor` at the
// transform's position, with lines aligned by `alignment`. It is rasterised
// at the size it is drawn and re-rasterised only when the text, size or
// weight change.

#include "platform/core/Color.h"
#include "platform/core/DrawGeneration.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Renderer.h"

#include <memory>
#include <string>

namespace Ostrel::Platform {

class Texture;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class TextMesh : public Renderer {
public:
    TextMesh() = default;
    TextMesh(const TextMesh& other);

    // ---- Content -----------------------------------------------------------------
    const std::string& text() const { return text_; }
    void setText(std::string text) { DrawGeneration::set(text_, std::move(text)); }
    Color color() const { return color_; }
    void setColor(Color color) { DrawGeneration::set(color_, color); }
    float fontSize() const { return fontSize_; }
    void setFontSize(float worldUnits) { DrawGeneration::set(fontSize_, worldUnits); }
    bool bold() const { return bold_; }
    void setBold(bool on) { DrawGeneration::set(bold_, on); }
    TextAnchor anchor() const { return anchor_; }
    void setAnchor(TextAnchor anchor) { DrawGeneration::set(anchor_, anchor); }
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment) { DrawGeneration::set(alignment_, alignment); }

    RectF screenBounds(const DrawContext& context) const override;
    void draw(DrawContext& context) override;

private:
    std::shared_ptr<Texture> texture(DrawContext& context, int pixelSize);

    std::string text_;
    Color color_ = Color::white();
    float fontSize_ = 0.5f;
    bool bold_ = false;
    TextAnchor anchor_ = TextAnchor::MiddleCenter;
    TextAlignment alignment_ = TextAlignment::Center;

    // The last rasterised text, kept with the backend that made it.
    std::shared_ptr<Texture> cached_;
    const RenderBackend* cachedBackend_ = nullptr;
    std::string cachedText_;
    int cachedPixelSize_ = 0;
    bool cachedBold_ = false;
    TextAlignment cachedAlignment_ = TextAlignment::Center;
};

} // namespace Ostrel::Platform
