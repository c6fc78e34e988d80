// The menu's pages and the settings in the real scenes, pressed through the
// input layer: the tabs slide their pages in, a music switch survives the
// next start (record and device), and in a level the fly-out switches sound
// and restarts the level for a life.

#include "MenuScenarioTest.h"
#include "events/BoardEvents.h"
#include "events/DataBaseManagerEvents.h"
#include "events/TimeManagerEvents.h"
#include "foundation/SoundManager.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/ui/Button.h"
#include "support/EventSpy.h"
#include "ui/SettingsManager.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <string>

namespace Ostrel::Testing {
namespace {

using Platform::FieldValue;
using Platform::GameObject;
using Platform::RectTransform;
using UserInterface::UIManager;

// Drives the shared menu scene by pressing buttons through the input layer, then checks three
// places a change can land: the live interface objects, the player's settings record and the
// device preferences. The base fixtures start the scene, step frames and read documents; the
// helpers here look up the live managers and read single fields. A player has to be signed in
// before the record is read, because its path is built from the current user id.
class SettingsScenario : public MenuScenarioTest {
protected:
    static UIManager* Ui() { return Platform::Object::FindObjectOfType<UIManager>(); }
    static Settings::SettingsManager* Switches() { return Platform::Object::FindObjectOfType<Settings::SettingsManager>(); }
    static std::string settingsPath() {
        return "users/" + Platform::CloudAuth::DefaultInstance().CurrentUserId() + "/settings/settings";
    }
    // Answers -1 for a missing field or one that is not an integer, so an expected 0 passes only
    // when a 0 was really written.
    std::int64_t stored(const std::string& field) {
        const Platform::FieldMap document = storedDocument(settingsPath());
        auto it = document.find(field);
        return it != document.end() && it->second.IsInteger() ? it->second.AsInteger() : -1;
    }
    static float X(const Platform::Ref<RectTransform>& page) { return page->anchoredPosition().x; }
};

TEST_F(SettingsScenario, TappedTabsSlideTheirPagesIn) {
    ASSERT_NO_FATAL_FAILURE(startAsReturningPlayer());
    UIManager* ui = Ui();
    ASSERT_NE(ui, nullptr);
    const float w = ui->screenWidth;
    // Each row gives where all four pages rest once its tab is chosen, as multiples of the screen
    // width. With "teams" chosen, for example, the main page rests at -1 * w, teams at 0 and
    // settings at 1 * w.
    const struct {
        const char* tab;
        Platform::Button* button;
        float leaderBoard, main, teams, settings; // in page widths
    } rows[] = {
        {"leader board", ui->leaderBoardButtons.get(), 0, -1, 1, 2},
        {"teams", ui->teamButtons.get(), -2, -1, 0, 1},
        {"settings", ui->settingsButton.get(), -3, -2, -1, 0},
        {"main", ui->mainButtons.get(), -1, 0, 1, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tab);
        press(row.button->gameObject());
        // Half a second is 30 frames; the slide must be over by then, since the positions below
        // are compared with their resting values.
        seconds(0.5);
        EXPECT_FLOAT_EQ(X(ui->leaderBoardPanel), row.leaderBoard * w);
        EXPECT_FLOAT_EQ(X(ui->menuDownHolder), row.main * w);
        EXPECT_FLOAT_EQ(X(ui->teamsPanel), row.teams * w);
        EXPECT_FLOAT_EQ(X(ui->mainSettings), row.settings * w);
        // The tab shows its label, the others none.
        for (Platform::Button* tab : {ui->leaderBoardButtons.get(), ui->teamButtons.get(), ui->settingsButton.get(),
                                      ui->mainButtons.get()}) {
            // Relies on the label being the first child of each tab button.
            EXPECT_EQ(tab->transform()->GetChild(0)->gameObject()->activeSelf(), tab == row.button);
        }
    }
}

TEST_F(SettingsScenario, MusicSwitchedOffStaysOffAtTheNextStart) {
    ASSERT_NO_FATAL_FAILURE(startAsReturningPlayer());
    UIManager* ui = Ui();
    Settings::SettingsManager* switches = Switches();
    ASSERT_TRUE(ui && switches);
    press(ui->settingsButton->gameObject());
    seconds(0.5);
    ASSERT_TRUE(switches->mainMusicOn->gameObject()->activeInHierarchy());
    press(switches->mainMusicOn->gameObject());
    ASSERT_TRUE(waitFor([&] { return switches->mainMusicOff->gameObject()->activeInHierarchy(); }, 3));
    EXPECT_EQ(stored("m"), 0);
    // The sound field keeps its 1, so the press changed music alone.
    EXPECT_EQ(stored("s"), 1);
    EXPECT_EQ(ui->DataLoadDepth(), 0);

    // The next start: the device's preference read back from its file, and
    // the record as the store holds it.
    Platform::PlayerPrefs::Reset();
    // The fallback of -1 tells a lost preference from a stored 0.
    EXPECT_EQ(Platform::PlayerPrefs::GetInt("Music", -1), 0);
    EXPECT_FALSE(Sound::SoundManager::StoredMusicOn());
    Platform::FieldMap record;
    // The loaded-data event takes its fields keyed by group, so "m" is passed on as "settings/m".
    for (const auto& [field, value] : storedDocument(settingsPath())) record["settings/" + field] = value;
    DataBaseManagerEvents::OnDataLoaded.raise(record);
    seconds(1.0);
    EXPECT_EQ(stored("m"), 0);
    EXPECT_TRUE(switches->mainMusicOff->gameObject()->activeSelf());
    EXPECT_FALSE(switches->mainMusicOn->gameObject()->activeSelf());
    // Sound is still on in the record (s is 1), so the false answer to true reflects the music
    // switch; the level scenario below passes false for sound.
    EXPECT_FALSE(Sound::SoundManager::OnSetSound.raise(true));
}

TEST_F(SettingsScenario, InALevelTheFlyOutSwitchesSoundAndRestartsForALife) {
    signIn();
    Board::Board* board = startOnLevel(3);
    ASSERT_NE(board, nullptr);
    UIManager* ui = Ui();
    Settings::SettingsManager* switches = Switches();
    ASSERT_TRUE(ui && switches);

    press(ui->settings->gameObject());
    seconds(0.5);
    ASSERT_TRUE(switches->soundOn->gameObject()->activeInHierarchy());
    press(switches->soundOn->gameObject());
    ASSERT_TRUE(waitFor([&] { return switches->soundOff->gameObject()->activeInHierarchy(); }, 3));
    EXPECT_EQ(stored("s"), 0);
    EXPECT_FALSE(Sound::SoundManager::OnSetSound.raise(false));
    EXPECT_FALSE(switches->mainSoundOn->gameObject()->activeSelf()); // the menu's pair follows

    const int lives = TimeManagerEvents::onCurrentLife.raise();
    // The restart is expected to cost one life, so there must be one to spend.
    ASSERT_GT(lives, 0);
    // Created just before the restart press, so it records none of the earlier steps.
    EventSpy finish(Board::BoardEvents::onWriteFinishedDataBase);
    // The reference tests false once its board is destroyed, which a plain pointer could not tell.
    Platform::Ref<Board::Board> before(board);
    GameObject* restart = Under(ui->restartRect->transform(), "RestartButton");
    press(restart);
    // Exactly one call is accepted, so a second report of the same restart would fail here.
    EXPECT_EQ(finish.calls(), (std::vector<std::tuple<std::string>>{{"R"}}));
    Board::Board* again = waitForLevel(3);
    ASSERT_NE(again, nullptr);
    // Also rules out that the wait above simply answered with the old board, which could still
    // look ready for a move.
    EXPECT_FALSE(before) << "the level's scene was loaded again";
    EXPECT_EQ(TimeManagerEvents::onCurrentLife.raise(), lives - 1);
}

} // namespace
} // namespace Ostrel::Testing
