// The settings controls: the sound and music switches kept in the record
// and the device, the account and notification state shown from the
// record, the restart of a level, and the animated switch.

#include "backend/FieldWriteStub.h"
#include "events/BoardEvents.h"
#include "events/TimeManagerEvents.h"
#include "foundation/SoundManager.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Reachability.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Toggle.h"
#include "support/EventSpy.h"
#include "support/TempFolder.h"
#include "ui/SettingsManager.h"
#include "ui/SwitchToggle.h"
#include "UIManagerRig.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Ostrel::Testing {
namespace {
using Platform::FieldMap;
using Platform::FieldValue;
using Platform::PlayerPrefs;
using Settings::SettingsManager;
using Settings::SwitchToggle;
using Sound::SoundManager;

// The manager is built on an inactive object, so a test can store preferences or attach spies
// before Start brings it to life. Tests then act through Load, the manager's own methods and the
// static events, and read the outcome from the buttons, PlayerPrefs, the overlay depth and the
// write stub.
class SettingsFixture : public UIManagerRig {
protected:
    SettingsFixture() {
        // The folder is redirected before the preferences are reset, and the destructor goes the
        // other way round, so both resets run while the temporary folder is in place.
        Platform::DataFolder::Set(data.path());
        PlayerPrefs::Reset();
        Build();
    }
    // A settings manager on buttons of its own, not yet enabled.
    void Build() {
        // Null on the first call, from the constructor. Later calls come from the table test,
        // which wants a fresh manager for each case.
        if (holder) Platform::Object::Destroy(holder);
        holder = GameObject::Create("Settings");
        // Switched off before the component is added, so the manager is not enabled until Start,
        // when all the fields below have been filled in.
        holder->SetActive(false);
        settings = holder->AddComponent<SettingsManager>();
        // Each button gets a child object of its own, so hiding one half of a pair leaves the
        // other half alone.
        const auto button = [this](const char* name) {
            return Obj(name, holder)->AddComponent<Button>();
        };
        settings->soundOn = button("SoundOn");
        settings->soundOff = button("SoundOff");
        settings->musicOn = button("MusicOn");
        settings->musicOff = button("MusicOff");
        settings->mainSoundOn = button("MainSoundOn");
        settings->mainSoundOff = button("MainSoundOff");
        settings->mainMusicOn = button("MainMusicOn");
        settings->mainMusicOff = button("MainMusicOff");
        // The Apple pair is held as plain objects and the Facebook pair as buttons; the tests pass
        // both kinds to Shown.
        settings->appleSignIn = Obj("AppleSignIn", holder);
        settings->appleSignOut = Obj("AppleSignOut", holder);
        settings->facebookSignIn = button("FacebookSignIn");
        settings->facebookSignOut = button("FacebookSignOut");
        GameObject* toggleObject = Obj("NotificationToggle", holder);
        settings->notificationToggle = toggleObject->AddComponent<Platform::Toggle>();
    }
    ~SettingsFixture() override {
        PlayerPrefs::Reset();
        Platform::DataFolder::Set({});
    }

    // The interface's overlay and the settings manager's first frame.
    void Start() {
        // Start may be called once per case, and one test starts the interface itself first, so
        // StartUi runs only while the interface's object is still inactive.
        if (!ui->gameObject()->activeSelf()) StartUi();
        holder->SetActive(true);
        driver.advance(1);
    }
    void Load(const FieldMap& record) {
        DataBaseManager::OnDataLoaded.raise(record);
        // A load writes fields back, so a few frames are left for those writes to be answered
        // before a test looks at the result.
        driver.advance(3);
    }

    // Which half of each pair shows, in both menus at once.
    std::optional<bool> SoundShown() const { return PairShown(settings->soundOn.get(), settings->soundOff.get(), settings->mainSoundOn.get(), settings->mainSoundOff.get()); }
    std::optional<bool> MusicShown() const { return PairShown(settings->musicOn.get(), settings->musicOff.get(), settings->mainMusicOn.get(), settings->mainMusicOff.get()); }
    // On shown and off hidden in both menus gives true, the reverse in both gives false. An empty
    // optional equals neither, so a check such as EXPECT_EQ(SoundShown(), true) also fails when
    // only one button or one menu was updated.
    static std::optional<bool> PairShown(Button* on, Button* off, Button* mainOn, Button* mainOff) {
        const bool a = Shown(on), b = Shown(off), c = Shown(mainOn), d = Shown(mainOff);
        if (a == b || c == d || a != c) return std::nullopt; // not exactly one of each, or the menus disagree
        return a;
    }

