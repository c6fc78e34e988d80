// The level service: which level the board gets, the completed-level count
// and its writes, the level documents (moves, difficulty score, coin reward,
// difficulty label) including missing and failed reads, and the two
// end-of-level buttons with the scene-load routine.

#include "progression/LevelManager.h"

#include "backend/DataBaseManager.h"
#include "backend/TimeManager.h"
#include "backend/UserManager.h"
#include "board/Board.h"
#include "board/BoardTemplates.h"
#include "board/LevelSO.h"
#include "events/ItemDeliveryManagerEvents.h"
#include "foundation/CameraManager.h"
#include "foundation/GameManager.h"
#include "foundation/LocalizationManager.h"
#include "foundation/SoundManager.h"
#include "pieces/SmartDrop.h"
#include "platform/core/SceneManager.h"
#include "platform/device/AssetFolder.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "support/EngineTest.h"
#include "support/EventSpy.h"
#include "support/TempFolder.h"
#include "ui/MainMenu.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using Ostrel::Enums::Items;
using Ostrel::Level::LevelManager;
using Ostrel::Platform::Color;
using Ostrel::Platform::FieldMap;
using Ostrel::Platform::FieldValue;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::LogType;
using Ostrel::Platform::Object;
using Ostrel::Platform::Routine;
using Ostrel::Platform::SceneManager;
using Ostrel::Testing::EngineTest;
using Ostrel::Testing::EventSpy;
using Ostrel::UserInterface::UIManager;
using GameManagerComponent = Ostrel::GameManager::GameManager;

namespace {

// A single-field write that reports its result one frame, or `latency`
// seconds, later.
Routine FakeWrite(bool ok, std::function<void(bool)> done, float latency) {
    // Waiting a frame first means that no caller gets its result inside the call, as with a real
    // store. Code that relied on an immediate answer would fail here.
    co_await Ostrel::Platform::NextFrame{};
    if (latency > 0.0f) co_await Ostrel::Platform::WaitForSeconds{latency};
    // The callback may be empty. It is taken by value because the routine goes on after the
    // caller's own variables are gone.
    if (done) done(ok);
}

// Runs a real LevelManager against a recorded data layer. Writes are answered by themselves
// through FakeWrite, while reads stay open until the test calls Answer, so it controls what
// arrives and when.
class LevelManagerTest : public EngineTest {
protected:
    struct Write {
        std::string group, field;
        FieldValue value;
    };
    // Keeps the manager's callback next to the level it asked for, so the test can answer later,
    // even after the manager has been destroyed.
    struct Read {
        int level;
        DataBaseManager::LevelDataCallback answer;
    };

    LevelManagerTest() {
        // The data layer: writes succeed unless told otherwise; level reads
        // wait until the test answers them.
        DataBaseManager::OnUpdateUserField.attach(
            this, [this](std::string group, std::string field, FieldValue value, std::function<void(bool)> done) {
                // The write is recorded when it is started, not when it finishes, and its outcome
                // is fixed then from writesSucceed. A test must set the flag before the write
                // begins.
                writes.push_back({group, field, value});
                return FakeWrite(writesSucceed, std::move(done), writeLatency);
            });
        DataBaseManager::OnDBGetLevelData.attach(
            this, [this](int level, DataBaseManager::LevelDataCallback answer) { reads.push_back({level, answer}); });

        auto* gameManagerObject = GameObject::Create("GameManager");
        gameManagerObject->SetActive(false); // its start-up is not under test
        gameManager = gameManagerObject->AddComponent<GameManagerComponent>();
        gameManager->errorPanel = GameObject::Create("errorPanel");
        gameManager->serverPanel = GameObject::Create("serverPanel");
        gameManager->areaHolder = GameObject::Create("areas");
        gameManager->errorPanel->SetActive(false);
        gameManager->serverPanel->SetActive(false);
        // Some tests load a scene, which would destroy these objects together with the old one.
        // The manager's own object is kept below for the same reason.
        for (GameObject* kept : {gameManagerObject, gameManager->errorPanel.get(), gameManager->serverPanel.get(),
                                 gameManager->areaHolder.get()}) {
            Object::DontDestroyOnLoad(kept);
        }
        // Set by hand because the object is inactive and its start-up does not run.
        GameManagerComponent::instance = gameManager;

        auto* object = GameObject::Create("LevelManager");
        Object::DontDestroyOnLoad(object);
        levels = object->AddComponent<LevelManager>();
    }
    ~LevelManagerTest() override {
        // The handlers capture this fixture and the events are static, so they must be gone before
        // it is.
        DataBaseManager::OnUpdateUserField.detachAll(this);
        DataBaseManager::OnDBGetLevelData.detachAll(this);
        GameManagerComponent::instance = nullptr;
    }

