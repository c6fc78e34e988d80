// Sound catalogue: the cue table, direct entries and one-shot copies, the
// music tracks and their fades, the sound and music switches with their
// stored preferences, and the sound controllers.

#include "foundation/SoundCatalogue.h"
#include "foundation/SoundController.h"
#include "foundation/SoundManager.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/CaseName.h"
#include "support/EngineTest.h"
#include "support/EventSpy.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using Ostrel::Enums::Missiontype;
using Ostrel::Enums::SoundType;
using Ostrel::Platform::AudioSource;
using Ostrel::Platform::DataFolder;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::LogType;
using Ostrel::Platform::PlayerPrefs;
using Ostrel::Sound::Noise;
using Ostrel::Sound::SoundCatalogue;
using Ostrel::Sound::SoundController;
using Ostrel::Sound::SoundManager;
using Ostrel::Testing::EngineTest;
using Ostrel::Testing::EventSpy;
using Ostrel::Testing::TempFolder;

namespace {

using Labels = std::vector<std::string>;

// Raises the manager's static events and reads the audio sources afterwards to see what plays, at
// which pitch and volume. The fixture gives each test its own data folder and a new catalogue, so
// stored switches and running sounds don't carry over. playing() turns the state of all sources
// into sorted labels, so one comparison covers both the sounds that must play and those that must
// stay silent. Fades and the removal of one-shot copies need time, so those tests advance the
// driver between raising an event and checking it.
class SoundManagerTest : public EngineTest {
protected:
    // The body runs after the members declared below are initialised, so data already has its path
    // and the null manager is not written over the created one. The folder is set before the
    // preferences are reset, so that they are read from the test's own folder.
    SoundManagerTest() {
        DataFolder::Set(data.path());
        PlayerPrefs::Reset();
        manager = SoundCatalogue::Create();
    }
    // The preferences are reset while the temporary folder is still set. The data member is
    // destroyed after this body, so the folder outlives both calls.
    ~SoundManagerTest() override {
        PlayerPrefs::Reset();
        DataFolder::Set({});
    }

    // Every source that is playing: catalogue entries as "list[i]", one-shot
    // copies on the manager's object as "copy:<clip>", sorted.
    Labels playing() const {
        Labels out;
        // Pointers to the live lists, not copies, so a test that resizes or clears a list sees
        // that here. The names become part of the expected labels.
        const std::pair<const char*, const std::vector<Noise>*> lists[] = {
            {"musicSound", &manager->musicSound},
            {"buttonSound", &manager->buttonSound},
            {"commonSound", &manager->commonSound},
            {"jokerSound", &manager->jokerSound},
            {"inBoard_Objects", &manager->inBoard_Objects},
            {"inBoard_GameMechanics", &manager->inBoard_GameMechanics},
            {"inBoard_BombsRockets", &manager->inBoard_BombsRockets},
            {"uiSound", &manager->uiSound},
        };
        for (const auto& [name, list] : lists) {
            for (std::size_t i = 0; i < list->size(); ++i) {
                // There is no null check, so each entry must have a source, including a spare slot
                // that no cue uses.
                if ((*list)[i].audioClip->isPlaying()) out.push_back(std::string(name) + "[" + std::to_string(i) + "]");
            }
        }
        // Two copies of one clip give two equal labels, which is how a test can count overlapping
        // sounds.
        for (AudioSource* copy : copies()) {
            if (copy->isPlaying()) out.push_back("copy:" + copy->clip()->name());
        }
        // Sorting frees the result from the order of the lists and components. Expected labels
        // must be written in sorted order too, such as musicSound[0] before uiSound[6].
        std::sort(out.begin(), out.end());
        return out;
    }
    // Looks at the manager's own object alone. Tests that expect exactly one copy rely on the
    // catalogue's sources not being components of that object.
    std::vector<AudioSource*> copies() const { return manager->gameObject()->GetComponents<AudioSource>(); }
    // Borrows the source from its entry, without a range check. The pointer must not be kept past
    // a resize or clear of the list.
    static AudioSource* source(const std::vector<Noise>& list, int i) { return list[static_cast<std::size_t>(i)].audioClip.get(); }
    AudioSource* music(int i) const { return source(manager->musicSound, i); }

