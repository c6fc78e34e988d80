#pragma once
// ParticleSystem: small sprites emitted in bursts and at a rate, moved by a
// start velocity and gravity, sized and coloured over their life, drawn
// like a sprite renderer (its sorting layer, order, material and masks).
//
// Simulation, at FrameStage::Animation in game time (scaled; unscaled with
// main.useUnscaledTime), each frame of a playing system:
//   1. the live particles age by dt; those whose age reaches their lifetime
//      are removed; the rest move: velocity += gravity x dt, position +=
//      velocity x dt;
//   2. the system's time advances by dt (not on the frame Play was called,
//      so bursts at time 0 come out on that frame); new particles are
//      emitted for bursts whose time was passed and for the rate (rate x dt
//      accumulated, whole particles emitted), at age 0;
//   3. size and colour over life are applied (age / lifetime, 0..1).
// gravity is main.gravityModifier x 9.81 world units/s^2 downward. In local
// space particles are stored and drawn relative to the system's transform
// (they follow it); in world space they stay where they were emitted.
// Random choices (ranges, directions) come from the system's own generator,
// seeded from the engine's random source when the object first wakes, so a
// seed replays the same effects.
//
// Duration and looping: emission runs for main.duration seconds, then starts
// over when main.loop, or stops. isPlaying is true from Play until Stop, or
// until a non-looping system has finished emitting and its last particle
// died; then main.stopAction applies (destroy or deactivate the object).
// Stop() ends emission and leaves the live particles to die; Stop(true) and
// Clear() also remove them. playOnAwake starts it when first enabled.

#include "platform/core/Color.h"
#include "platform/core/DrawGeneration.h"
#include "platform/core/Rng.h"
#include "platform/core/Vector3.h"
#include "platform/render/Renderer.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Ostrel::Platform {

class Sprite;

// A value that is either constant (min == max) or drawn uniformly in [min, max].
struct MinMax {
    float min = 0.0f;
    float max = 0.0f;
    constexpr MinMax() = default;
    constexpr MinMax(float v) : min(v), max(v) {}
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
};

// Piecewise linear over 0..1 (a multiplier over life); empty reads 1.
struct Curve {
    std::vector<std::pair<float, float>> keys;
    float evaluate(float t) const;
};

// Colour keys over 0..1, linear between keys; empty reads white.
struct Gradient {
    std::vector<std::pair<float, Color>> keys;
    Color evaluate(float t) const;
};

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    float size = 1.0f;
    Color startColor;
    Color color;
    float rotation = 0.0f; // degrees about z
    float normalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopAction { None, Disable, Destroy };
enum class ParticleShape { Point, Circle, Cone, Box };

class ParticleSystem : public Renderer {
public:
    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        bool playOnAwake = true;
        MinMax startLifetime{5.0f};
        MinMax startSpeed{5.0f};
        MinMax startSize{1.0f};       // world units across
        MinMax startRotation{0.0f};   // degrees
        Color startColor = Color::white();
        // When set, each particle's colour is drawn between startColor and this.
        std::optional<Color> startColorMax;
        float gravityModifier = 0.0f;
        ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
        int maxParticles = 1000;
        float simulationSpeed = 1.0f;
        bool useUnscaledTime = false;
        ParticleStopAction stopAction = ParticleStopAction::None;
    };
    struct Burst {
        float time = 0.0f;
        int count = 10;
        int cycles = 1;         // 0: every interval for the whole duration
        float interval = 0.01f;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f; // particles per second
        std::vector<Burst> bursts;
    };
    // Where particles start and which way they go, in the system's frame.
    //   Point:  at the centre, in a random direction
    //   Circle: on a disc of `radius`, outward from the centre
    //   Cone:   at the centre, within `angle` degrees either side of up
    //   Box:    in a `boxSize` rectangle, upward
    struct ShapeModule {
        ParticleShape shape = ParticleShape::Point;
        float radius = 1.0f;
        float angle = 25.0f;
        Vector3 boxSize{1.0f, 1.0f, 0.0f};
    };
    struct SizeOverLifetime {
        bool enabled = false;
        Curve size;
    };
    struct ColorOverLifetime {
        bool enabled = false;
        Gradient color; // multiplies the start colour
    };

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);

    // ---- Modules ------------------------------------------------------------------
    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    SizeOverLifetime sizeOverLifetime;
    ColorOverLifetime colorOverLifetime;

    // The picture of one particle (a soft round dot when unset).
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<Sprite> sprite) { DrawGeneration::set(sprite_, std::move(sprite)); }

    // ---- Playback -------------------------------------------------------------------
    void Play();
    void Stop(bool clear = false);
    void Clear();
    void Pause() { paused_ = true; }
    // Emits now, whatever the emission settings (not counted as a burst).
    void Emit(int count);
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const;
    bool isStopped() const { return !playing_ && particles_.empty(); }
    // Seconds into the current cycle of the duration.
    float time() const { return time_; }

    // ---- Particles --------------------------------------------------------------------
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Oldest first; positions are in simulation space (see above).
    const std::vector<Particle>& particles() const { return particles_; }
    Vector3 worldPosition(const Particle& particle) const;

    // One Animation-stage step (AnimationSystem calls it).
    void tick(float deltaTime);

    RectF screenBounds(const DrawContext& context) const override;
    void draw(DrawContext& context) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void emitOne();
    void finish();

    std::shared_ptr<Sprite> sprite_;
    std::vector<Particle> particles_;
    // Made at the first emission, from the seed drawn when the system woke:
    // seeding costs more than the whole life of a system that never emits,
    // and a board instantiates many of those.
    std::optional<Rng> rng_;
    std::optional<std::uint64_t> seed_;
    bool playing_ = false;
    bool paused_ = false;
    bool startedThisFrame_ = false;
    bool emittingDone_ = false;
    bool playedOnAwake_ = false;
    float time_ = 0.0f;
    float rateAccumulator_ = 0.0f;
    std::vector<int> burstCyclesDone_;
};

} // namespace Ostrel::Platform
