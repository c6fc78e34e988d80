#pragma once
// FrameRecord: one frame's drawing as a list of commands (clears, pictures,
// filled rectangles, each with the clip it was drawn under), so a window can
// tell a still screen: when a frame's list equals the one shown last, the
// pixels would be the same, and nothing needs drawing or presenting.
//
// Pictures are compared by identity and held until the next frame is
// recorded, so a picture freed in between cannot be mistaken for a new one
// at the same address; pictures never change once made.

#include "platform/render/RenderBackend.h"

#include <memory>
#include <optional>
#include <vector>

namespace Ostrel::Platform {

class FrameRecord {
public:
    enum class Kind { Clear, Picture, Fill };
    struct Command {
        Kind kind = Kind::Clear;
        std::shared_ptr<const Texture> texture;
        std::optional<RectF> source;
        RectF rect;          // the destination; a fill's rectangle
        float rotation = 0.0f;
        Vector2 pivot{0.5f, 0.5f};
        Color color;         // the tint; the clear or fill colour
        bool flipX = false, flipY = false;
        BlendMode blend = BlendMode::Alpha;
        std::optional<RectF> clip; // none: the whole surface
        bool operator==(const Command& other) const;
    };

    // ---- Recording -----------------------------------------------------------------
    // Starts a frame on a surface of that size (the clip stack starts empty).
    void begin(SizeI surface);
    void add(Command command);
    void pushClip(RectF rect);
    void popClip();
    // The clip in effect, as SdlDrawing keeps it.
    RectF clip() const;
    std::optional<RectF> currentClip() const;

    // ---- The frame shown -------------------------------------------------------------
    // True when the frame just recorded draws what the shown one drew.
    bool sameAsShown() const { return hasShown_ && frame_ == shown_; }
    // The frame just recorded becomes the shown one.
    void shown();
    // The next frame is drawn whatever it holds (a resized or uncovered window).
    void forget() { hasShown_ = false; }
    const std::vector<Command>& frame() const { return frame_; }

private:
    std::vector<Command> frame_;
    std::vector<Command> shown_;
    bool hasShown_ = false;
    SizeI surface_;
    std::vector<RectF> clips_;
};

} // namespace Ostrel::Platform
