#pragma once
// Shadow: a soft shadow under the Label on the same object, drawn while
// this component is enabled.
//
// offset moves the shadow from the text, in interface units ((4, -4): right
// and down). size is how soft it is: the blur reaches size x a tenth of the
// font size (size 1 on a 60-unit label blurs over 6 units; 0 is a hard
// copy); the game raises it a little to make a title glow as it pops.
// The colour's alpha is further multiplied by the label's alpha, so the
// shadow fades with its text.

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/DrawGeneration.h"
#include "platform/core/Vector2.h"

namespace Ostrel::Platform {

class Shadow : public Component {
public:
    Shadow() = default;
    Shadow(const Shadow&) = default;

    Color color() const { return color_; }
    void setColor(Color color) { DrawGeneration::set(color_, color); }
    Vector2 offset() const { return offset_; }
    void setOffset(Vector2 offset) { DrawGeneration::set(offset_, offset); }
    float size() const { return size_; }
    void setSize(float size) { DrawGeneration::set(size_, size < 0.0f ? 0.0f : size); }

    // The blur radius in pixels for a font of that many pixels.
    int blurPixels(float fontPixels) const;

private:
    Color color_{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 offset_{4.0f, -4.0f};
    float size_ = 1.0f;
};

} // namespace Ostrel::Platform
