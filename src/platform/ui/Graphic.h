#pragma once
// Graphic: what every drawn interface element shares (Image, Label): its
// colour, whether the pointer can hit it, and the tint a selectable control
// lays over it.
//
// A graphic draws while it is enabled and its object is active, below a
// shown canvas. Its colour (with alpha) is the designer's and the game's;
// the tint is the control's state (normal, pressed, disabled) and multiplies
// the colour when drawn, so a fade of the colour and a pressed tint do not
// fight. CrossFadeColor moves the tint over unscaled seconds.
//
// A raycast target is hit anywhere inside its rectangle (clipped by the
// masks above it), also where it is transparent; that is what lets an
// invisible image block the world below a panel.

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/DrawGeneration.h"
#include "platform/ui/CanvasItem.h"

namespace Ostrel::Platform {

class Canvas;
class RenderBackend;
class RectTransform;

class Graphic : public Component {
public:
    Graphic() = default;
    Graphic(const Graphic&) = default;

    // ---- Look ----------------------------------------------------------------
    Color color() const { return color_; }
    virtual void setColor(Color color) { DrawGeneration::set(color_, color); }
    float alpha() const { return color_.a; }
    void setAlpha(float alpha) { setColor(color_.withAlpha(alpha)); }

    // ---- Pointer -------------------------------------------------------------
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

    // ---- Control tint ----------------------------------------------------------
    // The tint now (the fade's current point).
    Color tint() const;
    // Moves the tint to `target` over `seconds` of unscaled time (0: at once).
    void CrossFadeColor(Color target, float seconds);

    // ---- Placement -------------------------------------------------------------
    // The object's RectTransform (added when missing).
    RectTransform* rectTransform();
    // The canvas this graphic draws on (null when not below one).
    Canvas* canvas() const;

    // ---- Drawing (CanvasSystem) ----------------------------------------------------
    virtual void draw(RenderBackend& backend, const CanvasItem& item) = 0;
    // The colour to draw with: colour x tint.
    Color drawColor() const;
    // True when what it draws may reach beyond its rect (text overflow, a
    // shadow), so the draw pass does not skip it for lying outside.
    virtual bool drawsOutsideRect() const { return false; }

protected:
    void OnEnable() override;

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
    Color tintFrom_ = Color::white();
    Color tintTo_ = Color::white();
    double tintStart_ = 0.0;
    float tintSeconds_ = 0.0f;
};

} // namespace Ostrel::Platform