    static std::shared_ptr<LevelSO> Asset(int number) {
        auto asset = std::make_shared<LevelSO>();
        asset->level = number;
        return asset;
    }

    // Answers the oldest open level read.
    void Answer(std::optional<FieldMap> document) {
        // A failed assertion leaves this helper only. The calling test goes on.
        ASSERT_FALSE(reads.empty());
        // The entry is copied and removed before it is answered, so a callback that starts a new
        // read can add to the list without disturbing this one.
        Read read = reads.front();
        reads.erase(reads.begin());
        read.answer(std::move(document));
    }

    bool ServerPanelShown() const { return gameManager->serverPanel->activeSelf(); }

    std::vector<Write> writes;
    std::vector<Read> reads;
    bool writesSucceed = true;
    // Zero still means one frame of delay, because FakeWrite waits for the next frame in any case.
    float writeLatency = 0.0f;
    GameManagerComponent* gameManager = nullptr;
    LevelManager* levels = nullptr;
};

TEST_F(LevelManagerTest, TheBoardGetsTheAssetOfTheLaunchedLevelAndNothingForAnIndexWithoutOne) {
    // The slot of level 3 is empty, and the list ends at level 4.
    levels->levels = {Asset(1), Asset(2), nullptr, Asset(4)};
    struct Case {
        int launched;
        int expectedLevel; // 0: no asset
    };
    // The launched value is an index from 0, so 3 gives level 4. The last three rows are the ways
    // to have no asset: an empty slot at 2, an index past the end at 4 and a negative one.
    const Case cases[] = {{0, 1}, {1, 2}, {3, 4}, {2, 0}, {4, 0}, {-1, 0}};
    for (const Case& c : cases) {
        LevelManager::onCurrentLevel.raise(c.launched);
        std::shared_ptr<LevelSO> asset = LevelManager::onSetLevel.raise();
        // A null asset is compared as 0, which is no level's number in this list.
        EXPECT_EQ(asset ? asset->level : 0, c.expectedLevel) << c.launched;
        if (!asset) EXPECT_GT(log.count(LogType::Error, "No level asset for level"), 0) << c.launched;
    }
}

TEST_F(LevelManagerTest, LevelFilesFillTheListByTheirLevelNumberAndABrokenFileLeavesItsSlotEmpty) {
    BoardTemplates::Register();
    Ostrel::Testing::TempFolder folder;
    const auto shipped = Ostrel::Platform::AssetFolder::Path("levels");
    // Two real level files with a broken one between them: the gap has to be kept, or level 3
    // would move into the place of level 2.
    std::filesystem::copy_file(shipped / "level001.json", folder.path() / "level001.json");
    std::filesystem::copy_file(shipped / "level003.json", folder.path() / "level003.json");
    std::ofstream(folder.path() / "level002.json") << "{ not json";

    // The return value counts the files that loaded, 2, while the list has 3 entries because its
    // length follows the highest level number.
    EXPECT_EQ(levels->LoadLevels(folder.path()), 2);
    ASSERT_EQ(levels->levels.size(), 3u);
    EXPECT_EQ(levels->levels[0]->level, 1);
    EXPECT_EQ(levels->levels[1], nullptr); // level 3 stays level 3
    EXPECT_EQ(levels->levels[2]->level, 3);
    EXPECT_GT(log.count(LogType::Error, "level002.json"), 0);

    // Index 1 is level 2, whose file was broken, so the board gets nothing instead of a
    // neighbouring level.
    LevelManager::onCurrentLevel.raise(1);
    EXPECT_EQ(LevelManager::onSetLevel.raise(), nullptr);
    LevelManager::onCurrentLevel.raise(2);
    EXPECT_EQ(LevelManager::onSetLevel.raise()->level, 3);
}

TEST_F(LevelManagerTest, TheLevelDocumentSendsItsMovesToTheBoardAndItsScoreToTheSmartDrop) {
    struct Case {
        const char* name;
        // An empty optional stands for a failed read and an empty map for a document that does not
        // exist. Both must end at the panel.
        std::optional<FieldMap> document;
        std::optional<int> moves;
        std::optional<float> score;
        bool errorPanel;
    };
    // Fractions go to the nearest whole number, with halves to the even one: 24.5 becomes 24 moves
    // and 61.5 a score of 62. Numbers stored as text are accepted. The two values are independent,
    // so a score is still sent when the move count is missing.
    const Case cases[] = {
        {"both", FieldMap{{"mC", 25}, {"dS", 60}, {"cC", 19}}, 25, 60.0f, false},
        {"stored as fractions", FieldMap{{"mC", 24.5}, {"dS", 61.5}}, 24, 62.0f, false},
        {"stored as text", FieldMap{{"mC", "30"}, {"dS", "45"}}, 30, 45.0f, false},
        {"no difficulty score", FieldMap{{"mC", 12}}, 12, std::nullopt, false},
        // The board waits for its move count before any move: without one
        // the player is told instead of facing a board that never starts.
        {"no move count", FieldMap{{"dS", 70}}, std::nullopt, 70.0f, true},
        {"a move count that is not a number", FieldMap{{"mC", "many"}}, std::nullopt, std::nullopt, true},
        {"missing document", FieldMap{}, std::nullopt, std::nullopt, true},
        {"failed read", std::nullopt, std::nullopt, std::nullopt, true},
    };
    for (const Case& c : cases) {
        // The panel stays up after a row that shows it, so it is hidden again before the next one.
        gameManager->serverPanel->SetActive(false);
        EventSpy moves(Ostrel::Board::Board::OnLoadMoveCount);
        EventSpy score(SmartDrop::OnSmartLevelDifficultyScore);
        LevelManager::OnLoadLevelDetails.raise(7);
        // Exactly one open read also proves that the previous row's read was answered and removed.
        ASSERT_EQ(reads.size(), 1u);
        EXPECT_EQ(reads.front().level, 7);
        EXPECT_EQ(moves.count(), 0u); // nothing before the answer
        Answer(c.document);

        ASSERT_EQ(moves.count(), c.moves ? 1u : 0u) << c.name;
        if (c.moves) EXPECT_EQ(std::get<0>(moves.last()), *c.moves) << c.name;
        ASSERT_EQ(score.count(), c.score ? 1u : 0u) << c.name;
        if (c.score) EXPECT_EQ(std::get<0>(score.last()), *c.score) << c.name;
        EXPECT_EQ(ServerPanelShown(), c.errorPanel) << c.name;
    }
}

TEST_F(LevelManagerTest, AnAnswerArrivingAfterTheManagerIsGoneIsDropped) {
    LevelManager::OnLoadLevelDetails.raise(3);
    // The read is still open at this point, and its callback belongs to a manager that is about to
    // go.
    Object::Destroy(levels->gameObject());
    // Lets a frame pass so that the destruction has taken effect before the answer comes.
    driver.advance();
    EventSpy moves(Ostrel::Board::Board::OnLoadMoveCount);
    Answer(FieldMap{{"mC", 20}});
    EXPECT_EQ(moves.count(), 0u);
}

TEST_F(LevelManagerTest, TheCoinRewardIsAnimatedCreditedAndQueuedBehindTheStar) {
    // The three receivers write into one list, since the order of the steps is checked along with
    // their amounts.
    std::vector<std::string> order;
    UIManager::OnRewardCoinAnim.attach(this, [&](int amount) { order.push_back("anim " + std::to_string(amount)); });
    Ostrel::User::UserManager::OnAddCoinsNoVisual.attach(
        this, [&](int amount) { order.push_back("coins " + std::to_string(amount)); });
    ItemDeliveryManagerEvents::OnInsertItemDelivery.attach(this, [&](std::shared_ptr<Item> item, int index) {
        order.push_back("queue " + std::to_string(static_cast<int>(item->type)) + "x" + std::to_string(item->amount) +
                        " at " + std::to_string(index));
    });

    LevelManager::OnLoadLevelCoinAmount.raise(3);
    EXPECT_EQ(reads.front().level, 3);
    Answer(FieldMap{{"cC", 40}});
    const std::string coin = std::to_string(static_cast<int>(Items::Coin));
    // The amount of 40 goes through all three steps unchanged. The item is inserted at index 1,
    // which leaves index 0 to the star.
    EXPECT_EQ(order, (std::vector<std::string>{"anim 40", "coins 40", "queue " + coin + "x40 at 1"}));

    order.clear();
    // A document without a coin field and a failed read both give no reward at all: no animation,
    // no credit and no queued item. The failed read is logged as well.
    LevelManager::OnLoadLevelCoinAmount.raise(4);
    Answer(FieldMap{{"mC", 20}});
    LevelManager::OnLoadLevelCoinAmount.raise(5);
    Answer(std::nullopt);
    EXPECT_TRUE(order.empty());
    EXPECT_GT(log.count(LogType::Error, "coin reward of level 5"), 0);

    UIManager::OnRewardCoinAnim.detachAll(this);
    Ostrel::User::UserManager::OnAddCoinsNoVisual.detachAll(this);
    ItemDeliveryManagerEvents::OnInsertItemDelivery.detachAll(this);
}

TEST_F(LevelManagerTest, TheMenuLabelShowsTheDifficultyOfTheNextNewLevel) {
    std::vector<int> shown;
    // The event expects a routine. The co_return makes this handler one, and it ends without
    // waiting.
    UIManager::OnShowLevelDifficulty.attach(this, [&](int data) -> Routine {
        shown.push_back(data);
        co_return;
    });
    LevelManager::OnResetLevelData.raise(7);
    LevelManager::OnLoadMainDetails.raise();
    // Seven levels are completed, so the next new one is number 8.
    EXPECT_EQ(reads.front().level, 8);
    Answer(FieldMap{{"lD", 2}});
    // Neither a document without the field nor a failed read may change the label, so the list
    // still holds just the first answer at the end.
    LevelManager::OnLoadMainDetails.raise();
    Answer(FieldMap{});
    LevelManager::OnLoadMainDetails.raise();
    Answer(std::nullopt);
    EXPECT_EQ(shown, (std::vector<int>{2}));
    UIManager::OnShowLevelDifficulty.detachAll(this);
}

TEST_F(LevelManagerTest, TheDifficultyClassRecoloursThePlayButtonAndGivesItsLabel) {
    auto* button = GameObject::Create("Play")->AddComponent<Ostrel::Platform::Image>();
    levels->mainPlayButtonImg = button;
    // Five different colours, so the button's colour tells exactly which entry was used.
    levels->diffColor = {Color(0, 0, 0), Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1), Color(1, 1, 0)};
    auto normal = Ostrel::Platform::Sprite::WhiteSquare();
    auto last = Ostrel::Platform::Sprite::WhiteSquare(50.0f);
    levels->mainPlaySprites = {normal, last};
    LocalizationManager::OnGetDescriptionText.attach(this, [](std::string key) { return "text of " + key; });

