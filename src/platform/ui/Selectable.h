#pragma once
// Selectable: what the pressable controls share (Button, Toggle, Slider,
// InputField): the interactable flag and the colour tint of their state.
//
// States: normal, highlighted (pointer over it), pressed (held down on it),
// disabled (not interactable). The state's colour, times colorMultiplier,
// is laid over the target graphic (the Graphic on the same object unless
// another is set) as its tint, fading over fadeDuration seconds of unscaled
// time (0.1). A control is interactable when its flag is set and it is
// enabled; a control that is not still takes the pointer's events, so they
// do not fall through to what lies below, but does nothing with them.

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"

namespace Ostrel::Platform {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor = Color::FromBytes(245, 245, 245);
    Color pressedColor = Color::FromBytes(200, 200, 200);
    Color disabledColor = Color::FromBytes(200, 200, 200, 128);
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    Selectable() = default;
    Selectable(const Selectable& other);

    // ---- Settings ----------------------------------------------------------------
    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    const ColorBlock& colors() const { return colors_; }
    void setColors(const ColorBlock& colors);
    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* graphic);

    // ---- State ---------------------------------------------------------------------
    bool IsInteractable() const;
    State currentState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    // ---- Pointer ----------------------------------------------------------------------
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Puts the tint of the current state on the target graphic.
    void applyState(bool instant);

private:
    bool interactable_ = true;
    ColorBlock colors_;
    Ref<Graphic> targetGraphic_;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

} // namespace Ostrel::Platform
