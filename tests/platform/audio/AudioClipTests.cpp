// Clips from WAV files: the build's synthesised sounds, conversion, errors.

#include "AudioTestSupport.h"

#include "shared/Enums.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using namespace Ostrel::Platform;
using namespace Ostrel::Testing;
using Ostrel::Enums::SoundType;

namespace {

// Fixture for clip tests that need files. Each test owns a directory named after itself, so the
// WAV files of two tests never land in the same place. Tests either write a file with writeWav and
// load it by path, or use the sound folder through AudioClip::Load.
class ClipTest : public AudioTest {
protected:
    ClipTest() {
        // The fixture is constructed while its test is already current, so current_test_info() is
        // not null here and gives the name for the directory.
        dir_ = std::filesystem::temp_directory_path() /
               ("ostrel-audio-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_);
    }
    ~ClipTest() override {
        // The error_code overload reports a failed removal instead of throwing. An exception
        // leaving a destructor would end the whole test run.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // A 16-bit PCM WAV with the given interleaved samples.
    std::filesystem::path writeWav(const std::string& name, int channels, int rate, const std::vector<std::int16_t>& s) {
        auto path = dir_ / name;
        std::ofstream out(path, std::ios::binary);
        // Both helpers write the number's bytes as they lie in memory. WAV fields are
        // little-endian, so the header comes out right on a little-endian host.
        auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        // Counts every value of every channel, at two bytes each: 2205 stereo frames are 4410
        // values and 8820 bytes.
        const auto bytes = static_cast<std::uint32_t>(s.size() * 2);
        out.write("RIFF", 4);
        // The RIFF size covers all that follows this field: 4 bytes of "WAVE", 24 for the format
        // chunk with its header, 8 for the data chunk's header, then the samples.
        u32(36 + bytes);
        out.write("WAVEfmt ", 8);
        // Length of the format fields below: 2 + 2 + 4 + 4 + 2 + 2 bytes.
        u32(16);
        u16(1);
        u16(static_cast<std::uint16_t>(channels));
        u32(static_cast<std::uint32_t>(rate));
        // Bytes per second. Stereo at 22050 Hz gives 22050 * 2 * 2 = 88200.
        u32(static_cast<std::uint32_t>(rate * channels * 2));
        u16(static_cast<std::uint16_t>(channels * 2));
        u16(16);
        out.write("data", 4);
        u32(bytes);
        out.write(reinterpret_cast<const char*>(s.data()), static_cast<std::streamsize>(bytes));
        // The stream is closed as the function returns, so the caller gets the path of a
        // completely written file.
        return path;
    }

    std::filesystem::path dir_;
};

// The sound types the game asks for, by the file name each one's sound has.
const std::vector<std::pair<SoundType, const char*>> kSoundTypes = {
    {SoundType::InGame, "InGame"},
    {SoundType::InMenu, "InMenu"},
    {SoundType::Drop, "Drop"},
    {SoundType::DropSingle, "DropSingle"},
    {SoundType::Match, "Match"},
    {SoundType::Bomb, "Bomb"},
    {SoundType::Rocket, "Rocket"},
    {SoundType::BombPlus, "BombPlus"},
    {SoundType::BigBomb, "BigBomb"},
    {SoundType::BigBombPlus, "BigBombPlus"},
    {SoundType::RocketPlus, "RocketPlus"},
    {SoundType::BigBombBom, "BigBombBom"},
    {SoundType::JokerToothBrush, "JokerToothBrush"},
    {SoundType::Whoosh, "Whoosh"},
    {SoundType::BombSpecial, "BombSpecial"},
    {SoundType::UITicketReward, "UITicketReward"},
    {SoundType::UITicketSlider, "UITicketSlider"},
    {SoundType::UITicketMidStarSlider, "UITicketMidStarSlider"},
    {SoundType::JokerShower, "JokerShower"},
    {SoundType::GeneratorWashHit, "GeneratorWashHit"},
    {SoundType::WashBashBroken, "WashBashBroken"},
    {SoundType::CoinSound, "CoinSound"},
    {SoundType::CoinLongSound, "CoinLongSound"},
    {SoundType::Slide, "Slide"},
    {SoundType::SmallSlide, "SmallSlide"},
    {SoundType::JokerShuffle, "JokerShuffle"},
    {SoundType::LockBreakable, "LockBreakable"},
    {SoundType::PreventLock, "PreventLock"},
};

TEST_F(ClipTest, EverySoundTypeHasASynthesisedClip) {
    // Together with the index check in the loop this proves the table has no gap and no duplicate
    // from 0 up to PreventLock. A type added after PreventLock has to be appended to the table and
    // take its place here.
    ASSERT_EQ(kSoundTypes.size(), static_cast<std::size_t>(SoundType::PreventLock) + 1);
    for (std::size_t i = 0; i < kSoundTypes.size(); ++i) {
        const auto& [type, name] = kSoundTypes[i];
        // A wrong order stops the test, because from there on names would be checked against the
        // wrong types.
        ASSERT_EQ(static_cast<std::size_t>(type), i) << name;
        auto c = AudioClip::Load(name);
        ASSERT_NE(c, nullptr) << name << " in " << AudioSystem::SoundFolder();
        EXPECT_EQ(c->channels(), 1) << name;
        EXPECT_EQ(c->frequency(), 44100) << name;
        EXPECT_GT(c->length(), 0.05f) << name;
        EXPECT_LT(c->length(), 3.0f) << name << ": a cue, not a track";
    }
    // Names outside the table of sound types. They only have to load: the length limit above would
    // not suit the loops among them.
    for (const char* other : {"MatchHigh", "BigBombWhoosh", "BombPlaced", "GeneratorWash", "WashBashHit",
                              "WashBashWater", "MobileBreakableHit", "EggHit", "Button", "UIHit", "Win"}) {
        EXPECT_NE(AudioClip::Load(other), nullptr) << other;
    }
}

// The loops a level plays for as long as it runs: heard over and over, their
// end runs into their start without a click and without a swell or a dip.
TEST_F(ClipTest, TheBoardsLoopsRunOnSmoothlyOverTheirSeam) {
    for (const char* name : {"GeneratorWash", "WashBashWater"}) {
        SCOPED_TRACE(name);
        auto c = AudioClip::Load(name);
        ASSERT_NE(c, nullptr);
        const std::vector<float>& s = c->data();
        // More than a second of samples also guarantees that front(), back() and both loudness
        // windows below stay inside the data.
        ASSERT_GT(s.size(), 44100u);
        double steps = 0.0;
        // Sums the distance between neighbouring samples. The average is the clip's own measure of
        // an ordinary step, so loud and quiet loops are judged alike.
        for (std::size_t i = 1; i < s.size(); ++i) steps += std::abs(s[i] - s[i - 1]);
        const double typicalStep = steps / double(s.size() - 1);
        // When the clip loops, its last sample is followed by its first. With a typical step of
        // 0.01 that jump must stay under 0.08.
        EXPECT_LT(std::abs(s.front() - s.back()), 8.0 * typicalStep) << "the seam clicks";
        // Loudness over the last and the first 50 ms.
        const std::size_t window = 2205;
        double end = 0.0, start = 0.0;
        for (std::size_t i = 0; i < window; ++i) {
            end += double(s[s.size() - 1 - i]) * s[s.size() - 1 - i];
            start += double(s[i]) * s[i];
        }
        // Both windows have the same length, so the root of the energy ratio is the ratio of their
        // RMS levels. A silent end gives infinity or NaN, and either one fails a bound below.
        const double ratio = std::sqrt(start / end);
        EXPECT_GT(ratio, 0.5);
        EXPECT_LT(ratio, 2.0);
    }
}

TEST_F(ClipTest, TheMusicLoopsAreTwelveSecondsLong) {
    // 32 beats at 160 a minute, and 24 at 120.
    for (const char* name : {"Music0", "Music1"}) {
        auto c = AudioClip::Load(name);
        ASSERT_NE(c, nullptr) << name;
        // 32 * 60 / 160 and 24 * 60 / 120 both make 12 seconds, which is 529200 frames.
        EXPECT_EQ(c->samples(), 12 * 44100) << name;
        EXPECT_FLOAT_EQ(c->length(), 12.0f) << name;
    }
}

TEST_F(ClipTest, AClipIsLoadedOnceAndShared) {
    // Equal pointers mean one shared clip object, not just equal samples. That "Bomb" loads at all
    // is checked by the sound type test.
    EXPECT_EQ(AudioClip::Load("Bomb"), AudioClip::Load("Bomb"));
}

TEST_F(ClipTest, A16BitStereoWavBecomesFloatSamplesAtItsOwnRate) {
    std::vector<std::int16_t> samples;
    // One left and one right value per pass, so 2205 frames, a tenth of a second at 22050 Hz.
    for (int i = 0; i < 2205; ++i) samples.insert(samples.end(), {16384, -8192});
    std::string error;
    auto c = AudioClip::LoadWav(writeWav("stereo.wav", 2, 22050, samples), &error);
    ASSERT_NE(c, nullptr) << error;
    EXPECT_EQ(c->channels(), 2);
    EXPECT_EQ(c->frequency(), 22050);
    // Counts frames, not values: the file holds 4410 values in two channels.
    EXPECT_EQ(c->samples(), 2205);
    EXPECT_FLOAT_EQ(c->length(), 0.1f);
    // 16384 / 32768 is 0.5 and -8192 / 32768 is -0.25. The tolerance also admits scaling by 32767.
    EXPECT_NEAR(c->data()[0], 0.5f, 1e-4f);
    EXPECT_NEAR(c->data()[1], -0.25f, 1e-4f);
    EXPECT_EQ(c->name(), "stereo");
}

TEST_F(ClipTest, ABrokenOrMissingFileGivesNoClipAndAClearError) {
    auto broken = dir_ / "broken.wav";
    // The temporary stream closes at the end of this statement, so the file is on disk before
    // LoadWav opens it.
    std::ofstream(broken, std::ios::binary) << "RIFF\x10\0\0\0WAVEnot a real wave file";
    std::string error;
    EXPECT_EQ(AudioClip::LoadWav(broken, &error), nullptr);
    EXPECT_NE(error.find(broken.string()), std::string::npos) << error;
    EXPECT_EQ(AudioClip::LoadWav(dir_ / "absent.wav", &error), nullptr);
    // The string still held the first error before this call. Looking for the second file's name
    // shows that it was replaced.
    EXPECT_NE(error.find("absent.wav"), std::string::npos) << error;
    // From the sound folder: null, and the error is logged once per name.
    EXPECT_EQ(AudioClip::Load("NoSuchSound"), nullptr);
    EXPECT_EQ(AudioClip::Load("NoSuchSound"), nullptr);
    EXPECT_EQ(log.count(LogType::Error, "NoSuchSound"), 1);
}

TEST_F(ClipTest, TheEnvironmentCanPointAtAnotherSoundFolder) {
    writeWav("Probe.wav", 1, 48000, std::vector<std::int16_t>(480, 1000));
    ::setenv("OSTREL_SOUND_DIR", dir_.c_str(), 1);
    // The variable is unset before the first assertion, since a failing ASSERT leaves the test at
    // once and would pass the folder on to later tests.
    auto c = AudioClip::Load("Probe");
    ::unsetenv("OSTREL_SOUND_DIR");
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->length(), 0.01f);
}

TEST_F(ClipTest, ClipsOfOtherShapesAreRefused) {
    // 60 values make ten whole frames of six channels, so the channel count is the only thing to
    // object to.
    EXPECT_EQ(AudioClip::Create("six", 6, 48000, std::vector<float>(60)), nullptr);
    EXPECT_EQ(AudioClip::Create("norate", 1, 0, std::vector<float>(60)), nullptr);
    EXPECT_EQ(log.count(LogType::Error, "not a clip"), 2);
}

} // namespace