    struct Case {
        int data;
        int colour;
        bool lastPicture;
        const char* text;
    };
    // Classes 1 to 3 have a text, and class 4 has the second picture but none. Values outside the
    // table, such as 9 and -1, fall back to the first colour, the normal picture and an empty
    // label.
    const Case cases[] = {{0, 0, false, ""},           {1, 1, false, "text of hard"},
                          {2, 2, false, "text of veryHard"}, {3, 3, false, "text of superHard"},
                          {4, 4, true, ""},            {9, 0, false, ""},
                          {-1, 0, false, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(LevelManager::OnSetLevelDifficulty.raise(c.data), c.text) << c.data;
        EXPECT_EQ(button->color(), levels->diffColor[static_cast<std::size_t>(c.colour)]) << c.data;
        EXPECT_EQ(button->sprite(), c.lastPicture ? last : normal) << c.data;
    }
    LocalizationManager::OnGetDescriptionText.detachAll(this);

    // Without the localisation service the label is empty; short tables are not read past.
    levels->diffColor.resize(2);
    levels->mainPlaySprites.resize(1);
    EXPECT_EQ(LevelManager::OnSetLevelDifficulty.raise(4), "");
    EXPECT_EQ(LevelManager::OnSetLevelDifficulty.raise(3), "");
}

TEST_F(LevelManagerTest, WinningTheNewestLevelCountsItOnlyWhenTheWriteSucceeds) {
    struct Case {
        const char* name;
        int count;
        int current;
        bool writeOk;
        bool writes;
        int countAfter;
    };
    // Levels are launched by index from 0, so the newest one has the same index as the number of
    // completed levels: with 4 completed, index 4 is the fifth level. Index 4 with 7 completed is
    // a replay and must not write.
    const Case cases[] = {
        {"newest level", 4, 4, true, true, 5},
        {"newest level, write failed", 4, 4, false, true, 4},
        {"a replay", 7, 4, true, false, 7},
    };
    for (const Case& c : cases) {
        writes.clear();
        writesSucceed = c.writeOk;
        LevelManager::OnResetLevelData.raise(c.count);
        LevelManager::onCurrentLevel.raise(c.current);
        LevelManager::OnSuccess.raise();
        // OnSuccess has started the write, but its result arrives a frame later, so the old count
        // must still be in place.
        EXPECT_EQ(levels->levelCount, c.count) << c.name << ": not before the write is done";
        driver.advance(2);
        ASSERT_EQ(writes.size(), c.writes ? 1u : 0u) << c.name;
        if (c.writes) {
            EXPECT_EQ(writes[0].group, "general");
            EXPECT_EQ(writes[0].field, "uml");
            EXPECT_EQ(writes[0].value, FieldValue(c.count + 1));
        }
        // Asked through the event, as other code would do it. A failed write keeps the old count,
        // so the same level is still the newest and can be won again.
        EXPECT_EQ(LevelManager::onSetLevelCount.raise(), c.countAfter) << c.name;
        if (!c.writeOk) EXPECT_GT(log.count(LogType::Error, "Failed to update level data"), 0);
    }
}

TEST_F(LevelManagerTest, ANewPlayerGetsTheCountWrittenAsZeroASecondLaterAndStartsTheFirstLevel) {
    struct Case {
        bool writeOk;
        bool plays;
    };
    // Half a second of latency opens a gap between starting the write and its success, so the test
    // can see that play waits for the second.
    writeLatency = 0.5f;
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        writes.clear();
        writesSucceed = c.writeOk;
        EventSpy play(Ostrel::MainMenu::MainMenu::OnPlay);
        // The record holds another field but no level count, which is what marks a new player
        // here.
        DataBaseManager::OnDataLoaded.raise(FieldMap{{"general/coin", 2000}});
        driver.advanceSeconds(0.9);
        EXPECT_TRUE(writes.empty());
        // At 1.1 s the write has started but cannot have finished, as it takes another half
        // second.
        driver.advanceSeconds(0.2);
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].field, "uml");
        EXPECT_EQ(writes[0].value, FieldValue(0));
        EXPECT_EQ(play.count(), 0u); // only once the write has succeeded
        // Goes past the latency, so the result is in. After a failed write the first level must
        // not start.
        driver.advanceSeconds(0.6);
        EXPECT_EQ(play.count(), c.plays ? 1u : 0u);
    }
}