    // Members are created before the constructor's body and destroyed after the destructor's, so
    // the folder exists whenever either of them uses or clears the path.
    TempFolder data{"ostrel-settings"};
    FieldWriteStub store;
    GameObject* holder = nullptr;
    // Belongs to holder, and Build replaces the two together, so a copy of this pointer must not
    // be kept across a Build.
    SettingsManager* settings = nullptr;
};

// Fields that are not listed stay absent from the map, which the tests treat differently from a
// stored 0. A key given twice keeps its last value.
FieldMap Record(std::initializer_list<std::pair<const char*, std::int64_t>> fields) {
    FieldMap record;
    for (auto [key, value] : fields) record[key] = FieldValue(value);
    return record;
}

// ---- Before and after the record --------------------------------------------------

TEST_F(SettingsFixture, TheRecordDecidesTheSwitchesAndIsWrittenAgainAtEveryLoad) {
    struct Case {
        const char* name;
        int soundPref, musicPref; // -1: never stored
        FieldMap record;
        std::map<std::string, std::int64_t> writes; // of "settings", in any order
        bool soundOn, musicOn;                     // shown, stored and heard after the load
        bool appleLinked, socialLinked;
    };
    // The record wins in both directions: device sound 1 with record 0 ends off, and device music
    // 0 with record 1 ends on. Sound and music are written at every load even when unchanged,
    // while the two link fields are written, as 0, only when the record lacks them.
    const std::vector<Case> cases = {
        {"a new player", -1, -1, {}, {{"settings/s", 1}, {"settings/m", 1}, {"settings/al", 0}, {"settings/fl", 0}},
         true, true, false, false},
        {"the record turned sound off", 1, 1, Record({{"settings/s", 0}, {"settings/m", 1}, {"settings/al", 0}, {"settings/fl", 0}}),
         {{"settings/s", 0}, {"settings/m", 1}}, false, true, false, false},
        {"the device had music off", 1, 0, Record({{"settings/s", 1}, {"settings/m", 1}, {"settings/al", 1}, {"settings/fl", 1}}),
         {{"settings/s", 1}, {"settings/m", 1}}, true, true, true, true},
        {"both off in the record", 1, 1, Record({{"settings/s", 0}, {"settings/m", 0}, {"settings/al", 1}, {"settings/fl", 0}}),
         {{"settings/s", 0}, {"settings/m", 0}}, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's load stored both preferences. Without this wipe, -1 would no longer
        // mean "never stored" in the next case.
        PlayerPrefs::DeleteAll();
        if (c.soundPref >= 0) PlayerPrefs::SetInt("Sound", c.soundPref);
        if (c.musicPref >= 0) PlayerPrefs::SetInt("Music", c.musicPref);
        store.writes.clear();
        // Attached before the manager starts, so the spies also catch what the start raises. That
        // is why the checks below read last() and do not ask for an exact count.
        EventSpy sound(SoundManager::onSoundOnOff);
        EventSpy music(SoundManager::onMusicOnOff);
        Build();
        Start();
        // Before the record: the device's choices.
        EXPECT_EQ(SoundShown(), c.soundPref != 0);
        // A value of -1 is also different from 0, so a preference that was never stored is
        // expected to show as on; only a stored 0 shows off.
        EXPECT_EQ(MusicShown(), c.musicPref != 0);
        DataBaseManager::OnDataLoaded.raise(c.record);
        driver.advance(3);

        // The map makes the order of the writes irrelevant. It also folds repeated writes of one
        // key into the last value, so it does not count them.
        std::map<std::string, std::int64_t> written;
        for (const auto& w : store.writes) written[w.key] = w.value.AsInteger();
        EXPECT_EQ(written, c.writes);
        EXPECT_EQ(SoundShown(), c.soundOn);
        EXPECT_EQ(MusicShown(), c.musicOn);
        // The fallback of -1 matches neither expected value, so a preference that was not stored
        // at all fails here too.
        EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), c.soundOn ? 1 : 0);
        EXPECT_EQ(PlayerPrefs::GetInt("Music", -1), c.musicOn ? 1 : 0);
        ASSERT_GT(sound.count(), 0u);
        EXPECT_EQ(std::get<0>(sound.last()), c.soundOn);
        ASSERT_GT(music.count(), 0u);
        // The two numbers travel with the switch state: 1 and 0.5 when on, 0 and 0 when off. All
        // are exact as floats, so no tolerance is needed.
        EXPECT_EQ(music.last(), c.musicOn ? std::make_tuple(true, 1.0f, 0.5f) : std::make_tuple(false, 0.0f, 0.0f));
        EXPECT_EQ(Shown(settings->appleSignOut.get()), c.appleLinked);
        // Between two bools, "not equal" means exactly one of the pair shows; both visible or both
        // hidden fails.
        EXPECT_NE(Shown(settings->appleSignIn.get()), c.appleLinked);
        EXPECT_EQ(Shown(settings->facebookSignOut.get()), c.socialLinked);
        EXPECT_NE(Shown(settings->facebookSignIn.get()), c.socialLinked);
        // Every cover raised during the load must have been lowered again, or the overlay would go
        // on blocking the menu.
        EXPECT_EQ(ui->DataLoadDepth(), 0);
    }
}

