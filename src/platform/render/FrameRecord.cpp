/*
 * Collects a frame's draw commands, stamps each with the clip in force and keeps the last shown
 * list to compare against. The order is begin(), then add() among clip pushes and pops, then
 * sameAsShown(), and shown() once the frame is presented.
 */
#include "platform/render/FrameRecord.h"

namespace Ostrel::Platform {

bool FrameRecord::Command::operator==(const Command& o) const {
    return kind == o.kind && texture == o.texture && source == o.source && rect == o.rect && rotation == o.rotation &&
           pivot.x == o.pivot.x && pivot.y == o.pivot.y && color.r == o.color.r && color.g == o.color.g &&
           color.b == o.color.b && color.a == o.color.a && flipX == o.flipX && flipY == o.flipY && blend == o.blend &&
           clip == o.clip;
}

void FrameRecord::begin(SizeI surface) {
    surface_ = surface;
    clips_.clear();
    frame_.clear();
}

void FrameRecord::add(Command command) {
    command.clip = currentClip();
    frame_.push_back(std::move(command));
}

// Intersecting means a nested clip can only narrow: x from 5 to 20 inside 0 to 10 leaves 5 to 10.
void FrameRecord::pushClip(RectF rect) { clips_.push_back(RectF::Intersect(clip(), rect)); }

void FrameRecord::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

RectF FrameRecord::clip() const {
    if (!clips_.empty()) return clips_.back();
    return {0.0f, 0.0f, float(surface_.width), float(surface_.height)};
}

std::optional<RectF> FrameRecord::currentClip() const {
    if (clips_.empty()) return std::nullopt;
    return clips_.back();
}

void FrameRecord::shown() {
    // The swap hands the old list's storage to the next frame, and the clear releases its
    // textures.
    shown_.swap(frame_);
    frame_.clear();
    hasShown_ = true;
}

} // namespace Ostrel::Platform