TEST_F(LevelManagerTest, AStoredCountIsTakenAsItIsAndABrokenOneIsReportedAndKept) {
    struct Case {
        FieldValue stored;
        int count;
    };
    // The order of the rows matters: the last value cannot be read as a number, so the 9 from the
    // row before must survive. 6.5 is taken as 6.
    const Case cases[] = {{FieldValue(12), 12}, {FieldValue(6.5), 6}, {FieldValue("9"), 9}, {FieldValue("x"), 9}};
    for (const Case& c : cases) {
        DataBaseManager::OnDataLoaded.raise(FieldMap{{"general/uml", c.stored}});
        EXPECT_EQ(levels->levelCount, c.count) << c.stored.ToText();
    }
    EXPECT_GT(log.count(LogType::Error, "\"general/uml\" is not a number"), 0);
    // Waits well past the one second after which a new player's zero would have been written. A
    // count that cannot be read must not be mistaken for a missing one.
    driver.advanceSeconds(2.0);
    EXPECT_TRUE(writes.empty()); // a stored count is never written over
}

TEST_F(LevelManagerTest, ContinueAfterAWinGoesStraightOnForTheFirstTwoLevelsThenBackToTheMenu) {
    struct Case {
        int count;
        bool straightOn;
    };
    // The border lies between 2 and 3 completed levels. The count already includes the level just
    // won.
    for (const Case c : {Case{1, true}, Case{2, true}, Case{3, false}, Case{8, false}}) {
        std::vector<std::string> calls;
        Ostrel::MainMenu::MainMenu::OnPlay.attach(this, [&] { calls.push_back("play"); });
        UIManager::onSuccessPanel.attach(this, [&](bool on, bool first) {
            calls.push_back(std::string("success ") + (on ? "1" : "0") + (first ? "1" : "0"));
        });
        Ostrel::Sound::SoundManager::OnSceneMusicPass.attach(
            this, [&](int index, float duration) { calls.push_back("music " + std::to_string(index) + " " +
                                                                   std::to_string(static_cast<int>(duration))); });
        TimeManager::onSuccessLifeData.attach(this, [&] { calls.push_back("life back"); });
        Ostrel::Sound::SoundManager::OnPlayWinSFX.attach(this, [&](bool on) { calls.push_back(on ? "win on" : "win off"); });

        LevelManager::OnResetLevelData.raise(c.count);
        // The calls are made directly, so the whole sequence is in the list when the method
        // returns.
        levels->LevelSuccess();
        // The digits are the two flags of the success panel. It is closed on both paths, and its
        // second flag is set only when play goes straight on. The life comes back on the way to
        // the menu alone.
        const std::vector<std::string> expected =
            c.straightOn ? std::vector<std::string>{"play", "success 01", "win off"}
                         : std::vector<std::string>{"music 0 1", "success 00", "life back", "win off"};
        EXPECT_EQ(calls, expected) << c.count;

        // Detached inside the loop, because the handlers refer to a list that ends with this pass.
        Ostrel::MainMenu::MainMenu::OnPlay.detachAll(this);
        UIManager::onSuccessPanel.detachAll(this);
        Ostrel::Sound::SoundManager::OnSceneMusicPass.detachAll(this);
        TimeManager::onSuccessLifeData.detachAll(this);
        Ostrel::Sound::SoundManager::OnPlayWinSFX.detachAll(this);
    }
}

