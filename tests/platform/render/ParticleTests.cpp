// Particle systems under the fixed-step driver (1/60 s).

#include "support/EngineTest.h"

#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"

#include <cmath>

using namespace Ostrel::Platform;

// Drives a particle system through the engine in steps of 1/60 s and checks counts, ages, motion
// and play state after a known number of frames. Make hands out a stopped, silent system; a test
// then sets its emission and main settings, calls Play and advances the driver. The first frame
// after Play stands at time 0 and emits with age 0, so a time of t seconds is reached after 1 +
// 60t frames. That extra frame explains counts such as 1 + 59 or 1 + 60 below.
class ParticleTest : public Ostrel::Testing::EngineTest {
protected:
    ParticleSystem* Make(bool loop = false) {
        auto* go = GameObject::Create("particles");
        auto* ps = go->AddComponent<ParticleSystem>();
        // A newly added system is already playing, so it is stopped and cleared before its
        // settings change; otherwise default emission could mix with what the test counts.
        ps->Stop(true);
        ps->main.loop = loop;
        ps->main.duration = 1.0f;
        ps->main.startLifetime = 1.0f;
        ps->main.startSpeed = 0.0f;
        // With no steady rate, the only particles are those from the bursts or the rate a test
        // sets itself.
        ps->emission.rateOverTime = 0.0f;
        return ps;
    }
};

TEST_F(ParticleTest, a_burst_lives_exactly_its_lifetime_and_a_finished_system_stops) {
    ParticleSystem* ps = Make();
    ps->emission.bursts = {{0.0f, 10, 1, 0.01f}};
    ps->Play();
    driver.advance(1);
    EXPECT_EQ(ps->particleCount(), 10) << "a burst at time 0 comes out on the frame of Play";
    EXPECT_TRUE(ps->isPlaying());
    // Frame 60 puts the particles at age 59/60 s, about 0.983 of their 1 s life, the last frame on
    // which they are alive.
    driver.advance(59);
    EXPECT_EQ(ps->particleCount(), 10) << "59 frames after emission: still alive";
    EXPECT_NEAR(ps->particles()[0].normalizedAge(), 59.0f / 60.0f, 1e-3f);
    // The duration and the last lifetime both end at 1 s here, so this single step empties the
    // system and stops it.
    driver.advance(1);
    EXPECT_EQ(ps->particleCount(), 0) << "60 frames: a 1 s lifetime is over";
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, lifetimes_drawn_from_a_range_stay_in_it_and_end_on_time) {
    ParticleSystem* ps = Make();
    ps->main.startLifetime = {0.5f, 1.5f};
    ps->emission.bursts = {{0.0f, 200, 1, 0.01f}};
    ps->Play();
    driver.advance(1);
    // The lifetimes are copied out now because expired particles leave the list, and the loop
    // below still needs their values.
    std::vector<float> lifetimes;
    for (const Particle& p : ps->particles()) {
        EXPECT_GE(p.lifetime, 0.5f);
        EXPECT_LE(p.lifetime, 1.5f);
        lifetimes.push_back(p.lifetime);
    }
    // 100 frames reach 1.67 s, beyond the longest lifetime of 1.5 s, so the check runs until
    // nothing is left.
    for (int frame = 1; frame <= 100; ++frame) {
        driver.advance(1);
        float age = frame / 60.0f;
        int expected = 0;
        // The small margin counts a particle as dead when its age equals its lifetime up to
        // rounding: at frame 30 a lifetime of 0.5 gives 0.50001 < 0.5, which is false.
        for (float l : lifetimes) expected += (age + 1e-5f < l) ? 1 : 0;
        ASSERT_EQ(ps->particleCount(), expected) << "at frame " << frame;
    }
}

TEST_F(ParticleTest, rate_and_repeated_bursts_emit_the_counts_asked_for) {
    ParticleSystem* ps = Make();
    // The lifetime outlasts the whole test, so the live count equals the number emitted so far.
    ps->main.startLifetime = 10.0f;
    ps->main.duration = 2.0f;
    ps->emission.rateOverTime = 30.0f;
    ps->emission.bursts = {{0.5f, 5, 3, 0.2f}}; // at 0.5, 0.7, 0.9
    ps->Play();
    driver.advance(1 + 60); // one second of emission
    EXPECT_EQ(ps->particleCount(), 30 + 15);
    // 122 frames stand at 121/60 = 2.02 s, just past the 2 s duration: 30 per second for 2 s gives
    // 60, plus the 15 from the bursts.
    driver.advance(61);
    EXPECT_EQ(ps->particleCount(), 60 + 15);
    EXPECT_FALSE(ps->isEmitting()) << "a non-looping system stops emitting after its duration";
    EXPECT_TRUE(ps->isPlaying()) << "but plays on while particles live";
}

TEST_F(ParticleTest, a_looping_system_repeats_its_bursts_each_cycle_and_respects_the_cap) {
    ParticleSystem* ps = Make(true);
    ps->main.startLifetime = 100.0f;
    ps->main.maxParticles = 25;
    ps->emission.bursts = {{0.0f, 10, 1, 0.01f}};
    ps->Play();
    driver.advance(1);
    EXPECT_EQ(ps->particleCount(), 10);
    // 66 frames stand at 65/60 = 1.08 s, inside the second 1 s cycle, so the burst at its start
    // has come out again.
    driver.advance(65);
    EXPECT_EQ(ps->particleCount(), 20);
    // At 125/60 = 2.08 s the third burst would make 30, but only 5 of its 10 particles fit under
    // the cap.
    driver.advance(60);
    EXPECT_EQ(ps->particleCount(), 25) << "maxParticles caps the live count";
}