TEST_F(SettingsFixture, ValuesOtherThanZeroOrOneChangeNothing) {
    Start();
    // Cleared after the start, so the empty check below speaks for the load alone.
    store.writes.clear();
    // Sound, music and the Apple link are out of range (2, 7 and 3) while the Facebook link is a
    // valid 0. Nothing is written, not even a corrected value for the bad ones.
    Load(Record({{"settings/s", 2}, {"settings/m", 7}, {"settings/al", 3}, {"settings/fl", 0}}));
    EXPECT_TRUE(store.writes.empty());
    EXPECT_EQ(SoundShown(), true); // as the device showed them
    EXPECT_EQ(MusicShown(), true);
    EXPECT_TRUE(Shown(settings->appleSignIn.get()) && Shown(settings->appleSignOut.get())); // as the scene left them
}

// ---- A switch's write ---------------------------------------------------------------

TEST_F(SettingsFixture, AFailedSwitchWriteChangesNothingAndLiftsOnlyItsOwnCover) {
    struct Case {
        const char* name;
        bool offline;
        bool otherCoverOpen; // another write's cover is up meanwhile
    };
    Start();
    for (const Case& c : std::vector<Case>{{"online", false, false},
                                           {"offline", true, false},
                                           {"online, with another write under way", false, true},
                                           {"offline, with another write under way", true, true}}) {
        SCOPED_TRACE(c.name);
        // Puts both switches back to on, so each case starts from the same state.
        Load(Record({{"settings/s", 1}, {"settings/m", 1}, {"settings/al", 0}, {"settings/fl", 0}}));
        Platform::Reachability::SetOffline(c.offline);
        if (c.otherCoverOpen) UIManager::OnControlDataLoadPanel.raise(true);
        // Armed after Load because the load itself writes these two keys; armed earlier, the
        // failures would meet those writes and not the switches'.
        store.failKey("settings/s");
        store.failKey("settings/m");
        // Attached after Load as well, so a count of 0 means that the two presses raised nothing.
        EventSpy sound(SoundManager::onSoundOnOff);
        EventSpy music(SoundManager::onMusicOnOff);

        settings->SoundOff();
        settings->MusicOff();
        // Covers are counted, and each write adds one as soon as it starts: 0 + 2 = 2, or 1 + 2 =
        // 3 beside the other write. When both fail, each takes off its own, so 3 - 2 = 1 is left
        // and the panel stays up for the other write.
        EXPECT_EQ(ui->DataLoadDepth(), c.otherCoverOpen ? 3 : 2);
        driver.advance(3);

        EXPECT_EQ(ui->DataLoadDepth(), c.otherCoverOpen ? 1 : 0);
        EXPECT_EQ(Shown(ui->dataLoadPanel.get()), c.otherCoverOpen);
        EXPECT_EQ(SoundShown(), true);
        EXPECT_EQ(MusicShown(), true);
        EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("Music", -1), 1);
        EXPECT_EQ(sound.count(), 0u);
        EXPECT_EQ(music.count(), 0u);
        if (c.otherCoverOpen) {
            // Plays the end of the other write, bringing the depth from 1 to 0, and only now may
            // the panel go.
            UIManager::OnControlDataLoadPanel.raise(false);
            EXPECT_FALSE(Shown(ui->dataLoadPanel.get()));
        }
        // Left alone for the overlay's own check: nothing stays covered.
        driver.advanceSeconds(4.0);
        EXPECT_FALSE(Shown(ui->dataLoadPanel.get()));
        EXPECT_FALSE(Shown(networkPanel));
        // The checks in this loop are all EXPECTs, which do not leave it, so the failures and the
        // offline state are undone even after a failed check and cannot reach the next case.
        store.clearFailures();
        Platform::Reachability::SetOffline(false);
    }
}

