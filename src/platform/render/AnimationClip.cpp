/*
 * Holds keyed tracks and timed events, and applies them to a tree of game objects at a given time.
 * The builder methods sort their keys and add one track per call; sample then finds each track's
 * target below the root and writes one property, blending numbers and colours but switching
 * sprites and active flags. fireEvents is separate and works on a time span instead of a moment.
 * Neither wraps time or reads the loop flag, so the caller passes times already within the clip.
 */
#include "platform/render/AnimationClip.h"

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

#include <algorithm>

namespace Ostrel::Platform {
namespace {
// A stable sort keeps keys with equal times in the order given, which lets two keys at one time
// make a jump.
template <class T>
void sortKeys(std::vector<std::pair<float, T>>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }
Vector3 lerp(Vector3 a, Vector3 b, float t) { return Vector3::LerpUnclamped(a, b, t); }
Color lerp(Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); }

// Needs at least one key, and holds the end values outside the keyed range. With keys 0: 10 and 2:
// 20, time 0.5 gives t = 0.25 and the value 12.5. With two inner keys at time 1, the blend runs up
// to the first and continues from the second.
template <class T>
T interpolate(const std::vector<std::pair<float, T>>& keys, float time) {
    if (time <= keys.front().first) return keys.front().second;
    if (time >= keys.back().first) return keys.back().second;
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const auto& k) { return t < k.first; });
    auto prev = next - 1;
    float span = next->first - prev->first;
    float t = span > 0.0f ? (time - prev->first) / span : 1.0f;
    return lerp(prev->second, next->second, t);
}

// The value of the last key at or before `time`, or the first key's value earlier than that. The
// reference points into the clip's own keys.
template <class T>
const T& step(const std::vector<std::pair<float, T>>& keys, float time) {
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const auto& k) { return t < k.first; });
    return next == keys.begin() ? keys.front().second : (next - 1)->second;
}
} // namespace

// The length is kept at 0.0001 or more, so zero, negative and NaN lengths never reach length_.
AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length > 1e-4f ? length : 1e-4f), loop_(loop) {}

// The reference holds only until the next add, which may move the tracks; callers fill in the one
// key list their property uses at once.
AnimationClip::Track& AnimationClip::add(std::string path, Property property) {
    tracks_.push_back({std::move(path), property, {}, {}, {}, {}, {}});
    return tracks_.back();
}

AnimationClip& AnimationClip::position(std::string path, Keys<Vector3> keys) {
    // No track is added for an empty list, in this and the other builders, because interpolate and
    // step read the first key unchecked.
    if (keys.empty()) return *this;
    sortKeys(keys);
    add(std::move(path), Property::Position).vectors = std::move(keys);
    return *this;
}

AnimationClip& AnimationClip::scale(std::string path, Keys<Vector3> keys) {
    if (keys.empty()) return *this;
    sortKeys(keys);
    add(std::move(path), Property::Scale).vectors = std::move(keys);
    return *this;
}

// Angles blend as plain numbers, not the short way round: halfway from 350 to 10 is 180, and 0 to
// 360 is a full turn.
AnimationClip& AnimationClip::rotation(std::string path, Keys<float> keys) {
    if (keys.empty()) return *this;
    sortKeys(keys);
    add(std::move(path), Property::Rotation).floats = std::move(keys);
    return *this;
}

AnimationClip& AnimationClip::color(std::string path, Keys<Color> keys) {
    if (keys.empty()) return *this;
    sortKeys(keys);
    add(std::move(path), Property::Color).colors = std::move(keys);
    return *this;
}

AnimationClip& AnimationClip::sprite(std::string path, Keys<std::shared_ptr<Sprite>> keys) {
    if (keys.empty()) return *this;
    sortKeys(keys);
    add(std::move(path), Property::Sprite).sprites = std::move(keys);
    return *this;
}

AnimationClip& AnimationClip::active(std::string path, Keys<bool> keys) {
    if (keys.empty()) return *this;
    sortKeys(keys);
    add(std::move(path), Property::Active).flags = std::move(keys);
    return *this;
}

AnimationClip& AnimationClip::event(float time, std::function<void(Animator&)> call) {
    events_.push_back({time, std::move(call)});
    // Events stay sorted after each addition, and those with equal times fire in the order they
    // were added.
    std::stable_sort(events_.begin(), events_.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    return *this;
}

// Tracks apply in the order they were added, so of two on the same target and property the later
// wins. A path that finds nothing is skipped and the rest still apply.
void AnimationClip::sample(GameObject& root, float time) const {
    for (const Track& track : tracks_) {
        Transform* target = track.path.empty() ? root.transform() : root.transform()->Find(track.path);
        if (!target) continue;
        switch (track.property) {
        case Property::Position: target->setLocalPosition(interpolate(track.vectors, time)); break;
        case Property::Scale: target->setLocalScale(interpolate(track.vectors, time)); break;
        case Property::Rotation: {
            // Only z is animated; x and y keep what the target has.
            Vector3 euler = target->localEulerAngles();
            euler.z = interpolate(track.floats, time);
            target->setLocalEulerAngles(euler);
            break;
        }
        case Property::Color: {
            Color c = interpolate(track.colors, time);
            if (auto* sprite = target->GetComponent<SpriteRenderer>()) sprite->setColor(c);
            else if (auto* text = target->GetComponent<TextMesh>()) text->setColor(c);
            break;
        }
        case Property::Sprite:
            if (auto* sprite = target->GetComponent<SpriteRenderer>()) sprite->setSprite(step(track.sprites, time));
            break;
        case Property::Active: {
            bool on = step(track.flags, time);
            // SetActive is called only on a change, not on every sample.
            if (target->gameObject()->activeSelf() != on) target->gameObject()->SetActive(on);
            break;
        }
        }
    }
}

void AnimationClip::fireEvents(Animator& animator, float from, float to) const {
    for (const ClipEvent& e : events_) {
        // The span excludes `from` and includes `to`, so back-to-back spans fire an event once:
        // one at 0.5 fires in 0.4 to 0.5, not in 0.5 to 0.6. A negative `from` marks a start and
        // lets events at 0 fire. A call must not add events to this clip while the loop walks
        // them.
        bool passed = (from < 0.0f ? e.time >= 0.0f : e.time > from) && e.time <= to;
        if (passed && e.call) e.call(animator);
    }
}

} // namespace Ostrel::Platform
