// The mixer as the game hears it: pitch, mute, volume, loop, restart, stop.

#include "AudioTestSupport.h"

#include "platform/core/Ref.h"
#include "platform/core/Time.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace Ostrel::Platform;
using namespace Ostrel::Testing;

namespace {

// Counts sign changes between neighbours among the first `count` samples, two for each full cycle
// of a tone. Zero counts as positive, so a tone starting at 0 and rising adds no crossing at its
// start. `count` must not exceed the number of samples.
int crossings(const std::vector<float>& samples, std::size_t count) {
    int n = 0;
    for (std::size_t i = 1; i < count; ++i) n += (samples[i - 1] < 0.0f) != (samples[i] < 0.0f);
    return n;
}

TEST_F(AudioTest, PitchScalesThePlayingTimeAndTheFrequency) {
    // A half-second 1 kHz tone at 48 kHz; 0.1 s of output holds 2 crossings
    // per cycle of whatever frequency the pitch makes of it.
    struct Case {
        float pitch;
        int frames;
        int crossingsInATenth;
    };
    // The clip has 24000 frames at the output rate. Pitch 2 reads them in 12000 output frames and
    // doubles the crossings; pitch 0.5 needs 48000 and halves them.
    for (const Case c : {Case{1.0f, 24000, 200}, Case{2.0f, 12000, 400}, Case{0.5f, 48000, 100}}) {
        // Every case gets a new source. The one before has run out by then, as the last check of
        // each pass confirms, so it adds nothing to this mix.
        AudioSource* s = source(sine(0.5, 1000.0));
        s->setPitch(c.pitch);
        s->Play();
        // Longer than the slowest case, so that the end of the sound always falls inside the
        // buffer.
        auto out = left(60000);
        // The count ends at the last sample that is not zero, and a tone may pass through zero at
        // its very end, hence the small tolerance.
        EXPECT_NEAR(soundingFrames(out), c.frames, 2) << "pitch " << c.pitch;
        EXPECT_NEAR(crossings(out, 4800), c.crossingsInATenth, 2) << "pitch " << c.pitch;
        EXPECT_FALSE(s->isPlaying()) << "pitch " << c.pitch;
    }
}

TEST_F(AudioTest, AClipAtAnotherRateIsResampledToTheOutput) {
    // The clip holds only 12000 samples. Played one for one, without resampling, it would end
    // after 12000 output frames.
    AudioSource* s = source(level(0.5, 0.5f, 24000));
    s->Play();
    EXPECT_NEAR(soundingFrames(left(60000)), 24000, 1) << "half a second at 48 kHz";
}

TEST_F(AudioTest, AMutedSourceIsSilentButKeepsPlayingInTime) {
    AudioSource* s = source(level(0.5, 0.5f));
    s->setMute(true);
    s->Play();
    auto muted = left(12000);
    EXPECT_TRUE(std::all_of(muted.begin(), muted.end(), [](float v) { return v == 0.0f; }));
    EXPECT_TRUE(s->isPlaying());
    // 12000 frames at 48 kHz are a quarter of a second: the position moves on although nothing is
    // heard.
    EXPECT_NEAR(s->time(), 0.25f, 1e-4f);
    s->setMute(false);
    // Asks for more than is left, so the count below shows where the sound really ends.
    auto rest = left(24000);
    EXPECT_EQ(rest[0], 0.5f);
    EXPECT_EQ(soundingFrames(rest), 12000) << "it ends when it would have unmuted";
}

TEST_F(AudioTest, VolumeAndTheMasterVolumeScaleTheSamples) {
    struct Case {
        float volume, master, expected;
    };
    AudioSource* s = source(level(1.0, 0.5f));
    // The two volumes multiply the clip's level: 0.25 * 0.5 * 0.5 gives 0.0625.
    for (const Case c : {Case{1.0f, 1.0f, 0.5f}, Case{0.5f, 1.0f, 0.25f}, Case{0.25f, 0.5f, 0.0625f},
                         Case{0.0f, 1.0f, 0.0f}, Case{2.0f, 1.0f, 0.5f} /* clamped to 1 */}) {
        s->setVolume(c.volume);
        audio.setVolume(c.master);
        // Playing the same source again replaces its voice. A new source for each case would add
        // to those still sounding.
        s->Play();
        EXPECT_FLOAT_EQ(left(1)[0], c.expected) << c.volume << " x " << c.master;
    }
}

TEST_F(AudioTest, VoicesAddUpAndTheSumIsClamped) {
    for (int i = 0; i < 2; ++i) source(level(1.0, 0.3f))->Play();
    EXPECT_FLOAT_EQ(left(1)[0], 0.6f);
    // The first two voices have played a single frame of their second and still sound, so four add
    // up to 1.2 and the output is held at 1.
    for (int i = 0; i < 2; ++i) source(level(1.0, 0.3f))->Play();
    EXPECT_FLOAT_EQ(left(1)[0], 1.0f);
}

TEST_F(AudioTest, MonoPlaysOnBothSidesAndStereoKeepsItsSides) {
    AudioSource* mono = source(level(1.0, 0.25f));
    mono->Play();
    // The mix is interleaved, left before right. It is read directly here because left() drops the
    // right channel.
    auto both = audio.MixForTest(1);
    EXPECT_EQ(both[0], 0.25f);
    EXPECT_EQ(both[1], 0.25f);
    // Without this the mono voice would still add 0.25 to both sides of the stereo clip.
    mono->Stop();
    std::vector<float> samples;
    for (int i = 0; i < 1000; ++i) samples.insert(samples.end(), {0.5f, -0.25f});
    source(AudioClip::Create("sides", 2, AudioSystem::silentRate, samples))->Play();
    auto sides = audio.MixForTest(1);
    EXPECT_EQ(sides[0], 0.5f);
    EXPECT_EQ(sides[1], -0.25f);
}

TEST_F(AudioTest, ALoopingSourceRepeatsUntilTheLoopIsTurnedOff) {
    // A ramp of 100 frames from 0 to 0.99, so that each output value tells which frame of the clip
    // it came from.
    AudioSource* s = source(clip(100.0 / AudioSystem::silentRate, [](int i) { return i / 100.0f; }));
    s->setLoop(true);
    s->Play();
    // Three and a half passes, which leaves the source at frame 50 when the loop is turned off.
    auto out = left(350);
    for (int i = 0; i < 350; ++i) ASSERT_FLOAT_EQ(out[static_cast<std::size_t>(i)], (i % 100) / 100.0f) << i;
    EXPECT_TRUE(s->isPlaying());
    s->setLoop(false);
    auto rest = left(200);
    EXPECT_EQ(soundingFrames(rest), 50) << "the pass under way finishes";
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayRestartsAPlayingSourceFromTheBeginningWithOneVoice) {
    AudioSource* s = source(level(0.5, 0.5f));
    s->Play();
    // The samples are not needed; the call only moves the playback on by a quarter of a second.
    left(12000);
    EXPECT_NEAR(s->time(), 0.25f, 1e-4f);
    s->Play();
    EXPECT_EQ(s->time(), 0.0f);
    auto out = left(30000);
    // A second voice on top of the first would give 1.0 here.
    EXPECT_EQ(out[0], 0.5f) << "one voice, not two";
    EXPECT_EQ(soundingFrames(out), 24000);
    // A voice that has run out is given back, not just silent.
    EXPECT_EQ(audio.mixer().activeVoices(), 0);
}

TEST_F(AudioTest, StopSilencesAndPauseHolds) {
    AudioSource* s = source(level(0.5, 0.5f));
    s->Play();
    left(4800);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(soundingFrames(left(4800)), 0);
    // 4800 frames were played before the pause, and the 4800 mixed during it did not count.
    EXPECT_NEAR(s->time(), 0.1f, 1e-4f) << "held where it was";
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    // Stop goes back to the start, where Pause kept the position.
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_EQ(soundingFrames(left(4800)), 0);
}

TEST_F(AudioTest, DisablingOrDestroyingASourceStopsItsSound) {
    AudioSource* a = source(level(1.0, 0.5f));
    AudioSource* b = source(level(1.0, 0.5f));
    a->Play();
    b->Play();
    a->setEnabled(false);
    Object::Destroy(b->gameObject());
    // One frame runs before the check: the destroyed source has to be silent by then, not at the
    // very call of Destroy.
    driver.advance(1);
    EXPECT_EQ(audio.mixer().activeVoices(), 0);
    EXPECT_EQ(soundingFrames(left(100)), 0);
}

TEST_F(AudioTest, ACopiedSourceTakesTheSettingsButNotThePlayback) {
    AudioSource* s = source(level(1.0, 0.5f));
    s->setVolume(0.5f);
    s->setPitch(1.5f);
    s->Play();
    auto* copy = Object::Instantiate(s);
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_EQ(copy->volume(), 0.5f);
    EXPECT_EQ(copy->pitch(), 1.5f);
    EXPECT_TRUE(s->isPlaying());
    // Only the original has a voice; a copy that took over the playback would make it two.
    EXPECT_EQ(audio.mixer().activeVoices(), 1);
}

TEST_F(AudioTest, SilentOutputAdvancesVoicesWithRealFrameTime) {
    // At 60 frames a second each frame mixes 800 frames of 48 kHz into
    // nothing; a half-second clip runs out on frame 30 whatever the time scale.
    Time::setTimeScale(0.0f);
    AudioSource* s = source(level(0.5, 0.5f));
    s->Play();
    // 29 frames mix 23200 of the clip's 24000 frames, and the thirtieth reaches its end.
    driver.advance(29);
    EXPECT_TRUE(s->isPlaying());
    driver.advance(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, ThePausedOutputHoldsEveryVoice) {
    AudioSource* s = source(level(0.5, 0.5f));
    s->Play();
    driver.advance(6);
    audio.setPaused(true);
    driver.advance(60);
    // The source still counts as playing, unlike after its own Pause. The 60 frames that went by
    // would have been enough to finish the clip twice.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.1f, 1e-4f);
    audio.setPaused(false);
    // 6 frames before the pause and 24 after it make the 30 that the clip needs.
    driver.advance(24);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, AOneShotObjectIsDestroyedAfterTheClipsLength) {
    AudioSource* s = audio.PlayOneShot(level(0.5, 0.5f), 0.8f, 1.0f);
    ASSERT_NE(s, nullptr);
    // A Ref turns false once its object is destroyed, so the checks below never touch a dangling
    // pointer.
    Ref<GameObject> object = s->gameObject();
    EXPECT_EQ(object->name(), "One shot audio");
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->volume(), 0.8f);
    driver.advance(29);
    EXPECT_TRUE(object);
    driver.advance(1);
    EXPECT_FALSE(object);
    EXPECT_EQ(audio.mixer().activeVoices(), 0);
}

TEST_F(AudioTest, AOneShotOnAHolderRemovesOnlyItsSourceAndOneShotsOverlap) {
    GameObject* holder = GameObject::Create("SoundManager");
    Ref<AudioSource> first = audio.PlayOneShot(level(0.5, 0.5f), 1.0f, 2.0f, holder);
    Ref<AudioSource> second = audio.PlayOneShot(level(0.5, 0.5f), 1.0f, 1.0f, holder);
    EXPECT_EQ(audio.mixer().activeVoices(), 2) << "copies overlap freely";
    driver.advance(15);
    // The source is silent at frame 15 but still there to be asked. Its removal is checked at
    // frame 30, when the clip's half second at normal pitch is over.
    EXPECT_FALSE(first->isPlaying()) << "pitch 2: a quarter second of sound";
    EXPECT_TRUE(second->isPlaying());
    driver.advance(15);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_NE(GameObject::Find("SoundManager"), nullptr);
}

TEST_F(AudioTest, PlayWithoutAClipWarnsAndPlaysNothing) {
    AudioSource* s = source(nullptr);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(log.count(LogType::Warning, "without a clip"), 1);
    // Comes after the count above, so whatever this call may log does not change that count.
    EXPECT_EQ(audio.PlayOneShot(nullptr), nullptr);
}

TEST_F(AudioTest, WithADeviceOpenTheDeviceMixesAndTestMixingIsRefused) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL reads the variable while opening its audio. The dummy driver needs no sound hardware,
    // and the variable is unset before the test can skip.
    const bool opened = audio.OpenDevice();
    ::unsetenv("SDL_AUDIODRIVER");
    if (!opened) GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_EQ(audio.output(), AudioOutput::Device);
    // Changes from the main thread while the device thread mixes.
    AudioSource* s = source(level(0.5, 0.5f));
    // Nothing is checked about the sound itself. The loop restarts the source and steps pitch and
    // volume through their values while the other thread mixes, so that unguarded shared state has
    // a chance to show.
    for (int i = 0; i < 200; ++i) {
        s->Play();
        s->setPitch(1.0f + (i % 3) * 0.5f);
        s->setVolume((i % 5) / 4.0f);
    }
    // Called directly, because left() reads the mix without checking its size and would index into
    // this empty result.
    EXPECT_TRUE(audio.MixForTest(16).empty());
    EXPECT_EQ(log.count(LogType::Error, "MixForTest"), 1);
    audio.CloseDevice();
    EXPECT_EQ(audio.output(), AudioOutput::Silent);
}

} // namespace