TEST_F(LevelManagerTest, RetryWithoutLivesOpensTheMoreLivesPanelAndNothingElse) {
    // With no lives and no unlimited time left, a retry is not possible. One of the two would be
    // enough, as the next test shows.
    int lives = 0, unlimited = 0;
    TimeManager::onCurrentLife.attach(this, [&] { return lives; });
    TimeManager::onCurrentTimeLife.attach(this, [&] { return unlimited; });
    EventSpy moreLives(UIManager::OnSetMoreLivesPanel);
    EventSpy spend(TimeManager::onLifeDecrease);
    EventSpy curtain(UIManager::OnSceneLoadPanel);

    levels->LevelFail();
    EXPECT_EQ(moreLives.count(), 1u);
    EXPECT_TRUE(std::get<0>(moreLives.last()));
    // Neither a life is taken nor the loading curtain raised, so the player stays where the offer
    // was opened.
    EXPECT_EQ(spend.count(), 0u);
    EXPECT_EQ(curtain.count(), 0u);
    TimeManager::onCurrentLife.detachAll(this);
    TimeManager::onCurrentTimeLife.detachAll(this);
}

TEST_F(LevelManagerTest, RetryWithUnlimitedTimeReloadsTheGameSceneOnTheSameLevel) {
    int built = 0;
    // The builder counts how often the scene is built, which shows both when the load happens and
    // that it happens once.
    SceneManager::RegisterScene("GameScene", [&] { ++built; });
    // No lives are left, but 600 of unlimited time are, and that alone must allow the retry.
    TimeManager::onCurrentLife.attach(this, [] { return 0; });
    TimeManager::onCurrentTimeLife.attach(this, [] { return 600; });
    std::vector<std::string> calls;
    TimeManager::onLifeDecrease.attach(this, [&] { calls.push_back("life"); });
    UIManager::onFailPanel.attach(this, [&](bool on) { calls.push_back(on ? "fail on" : "fail off"); });
    UIManager::OnSceneLoadPanel.attach(this, [&](bool on, bool menu) {
        calls.push_back(std::string("curtain ") + (on ? "1" : "0") + (menu ? "1" : "0"));
    });
    UIManager::OnSetDuckEnableded.attach(this, [&](bool on) { calls.push_back(on ? "duck on" : "duck off"); });
    Ostrel::Sound::SoundManager::OnGeneratorWashSFX.attach(this, [&](bool on) { calls.push_back(on ? "wash on" : "wash off"); });
    // Shown beforehand, so finding it hidden at the end proves that the load did it.
    gameManager->areaHolder->SetActive(true);
    LevelManager::onCurrentLevel.raise(4);

    levels->LevelFail();
    // These four steps happen inside the call, before any frame passes. The curtain goes up before
    // the load starts, so the change of scene stays covered.
    EXPECT_EQ(calls, (std::vector<std::string>{"life", "fail off", "curtain 10", "duck off"}));
    driver.advanceSeconds(0.25);
    EXPECT_EQ(built, 0); // the load waits 0.3 s
    driver.advanceSeconds(0.2);
    // The list already has entries, so back() is valid. The lowered curtain is the last step of
    // the load and marks its end.
    ASSERT_TRUE(driver.runUntil([&] { return calls.back() == "curtain 00"; }, 10));
    EXPECT_EQ(built, 1);
    EXPECT_EQ(calls[4], "wash off");
    EXPECT_FALSE(gameManager->areaHolder->activeSelf());
    // The index set before the retry must outlast the reload, or the board would come back with
    // another level.
    EXPECT_EQ(levels->currentLevel, 4);

    TimeManager::onCurrentLife.detachAll(this);
    TimeManager::onCurrentTimeLife.detachAll(this);
    TimeManager::onLifeDecrease.detachAll(this);
    UIManager::onFailPanel.detachAll(this);
    UIManager::OnSceneLoadPanel.detachAll(this);
    UIManager::OnSetDuckEnableded.detachAll(this);
    Ostrel::Sound::SoundManager::OnGeneratorWashSFX.detachAll(this);
}

