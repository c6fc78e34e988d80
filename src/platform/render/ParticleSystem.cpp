/*
 * Emits, moves, colours and draws small sprites. Play() only resets the clock and counters; the
 * work happens in tick(), which ages and moves the live particles, emits new ones through
 * emitOne(), applies the curves over life and at last ends a finished system. draw() and
 * screenBounds() then read the particle list that tick() left behind. Positions and velocities are
 * kept in the space main.simulationSpace names, so it should not change while particles are alive.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/render/AnimationSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteDraw.h"
#include "platform/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Ostrel::Platform {
namespace {
constexpr float kGravity = 9.81f;
constexpr float kLifeSlack = 1e-5f;
// Frame times add up with float error; emission times this close count as reached.
constexpr float kTimeSlack = 1e-4f;

// Built on first use and then shared by the systems that have no sprite of their own.
const std::shared_ptr<Sprite>& softDot() {
    static std::shared_ptr<Sprite> dot = Sprite::FromSvg(
        "particle-soft-dot",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
        "<defs><radialGradient id=\"g\" cx=\"32\" cy=\"32\" r=\"32\" gradientUnits=\"userSpaceOnUse\">"
        "<stop offset=\"0\" stop-color=\"#ffffff\" stop-opacity=\"1\"/>"
        "<stop offset=\"0.55\" stop-color=\"#ffffff\" stop-opacity=\"0.85\"/>"
        "<stop offset=\"1\" stop-color=\"#ffffff\" stop-opacity=\"0\"/></radialGradient></defs>"
        "<circle cx=\"32\" cy=\"32\" r=\"32\" fill=\"url(#g)\"/></svg>",
        64.0f);
    return dot;
}
} // namespace

namespace {
// Piecewise-linear over (time, value) keys, flat before the first and after the last.
template <class Keys, class Value, class Lerp>
Value sampleKeys(const Keys& keys, float t, Value none, Lerp lerp) {
    if (keys.empty()) return none;
    if (t <= keys.front().first) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].first) {
            float span = keys[i].first - keys[i - 1].first;
            float u = span > 0.0f ? (t - keys[i - 1].first) / span : 1.0f;
            return lerp(keys[i - 1].second, keys[i].second, u);
        }
    }
    // With ordered keys only a NaN time gets here, since it fails every comparison above.
    return keys.back().second;
}
} // namespace

float Curve::evaluate(float t) const {
    return sampleKeys(keys, t, 1.0f, [](float a, float b, float u) { return a + (b - a) * u; });
}

Color Gradient::evaluate(float t) const {
    return sampleKeys(keys, t, Color::white(), [](Color a, Color b, float u) { return Color::LerpUnclamped(a, b, u); });
}

// Copies the settings and the sprite but no playback state: the copy starts stopped, without
// particles, and draws its own seed when it wakes.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Renderer(other), main(other.main), emission(other.emission), shape(other.shape),
      sizeOverLifetime(other.sizeOverLifetime), colorOverLifetime(other.colorOverLifetime), sprite_(other.sprite_) {}

// ---- Lifecycle ------------------------------------------------------------------------

void ParticleSystem::Awake() {
    seed_ = Random::NextSeed();
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    Engine::current().system<AnimationSystem>().add(this);
    // playedOnAwake_ limits the automatic start to the first enable, so switching the object off
    // and on does not restart an effect that has ended.
    if (main.playOnAwake && !playedOnAwake_) {
        playedOnAwake_ = true;
        Play();
    }
}

// Playback state and live particles are left as they are; the system merely leaves the animation
// list.
void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    if (auto* system = Engine::current().findSystem<AnimationSystem>()) system->remove(this);
}

// ---- Playback ---------------------------------------------------------------------------

void ParticleSystem::Play() {
    // After a pause in mid-play this resumes with clock, counters and particles untouched. If the
    // system was paused while stopped, it goes on to a fresh start.
    if (paused_) {
        paused_ = false;
        if (playing_) return;
    }
    if (playing_) return;
    playing_ = true;
    // Makes the next tick() emit for time 0 alone instead of advancing by that frame's dt.
    startedThisFrame_ = true;
    emittingDone_ = false;
    time_ = 0.0f;
    rateAccumulator_ = 0.0f;
    burstCyclesDone_.assign(emission.bursts.size(), 0);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    paused_ = false;
    startedThisFrame_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
    DrawGeneration::bump();
}

bool ParticleSystem::isEmitting() const { return playing_ && !paused_ && !emittingDone_; }

// Goes through the maxParticles limit like any other emission, so the excess is dropped, and a
// count of zero or less emits nothing.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) emitOne();
}

Vector3 ParticleSystem::worldPosition(const Particle& particle) const {
    if (main.simulationSpace == ParticleSimulationSpace::World) return particle.position;
    return transform()->TransformPoint(particle.position);
}

void ParticleSystem::emitOne() {
    DrawGeneration::bump();
    if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
    // The seed is missing if Awake() has not run, and a new one is then taken on the spot.
    if (!rng_) rng_.emplace(seed_ ? *seed_ : Random::NextSeed());
    // A constant range uses up no random number. The sequence of draws in this method decides what
    // a seed replays, so reordering them, or turning a constant into a range, changes the effects
    // that follow.
    auto range = [this](MinMax m) { return m.min == m.max ? m.min : rng_->Range(m.min, m.max); };
    Particle p;
    // The floor keeps the lifetime above zero, so the age ratio can be divided out.
    p.lifetime = std::max(1e-4f, range(main.startLifetime));
    float speed = range(main.startSpeed);
    p.startSize = p.size = range(main.startSize);
    p.rotation = range(main.startRotation);
    // One random number moves the whole colour along the line between the two, so the channels are
    // not varied separately.
    p.startColor = main.startColorMax
                       ? Color::LerpUnclamped(main.startColor, *main.startColorMax, rng_->Range(0.0f, 1.0f))
                       : main.startColor;
    p.color = p.startColor;

    Vector3 offset{};
    Vector3 direction{0.0f, 1.0f, 0.0f};
    switch (shape.shape) {
    case ParticleShape::Point: {
        float a = rng_->Range(0.0f, 360.0f) * Mathf::Deg2Rad;
        direction = {std::cos(a), std::sin(a), 0.0f};
        break;
    }
    case ParticleShape::Circle: {
        float a = rng_->Range(0.0f, 360.0f) * Mathf::Deg2Rad;
        direction = {std::cos(a), std::sin(a), 0.0f};
        // The square root spreads the points evenly over the disc's area. A draw of 0.25 lands at
        // half the radius, so a quarter of the particles fall in the inner half, which holds a
        // quarter of the area.
        offset = direction * (shape.radius * std::sqrt(rng_->Range(0.0f, 1.0f)));
        break;
    }
    case ParticleShape::Cone: {
        float a = rng_->Range(-shape.angle, shape.angle) * Mathf::Deg2Rad;
        // The angle is measured from straight up: 0 gives (0, 1) and 90 gives (-1, 0), so positive
        // angles lean left.
        direction = {-std::sin(a), std::cos(a), 0.0f};
        break;
    }
    case ParticleShape::Box:
        offset = {rng_->Range(-0.5f, 0.5f) * shape.boxSize.x, rng_->Range(-0.5f, 0.5f) * shape.boxSize.y, 0.0f};
        break;
    }
    if (main.simulationSpace == ParticleSimulationSpace::World) {
        p.position = transform()->TransformPoint(offset);
        // The velocity is only rotated, so the object's scale moves the starting point but does
        // not alter the speed.
        p.velocity = transform()->rotation() * (direction * speed);
    } else {
        p.position = offset;
        p.velocity = direction * speed;
    }
    particles_.push_back(p);
}

// ---- Simulation -----------------------------------------------------------------------------

void ParticleSystem::tick(float deltaTime) {
    if (paused_) return;
    if (!particles_.empty()) DrawGeneration::bump(); // they age and move: the frame changes
    float dt = deltaTime * main.simulationSpeed;

    // 1. Age, remove the dead, move the rest.
    Vector3 gravity{0.0f, -kGravity * main.gravityModifier, 0.0f};
    // Local velocities live in the system's rotated frame, so the downward pull is turned into
    // that frame to stay downward in the world.
    if (main.simulationSpace == ParticleSimulationSpace::Local) gravity = transform()->rotation().inverse() * gravity;
    if (dt > 0.0f) {
        std::erase_if(particles_, [dt](Particle& p) {
            p.age += dt;
            // The slack lets a particle die on the frame its summed dt should reach the lifetime,
            // even when rounding leaves it a hair short.
            return p.age + kLifeSlack >= p.lifetime;
        });
        for (Particle& p : particles_) {
            // Velocity changes first and the new value moves the particle, so results depend
            // slightly on the frame length.
            p.velocity += gravity * dt;
            p.position += p.velocity * dt;
        }
    }

    // 2. Emission over (time, time + dt], or at time 0 on the frame Play came.
    if (playing_ && !emittingDone_) {
        float duration = std::max(1e-3f, main.duration);
        float remaining = startedThisFrame_ ? 0.0f : dt;
        startedThisFrame_ = false;
        // Each pass covers the rest of one cycle. With duration 1, time 0.9 and dt 0.3, the first
        // pass runs to 1.0 and the second, after the wrap, to 0.2. The limit bounds the work when
        // dt spans very many short cycles.
        for (int guard = 0; guard < 1000; ++guard) {
            float from = time_;
            float to = std::min(duration, time_ + remaining);
            remaining -= to - from;
            for (std::size_t b = 0; b < emission.bursts.size() && emission.enabled; ++b) {
                const Burst& burst = emission.bursts[b];
                // Bursts added after Play() have no counter yet and start from 0.
                if (burstCyclesDone_.size() <= b) burstCyclesDone_.resize(b + 1, 0);
                int& done = burstCyclesDone_[b];
                // A positive interval makes the times below rise, which is what ends a burst with
                // cycles 0.
                float interval = std::max(1e-3f, burst.interval);
                while (burst.cycles == 0 || done < burst.cycles) {
                    float at = burst.time + float(done) * interval;
                    // A repeat due at or after the end of the duration is not emitted in this
                    // cycle. With time 0.5, interval 0.25, cycles 0 and duration 1, bursts come at
                    // 0.5 and 0.75.
                    if (at > to + kTimeSlack || at >= duration) break;
                    Emit(burst.count);
                    ++done;
                }
            }
            if (emission.enabled && emission.rateOverTime > 0.0f) {
                rateAccumulator_ += emission.rateOverTime * (to - from);
                // The fraction carries over: at rate 10 and steps of 0.25 s, 2.5 emits 2 and keeps
                // 0.5, then 3.0 emits 3. The small addition counts 2.99995 as 3, leaving a tiny
                // negative remainder.
                int whole = static_cast<int>(std::floor(rateAccumulator_ + 1e-4f));
                rateAccumulator_ -= float(whole);
                Emit(whole);
            }
            time_ = to;
            if (time_ + kTimeSlack < duration) break;
            if (!main.loop) {
                emittingDone_ = true;
                break;
            }
            // The next cycle of the duration.
            // The next cycle of the duration (its bursts at 0 come out now).
            time_ = 0.0f;
            burstCyclesDone_.assign(emission.bursts.size(), 0);
            remaining = std::max(0.0f, remaining);
        }
    }

    // 3. Size and colour over life.
    for (Particle& p : particles_) {
        float t = p.normalizedAge();
        p.size = sizeOverLifetime.enabled ? p.startSize * sizeOverLifetime.size.evaluate(t) : p.startSize;
        p.color = colorOverLifetime.enabled ? p.startColor * colorOverLifetime.color.evaluate(t) : p.startColor;
    }

    // 4. A finished system.
    if (playing_ && emittingDone_ && particles_.empty()) {
        // Cleared before finish() so that the stop action runs once for each play. Stop() clears
        // it too, which means a stopped system does not trigger the action.
        playing_ = false;
        finish();
    }
}

void ParticleSystem::finish() {
    switch (main.stopAction) {
    case ParticleStopAction::None: break;
    case ParticleStopAction::Disable: gameObject()->SetActive(false); break;
    case ParticleStopAction::Destroy: Object::Destroy(gameObject()); break;
    }
}

// ---- Drawing ----------------------------------------------------------------------------------

RectF ParticleSystem::screenBounds(const DrawContext& context) const {
    if (particles_.empty()) return {};
    // The limits start inside out, so the first particle sets all four.
    float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
    float scale = main.simulationSpace == ParticleSimulationSpace::Local ? std::fabs(transform()->lossyScale().x) : 1.0f;
    for (const Particle& p : particles_) {
        Vector3 w = worldPosition(p);
        float h = p.size * scale * 0.5f;
        minX = std::min(minX, w.x - h), maxX = std::max(maxX, w.x + h);
        minY = std::min(minY, w.y - h), maxY = std::max(maxY, w.y + h);
    }
    Vector2 corners[4] = {{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}};
    return SpriteDraw::Bounds(context, corners);
}

void ParticleSystem::draw(DrawContext& context) {
    if (particles_.empty()) return;
    const auto& picture = sprite_ ? sprite_ : softDot();
    if (!picture) return;
    bool local = main.simulationSpace == ParticleSimulationSpace::Local;
    Vector3 origin = transform()->position();
    Quaternion rotation = transform()->rotation();
    Vector3 scale = transform()->lossyScale();
    // Local particles turn with the object, so its z angle is added to their own; world particles
    // keep only their own.
    float baseAngle = local ? transform()->eulerAngles().z : 0.0f;
    for (const Particle& p : particles_) {
        Vector3 centre = local ? origin + rotation * Vector3::Scale(scale, p.position) : p.position;
        float half = p.size * 0.5f * (local ? std::fabs(scale.x) : 1.0f);
        if (half <= 0.0f || p.color.a <= 0.0f) continue;
        float a = (baseAngle + p.rotation) * Mathf::Deg2Rad;
        // Half the side is folded into the sine and cosine, so the corners need only sums. With
        // half 1, angle 0 puts the first corner at (-1, -1) from the centre, and 90 degrees takes
        // it to (1, -1), a counterclockwise turn.
        float c = std::cos(a) * half, s = std::sin(a) * half;
        // Corners of the rotated square: bottom-left, bottom-right, top-right, top-left.
        Vector2 corners[4] = {{centre.x - c + s, centre.y - s - c},
                              {centre.x + c + s, centre.y + s - c},
                              {centre.x + c - s, centre.y + s + c},
                              {centre.x - c - s, centre.y - s + c}};
        SpriteDraw::Quad(context, *picture, corners, p.color, *material(), true);
    }
}

} // namespace Ostrel::Platform
