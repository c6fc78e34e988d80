// The start straight on a level, as the game binary makes it from
// `--level N` (and `--dev`): through the app's start step the menu scene's
// persistent managers and interface come up, the menu is never shown, and
// the level runs with its whole interface: the moves tile with the level
// document's moves, the goals bar, and at the end the win banner and the
// success panel (with the coin reward from the third level on) or the
// continue offer and the fail panel. The developer overlays show only with
// `--dev`; a level without its file is refused.

#include "BoardMoves.h"
#include "SceneStoreTest.h"
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "board/Board.h"
#include "board/LevelSO.h"
#include "foundation/GameManager.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/CloudStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "support/CaseName.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::App::CommandLine;
using Ostrel::App::GameApp;
using Ostrel::Board::Board;
using Ostrel::Enums::GameStatus;
using Ostrel::Scenes::GameScene;
using Ostrel::UserInterface::UIManager;

namespace BoardMoves = Ostrel::Testing::BoardMoves;

namespace {

bool Shown(GameObject* object) { return object && object->activeInHierarchy(); }
template <typename T> bool Shown(const Ref<T>& part) { return part && part->gameObject()->activeInHierarchy(); }

class LevelStartScenario : public Ostrel::Testing::SceneStoreTest {
protected:
    // The app's start step on these options (the program name first).
    bool startApp(std::vector<std::string> args) {
        args.insert(args.begin(), "ostrel");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        CommandLine options;
        if (auto error = CommandLine::Parse(int(argv.size()), argv.data(), options)) {
            ADD_FAILURE() << *error;
            return false;
        }
        return GameApp::StartScene(options);
    }
    Board* startOn(int level, std::vector<std::string> more = {}) {
        // The lesson levels play here as free boards.
        more.insert(more.begin(), {"--level", std::to_string(level), "--no-lessons"});
        if (!startApp(more)) return nullptr;
        Board* board = waitForLevel(level);
        frames(120); // the goal preview and the camera's slide
        return board;
    }

    // A player with `levelsDone` levels in their record (signed in too).
    void returningPlayer(int levelsDone) {
        signIn();
        auto write = CloudStore::DefaultInstance()
                         .Document("users/" + CloudAuth::DefaultInstance().CurrentUserId() + "/general/general")
                         .SetAsync({{"uml", FieldValue(levelsDone)},
                                    {"coin", FieldValue(2000)},
                                    {"life", FieldValue(5)},
                                    {"maxlife", FieldValue(5)}});
        settle();
        ASSERT_TRUE(write.IsSucceeded()) << write.Error();
    }