TEST_F(LevelManagerTest, TheSceneLoadToTheMenuShowsTheAreasAndFramesTheMenuCamera) {
    SceneManager::RegisterScene("MainMenu", [] {});
    EventSpy curtain(UIManager::OnSceneLoadPanel);
    EventSpy camera(Ostrel::Cam::CameraManager::OnSetMainSceneCamera);
    // Hidden first, so the later check can succeed only if the load shows it.
    gameManager->areaHolder->SetActive(false);

    // The success panel runs the routine on itself.
    auto* panel = GameObject::Create("SuccessPanel");
    // The routine runs on this panel's component, and the scene load would otherwise destroy it
    // before the routine could lower the curtain.
    Object::DontDestroyOnLoad(panel);
    auto* runner = panel->AddComponent<Ostrel::Platform::Image>();
    runner->StartCoroutine(LevelManager::OnLoadGameSceneAsync.raise("MainMenu", true));
    ASSERT_TRUE(driver.runUntil([&] { return curtain.count() > 0; }, 120));
    // The first flag lowers the curtain and the second one says that the menu was loaded, the
    // counterpart of "curtain 00" for the game scene.
    EXPECT_EQ(curtain.last(), std::make_tuple(false, true));
    EXPECT_TRUE(gameManager->areaHolder->activeSelf());
    EXPECT_EQ(camera.count(), 1u);
}

TEST_F(LevelManagerTest, ADisabledManagerAnswersNothing) {
    LevelManager::OnResetLevelData.raise(5);
    EXPECT_EQ(LevelManager::onSetLevelCount.raise(), 5);
    // A disabled manager no longer listens. With nobody to answer, the count event returns its
    // default of 0, not the stored 5.
    levels->setEnabled(false);
    EXPECT_EQ(LevelManager::onSetLevelCount.raise(), 0);
    LevelManager::OnLoadLevelDetails.raise(1);
    EXPECT_TRUE(reads.empty());
    levels->setEnabled(true);
    // Enabling it again restores the answers, and the count has been kept in the meantime.
    EXPECT_EQ(LevelManager::onSetLevelCount.raise(), 5);
}

} // namespace
