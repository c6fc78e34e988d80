#pragma once
// Canvas: a layer of interface drawn over the world, in screen space.
//
// A root canvas (one with no canvas above it) covers the whole screen. Its
// elements are laid out in interface units of a 1080 x 1920 reference
// screen; the canvas scales them to the real screen by scaleFactor():
//   ConstantPixelSize    1 (scaleFactor set by hand)
//   MatchWidthOrHeight   widthScale^(1 - m) * heightScale^m, m =
//                        matchWidthOrHeight (0: the width decides, 1: the height)
//   Expand               min(widthScale, heightScale)   (the default)
//   Shrink               max(widthScale, heightScale)
// with widthScale = screen width / 1080 and heightScale = height / 1920.
// Expand keeps the whole 1080 x 1920 reference area on screen on any shape:
// on phones from 9:16 to 9:21 (taller than the reference) it matches the
// width, so the canvas is exactly 1080 units wide and 1920 to 2520 units
// tall, panels keep their width and anchored edges spread apart; on a
// landscape or square desktop window it matches the height, so the canvas
// is 1920 units tall and wider than 1080, and a 1080-wide panel stays whole
// in the middle. That is match-width-or-height with m = 0 below the
// reference aspect and m = 1 above it. A portrait desktop window of 9:16
// (540 x 960, say) is simply half size.
//
// Draw order: canvases sort by sorting layer (SortingLayers order), then
// sorting order, then creation; within a canvas, elements draw in hierarchy
// order (parents before children, earlier siblings first). All canvases draw
// above the world. A canvas below another canvas is part of it, unless it
// overrides sorting: then it sorts on its own layer and order.
//
// Shown while enabled and active in hierarchy; a hidden canvas neither
// draws nor takes pointer input.
//
// World space: a root canvas in WorldSpace mode stands in the world instead
// (a health bar over a piece, say). Its own Transform places it: position,
// turn about z and scale, from interface units to world units; its
// RectTransform's sizeDelta is its size in interface units, and nothing
// places or resizes it. The main camera takes it to the screen at every
// layout pass, so it follows its object and the camera. World-space
// canvases still draw over the world's sprites, but under every
// screen-space canvas, whatever their sorting; among themselves they sort
// as above. Without a main camera a world-space canvas draws nothing.

#include "platform/core/Component.h"
#include "platform/core/DrawGeneration.h"
#include "platform/core/Vector2.h"
#include "platform/ui/Affine2D.h"

#include <string>

namespace Ostrel::Platform {

class RectTransform;
class Transform;

class Canvas : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, MatchWidthOrHeight, Expand, Shrink };
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    Canvas() = default;
    Canvas(const Canvas&) = default;

    // A new root canvas object with its RectTransform (under `parent`, an
    // object that keeps it, if given).
    static Canvas* Create(std::string name, Transform* parent = nullptr);
    // Runs the layout pass of every canvas now.
    static void ForceUpdateCanvases();

    // ---- Sorting ----------------------------------------------------------------
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void setSortingLayerName(std::string name) { DrawGeneration::set(sortingLayerName_, std::move(name)); }
    int sortingLayerIndex() const;
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { DrawGeneration::set(sortingOrder_, order); }
    // Only for a canvas below another: sort on its own layer and order.
    bool overrideSorting() const { return overrideSorting_; }
    void setOverrideSorting(bool on) { DrawGeneration::set(overrideSorting_, on); }

    // ---- Where it stands (root canvases only) -----------------------------------------
    RenderMode renderMode() const { return renderMode_; }
    // A world-space canvas's RectTransform leaves its Transform alone.
    void setRenderMode(RenderMode mode);
    // A root canvas in WorldSpace mode (a canvas below another follows its root).
    bool isWorldSpace() const;
    // From the canvas's own space (interface units, origin at its pivot) to
    // screen pixels, y up: a world-space canvas through the main camera.
    // Nothing (a singular map) for a world-space canvas with no main camera.
    Affine2D toScreen() const;

    // ---- Scaling ------------------------------------------------------------------
    ScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(ScaleMode mode) { DrawGeneration::set(scaleMode_, mode); }
    Vector2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(Vector2 size) { DrawGeneration::set(referenceResolution_, size); }
    float matchWidthOrHeight() const { return match_; }
    void setMatchWidthOrHeight(float match) { DrawGeneration::set(match_, match); }
    // Screen pixels per interface unit, for the current screen (a
    // world-space canvas: along its x axis, as the camera shows it now).
    float scaleFactor() const;
    // Only used in ConstantPixelSize mode.
    void setScaleFactor(float factor) { DrawGeneration::set(constantScale_, factor); }
    static float ScaleFor(ScaleMode mode, Vector2 screen, Vector2 reference, float match);

    // ---- Hierarchy -------------------------------------------------------------------
    bool isRootCanvas() const;
    // The root canvas this one belongs to (itself for a root).
    Canvas* rootCanvas() const;
    // Where this canvas sorts: itself when root or overriding, else the
    // canvas it belongs to.
    const Canvas* sortingCanvas() const;
    RectTransform* rectTransform() const;
    // The canvas's size in interface units (a screen-space root: the screen
    // over scaleFactor; a world-space root: its sizeDelta).
    Vector2 size() const;

    // ---- Layout pass -----------------------------------------------------------------
    // A screen-space root canvas places its own object: the screen centre,
    // scaled by scaleFactor. A world-space canvas is left where it stands.
    void placeOnScreen();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    ScaleMode scaleMode_ = ScaleMode::Expand;
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Vector2 referenceResolution_{1080.0f, 1920.0f};
    float match_ = 0.0f;
    float constantScale_ = 1.0f;
};

} // namespace Ostrel::Platform