TEST_F(SettingsFixture, ASwitchChangesSoundOnlyOnceItsWriteSucceeds) {
    Start();
    Load(Record({{"settings/s", 1}, {"settings/m", 1}, {"settings/al", 0}, {"settings/fl", 0}}));
    // Set after Load, so only the switch's own write is kept waiting until releaseAll.
    store.hold = true;
    EventSpy sound(SoundManager::onSoundOnOff);
    settings->SoundOff();
    // Five frames with no answer: the cover is up, but the button still shows on and no sound
    // event has been raised.
    driver.advance(5);
    EXPECT_TRUE(Shown(ui->dataLoadPanel.get()));
    EXPECT_EQ(sound.count(), 0u);
    EXPECT_EQ(SoundShown(), true);
    store.releaseAll(true);
    driver.advance(2);
    EXPECT_EQ(SoundShown(), false);
    // Exactly one event, since the spy was attached after the load and nothing was raised while
    // the write was held.
    ASSERT_EQ(sound.count(), 1u);
    EXPECT_FALSE(std::get<0>(sound.last()));
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 0);
    EXPECT_EQ(store.stored.at("settings/s").AsInteger(), 0);
    EXPECT_EQ(ui->DataLoadDepth(), 0);
}

// ---- Accounts and notifications -------------------------------------------------------

TEST_F(SettingsFixture, AnAppleLinkShowsTheSignOutASecondLaterAndAnUnlinkAtOnce) {
    Start();
    Load(Record({{"settings/s", 1}, {"settings/m", 1}, {"settings/al", 0}, {"settings/fl", 0}}));
    SettingsManager::onAppleSignIn.raise();
    // 0.9 s stops short of the one-second delay, and 0.2 s more makes 1.1 s, just past it. The
    // margin on both sides keeps frame rounding from deciding the result.
    driver.advanceSeconds(0.9);
    EXPECT_TRUE(Shown(settings->appleSignIn.get()));
    driver.advanceSeconds(0.2);
    EXPECT_FALSE(Shown(settings->appleSignIn.get()));
    EXPECT_TRUE(Shown(settings->appleSignOut.get()));
    // No frame passes before the checks, so the buttons must be swapped within the raise itself.
    SettingsManager::onAppleSignOut.raise();
    EXPECT_TRUE(Shown(settings->appleSignIn.get()));
    EXPECT_FALSE(Shown(settings->appleSignOut.get()));
}

TEST_F(SettingsFixture, TheNotificationStateShowsWithoutReachingTheServiceAndIsKeptWhenReported) {
    Start();
    std::vector<bool> changes;
    // Stays attached for the whole test. The list must remain empty through both loads and both
    // sets, so showing the stored state may not fire the toggle's change event.
    settings->notificationToggle->onValueChanged.AddListener([&changes](bool on) { changes.push_back(on); });
    Load(Record({{"settings/s", 1}, {"settings/m", 1}, {"settings/al", 0}, {"settings/fl", 0}}));
    // This record has no "settings/n" field, so the toggle shows off.
    EXPECT_FALSE(settings->notificationToggle->isOn());
    EXPECT_EQ(SettingsManager::OnGetNotifacationData.raise(), 0); // missing answers 0

    Load(Record({{"settings/n", 1}, {"settings/al", 0}, {"settings/fl", 0}}));
    EXPECT_TRUE(settings->notificationToggle->isOn());
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(SettingsManager::OnGetNotifacationData.raise(), 1);

    store.failKey("settings/n");
    SettingsManager::OnSetNotifacationData.raise(0);
    driver.advance(2);
    // The old answer of 1 survives the failed write, so the kept state follows a write's success
    // and not its start.
    EXPECT_EQ(SettingsManager::OnGetNotifacationData.raise(), 1);
    EXPECT_EQ(log.count(Platform::LogType::Warning, "Failed to update Notifacation Data"), 1);
    store.clearFailures();
    SettingsManager::OnSetNotifacationData.raise(0);
    driver.advance(2);
    EXPECT_EQ(SettingsManager::OnGetNotifacationData.raise(), 0);
    EXPECT_EQ(store.stored.at("settings/n").AsInteger(), 0);
    EXPECT_TRUE(changes.empty());
}

