#pragma once
// AnimationClip: keyframed values over time for an object and its children:
// local position, local scale, local z rotation, colour, sprite, active flag.
//
// A track names its target by a path from the animated object ("" is the
// object itself, "Glow/Ring" a grandchild, as Transform::Find walks).
// Numbers (position, scale, rotation, colour) interpolate linearly between
// keys; sprite and active keys are steps (the last key at or before the
// time). Before the first key a track holds the first value, after the last
// the last one. Colour and sprite tracks act on the target's SpriteRenderer
// (colour also on a TextMesh). A missing target is skipped.
//
// Clip events call back at their time as the animator passes it (once per
// pass; a looping clip calls them again each loop).
//
// Clips are authored in code (the builder below) and shared between
// animators; they never change while being played.

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ostrel::Platform {

class GameObject;
class Sprite;
class Animator;

class AnimationClip {
public:
    template <class T>
    using Keys = std::vector<std::pair<float, T>>;

    AnimationClip(std::string name, float length, bool loop = false);

    // ---- Authoring --------------------------------------------------------------
    AnimationClip& position(std::string path, Keys<Vector3> keys);
    AnimationClip& scale(std::string path, Keys<Vector3> keys);
    // Degrees about z.
    AnimationClip& rotation(std::string path, Keys<float> keys);
    AnimationClip& color(std::string path, Keys<Color> keys);
    AnimationClip& sprite(std::string path, Keys<std::shared_ptr<Sprite>> keys);
    AnimationClip& active(std::string path, Keys<bool> keys);
    AnimationClip& event(float time, std::function<void(Animator&)> call);

    // ---- Reading ----------------------------------------------------------------------
    const std::string& name() const { return name_; }
    // Seconds; at least a tiny positive length so normalised time is defined.
    float length() const { return length_; }
    bool loop() const { return loop_; }

    // Sets every track's value at `time` (seconds into the clip, not wrapped).
    void sample(GameObject& root, float time) const;
    // Calls the events with from < time <= to (from < 0 includes time 0).
    void fireEvents(Animator& animator, float from, float to) const;

private:
    enum class Property { Position, Scale, Rotation, Color, Sprite, Active };
    struct Track {
        std::string path;
        Property property;
        Keys<Vector3> vectors;
        Keys<float> floats;
        Keys<Color> colors;
        Keys<std::shared_ptr<Sprite>> sprites;
        Keys<bool> flags;
    };
    struct ClipEvent {
        float time;
        std::function<void(Animator&)> call;
    };
    Track& add(std::string path, Property property);

    std::string name_;
    float length_;
    bool loop_;
    std::vector<Track> tracks_;
    std::vector<ClipEvent> events_;
};

} // namespace Ostrel::Platform