    static UIManager* ui() { return Object::FindObjectOfType<UIManager>(true); }
    int levelField(int level, const std::string& key) {
        char id[8];
        std::snprintf(id, sizeof id, "%05d", level);
        FieldMap doc = storedDocument(std::string("levels/") + id);
        return doc.contains(key) ? int(doc.at(key).AsInteger()) : -1;
    }
    bool waitFor(const std::function<bool()>& done, double maxSeconds) {
        for (int i = 0; i < int(maxSeconds * 60); ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    void play(Board& board) {
        auto slide = BoardMoves::FindRowSlide(BoardMoves::ColoursOf(board));
        ASSERT_TRUE(slide) << "the board has a matching row slide";
        BoardMoves::DragRow(board, *slide, [this](int n) { frames(n); });
    }
};

// ---- The level's interface, for a new and for a returning player -----------------------------

struct Player {
    const char* name;
    int levelsDone; // -1: a new player, no record yet
};

class LevelStartInterface : public LevelStartScenario, public ::testing::WithParamInterface<Player> {};

// Fault pinned: `--level N` built the bare game scene with a host of its
// own, without the interface: no moves tile, no goals bar, no end panels.
// And a new player's automatic first level must not replace the level asked
// for once the record's level count is written.
TEST_P(LevelStartInterface, the_level_runs_with_its_moves_tile_and_goals_bar_and_the_menu_never_shows) {
    if (GetParam().levelsDone >= 0) {
        returningPlayer(GetParam().levelsDone);
    } else {
        signIn();
    }
    Board* board = startOn(3);
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->levelSO->level, 3);
    UIManager* screens = ui();
    ASSERT_NE(screens, nullptr) << "the persistent interface serves the level";
    ASSERT_NE(Ostrel::GameManager::GameManager::instance.get(), nullptr) << "the persistent managers came up";

    const int moves = levelField(3, "mC");
    ASSERT_GT(moves, 0);
    EXPECT_EQ(board->moveCount, moves) << "the level document's moves";
    ASSERT_TRUE(screens->moveCountText);
    EXPECT_EQ(screens->moveCountText->text(), std::to_string(moves)) << "the moves tile shows them";
    EXPECT_TRUE(Shown(screens->moveCountText));
    EXPECT_TRUE(Shown(screens->missisonPanel)) << "the goals bar";
    EXPECT_TRUE(Shown(screens->gameTapPanel)) << "the bottom bar";
    EXPECT_FALSE(screens->IsMenuSide()) << "the menu is skipped";
    EXPECT_FALSE(Shown(screens->sceneLoadPanel)) << "the curtain is up";
    Transform* privacy = Ostrel::GameManager::GameManager::instance->canvas->transform()->Find("PrivacyPolicyPanel");
    ASSERT_NE(privacy, nullptr);
    EXPECT_FALSE(privacy->gameObject()->activeInHierarchy()) << "a development start asks no privacy question";

    // A new player's level count is written a second after the record is
    // read; the game stays on the level asked for.
    frames(180);
    EXPECT_EQ(GameScene::CurrentBoard(), board) << "the level was not replaced by another";
    EXPECT_EQ(board->levelSO->level, 3);
    FieldMap general = storedDocument("users/" + CloudAuth::DefaultInstance().CurrentUserId() + "/general/general");
    ASSERT_TRUE(general.contains("uml"));
    EXPECT_EQ(general.at("uml"), FieldValue(std::max(GetParam().levelsDone, 0))) << "the progress stays as it was";
}

INSTANTIATE_TEST_SUITE_P(Players, LevelStartInterface,
                         ::testing::Values(Player{"new_player", -1}, Player{"returning_player", 4}),
                         Ostrel::Testing::CaseNames(&Player::name));

// ---- A won level: the banner and the success panel with its coin reward -----------------------

struct Win {
    int level;
    bool coinReward; // the board asks for the level's coins from the third level on
};

void PrintTo(const Win& w, std::ostream* out) { *out << "level " << w.level; }

class LevelStartWin : public LevelStartScenario, public ::testing::WithParamInterface<Win> {};

// Fault pinned: the success panel of levels 1 and 2 showed a coin reward of
// "+ 0" (a placeholder built visible) although those levels grant none.
TEST_P(LevelStartWin, a_win_shows_the_banner_then_the_success_panel_with_the_coin_reward_from_level_3) {
    returningPlayer(10);
    const Win win = GetParam();
    Board* board = startOn(win.level);
    ASSERT_NE(board, nullptr);
    UIManager* screens = ui();
    BoardMoves::MeetEveryGoal(*board);
    play(*board);
    ASSERT_TRUE(waitFor([&] { return Shown(screens->winPanel); }, 3)) << "the win banner";
    EXPECT_EQ(board->status, GameStatus::Success);
    ASSERT_TRUE(waitFor([&] { return Shown(screens->successPanel.get()); }, 8)) << "then the success panel";
    frames(60); // the reward's pop-in
    EXPECT_EQ(Shown(screens->rewardCoinRect), win.coinReward);
    EXPECT_EQ(Shown(screens->rewardNameText), win.coinReward);
    if (win.coinReward) {
        EXPECT_EQ(screens->rewardCoinText->text(), "+ " + std::to_string(levelField(win.level, "cC")));
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelStartWin, ::testing::Values(Win{1, false}, Win{2, false}, Win{3, true}),
                         [](const auto& info) { return "level_" + std::to_string(info.param.level); });

// ---- A lost level: the continue offer, declined, and the fail panel ----------------------------

TEST_F(LevelStartScenario, out_of_moves_the_offer_and_then_the_fail_panel_show) {
    returningPlayer(4);
    Board* board = startOn(3);
    ASSERT_NE(board, nullptr);
    UIManager* screens = ui();
    Board::OnLoadMoveCount.raise(1); // the last move
    play(*board);
    ASSERT_TRUE(waitFor([&] { return Shown(screens->contiuePanel.get()); }, 4)) << "the continue offer";
    EXPECT_EQ(board->status, GameStatus::Fail);
    screens->SetContinuePanel(false); // declined
    ASSERT_TRUE(waitFor([&] { return Shown(screens->failPanel.get()); }, 3)) << "the fail panel";
}

// ---- The developer overlays and the refused level ----------------------------------------------

struct Overlays {
    const char* name;
    bool dev;
};

class LevelStartOverlays : public LevelStartScenario, public ::testing::WithParamInterface<Overlays> {};

// In any build the overlays (the gear on the moves tile, the grid's labels)
// are there only for `--dev`; a player's game shows none of them.
TEST_P(LevelStartOverlays, the_developer_overlays_show_only_with_dev) {
    signIn();
    const bool dev = GetParam().dev;
    Board* board = startOn(3, dev ? std::vector<std::string>{"--dev"} : std::vector<std::string>{});
    ASSERT_NE(board, nullptr);
    UIManager* screens = ui();
    EXPECT_EQ(screens->developerOverlays, dev);
    Transform* gear = screens->moveCountText->transform()->parent()->Find("DebugButton");
    ASSERT_NE(gear, nullptr) << "the gear is built in every build";
    EXPECT_EQ(gear->gameObject()->activeInHierarchy(), dev);
    ASSERT_TRUE(screens->debugPanel);
    EXPECT_EQ(screens->debugPanel->gameObject()->activeInHierarchy(), dev);
    EXPECT_EQ(screens->debugPanel->transform()->childCount() > 1, dev) << "the grid's labels";
    EXPECT_FALSE(Shown(screens->gameDebugPanel.get())) << "the figures panel waits closed";
}

INSTANTIATE_TEST_SUITE_P(Starts, LevelStartOverlays,
                         ::testing::Values(Overlays{"without_dev", false}, Overlays{"with_dev", true}),
                         Ostrel::Testing::CaseNames(&Overlays::name));

TEST_F(LevelStartScenario, a_level_without_its_file_is_refused_and_nothing_starts) {
    signIn();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(startApp({"--level", "999"}));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("there is no level 999"), std::string::npos) << said;
    frames(5);
    EXPECT_EQ(GameScene::CurrentBoard(), nullptr);
}

} // namespace