// ---- Restart ------------------------------------------------------------------------

TEST_F(SettingsFixture, RestartSpendsALifeRecordsItAndReloadsTheLevel) {
    struct Case {
        int lives, unlimitedSeconds;
        bool restarts;
    };
    int loads = 0;
    // The callback runs at each load of the scene, so the counter tells whether Restart really
    // reloaded it.
    Platform::SceneManager::RegisterScene("GameScene", [&loads] { ++loads; });
    // The later cases still use this manager, so its object has to outlive the scene reload that
    // the first case causes.
    Platform::Object::DontDestroyOnLoad(holder);
    Start();
    // A life or unlimited time is enough: 1 life with 0 s restarts, 0 lives with 300 s restarts,
    // and 0 with 0 does not. The decrease event is expected in both restarting cases, even with no
    // life left to count down.
    for (const Case& c : std::vector<Case>{{1, 0, true}, {0, 300, true}, {0, 0, false}}) {
        SCOPED_TRACE(::testing::Message() << c.lives << " lives, " << c.unlimitedSeconds << " s unlimited");
        TimeManagerEvents::onCurrentLife.attach(this, [&c] { return c.lives; });
        TimeManagerEvents::onCurrentTimeLife.attach(this, [&c] { return c.unlimitedSeconds; });
        EventSpy spent(TimeManagerEvents::onLifeDecrease);
        EventSpy saved(TimeManagerEvents::onSaveTimeLife);
        EventSpy record(Board::BoardEvents::onWriteFinishedDataBase);
        // The counter runs on across the cases, so each one compares against its value just before
        // the restart.
        const int before = loads;
        settings->Restart();
        driver.advance(2);
        EXPECT_EQ(spent.count(), c.restarts ? 1u : 0u);
        EXPECT_EQ(saved.count(), c.restarts ? 1u : 0u);
        // Comparing the whole call list checks number and argument together: one call carrying
        // "R", or none.
        EXPECT_EQ(record.calls(), c.restarts ? std::vector<std::tuple<std::string>>{{"R"}}
                                             : std::vector<std::tuple<std::string>>{});
        EXPECT_EQ(loads - before, c.restarts ? 1 : 0);
        // The handlers refer to this pass's case. Left attached, they would still answer with the
        // old numbers in the next pass, and after the loop they would refer to a destroyed list.
        TimeManagerEvents::onCurrentLife.detachAll(this);
        TimeManagerEvents::onCurrentTimeLife.detachAll(this);
    }
}

// ---- The animated switch ----------------------------------------------------------------

class SwitchToggleTest : public EngineTest {
protected:
    SwitchToggleTest() {
        // A fixed step makes the timings repeatable: 0.2 s is 12 frames.
        driver.setFrameSeconds(1.0 / 60.0);
        object = GameObject::Create("Switch");
        object->SetActive(false);
        back = object->AddComponent<Platform::Image>();
        back->setColor(grey);
        GameObject* handleObject = GameObject::Create("Handle", object->transform());
        // Uses the RectTransform the object already has and adds one only when there is none.
        handle = Platform::RectTransform::Of(handleObject) ? Platform::RectTransform::Of(handleObject)
                                                           : handleObject->AddComponent<Platform::RectTransform>();
        // Neither coordinate is zero, so a mirror that flips only one axis is noticed: the place
        // for on is (50, -4).
        handle->setAnchoredPosition({-50, 4});
        knob = handleObject->AddComponent<Platform::Image>();
        knob->setColor(grey);
        toggle = object->AddComponent<Platform::Toggle>();
        look = object->AddComponent<SwitchToggle>();
        look->uiHandleRectTransform = handle;
        look->backgroundImage = back;
        look->handleImage = knob;
        // Only the colours for on are set. For off, the tests expect the grey that the images
        // began with.
        look->backgroundActiveColor = green;
        look->handleActiveColor = white;
    }
    using GameObject = Platform::GameObject;
    const Platform::Color grey{0.5f, 0.5f, 0.5f, 1};
    const Platform::Color green{0, 1, 0, 1};
    const Platform::Color white{1, 1, 1, 1};
    GameObject* object = nullptr;
    Platform::Image* back = nullptr;
    Platform::Image* knob = nullptr;
    Platform::RectTransform* handle = nullptr;
    Platform::Toggle* toggle = nullptr;
    SwitchToggle* look = nullptr;
};