TEST_F(ParticleTest, gravity_speed_and_simulation_space) {
    ParticleSystem* ps = Make();
    ps->main.startLifetime = 5.0f;
    ps->main.startSpeed = 2.0f;
    ps->main.gravityModifier = 1.0f;
    ps->shape.shape = ParticleShape::Cone;
    ps->shape.angle = 0.0f; // straight up
    ps->emission.bursts = {{0.0f, 1, 1, 0.01f}};
    ps->main.simulationSpace = ParticleSimulationSpace::World;
    ps->Play();
    driver.advance(1);
    // Half a second of gravity after the emitting frame: 2 - 9.81 * 0.5 = -2.905, so the particle
    // is already falling.
    driver.advance(30);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.velocity.y, 2.0f - 9.81f * 0.5f, 1e-3f);
    EXPECT_NEAR(p.velocity.x, 0.0f, 1e-5f);

    // World space: moving the system leaves its particles; local space: they follow.
    Vector3 before = ps->worldPosition(p);
    // No frame runs between here and the end, so worldPosition has to answer from the transform
    // and the simulation space as they are at the call.
    ps->transform()->setPosition({5, 0, 0});
    EXPECT_EQ(ps->worldPosition(ps->particles()[0]).x, before.x);
    // The particle's stored position does not change; read as local it is offset by the system's
    // new x of 5.
    ps->main.simulationSpace = ParticleSimulationSpace::Local;
    EXPECT_NEAR(ps->worldPosition(ps->particles()[0]).x, before.x + 5.0f, 1e-4f);
}

TEST_F(ParticleTest, size_and_colour_follow_their_curves_over_life) {
    ParticleSystem* ps = Make();
    ps->main.startSize = 2.0f;
    ps->main.startColor = Color(1, 0.5f, 0, 1);
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size.keys = {{0.0f, 1.0f}, {1.0f, 0.0f}};
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color.keys = {{0.0f, Color(1, 1, 1, 1)}, {1.0f, Color(1, 1, 1, 0)}};
    ps->emission.bursts = {{0.0f, 1, 1, 0.01f}};
    ps->Play();
    // Age 0.5 s is half of the 1 s life: size 2 * 0.5 = 1 and alpha 1 * 0.5 = 0.5. Green stays 0.5
    // because the curve multiplies the start colour instead of replacing it.
    driver.advance(1 + 30);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.size, 1.0f, 1e-3f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(p.color.g, 0.5f);
}

TEST_F(ParticleTest, stop_keeps_live_particles_stop_with_clear_and_clear_remove_them) {
    ParticleSystem* ps = Make(true);
    ps->main.startLifetime = 10.0f;
    ps->emission.rateOverTime = 60.0f;
    ps->Play();
    // The first frame is time 0 and the ten after it add one particle each at 60 per second.
    driver.advance(11);
    int live = ps->particleCount();
    EXPECT_EQ(live, 10);
    // After an explicit Stop the system no longer counts as playing even with live particles,
    // unlike one that has merely reached its duration.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    driver.advance(10);
    EXPECT_EQ(ps->particleCount(), live) << "no new particles, the old ones live on";
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    driver.advance(5);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, the_same_seed_replays_the_same_particles) {
    auto run = [this](std::uint64_t seed) {
        // The seed is set before the system is made, so random numbers drawn during its creation
        // repeat as well.
        Random::SetProcessSeed(seed);
        ParticleSystem* ps = Make();
        ps->main.startSpeed = {1.0f, 4.0f};
        ps->main.startLifetime = 3.0f;
        ps->shape.shape = ParticleShape::Circle;
        ps->emission.bursts = {{0.0f, 20, 1, 0.01f}};
        ps->Play();
        driver.advance(10);
        std::vector<float> xs;
        for (const Particle& p : ps->particles()) xs.push_back(p.position.x);
        // The positions are already copied, and the extra frame lets the destruction happen before
        // the next run starts.
        Object::Destroy(ps->gameObject());
        driver.advance(1);
        return xs;
    };
    auto a = run(99), b = run(99), c = run(100);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleTest, a_destroy_stop_action_removes_the_effect_when_it_is_done) {
    ParticleSystem* ps = Make();
    ps->main.stopAction = ParticleStopAction::Destroy;
    ps->main.startLifetime = 0.5f;
    ps->emission.bursts = {{0.0f, 3, 1, 0.01f}};
    // The Ref turns false once the object is destroyed, whereas the raw ps pointer must not be
    // used after that.
    Ref<GameObject> effect(ps->gameObject());
    ps->Play();
    // 19/60 = 0.32 s: the particles are still within their 0.5 s life.
    driver.advance(20);
    EXPECT_TRUE(effect);
    driver.advance(45); // duration 1 s and the last particle gone
    EXPECT_FALSE(effect);
}

TEST_F(ParticleTest, play_on_awake_starts_a_new_system) {
    // Make is not used here because it stops the system it creates.
    auto* go = GameObject::Create("auto");
    auto* ps = go->AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying());
    driver.advance(61);
    EXPECT_GT(ps->particleCount(), 0);
}