    TempFolder data{"ostrel-sound"};
    SoundManager* manager = nullptr;
};

// ---- The cue table of onSFX ----------------------------------------------------------

struct CueCase {
    SoundType type;
    // Must be in the order playing() returns; an empty list means that the cue is silent.
    Labels plays;
};

// The cue's name as SoundType spells it; a cue added later than this list is
// "SoundType<n>".
std::string CueName(SoundType type) {
    // The position in this array is the numeric value of the cue, so the order must follow
    // SoundType. A cue inserted in the middle of the enum shifts the names after it.
    static const char* const names[] = {"InGame", "InMenu", "Drop", "DropSingle", "Match", "Bomb", "Rocket",
                                        "BombPlus", "BigBomb", "BigBombPlus", "RocketPlus", "BigBombBom",
                                        "JokerToothBrush", "Whoosh", "BombSpecial", "UITicketReward",
                                        "UITicketSlider", "UITicketMidStarSlider", "JokerShower",
                                        "GeneratorWashHit", "WashBashBroken", "CoinSound", "CoinLongSound", "Slide",
                                        "SmallSlide", "JokerShuffle", "LockBreakable", "PreventLock"};
    const auto i = static_cast<std::size_t>(type);
    // With 28 names, value 27 gives PreventLock and value 28 would give SoundType28 instead of
    // reading past the array.
    return i < std::size(names) ? names[i] : "SoundType" + std::to_string(i);
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CueCase. Without it a failure would show the case as raw bytes.
void PrintTo(const CueCase& c, std::ostream* out) {
    *out << CueName(c.type) << " (SoundType " << static_cast<int>(c.type) << ") plays "
         << ::testing::PrintToString(c.plays);
}

// Each parameter runs with a newly built fixture, so no sound of an earlier cue can appear in the
// labels.
class SoundCueTable : public SoundManagerTest, public ::testing::WithParamInterface<CueCase> {};

TEST_P(SoundCueTable, EachCuePlaysItsEntryAndNothingElse) {
    // The pitch of 1.0 matters for Match: it lies below 1.4, so the table expects entry 2 and not
    // entry 3.
    SoundManager::onSFX.raise(GetParam().type, 1.0f);
    EXPECT_EQ(playing(), GetParam().plays);
    // A silent cue must also be silent in the log, which tells a cue that plays nothing by design
    // from one whose entry is missing.
    EXPECT_EQ(log.count(LogType::Error), 0);
}

// Whoosh, GeneratorWashHit and the two coin cues expect nothing here because their sounds come
// from events of their own, tested further down. The last argument builds the test names from
// CueName, and GoogleTest needs those to be unique and free of punctuation.
INSTANTIATE_TEST_SUITE_P(
    AllSoundTypes, SoundCueTable,
    ::testing::Values(CueCase{SoundType::InGame, {"musicSound[0]"}}, CueCase{SoundType::InMenu, {"musicSound[1]"}},
                      CueCase{SoundType::Drop, {"inBoard_GameMechanics[0]"}},
                      CueCase{SoundType::DropSingle, {"inBoard_GameMechanics[1]"}},
                      CueCase{SoundType::Match, {"inBoard_GameMechanics[2]"}},
                      CueCase{SoundType::Bomb, {"copy:Bomb"}}, CueCase{SoundType::Rocket, {"copy:Rocket"}},
                      CueCase{SoundType::BombPlus, {"copy:BombPlus"}}, CueCase{SoundType::BigBomb, {"copy:BigBomb"}},
                      CueCase{SoundType::BigBombPlus, {"copy:BigBombPlus"}},
                      CueCase{SoundType::RocketPlus, {"copy:RocketPlus"}},
                      CueCase{SoundType::BigBombBom, {"copy:BigBombBom"}},
                      CueCase{SoundType::JokerToothBrush, {"jokerSound[0]"}}, CueCase{SoundType::Whoosh, {}},
                      CueCase{SoundType::BombSpecial, {"copy:BombSpecial"}},
                      CueCase{SoundType::UITicketReward, {"copy:UITicketReward"}},
                      CueCase{SoundType::UITicketSlider, {"copy:UITicketSlider"}},
                      CueCase{SoundType::UITicketMidStarSlider, {"copy:UITicketMidStarSlider"}},
                      CueCase{SoundType::JokerShower, {"jokerSound[1]"}}, CueCase{SoundType::GeneratorWashHit, {}},
                      CueCase{SoundType::WashBashBroken, {"copy:WashBashBroken"}}, CueCase{SoundType::CoinSound, {}},
                      CueCase{SoundType::CoinLongSound, {}}, CueCase{SoundType::Slide, {"inBoard_GameMechanics[4]"}},
                      CueCase{SoundType::SmallSlide, {"inBoard_GameMechanics[5]"}},
                      CueCase{SoundType::JokerShuffle, {"jokerSound[2]"}},
                      CueCase{SoundType::LockBreakable, {"copy:LockBreakable"}},
                      CueCase{SoundType::PreventLock, {"inBoard_GameMechanics[6]"}}),
    Ostrel::Testing::CaseNames([](const CueCase& c) { return CueName(c.type); }));

TEST_F(SoundManagerTest, MatchPicksItsClipByPitchAndPlaysAtThatPitch) {
    struct Case {
        float pitch;
        // The border is 1.4 and belongs to the upper clip: 1.399 still picks entry 2, while 1.4
        // picks entry 3.
        int entry;
    } cases[] = {{1.336f, 2}, {1.399f, 2}, {1.4f, 3}, {1.402f, 3}};
    for (const Case& c : cases) {
        // Stops the entry started by the previous case, which would otherwise still be in the
        // labels. Going from 1.399 to 1.4, for example, both entries 2 and 3 would be listed.
        for (const Noise& n : manager->inBoard_GameMechanics) n.audioClip->Stop();
        SoundManager::onSFX.raise(SoundType::Match, c.pitch);
        EXPECT_EQ(playing(), Labels{"inBoard_GameMechanics[" + std::to_string(c.entry) + "]"}) << c.pitch;
        EXPECT_FLOAT_EQ(source(manager->inBoard_GameMechanics, c.entry)->pitch(), c.pitch);
    }
}

TEST_F(SoundManagerTest, DropsTakeARandomPitchInTheirRange) {
    for (int i = 0; i < 50; ++i) {
        // The given pitch of 5.0 lies outside both ranges, so the checks fail if it is used in
        // place of the random one. Repeating the draw 50 times gives a wrong range a good chance
        // to show.
        SoundManager::onSFX.raise(SoundType::Drop, 5.0f);
        SoundManager::onSFX.raise(SoundType::DropSingle, 5.0f);
        const float drop = source(manager->inBoard_GameMechanics, 0)->pitch();
        const float single = source(manager->inBoard_GameMechanics, 1)->pitch();
        EXPECT_TRUE(drop >= 0.6f && drop <= 1.0f) << drop;
        EXPECT_TRUE(single >= 0.5f && single <= 0.7f) << single;
    }
}

// ---- Direct entries and one-shot copies --------------------------------------------------

TEST_F(SoundManagerTest, CopiesOverlapWhileADirectEntryRestarts) {
    SoundManager::onSFX.raise(SoundType::Bomb, 1.0f);
    SoundManager::onSFX.raise(SoundType::Bomb, 1.0f);
    EXPECT_EQ(playing(), (Labels{"copy:Bomb", "copy:Bomb"}));

    AudioSource* slide = source(manager->inBoard_GameMechanics, 4);
    SoundManager::onSFX.raise(SoundType::Slide, 1.0f);
    driver.advance(6);
    // Makes sure that the slide has moved on from its start; otherwise the check after the second
    // raise would prove nothing about a restart.
    ASSERT_GT(slide->time(), 0.05f);
    SoundManager::onSFX.raise(SoundType::Slide, 1.0f);
    EXPECT_LT(slide->time(), 0.01f);
    const Labels now = playing();
    // The bomb copies may still be sounding at this point, so the slide's label is counted by
    // itself instead of comparing the whole list.
    EXPECT_EQ(std::count(now.begin(), now.end(), "inBoard_GameMechanics[4]"), 1);
}

TEST_F(SoundManagerTest, ACopyTakesTheEntrysSettingsAndLeavesAfterItsClip) {
    const Noise& bomb = manager->inBoard_BombsRockets[0];
    // Volume and pitch are changed on the entry before the cue, since the copy takes its settings
    // from the entry as it stands when raised. The pitch of 1.0 sent with the cue is not used.
    bomb.audioClip->setVolume(0.35f);
    bomb.audioClip->setPitch(1.5f);
    SoundManager::onSFX.raise(SoundType::Bomb, 1.0f);
    ASSERT_EQ(copies().size(), 1u);
    AudioSource* copy = copies()[0];
    EXPECT_EQ(copy->clip(), bomb.audioClip->clip());
    EXPECT_FLOAT_EQ(copy->volume(), 0.35f);
    EXPECT_FLOAT_EQ(copy->pitch(), 1.5f);
    EXPECT_FALSE(bomb.audioClip->isPlaying()); // the entry itself stays quiet

    // The copy's life follows the clip's plain length, not its pitch. At pitch 1.5 a clip of 3
    // seconds is heard for 2, yet the copy stays until about 3. The checks at 0.05 seconds before
    // and after the length leave room for whole frames.
    const double length = bomb.audioClip->clip()->length();
    driver.advanceSeconds(length - 0.05);
    EXPECT_EQ(copies().size(), 1u);
    driver.advanceSeconds(0.1);
    EXPECT_TRUE(copies().empty());
}

// Each row raises one event on a quiet manager. OnPlayCoinSound accepts two cues, the long coin as
// a direct entry and the short one as a copy, and ignores any other type. The egg goal is the one
// row that yields two copies.
TEST_F(SoundManagerTest, OtherEventsPlayTheirEntries) {
    struct Case {
        const char* what;
        std::function<void()> raise;
        Labels plays;
    } cases[] = {
        {"button", [] { SoundManager::OnButtonSFX.raise(); }, {"uiSound[0]"}},
        {"whoosh", [] { SoundManager::OnWhooshSFX.raise(1.2f, 0.3f); }, {"commonSound[0]"}},
        {"big-bomb whoosh", [] { SoundManager::OnBigbombWhooshSFX.raise(0.8f, 0.6f); }, {"commonSound[2]"}},
        {"wash loop", [] { SoundManager::OnGeneratorWashSFX.raise(true); }, {"inBoard_Objects[1]"}},
        {"long coin", [] { SoundManager::OnPlayCoinSound.raise(SoundType::CoinLongSound); }, {"uiSound[5]"}},
        {"coin", [] { SoundManager::OnPlayCoinSound.raise(SoundType::CoinSound); }, {"copy:CoinSound"}},
        {"coin, other type", [] { SoundManager::OnPlayCoinSound.raise(SoundType::Bomb); }, {}},
        {"interface hit", [] { SoundManager::OnUIHitSFX.raise(); }, {"copy:UIHit"}},
        {"bomb placed", [] { SoundManager::OnBombInitSFX.raise(); }, {"copy:BombPlaced"}},
        {"mobile breakable", [] { SoundManager::OnMissionSFX.raise(Missiontype::MobileBreakable, 0.1f, 2.0f); },
         {"copy:MobileBreakableHit"}},
        {"egg", [] { SoundManager::OnMissionSFX.raise(Missiontype::Egg, 0.1f, 2.0f); },
         {"copy:EggHit", "copy:EggHit"}},
        {"wash bash", [] { SoundManager::OnMissionSFX.raise(Missiontype::WashBash, 0.15f, 1.1f); },
         {"copy:WashBashHit"}},
        {"generator", [] { SoundManager::OnMissionSFX.raise(Missiontype::Generator, 0.1f, 2.0f); },
         {"copy:GeneratorWashHit"}},
        {"other goal", [] { SoundManager::OnMissionSFX.raise(Missiontype::Red, 1.0f, 1.0f); }, {}},
    };
    for (const Case& c : cases) {
        c.raise();
        EXPECT_EQ(playing(), c.plays) << c.what;
        // copies() returns a vector of its own, so destroying components does not disturb the
        // loop.
        for (AudioSource* copy : copies()) Ostrel::Platform::Object::Destroy(copy);
        // These three lists hold all the direct entries that the rows above start; the other
        // sounds are copies and were destroyed already.
        for (const auto* list : {&manager->uiSound, &manager->commonSound, &manager->inBoard_Objects}) {
            for (const Noise& n : *list) n.audioClip->Stop();
        }
        // Lets a frame pass so that the destroyed copies are gone before the next row reads the
        // labels.
        driver.advance();
    }
    EXPECT_EQ(log.count(LogType::Error), 0);
}

TEST_F(SoundManagerTest, WhooshTakesTheGivenPitchAndVolume) {
    SoundManager::OnWhooshSFX.raise(1.2f, 0.3f);
    // The two events use separate entries, 0 and 2, so the second raise must leave the first one's
    // pitch and volume alone.
    SoundManager::OnBigbombWhooshSFX.raise(0.8f, 0.6f);
    EXPECT_FLOAT_EQ(source(manager->commonSound, 0)->pitch(), 1.2f);
    EXPECT_FLOAT_EQ(source(manager->commonSound, 0)->volume(), 0.3f);
    EXPECT_FLOAT_EQ(source(manager->commonSound, 2)->pitch(), 0.8f);
    EXPECT_FLOAT_EQ(source(manager->commonSound, 2)->volume(), 0.6f);
}

TEST_F(SoundManagerTest, GoalHitsUseTheEntrysOrTheGivenSettings) {
    // Clears the copies of the previous hit and then returns those of this one. The pointers are
    // good until the next call, which destroys them.
    const auto hit = [&](Missiontype type, float volume, float pitch) {
        for (AudioSource* copy : copies()) Ostrel::Platform::Object::Destroy(copy);
        driver.advance();
        SoundManager::OnMissionSFX.raise(type, volume, pitch);
        return copies();
    };
    const float eggVolume = source(manager->inBoard_Objects, 0)->volume();
    // The entry's pitch is set apart from the 2.0 sent with the hit, so the first copy shows which
    // of the two it took.
    source(manager->inBoard_Objects, 0)->setPitch(1.25f);
    for (int i = 0; i < 20; ++i) {
        auto egg = hit(Missiontype::Egg, 0.1f, 2.0f);
        ASSERT_EQ(egg.size(), 2u);
        EXPECT_FLOAT_EQ(egg[0]->pitch(), 1.25f);
        // The second egg copy draws its own pitch from 0.5 to 0.9 while keeping the entry's
        // volume. The loop repeats the hit 20 times because the value is random.
        EXPECT_TRUE(egg[1]->pitch() >= 0.5f && egg[1]->pitch() <= 0.9f) << egg[1]->pitch();
        EXPECT_FLOAT_EQ(egg[0]->volume(), eggVolume);
        EXPECT_FLOAT_EQ(egg[1]->volume(), eggVolume);
    }

    auto washBash = hit(Missiontype::WashBash, 0.15f, 1.1f);
    ASSERT_EQ(washBash.size(), 1u);
    // Wash bash is the goal that does use the volume and pitch sent with the event.
    EXPECT_FLOAT_EQ(washBash[0]->volume(), 0.15f);
    EXPECT_FLOAT_EQ(washBash[0]->pitch(), 1.1f);

    // Three candidates are kept apart: 1.7 on the entry, 2.0 in the event and the expected 1.0.
    // The copy keeps the entry's volume but plays at normal pitch.
    source(manager->inBoard_Objects, 5)->setPitch(1.7f);
    auto mobile = hit(Missiontype::MobileBreakable, 0.1f, 2.0f);
    ASSERT_EQ(mobile.size(), 1u);
    EXPECT_FLOAT_EQ(mobile[0]->volume(), source(manager->inBoard_Objects, 5)->volume());
    EXPECT_FLOAT_EQ(mobile[0]->pitch(), 1.0f);

    // The generator hit follows the same rule as the mobile breakable: volume from the entry,
    // pitch fixed at 1.0.
    source(manager->inBoard_Objects, 2)->setPitch(1.7f);
    auto generator = hit(Missiontype::Generator, 0.1f, 2.0f);
    ASSERT_EQ(generator.size(), 1u);
    EXPECT_FLOAT_EQ(generator[0]->volume(), source(manager->inBoard_Objects, 2)->volume());
    EXPECT_FLOAT_EQ(generator[0]->pitch(), 1.0f);
}

// ---- Sound switch ---------------------------------------------------------------------------

TEST_F(SoundManagerTest, WithSoundOffOnlyTheMusicCuesStillSwitchTheMusic) {
    SoundManager::onSoundOnOff.raise(false);
    // Relies on InGame and InMenu having values below Drop, so that the loop raises the effect
    // cues and leaves out the two music cues.
    for (int t = static_cast<int>(SoundType::Drop); t <= static_cast<int>(SoundType::PreventLock); ++t) {
        SoundManager::onSFX.raise(static_cast<SoundType>(t), 1.5f);
    }
    SoundManager::OnButtonSFX.raise();
    SoundManager::OnWhooshSFX.raise(1, 1);
    SoundManager::OnBigbombWhooshSFX.raise(1, 1);
    SoundManager::OnGeneratorWashSFX.raise(true);
    SoundManager::OnPlayCoinSound.raise(SoundType::CoinSound);
    SoundManager::OnPlayCoinSound.raise(SoundType::CoinLongSound);
    SoundManager::OnUIHitSFX.raise();
    SoundManager::OnBombInitSFX.raise();
    SoundManager::OnMissionSFX.raise(Missiontype::Egg, 1, 1);
    EXPECT_EQ(playing(), Labels{});

    // Scene music answers to the music switch, so it starts, and swaps tracks, although sound is
    // off.
    SoundManager::onSFX.raise(SoundType::InGame, 1.0f);
    EXPECT_EQ(playing(), Labels{"musicSound[0]"});
    SoundManager::onSFX.raise(SoundType::InMenu, 1.0f);
    EXPECT_EQ(playing(), Labels{"musicSound[1]"});
}

TEST_F(SoundManagerTest, TheWashLoopKeepsRunningWhenStoppedWithSoundOff) {
    SoundManager::OnGeneratorWashSFX.raise(true);
    SoundManager::onSoundOnOff.raise(false);
    // With sound off the request to stop is ignored, and so is the scene cue that follows; the
    // loop therefore still runs a second later.
    SoundManager::OnGeneratorWashSFX.raise(false);
    SoundManager::onSFX.raise(SoundType::InGame, 1.0f);
    driver.advanceSeconds(1.0);
    EXPECT_TRUE(source(manager->inBoard_Objects, 1)->isPlaying());

    // Sound has to be on again before a scene cue stops the loop.
    SoundManager::onSoundOnOff.raise(true);
    SoundManager::onSFX.raise(SoundType::InMenu, 1.0f); // a scene change stops it
    EXPECT_FALSE(source(manager->inBoard_Objects, 1)->isPlaying());
}

TEST_F(SoundManagerTest, TheSoundSwitchLeavesSoundsAlreadyPlaying) {
    SoundManager::onSFX.raise(SoundType::Slide, 1.0f);
    SoundManager::onSoundOnOff.raise(false);
    // The switch decides whether a new sound may start. One already running is neither stopped nor
    // muted.
    EXPECT_TRUE(source(manager->inBoard_GameMechanics, 4)->isPlaying());
    EXPECT_FALSE(source(manager->inBoard_GameMechanics, 4)->mute());
}

// ---- Music ------------------------------------------------------------------------------------

TEST_F(SoundManagerTest, SceneCuesSwapTheTracksAtFullVolume) {
    // A low volume, as a fade might leave it, must not survive the next scene cue. The menu track
    // is started first so that the game cue has something to replace.
    music(0)->setVolume(0.2f);
    SoundManager::onSFX.raise(SoundType::InMenu, 1.0f);
    SoundManager::onSFX.raise(SoundType::InGame, 1.0f);
    EXPECT_EQ(playing(), Labels{"musicSound[0]"});
    EXPECT_FLOAT_EQ(music(0)->volume(), 1.0f);
    EXPECT_TRUE(music(0)->loop());
    EXPECT_TRUE(music(1)->loop());
}

TEST_F(SoundManagerTest, AScenePassFadesTheTrackOutAndStopsIt) {
    SoundManager::onSFX.raise(SoundType::InMenu, 1.0f);
    // The arguments are the index of the track and the length of the fade in seconds.
    SoundManager::OnSceneMusicPass.raise(1, 1.0f);
    std::vector<float> volumes;
    for (int i = 0; i < 10; ++i) {
        driver.advanceSeconds(0.1);
        volumes.push_back(music(1)->volume());
    }
    // Read backwards the volumes must ascend, which means that they never rise in time. Equal
    // neighbours are allowed.
    EXPECT_TRUE(std::is_sorted(volumes.rbegin(), volumes.rend()));
    // Sample 3 is taken at about 0.4 of the 1 second fade. A value strictly between 0 and 1 rules
    // out a sudden cut.
    EXPECT_GT(volumes[3], 0.0f);
    EXPECT_LT(volumes[3], 1.0f);
    // One more step, to about 1.1 seconds, gives the fade room to finish despite frame rounding.
    driver.advanceSeconds(0.1);
    EXPECT_FLOAT_EQ(music(1)->volume(), 0.0f);
    EXPECT_FALSE(music(1)->isPlaying());
}

TEST_F(SoundManagerTest, ATrackStartedAgainIsNotSilencedByItsOldFade) {
    SoundManager::onSFX.raise(SoundType::InMenu, 1.0f);
    SoundManager::OnSceneMusicPass.raise(1, 1.0f); // the prize wheel opens
    driver.advanceSeconds(0.4);
    SoundManager::OnSetMainSFX.raise(false); // and closes again
    // The old fade would have ended 0.6 seconds into this wait. If it were still running, it would
    // bring the volume to 0 and stop the track.
    driver.advanceSeconds(1.5);
    EXPECT_TRUE(music(1)->isPlaying());
    EXPECT_FLOAT_EQ(music(1)->volume(), 1.0f);

    SoundManager::OnSceneMusicPass.raise(1, 1.0f); // off to a level
    driver.advanceSeconds(0.4);
    // The same rule holds when a scene cue, not OnSetMainSFX, starts the track again.
    SoundManager::onSFX.raise(SoundType::InMenu, 1.0f); // straight back
    driver.advanceSeconds(1.5);
    EXPECT_TRUE(music(1)->isPlaying());
    EXPECT_FLOAT_EQ(music(1)->volume(), 1.0f);
}

TEST_F(SoundManagerTest, TheWinFadesTheGameMusicAndPlaysTheWinSound) {
    SoundManager::onSFX.raise(SoundType::InGame, 1.0f);
    SoundManager::onSoundOnOff.raise(false); // the win sound follows the music switch
    SoundManager::OnPlayWinSFX.raise(true);
    EXPECT_EQ(playing(), (Labels{"musicSound[0]", "uiSound[6]"}));
    driver.advanceSeconds(0.1);
    EXPECT_GT(music(0)->volume(), 0.0f);
    EXPECT_LT(music(0)->volume(), 1.0f);
    // About 0.25 seconds have passed since the win, so this fade is much shorter than the scene
    // pass tested above.
    driver.advanceSeconds(0.15);
    EXPECT_FLOAT_EQ(music(0)->volume(), 0.0f);
    // Unlike a scene pass, the win leaves the track running at volume 0.
    EXPECT_TRUE(music(0)->isPlaying());

    SoundManager::OnPlayWinSFX.raise(false);
    EXPECT_FALSE(source(manager->uiSound, 6)->isPlaying());
}

TEST_F(SoundManagerTest, WithMusicOffTheMusicEventsDoNothing) {
    SoundManager::onSFX.raise(SoundType::InMenu, 1.0f);
    SoundManager::onMusicOnOff.raise(false, 0.0f, 0.0f);
    SoundManager::OnSceneMusicPass.raise(1, 0.5f);
    SoundManager::OnPlayWinSFX.raise(true);
    // Waits longer than the 0.5 second fade. Had the pass been accepted, the track would have
    // stopped and dropped out of the labels.
    driver.advanceSeconds(1.0);
    EXPECT_EQ(playing(), Labels{"musicSound[1]"}); // muted, still running
    EXPECT_TRUE(music(1)->mute());
    EXPECT_FLOAT_EQ(music(1)->volume(), 0.0f);

    // The muted track still counts as playing, so it is stopped by hand; any label after the next
    // two events would then mean that one of them started music.
    music(1)->Stop();
    SoundManager::OnSetMainSFX.raise(false);
    SoundManager::onSFX.raise(SoundType::InGame, 1.0f);
    EXPECT_EQ(playing(), Labels{});
}

TEST_F(SoundManagerTest, TheMusicSwitchMutesAndSetsTheTrackVolumes) {
    SoundManager::onMusicOnOff.raise(false, 0.0f, 0.0f);
    EXPECT_FALSE(manager->ismusicOn);
    EXPECT_TRUE(music(0)->mute() && music(1)->mute());
    EXPECT_FLOAT_EQ(music(0)->volume(), 0.0f);

    // After the switch itself come the volumes of track 0 and track 1, here 1.0 and 0.5.
    SoundManager::onMusicOnOff.raise(true, 1.0f, 0.5f);
    EXPECT_TRUE(manager->ismusicOn);
    EXPECT_FALSE(music(0)->mute() || music(1)->mute());
    EXPECT_FLOAT_EQ(music(0)->volume(), 1.0f);
    EXPECT_FLOAT_EQ(music(1)->volume(), 0.5f);
    // The volume from the switch lasts until the next scene cue, which raises the menu track from
    // 0.5 to 1.0.
    SoundManager::onSFX.raise(SoundType::InMenu, 1.0f);
    EXPECT_FLOAT_EQ(music(1)->volume(), 1.0f);
}

// ---- Switch query, stored switches, controllers -----------------------------------------------

TEST_F(SoundManagerTest, SetSoundAnswersTheAskedSwitch) {
    SoundManager::onSoundOnOff.raise(false);
    // The argument chooses the switch: false asks for sound and true asks for music. The two are
    // set to opposite values so that a mix-up would show.
    EXPECT_FALSE(SoundManager::OnSetSound.raise(false));
    EXPECT_TRUE(SoundManager::OnSetSound.raise(true));
    SoundManager::onSoundOnOff.raise(true);
    SoundManager::onMusicOnOff.raise(false, 0, 0);
    EXPECT_TRUE(SoundManager::OnSetSound.raise(false));
    EXPECT_FALSE(SoundManager::OnSetSound.raise(true));
}

TEST_F(SoundManagerTest, StoredSwitchesDefaultOnAndReachTheManager) {
    EXPECT_TRUE(SoundManager::StoredSoundOn());
    EXPECT_TRUE(SoundManager::StoredMusicOn());
    {
        EventSpy music(SoundManager::onMusicOnOff);
        SoundManager::ApplyStoredSwitches();
        // Applying the stored values raises the music event once, with volumes 1.0 and 0.5 when
        // music is on.
        ASSERT_EQ(music.count(), 1u);
        EXPECT_EQ(music.last(), std::make_tuple(true, 1.0f, 0.5f));
    }
    EXPECT_TRUE(manager->isSoundOn && manager->ismusicOn);

    // Saving also reaches the manager at once, without a call to ApplyStoredSwitches.
    SoundManager::SaveSoundOnOff(false);
    SoundManager::SaveMusicOnOff(false);
    EXPECT_FALSE(manager->isSoundOn || manager->ismusicOn);

    // Back from the file, as on the next run.
    PlayerPrefs::Reset();
    // The fallback of -1 separates a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Music", -1), 0);
    // Turns sound on in the manager without storing it, so that applying the stored 0 has
    // something to change back.
    SoundManager::onSoundOnOff.raise(true);
    {
        EventSpy music(SoundManager::onMusicOnOff);
        SoundManager::ApplyStoredSwitches();
        EXPECT_EQ(music.last(), std::make_tuple(false, 0.0f, 0.0f));
    }
    EXPECT_FALSE(manager->isSoundOn || manager->ismusicOn);

    SoundManager::SaveSoundOnOff(true);
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 1);
    EXPECT_TRUE(manager->isSoundOn);
}

TEST_F(SoundManagerTest, AnyStoredValueButOneReadsAsOff) {
    // On means exactly 1: neither 2 nor -1 counts, although both are non-zero.
    PlayerPrefs::SetInt("Sound", 2);
    PlayerPrefs::SetInt("Music", -1);
    EXPECT_FALSE(SoundManager::StoredSoundOn());
    EXPECT_FALSE(SoundManager::StoredMusicOn());
}

TEST_F(SoundManagerTest, ControllersFollowTheirSwitchWhenTheSoundSwitchChanges) {
    // Source and isMusic are filled in before the first frame, because the controller applies its
    // switch when it starts.
    const auto controller = [](bool isMusic) {
        GameObject* object = GameObject::Create(isMusic ? "Ambient music" : "Ambient sound");
        auto* src = object->AddComponent<AudioSource>();
        auto* c = object->AddComponent<SoundController>();
        c->source = src;
        c->isMusic = isMusic;
        return c;
    };
    SoundController* sound = controller(false);
    SoundController* music = controller(true);
    SoundManager::onMusicOnOff.raise(false, 0, 0);
    SoundManager::onSoundOnOff.raise(false); // before the scene starts
    driver.advance();
    EXPECT_TRUE(sound->source->mute());
    EXPECT_TRUE(music->source->mute()); // applied once at start

    SoundManager::onMusicOnOff.raise(true, 1, 0.5f); // raises nothing for controllers
    EXPECT_TRUE(music->source->mute());
    // This one event makes both controllers look up their switches again, so the music source is
    // unmuted here and not when music came back on.
    SoundManager::onSoundOnOff.raise(true);
    EXPECT_FALSE(sound->source->mute());
    EXPECT_FALSE(music->source->mute());

    // A disabled controller no longer follows the switch, so its source stays unmuted with sound
    // off. The music controller is still enabled, hence the handler that remains.
    sound->setEnabled(false);
    SoundManager::onSoundOnOff.raise(false);
    EXPECT_FALSE(sound->source->mute());
    EXPECT_TRUE(SoundManager::OnMuteSound.hasHandlers());
}

// ---- Lifecycle and a broken catalogue --------------------------------------------------------

TEST_F(SoundManagerTest, ADisabledManagerListensToNothing) {
    manager->setEnabled(false);
    EXPECT_FALSE(SoundManager::onSFX.hasHandlers());
    EXPECT_FALSE(SoundManager::OnSetSound.hasHandlers());
    EXPECT_FALSE(SoundManager::onSoundOnOff.hasHandlers());
    // With no handler attached the raise does nothing, so callers need not check for a manager.
    SoundManager::onSFX.raise(SoundType::Bomb, 1.0f);
    EXPECT_EQ(playing(), Labels{});
    manager->setEnabled(true);
    // Exactly one handler shows that enabling again doesn't subscribe twice, which would play each
    // cue double.
    EXPECT_EQ(SoundManager::onSFX.handlerCount(), 1u);
}

TEST_F(SoundManagerTest, AMissingEntryIsReportedNotPlayed) {
    // Leaves entries 0 and 1, while BigBombBom needs entry 6. With the music list cleared, the
    // game cue, the fade of track 7 and the music switch all meet missing tracks.
    manager->inBoard_BombsRockets.resize(2);
    manager->musicSound.clear();
    SoundManager::onSFX.raise(SoundType::BigBombBom, 1.0f);
    SoundManager::onSFX.raise(SoundType::InGame, 1.0f);
    SoundManager::OnSceneMusicPass.raise(7, 1.0f);
    SoundManager::onMusicOnOff.raise(true, 1, 0.5f);
    EXPECT_EQ(playing(), Labels{});
    // At least one matching error is enough, so a repeated report does not break the test.
    EXPECT_GE(log.count(LogType::Error, "inBoard_BombsRockets entry 6"), 1);
    EXPECT_GE(log.count(LogType::Error, "musicSound entry 7"), 1);
}

TEST(SoundCatalogueTest, EveryEntryNamesAClipOrIsASpareSlot) {
    int spares = 0;
    for (const SoundCatalogue::Entry& e : SoundCatalogue::Entries()) {
        if (e.clip.empty()) ++spares;
    }
    // A spare slot holds its place so that the entries after it keep their indices, such as
    // commonSound 2 for the big-bomb whoosh. A new entry left without a clip name would raise the
    // count and fail here.
    EXPECT_EQ(spares, 1); // commonSound 1, which no code plays
}

} // namespace