TEST_F(SwitchToggleTest, EachPartEndsExactlyOnItsTargetInItsOwnTime) {
    object->SetActive(true);
    toggle->setIsOn(true);
    driver.advanceSeconds(0.2);
    const float midway = handle->anchoredPosition().x;
    EXPECT_GT(midway, -50.0f);
    EXPECT_LT(midway, 50.0f);
    // Now 0.2 + 0.25 = 0.45 s after the flip: handle and knob have arrived while the background is
    // still on its way. The next 0.2 s makes 0.65 s, past the background's 0.6 s.
    driver.advanceSeconds(0.25);
    // Compared without tolerance, so the animation has to finish by landing on the target and not
    // merely close to it.
    EXPECT_EQ(handle->anchoredPosition(), (Platform::Vector2{50, -4})); // the mirror of its place
    EXPECT_EQ(knob->color(), white);
    EXPECT_NE(back->color(), green); // the background takes 0.6 s
    driver.advanceSeconds(0.2);
    EXPECT_EQ(back->color(), green);

    toggle->setIsOn(false);
    driver.advanceSeconds(0.7);
    EXPECT_EQ(handle->anchoredPosition(), (Platform::Vector2{-50, 4}));
    EXPECT_EQ(knob->color(), grey);
    EXPECT_EQ(back->color(), grey);
}

TEST_F(SwitchToggleTest, AToggleOnAtCreationShowsOnAndTheLastOfQuickFlipsDecides) {
    // Sets the state without a change event and before activation, so the look has to read the
    // toggle when it wakes; no event will tell it.
    toggle->SetIsOnWithoutNotify(true);
    object->SetActive(true);
    driver.advanceSeconds(0.7);
    EXPECT_EQ(handle->anchoredPosition(), (Platform::Vector2{50, -4}));
    EXPECT_EQ(back->color(), green);

    toggle->setIsOn(false);
    // Three frames are 0.05 s, far too short for any part to arrive, so each flip interrupts the
    // one before. An older animation left running would pull the parts away from the final off
    // state.
    driver.advance(3);
    toggle->setIsOn(true);
    driver.advance(3);
    toggle->setIsOn(false);
    driver.advanceSeconds(0.7);
    EXPECT_EQ(handle->anchoredPosition(), (Platform::Vector2{-50, 4}));
    EXPECT_EQ(back->color(), grey);

    // Gone with its object: a flip later reaches nothing.
    Platform::Object::Destroy(look);
    // Leaves a frame for the destruction to take effect. Only the look is removed; the toggle and
    // handle remain, so the flip still happens and the handle can be checked for not moving.
    driver.advance(1);
    toggle->setIsOn(true);
    driver.advanceSeconds(0.7);
    EXPECT_EQ(handle->anchoredPosition(), (Platform::Vector2{-50, 4}));
}

} // namespace
} // namespace Ostrel::Testing

namespace Ostrel::Testing {
namespace {

// The switches come up with the device's choices and leave the data-load
// overlay alone: another write's cover stays until that write lowers it.
TEST_F(SettingsFixture, StartingShowsTheDeviceChoicesAndLeavesAnotherWritesCoverUp) {
    // The fixture has already built the manager, but it is still inactive, so values stored now
    // are in place before it starts.
    PlayerPrefs::SetInt("Sound", 0);
    PlayerPrefs::SetInt("Music", 0);
    // Started here so that the other write's cover can be raised before the manager wakes; Start
    // then finds the interface active and skips this step.
    StartUi();
    UIManager::OnControlDataLoadPanel.raise(true);
    EventSpy sound(SoundManager::onSoundOnOff);
    EventSpy music(SoundManager::onMusicOnOff);
    Start();
    EXPECT_EQ(SoundShown(), false);
    EXPECT_EQ(MusicShown(), false);
    // The start announces the device's choice exactly once, without waiting for a record.
    EXPECT_EQ(sound.calls(), (std::vector<std::tuple<bool>>{{false}}));
    EXPECT_EQ(music.calls(), (std::vector<std::tuple<bool, float, float>>{{false, 0.0f, 0.0f}}));
    // Still the one cover raised by hand: the start neither added its own nor took this one down.
    EXPECT_EQ(ui->DataLoadDepth(), 1);
    EXPECT_TRUE(Shown(ui->dataLoadPanel.get()));
    EXPECT_TRUE(store.writes.empty()) << "nothing is written before the record is known";
}

} // namespace
} // namespace Ostrel::Testing
