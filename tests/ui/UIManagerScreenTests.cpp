// The screen manager's frame: page layout, the two sides, the counters and
// labels, the scene curtain, the busy mask, the data-load overlay and the
// developer overlays. Headless, on the rig's plain interface.

#include "backend/UserActivity.h"
#include "board/Board.h"
#include "events/BoosterManagerEvents.h"
#include "events/ButtonControllerEvents.h"
#include "events/DailySpinEvents.h"
#include "events/DuckControllerEvents.h"
#include "events/ItemDeliveryManagerEvents.h"
#include "events/LevelTreeManagerEvents.h"
#include "foundation/SoundManager.h"
#include "pieces/SmartDrop.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tween.h"
#include "support/EventSpy.h"
#include "ui/UIManagerRig.h"

#include <gtest/gtest.h>

#include <string>

using namespace Ostrel::Platform;
using Ostrel::Testing::EventSpy;
using Ostrel::UserInterface::UIManager;

namespace {

// The fixture adds nothing to the rig and does not start the manager. Each test calls StartUi() or
// StartCopyOf() itself, so that the aspect, the developer switch and the page state can be set
// before set-up reads them.
class UIManagerScreen : public Ostrel::Testing::UIManagerRig {};

// ===== Layout =====

TEST_F(UIManagerScreen, PageWidthAndWideScreenLayoutFollowTheScreen) {
    // The page width and the wide flag are expected separately because they do not move together:
    // the 1080 screen at 0.5001 keeps a 1080 page and still counts as wide.
    struct Case {
        int width;
        float aspect;
        float pageWidth;
        bool wide;
    };
    // The first two rows hold the width rule: 1280 gives a 1080 page, 1300 gives 1300. The wide
    // rule turns just above 0.5, so 0.5 itself keeps the normal layout and 0.5001 does not.
    for (const Case& c : {Case{1280, 0.5f, 1080.0f, false}, Case{1300, 0.5625f, 1300.0f, true},
                          Case{1080, 0.5001f, 1080.0f, true}}) {
        SCOPED_TRACE(c.width);
        Screen::setSize(c.width, 1920);
        aspect = c.aspect;
        // Every copy works on the same pages, so what one case moved would still be there for the
        // next. Back at zero, a lift of 359 or 50 can only come from this case's set-up.
        ui->gameTapPanel->setAnchoredPosition({0.0f, 0.0f});
        ui->menuTopHolder->setAnchoredPosition({0.0f, 0.0f});
        // Set-up runs once per instance: each case starts a new manager on
        // the same pages.
        UIManager* fresh = StartCopyOf(*ui);
        EXPECT_FLOAT_EQ(fresh->screenWidth, c.pageWidth);
        // The pages stand in a row around the main page, one page width apart. At 1300 the shop is
        // at -2600, the leader board at -1300, the teams at 1300 and the settings at 2600.
        EXPECT_FLOAT_EQ(RectTransform::Of(ui->shopMenu.get())->anchoredPosition().x, -2.0f * c.pageWidth);
        EXPECT_FLOAT_EQ(ui->leaderBoardPanel->anchoredPosition().x, -c.pageWidth);
        EXPECT_FLOAT_EQ(ui->teamsPanel->anchoredPosition().x, c.pageWidth);
        EXPECT_FLOAT_EQ(ui->mainSettings->anchoredPosition().x, 2.0f * c.pageWidth);
        EXPECT_FLOAT_EQ(ui->gameTapPanel->anchoredPosition().y, c.wide ? 359.0f : 0.0f);
        EXPECT_FLOAT_EQ(ui->gameTapPanel->transform()->GetChild(0)->gameObject()->GetComponent<RectTransform>()
                            ->anchoredPosition().y,
                        c.wide ? -148.0f : 0.0f);
        EXPECT_FLOAT_EQ(ui->menuTopHolder->anchoredPosition().y, c.wide ? 50.0f : 0.0f);
        EXPECT_EQ(Shown(ui->shopMenu25k.get()), !c.wide);
        // A wide case hides this offer, and the next copy would inherit it hidden. Showing it
        // again lets the check above tell what each set-up did.
        ui->shopMenu25k->SetActive(true);
        // The copy shares its pages with ui, so it is destroyed and given a frame to go before the
        // next case starts another one.
        Object::Destroy(fresh->gameObject());
        driver.advance(1);
    }
}

TEST_F(UIManagerScreen, WideScreensLiftTheJokerEntriesAndShrinkTheMascotIcon) {
    // The aspect has to be set before StartUi(), because the layout is chosen during set-up.
    aspect = 0.5625f;
    StartUi();
    // Reads the height of one part of one joker entry by child index, so the order of children
    // under jokerSelectedRect is part of what this test relies on.
    const auto y = [this](int entry, int part) {
        Transform* t = ui->jokerSelectedRect->transform()->GetChild(entry)->GetChild(part);
        return t->gameObject()->GetComponent<RectTransform>()->anchoredPosition().y;
    };
    struct Case {
        int entry;
        float first;
    };
    // The first part of an entry gets its own height, while parts 1 to 3 get the same heights in
    // each entry listed. Entry 2 is left out of the table and is not checked.
    for (const Case& c : {Case{0, -362.0f}, Case{1, -244.0f}, Case{3, -244.0f}, Case{4, -153.0f}}) {
        SCOPED_TRACE(c.entry);
        EXPECT_FLOAT_EQ(y(c.entry, 0), c.first);
        EXPECT_FLOAT_EQ(y(c.entry, 1), -62.0f);
        EXPECT_FLOAT_EQ(y(c.entry, 2), -221.0f);
        EXPECT_FLOAT_EQ(y(c.entry, 3), 47.0f);
    }
    EXPECT_EQ(ui->jokerSelectedBGTap->sizeDelta(), (Vector2{700.0f, 500.0f}));
    EXPECT_FLOAT_EQ(ui->duckIcon->transform()->localScale().x, 0.45f);
}

TEST_F(UIManagerScreen, EventColumnSpacingFollowsItsActiveIcons) {
    struct Case {
        int active;
        float spacing;
    };
    // The scene's spacing (-100) stands for counts the table does not name.
    for (const Case& c : {Case{5, -100.0f}, Case{4, -300.0f}, Case{3, -500.0f}, Case{2, -800.0f}, Case{1, -100.0f}}) {
        SCOPED_TRACE(c.active);
        // The column is shared by all copies. Without this reset the last case, one icon, would
        // read the -800 left by the case before it instead of the scene's -100.
        ui->eventLeftSide->setSpacing(-100.0f);
        // Switches on the first c.active icons and the rest off: for 3, icons 0 to 2 are on and 3
        // and 4 are off, which should give a spacing of -500.
        for (int i = 0; i < 5; ++i) leftColumnIcons[i]->SetActive(i < c.active);
        UIManager* fresh = StartCopyOf(*ui);
        EXPECT_FLOAT_EQ(ui->eventLeftSide->spacing(), c.spacing);
        Object::Destroy(fresh->gameObject());
        driver.advance(1);
    }
}

// ===== The two sides =====

TEST_F(UIManagerScreen, MenuSideShowsTheNextLevelAndResetsTheContinuePrice) {
    Bind(ui->levelText.get());
    StartUi();
    // The spies are made after StartUi(), so nothing raised during set-up is in their counts.
    EventSpy treeMap(Ostrel::GameManager::GameManager::OnSetLevelTreeMap);
    EventSpy details(Ostrel::Level::LevelManager::OnLoadMainDetails);
    // A leftover count of bought continues, so that the zero expected below proves the menu reset
    // it.
    ui->_buyExtraMoveCount = 2;

    // levelCount is the number of completed levels and the label names the one after it: 0 reads
    // "Level 1" and 11 reads "Level 12".
    levelCount = 0;
    UIManager::onMainMenu.raise(true);
    EXPECT_TRUE(Shown(menuSide));
    EXPECT_EQ(ui->levelText->text(), "Level 1");
    EXPECT_EQ(ui->_buyExtraMoveCount, 0);
    EXPECT_EQ(details.count(), 1u);

    levelCount = 11;
    UIManager::onMainMenu.raise(true);
    EXPECT_EQ(ui->levelText->text(), "Level 12");

    UIManager::onMainMenu.raise(false);
    EXPECT_FALSE(Shown(menuSide));
    // This one raise is the total for two shows and one hide, so showing the menu does not raise
    // the tree map event. The ASSERT also keeps last() from being read when nothing was recorded.
    ASSERT_EQ(treeMap.count(), 1u);
    EXPECT_FALSE(std::get<0>(treeMap.last()));
}

TEST_F(UIManagerScreen, GameSideClosesTheSettingsFlyOut) {
    StartUi();
    EventSpy checkType(Ostrel::Board::Board::onCheckType);
    // The fly-out is opened and given half a second to slide out, so the game side has a fully
    // open one to close. The fail panel is switched on as a leftover from an earlier attempt.
    ui->OpenSettings();
    driver.advanceSeconds(0.5);
    ui->failPanel->SetActive(true);

    UIManager::onGameMenu.raise(true);
    EXPECT_TRUE(Shown(gameSide));
    EXPECT_FALSE(Shown(ui->soundRect.get()));
    EXPECT_FALSE(Shown(ui->failPanel.get()));
    // No time has passed since the raise, so the music button must be put back in its place at
    // once and not by a tween.
    EXPECT_EQ(ui->musicRect->anchoredPosition(), (Vector2{-7.0f, 19.0f}));
    EXPECT_EQ(std::get<0>(checkType.last()), Ostrel::Enums::GameType::Wait);

    UIManager::onGameMenu.raise(false);
    EXPECT_FALSE(Shown(gameSide));
}

// ===== Pre-level panel =====

TEST_F(UIManagerScreen, PreLevelPanelOpensUntilTheLastLevelsThenComingSoon) {
    StartUi();
    UIManager::onMainMenu.raise(true);
    struct Case {
        int completed;
        bool isTest;
        bool levelPanel, comingSoon;
    };
    // 54 completed levels still open the panel for level 55, while 55 completed leave nothing to
    // play and show the coming-soon panel. The test flag passes over that limit, as the row with
    // 60 shows.
    for (const Case& c : {Case{0, false, true, false}, Case{54, false, true, false}, Case{55, false, false, true},
                          Case{60, true, true, false}}) {
        SCOPED_TRACE(c.completed);
        // A new spy for each case starts its count at zero, so the booster event is expected once
        // when the level panel opens and not at all for coming soon.
        EventSpy plus(Ostrel::Booster::BoosterManagerEvents::OnBoosterPlusButton);
        levelCount = c.completed;
        // Set again in each case, since opening either panel must clear the mark of a just bought
        // life.
        ui->isBuyExtraLife = true;
        UIManager::OnSetLevelPanel.raise(true, c.isTest);
        EXPECT_FALSE(ui->isBuyExtraLife);
        driver.advanceSeconds(0.3);
        EXPECT_EQ(Shown(ui->levelPanel.get()), c.levelPanel);
        EXPECT_EQ(Shown(ui->comingSoonLevelPanel.get()), c.comingSoon);
        EXPECT_EQ(plus.count(), c.levelPanel ? 1u : 0u);
        EXPECT_TRUE(Shown(ui->mainShadow.get()));
        EXPECT_FALSE(Shown(ui->menuDownHolder.get()));

        // The same close call has to serve both panels: it hides whichever was open, lifts the
        // shadow and brings the bottom holder back. The half second leaves time for the closing
        // tweens, and the area button must end at its 1.35 scale.
        UIManager::OnSetLevelPanel.raise(false, false);
        driver.advanceSeconds(0.5);
        EXPECT_FALSE(Shown(ui->levelPanel.get()));
        EXPECT_FALSE(Shown(ui->comingSoonLevelPanel.get()));
        EXPECT_FALSE(Shown(ui->mainShadow.get()));
        EXPECT_TRUE(Shown(ui->menuDownHolder.get()));
        EXPECT_FLOAT_EQ(ui->areaRect->transform()->localScale().x, 1.35f);
    }
}

// Until every planned level is shipped, the level after the last shipped one
// shows the coming-soon panel instead of a pre-level panel that cannot start.
TEST_F(UIManagerScreen, TheLevelAfterTheLastShippedOneIsComingSoon) {
    StartUi();
    UIManager::onMainMenu.raise(true);
    struct Shipped {
        bool has(int level) { return level >= 1 && level <= 24; }
    } shipped;
    // Stands in for the level store with levels 1 to 24. With 23 completed the next level, 24,
    // exists and opens; with 24 completed level 25 does not, and only the test flag still opens
    // the panel.
    Ostrel::Level::LevelManagerEvents::onHasLevelAsset.attach(&shipped, &Shipped::has);
    struct Case {
        int completed;
        bool isTest;
        bool levelPanel;
    };
    for (const Case& c : {Case{23, false, true}, Case{24, false, false}, Case{24, true, true}}) {
        SCOPED_TRACE(c.completed);
        levelCount = c.completed;
        UIManager::OnSetLevelPanel.raise(true, c.isTest);
        driver.advanceSeconds(0.3);
        EXPECT_EQ(Shown(ui->levelPanel.get()), c.levelPanel);
        EXPECT_EQ(Shown(ui->comingSoonLevelPanel.get()), !c.levelPanel);
        UIManager::OnSetLevelPanel.raise(false, false);
        driver.advanceSeconds(0.5);
    }
    // The event is static and outlives this test, while the handler points at a local object. Left
    // attached, a later raise would call into a dead one.
    Ostrel::Level::LevelManagerEvents::onHasLevelAsset.detachAll(&shipped);
}

TEST_F(UIManagerScreen, ShopOverTheMenuKeepsTheMenuBackdrop) {
    StartUi();
    UIManager::onMainMenu.raise(true);
    EventSpy tabs(Ostrel::UserInterface::ButtonControllerEvents::OnMainButtons);
    // Raised with the menu side showing, the shop acts as one of the menu's tabs: it has no exit
    // button, and its own background image is off so that the menu's backdrop shows through.
    UIManager::OnSetShopMenu.raise(true);
    EXPECT_TRUE(Shown(ui->shopMenu.get()));
    EXPECT_FALSE(Shown(ui->shopMenuExitButton.get()));
    EXPECT_FALSE(ui->shopMenu->GetComponent<Image>()->enabled());
    ASSERT_EQ(tabs.count(), 1u);
    EXPECT_EQ(std::get<0>(tabs.last()), ui->shopButtons.get());
    driver.advanceSeconds(0.3);
    EXPECT_FLOAT_EQ(RectTransform::Of(ui->shopMenu.get())->anchoredPosition().x, 0.0f);
    // The shop started two page widths to the left, so bringing it to 0 pushes the main page two
    // widths to the right.
    EXPECT_FLOAT_EQ(ui->menuDownHolder->anchoredPosition().x, 2.0f * ui->screenWidth);
    EXPECT_EQ(log.count(LogType::Warning, "Shop Kapatıldi : True"), 1);

    ui->SelectMain(false);
    driver.advanceSeconds(0.5);
    EXPECT_FALSE(Shown(ui->shopMenu.get()));
    EXPECT_FLOAT_EQ(ui->menuDownHolder->anchoredPosition().x, 0.0f);
    // After closing, the shop rests one page width to the left, not at the two widths it was given
    // during set-up.
    EXPECT_FLOAT_EQ(RectTransform::Of(ui->shopMenu.get())->anchoredPosition().x, -ui->screenWidth);
}

// ===== Counters =====

TEST_F(UIManagerScreen, LifeCounterShowsThePlusButtonBelowFive) {
    StartUi();
    struct Case {
        int life;
        bool plus;
    };
    // The plus button depends only on being below five: 4 shows it, while 5 and 8 hide it. The
    // number is written as it comes, so -1 is neither clamped nor blanked.
    for (const Case& c : {Case{0, true}, Case{4, true}, Case{5, false}, Case{8, false}, Case{-1, true}}) {
        SCOPED_TRACE(c.life);
        UIManager::onLifeText.raise(c.life);
        EXPECT_EQ(ui->lifeText->text(), std::to_string(c.life));
        EXPECT_EQ(Shown(ui->lifePlusButton.get()), c.plus);
    }
}

TEST_F(UIManagerScreen, LifeTimerSwitchesBetweenCountdownFullAndUnlimited) {
    StartUi();
    struct Case {
        std::string time;
        bool isLife, isFull;
        bool lives, unlimited, timer, full;
        std::string timerText, refillText;
    };
    // When isLife is false the infinity sign replaces the count but the timer still runs. When
    // full, the "Full" string that arrives is not written to either time label; a separate label
    // is shown instead.
    const Case cases[] = {
        {"Full", true, true, true, false, false, true, "", ""},
        {"12:34", true, false, true, false, true, false, "12:34", "12:34"},
        {"01:02:03", false, false, false, true, true, false, "01:02:03", "01:02:03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // Both labels are cleared first, so the empty text expected in the full case means nothing
        // was written, and no case can pass on the text of the one before.
        ui->timeText->setText("");
        ui->lifesRefillTime->setText("");
        UIManager::onTimeText.raise(c.time, c.isLife, c.isFull);
        EXPECT_EQ(Shown(ui->lifeText.get()), c.lives);
        EXPECT_EQ(Shown(ui->infinityIMG.get()), c.unlimited);
        EXPECT_EQ(Shown(ui->timeText.get()), c.timer);
        EXPECT_EQ(Shown(ui->fullText.get()), c.full);
        EXPECT_EQ(ui->timeText->text(), c.timerText);
        EXPECT_EQ(ui->lifesRefillTime->text(), c.refillText);
    }
}

TEST_F(UIManagerScreen, CoinStarAndMoveCountersWriteTheirLabels) {
    StartUi();
    UIManager::OnCoinText.raise(2000);
    // One coin event has to reach four labels. The later -5 is written with its sign, with no
    // lower limit.
    for (const Label* label : {ui->coinText.get(), ui->gamePanelCoinText.get(), ui->shopCoinText.get(),
                               ui->largeShopCoinText.get()}) {
        EXPECT_EQ(label->text(), "2000");
    }
    UIManager::OnCoinText.raise(-5);
    EXPECT_EQ(ui->shopCoinText->text(), "-5");
    UIManager::OnStarText.raise(37);
    EXPECT_EQ(ui->starText->text(), "37");
    UIManager::onMoveCountText.raise(0);
    EXPECT_EQ(ui->moveCountText->text(), "0");
}

TEST_F(UIManagerScreen, ALifeArrivingInTheMenuClosesTheMoreLivesPanelUnlessJustBought) {
    StartUi();
    for (bool justBought : {false, true}) {
        SCOPED_TRACE(justBought);
        ui->isBuyExtraLife = justBought;
        // Rebuilds the state behind an open more-lives panel, with the shadow up and the bottom
        // holder hidden, because the first pass of the loop takes it apart.
        ui->moreLivesPanel->SetActive(true);
        ui->mainShadow->gameObject()->SetActive(true);
        ui->menuDownHolder->gameObject()->SetActive(false);
        UIManager::onLifeText.raise(1);
        EXPECT_EQ(Shown(ui->moreLivesPanel.get()), justBought);
        EXPECT_EQ(Shown(ui->menuDownHolder.get()), !justBought);
        driver.advanceSeconds(0.2);
        // The play button's scale is only meaningful when the panel closed and the main page came
        // back; with the panel left open nothing grows it.
        if (!justBought) EXPECT_FLOAT_EQ(ui->playRect->transform()->localScale().x, 1.35f);
    }
    // On the game side the panel is left alone.
    menuSide->SetActive(false);
    // With the just-bought mark cleared, the hidden menu side is the only thing left that can keep
    // the panel open.
    ui->isBuyExtraLife = false;
    ui->moreLivesPanel->SetActive(true);
    UIManager::onLifeText.raise(1);
    EXPECT_TRUE(Shown(ui->moreLivesPanel.get()));
}

// ===== Labels =====

TEST_F(UIManagerScreen, DifficultyLabelHidesWhenEmptyAndLiftsTheLevelLabel) {
    StartUi();
    std::string answer;
    // The handler reads answer by reference, so each case changes the reply without attaching
    // again. The level number passed in plays no part.
    Ostrel::Level::LevelManager::OnSetLevelDifficulty.attach(this, [&answer](int) { return answer; });
    struct Case {
        std::string text;
        bool shown;
        float levelY;
    };
    for (const Case& c : {Case{"Hard", true, 12.0f}, Case{"", false, 0.0f}}) {
        SCOPED_TRACE(c.text);
        answer = c.text;
        ui->LevelDifficultyText->setText("Before");
        // The event returns a routine instead of doing the work itself, so the caller has to start
        // it as a coroutine. Raising it alone would not run the wait.
        ui->StartCoroutine(UIManager::OnShowLevelDifficulty.raise(2));
        driver.advanceSeconds(0.2);
        EXPECT_EQ(ui->LevelDifficultyText->text(), "Before"); // the label waits 0.3 s
        // This brings the total to 0.4 s, past the wait. The "Before" text must now be gone even
        // when the answer is empty, and the level label sits at 12 or drops back to 0.
        driver.advanceSeconds(0.2);
        EXPECT_EQ(Shown(ui->LevelDifficultyText.get()), c.shown);
        EXPECT_EQ(ui->LevelDifficultyText->text(), c.text);
        EXPECT_FLOAT_EQ(ui->levelText->rectTransform()->anchoredPosition().y, c.levelY);
    }
    // The lambda refers to the local answer, so it has to be detached before the test returns.
    Ostrel::Level::LevelManager::OnSetLevelDifficulty.detachAll(this);
}

TEST_F(UIManagerScreen, GoalPreviewShowsTheRowForTheGoalCount) {
    StartUi();
    auto picture = std::make_shared<Sprite>("goal", "", 64.0f, 64.0f, 100.0f, Vector2{0.5f, 0.5f});
    std::vector<std::shared_ptr<Sprite>> pictures{picture, picture, picture};
    // The counts arrive as labels, not numbers, and the preview takes over their text.
    std::vector<Ref<Label>> counts;
    for (const char* text : {"12", "7", "30"}) {
        Label* count = MakeLabel("GoalCount", root);
        count->setText(text);
        counts.emplace_back(count);
    }
    ui->rewardNameText->gameObject()->SetActive(true);
    UIManager::onLevelBeginningInfo.raise(pictures, counts);
    // The row index is the goal count less one: three goals light row 2 and leave rows 0, 1 and 3
    // dark.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(goalRows[k]->activeSelf(), k == 2) << k;
    Transform* row = goalRows[2]->transform();
    // In a row, child k carries the picture and its own first child carries the count. All three
    // goals use the same picture, so this does not check the order of the pictures.
    EXPECT_EQ(row->GetChild(0)->GetChild(0)->gameObject()->GetComponent<Label>()->text(), "12");
    EXPECT_EQ(row->GetChild(2)->GetChild(0)->gameObject()->GetComponent<Label>()->text(), "30");
    EXPECT_EQ(row->GetChild(1)->gameObject()->GetComponent<Image>()->sprite(), picture);
    EXPECT_FALSE(Shown(ui->rewardNameText.get()));
    // Child 1 of this panel is the part used in a level; going back to the menu swaps it for child
    // 0, as the curtain test below checks.
    EXPECT_TRUE(ui->missisonPanel->transform()->GetChild(1)->gameObject()->activeSelf());
}

TEST_F(UIManagerScreen, MascotAndTheLocksFollowTheirEvents) {
    StartUi();
    EventSpy hands(DuckControllerEvents::OnSetDuckHands);
    // The mascot and its icon take turns: one is shown exactly when the other is not. The hands
    // event goes out on both changes, hence a count of 2.
    UIManager::OnSetDuckEnableded.raise(true);
    EXPECT_TRUE(Shown(ui->duck.get()));
    EXPECT_FALSE(ui->duckIcon->enabled());
    UIManager::OnSetDuckEnableded.raise(false);
    EXPECT_FALSE(Shown(ui->duck.get()));
    EXPECT_TRUE(ui->duckIcon->enabled());
    EXPECT_EQ(hands.count(), 2u);

    UIManager::OnSetMainButtons.raise(false);
    for (const Button* b : {ui->shopButtons.get(), ui->playButton.get(), ui->areaButton.get()}) {
        EXPECT_FALSE(b->interactable());
    }
    UIManager::OnSetMainButtons.raise(true);
    EXPECT_TRUE(ui->mainButtons->interactable());
    UIManager::OnSettingsButtonInteractable.raise(false);
    EXPECT_FALSE(ui->settings->interactable());
}

TEST_F(UIManagerScreen, DisablingDetachesOnlyItsOwnHandlers) {
    StartUi();
    int others = 0;
    // A second listener on the same event. Disabling the manager must leave it attached, so the
    // raise of 10 reaches it while the coin label stays empty.
    UIManager::OnCoinText.attach(this, [&others](int) { ++others; });
    ui->setEnabled(false);
    UIManager::OnCoinText.raise(10);
    EXPECT_EQ(ui->coinText->text(), "");
    EXPECT_EQ(others, 1);
    // Enabling must attach the handlers again, otherwise the label would miss the 11.
    ui->setEnabled(true);
    UIManager::OnCoinText.raise(11);
    EXPECT_EQ(ui->coinText->text(), "11");
    UIManager::OnCoinText.detachAll(this);
}

// ===== Scene curtain =====

TEST_F(UIManagerScreen, CurtainFadesInAndHidesTheGameShadow) {
    StartUi();
    ui->gameShadow->gameObject()->SetActive(true);
    ui->sceneLoadPanel->gameObject()->SetActive(false);
    // The fade starts from clear: the panel is active at once but its alpha is still 0.
    UIManager::OnSceneLoadPanel.raise(true, false);
    EXPECT_TRUE(Shown(ui->sceneLoadPanel.get()));
    EXPECT_FLOAT_EQ(ui->sceneLoadingBG->alpha(), 0.0f);
    // At 0.1 s the curtain is only partly in and the game shadow must still be there. It goes once
    // the curtain is opaque, by 0.3 s, so the change is not seen.
    driver.advanceSeconds(0.1);
    EXPECT_TRUE(Shown(ui->gameShadow.get()));
    driver.advanceSeconds(0.2);
    EXPECT_FLOAT_EQ(ui->sceneLoadingIMG->alpha(), 1.0f);
    EXPECT_FALSE(Shown(ui->gameShadow.get()));
    EXPECT_EQ(ui->CanvasOrder(), 300);
    EXPECT_TRUE(Shown(ui->gameCanvas.get()));
}

// The caption goes with the pictures: never left over what the curtain
// uncovers, never missing from what it covers.
TEST_F(UIManagerScreen, TheCurtainsCaptionFadesWithItsPictures) {
    struct Row {
        const char* name;
        bool shown, toMenu;
    };
    const Row rows[] = {
        {"down before a load", true, false},
        {"up after a level's load", false, false},
        {"up after the menu's load", false, true},
    };
    StartUi();
    // The rows run on one manager without a reset, so each starts from the state the row before
    // left.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UIManager::OnSceneLoadPanel.raise(row.shown, row.toMenu);
        // Samples at 0.1, 0.3, 0.5, 0.7 and 1.0 s, so a caption that lags or leads in the middle
        // of a fade fails too, not just one that ends wrong.
        for (double step : {0.1, 0.2, 0.2, 0.2, 0.3}) {
            driver.advanceSeconds(step);
            EXPECT_FLOAT_EQ(ui->sceneLoadingText->alpha(), ui->sceneLoadingBG->alpha());
            EXPECT_FLOAT_EQ(ui->sceneLoadingText->alpha(), ui->sceneLoadingIMG->alpha());
        }
        EXPECT_FLOAT_EQ(ui->sceneLoadingText->alpha(), row.shown ? 1.0f : 0.0f);
        EXPECT_EQ(Shown(ui->sceneLoadPanel.get()), row.shown);
    }
}

TEST_F(UIManagerScreen, ReturnToTheMenuHoldsTheCurtainThenStartsTheMenuMusic) {
    StartUi();
    EventSpy music(Ostrel::Sound::SoundManager::onSFX);
    EventSpy spin(DailySpinEvents::OnCheckSpinAvailability);
    EventSpy treeMap(Ostrel::GameManager::GameManager::OnSetLevelTreeMap);
    int deliveries = 0;
    // The handler is a coroutine because the event expects a routine back. It ends at once, so it
    // adds no delay of its own to the timings below.
    ItemDeliveryManagerEvents::OnShowItemDelivery.attach(this, [&deliveries](bool isEvent) -> Routine {
        EXPECT_FALSE(isEvent);
        ++deliveries;
        co_return;
    });
    ui->successPanel->SetActive(true);

    UIManager::OnSceneLoadPanel.raise(false, true);
    // Everything down to the mission panel is checked before any time passes: the menu is made
    // ready while the curtain still covers it.
    EXPECT_EQ(deliveries, 1);
    EXPECT_EQ(ui->CanvasOrder(), 100);
    EXPECT_TRUE(std::get<0>(treeMap.last()));
    ASSERT_EQ(spin.count(), 1u);
    EXPECT_FALSE(Shown(ui->gameCanvas.get()));
    EXPECT_FALSE(Shown(ui->successPanel.get()));
    EXPECT_TRUE(ui->missisonPanel->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(ui->missisonPanel->transform()->GetChild(1)->gameObject()->activeSelf());

    driver.advanceSeconds(0.45);
    EXPECT_FLOAT_EQ(ui->sceneLoadingBG->alpha(), 1.0f); // still opaque
    EXPECT_EQ(music.count(), 0u);
    // At 0.8 s in total the curtain is gone and the menu music has been asked for exactly once. At
    // 0.45 s neither had happened.
    driver.advanceSeconds(0.35);
    EXPECT_FALSE(Shown(ui->sceneLoadPanel.get()));
    ASSERT_EQ(music.count(), 1u);
    EXPECT_EQ(std::get<0>(music.last()), Ostrel::Enums::SoundType::InMenu);
    ItemDeliveryManagerEvents::OnShowItemDelivery.detachAll(this);
}

TEST_F(UIManagerScreen, OnlyLaterGameCurtainsSlideTheMainPageBack) {
    StartUi();
    EventSpy tabs(Ostrel::UserInterface::ButtonControllerEvents::OnMainButtons);
    // An offset the page would not have by itself, so staying at 500 means untouched and 0 means
    // slid back.
    ui->menuDownHolder->setAnchoredPosition({500.0f, 0.0f});
    UIManager::OnSceneLoadPanel.raise(false, false); // start-up's hide
    driver.advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(ui->menuDownHolder->anchoredPosition().x, 500.0f);
    EXPECT_EQ(tabs.count(), 0u);
    EXPECT_FALSE(ui->isFirstOpen);

    // isFirstOpen was cleared by the hide above, so this curtain does slide the page to 0 and
    // selects the main tab, even though it is being shown rather than lifted.
    UIManager::OnSceneLoadPanel.raise(true, false);
    driver.advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(ui->menuDownHolder->anchoredPosition().x, 0.0f);
    ASSERT_EQ(tabs.count(), 1u);
    EXPECT_EQ(std::get<0>(tabs.last()), ui->mainButtons.get());
    EXPECT_EQ(log.count(LogType::Warning, "Girdi!!!!"), 1);
}

TEST_F(UIManagerScreen, ACurtainShownAgainIsNotLiftedByTheEarlierFade) {
    StartUi();
    UIManager::OnSceneLoadPanel.raise(false, true);
    driver.advanceSeconds(0.6); // the hide is fading out
    // The earlier hide would be over at about 0.8 s. Running on to 1.6 s gives a fade that was not
    // stopped every chance to clear or hide the new curtain.
    UIManager::OnSceneLoadPanel.raise(true, false);
    driver.advanceSeconds(1.0);
    EXPECT_TRUE(Shown(ui->sceneLoadPanel.get()));
    EXPECT_FLOAT_EQ(ui->sceneLoadingBG->alpha(), 1.0f);
}

// ===== Busy mask =====

TEST_F(UIManagerScreen, BusyMaskIsIgnoredWhileAStepHoldsIt) {
    StartUi();
    UIManager::onMaskPanel.raise(true);
    EXPECT_TRUE(Shown(ui->maskPanel.get()));
    // False means a step holds the mask. A raise is then dropped whole, so even a request to hide
    // leaves the mask up until the flag is true and a new request comes.
    ui->_isSetMask = false;
    UIManager::onMaskPanel.raise(false);
    EXPECT_TRUE(Shown(ui->maskPanel.get()));
    ui->_isSetMask = true;
    UIManager::onMaskPanel.raise(false);
    EXPECT_FALSE(Shown(ui->maskPanel.get()));
}

// ===== Data-load overlay =====

TEST_F(UIManagerScreen, DataLoadOverlayShowsTheSpinnerLateAndChecksTheNetwork) {
    struct Case {
        const char* name;
        bool offline;
        double closeAt; // < 0: left open
        double checkAt;
        bool spinnerSeen, networkPanel;
    };
    // The rows fence in two delays: a write closed at 0.2 s sees no spinner but one closed at 1.0
    // s does, and the network check has run by 3.1 s. Watching the third row to 4.0 s shows that
    // closing the overlay cancels the check.
    const Case cases[] = {
        {"quick write", false, 0.2, 0.4, false, false},
        {"slow write", false, 1.0, 1.2, true, false},
        {"closed before the check, offline", true, 1.0, 4.0, true, false},
        {"left open offline", true, -1.0, 3.1, true, true},
        {"left open online", false, -1.0, 3.1, true, false},
    };
    StartUi();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reachability is set through a static call, so it is set in every case. The last row is
        // online, which is how the loop leaves it.
        Reachability::SetOffline(c.offline);
        networkPanel->SetActive(false);
        errorPanel->SetActive(false);
        UIManager::OnControlDataLoadPanel.raise(true);
        EXPECT_TRUE(Shown(ui->dataLoadPanel.get()));
        EXPECT_FALSE(Shown(ui->loadIMG.get()));
        bool spinnerSeen = false;
        bool closed = false;
        // Steps frame by frame because the spinner may come and go within the window; looking only
        // at the end would miss it in the rows that close early.
        for (double t = 0.0; t < c.checkAt; t += driver.frameSeconds()) {
            // The closed flag makes this a single close. Without it every later frame would raise
            // another one.
            if (!closed && c.closeAt >= 0.0 && t >= c.closeAt) {
                UIManager::OnControlDataLoadPanel.raise(false);
                closed = true;
            }
            driver.advance(1);
            // Latched once seen, and counted only while the overlay itself is up, so a spinner
            // left active under a hidden overlay does not pass for a visible one.
            spinnerSeen = spinnerSeen || (Shown(ui->dataLoadPanel.get()) && Shown(ui->loadIMG.get()));
        }
        EXPECT_EQ(spinnerSeen, c.spinnerSeen);
        EXPECT_EQ(Shown(networkPanel), c.networkPanel);
        EXPECT_EQ(Shown(ui->dataLoadPanel.get()), c.closeAt < 0.0);
        // The rows left open are closed here, so the next row starts from a depth of 0 and not on
        // top of this one.
        if (c.closeAt < 0.0) UIManager::OnControlDataLoadPanel.raise(false);
        EXPECT_EQ(ui->DataLoadDepth(), 0);
    }
}

TEST_F(UIManagerScreen, DataLoadOverlayStaysUntilTheLastWriteItBracketsEnds) {
    StartUi();
    // The overlay counts its openings: the depth goes 1, 2, 1, 0, and the panel hides only at 0.
    UIManager::OnControlDataLoadPanel.raise(true); // the coins
    UIManager::OnControlDataLoadPanel.raise(true); // the grant
    UIManager::OnControlDataLoadPanel.raise(false);
    EXPECT_TRUE(Shown(ui->dataLoadPanel.get()));
    UIManager::OnControlDataLoadPanel.raise(false);
    EXPECT_FALSE(Shown(ui->dataLoadPanel.get()));
    // A stray close never leaves a debt that would swallow the next opening.
    UIManager::OnControlDataLoadPanel.raise(false);
    EXPECT_EQ(ui->DataLoadDepth(), 0);
    // Had the stray close taken the depth to -1, this opening would only bring it to 0 and the
    // overlay would stay hidden.
    UIManager::OnControlDataLoadPanel.raise(true);
    EXPECT_TRUE(Shown(ui->dataLoadPanel.get()));
}

// ===== Developer overlays =====

TEST_F(UIManagerScreen, DeveloperGridLabelsItsCellsAndIgnoresCellsBeyondIt) {
    // Set before StartUi(), because the grid is built during set-up.
    ui->developerOverlays = true;
    StartUi();
    EXPECT_EQ(ui->debugPanel->transform()->childCount(), 81);
    ASSERT_TRUE(ui->debugs[8][8]);
    // The first index runs along x and the second along y, which fits 120 units a cell: 3 gives
    // 360 and 2 gives 240.
    EXPECT_EQ(ui->debugs[3][2]->rectTransform()->anchoredPosition(), (Vector2{360.0f, 240.0f}));
    UIManager::onSetDebug.raise(3, 2, "Dot");
    EXPECT_EQ(ui->debugs[3][2]->text(), "Dot");
    // Covers each index just past its end, one below zero and two far out. A write past one column
    // could land in another column's cell, so all labels are searched below and not just the
    // neighbours.
    for (auto [i, j] : {std::pair{9, 0}, std::pair{0, 9}, std::pair{0, 16}, std::pair{-1, 0}, std::pair{4, 40}}) {
        UIManager::onSetDebug.raise(i, j, "Far"); // a board larger than the grid
    }
    for (int i = 0; i < UIManager::kDebugColumns; ++i) {
        for (int j = 0; j < UIManager::kDebugLabelRows; ++j) EXPECT_NE(ui->debugs[i][j]->text(), "Far");
    }
}

TEST_F(UIManagerScreen, SmartDropFiguresAndTheSliderReachTheirLabels) {
    ui->developerOverlays = true;
    StartUi();
    UIManager::OnSmartDebug.raise("0.25", "1.50", "3.00");
    EXPECT_EQ(ui->gameDifficultyDecisionText->text(), "gdd : 0.25");
    EXPECT_EQ(ui->difficultyScoreText->text(), "ds : 1.50");
    EXPECT_EQ(ui->reliefAmountText->text(), "ra : 3.00");

    EventSpy activity(Ostrel::User::ActivityRange::UserActivity::OnSetDifficultyDecision);
    EventSpy smart(SmartDrop::OnSetDifficultyDecision);
    // Moving the slider has to reach both listeners, the activity range and the smart drop, with
    // the same value.
    ui->gameDecisionSlider->onValueChanged.Invoke(42.5f);
    ASSERT_EQ(activity.count(), 1u);
    EXPECT_FLOAT_EQ(std::get<0>(smart.last()), 42.5f);
    EXPECT_EQ(ui->gddText->text(), "gameDifficultyDecision = 42.5");
    // This is the label that read "gdd : 0.25" above; the slider overwrites it with the long name,
    // while gddText uses an equals sign.
    EXPECT_EQ(ui->gameDifficultyDecisionText->text(), "gameDifficultyDecision : 42.5");
    EXPECT_EQ(log.count(LogType::Info, "gameDifficultyDecision update : 42.5"), 1);

    ui->gameDebugPanel->SetActive(true);
    ui->ClosedGameDebugPanel();
    EXPECT_FALSE(Shown(ui->gameDebugPanel.get()));
}

TEST_F(UIManagerScreen, DeveloperOverlaysStayOffUnlessSwitchedOn) {
    ui->developerOverlays = false;
    StartUi();
    EXPECT_EQ(ui->debugPanel->transform()->childCount(), 0);
    for (const GameObject* overlay : {ui->debugPanel->gameObject(), ui->gameDebugPanel.get(),
                                      ui->gddText->gameObject(), ui->gameDecisionSlider->gameObject()}) {
        EXPECT_FALSE(overlay->activeSelf()) << overlay->name();
    }
    UIManager::onSetDebug.raise(0, 0, "Dot"); // no grid: nothing to write, nothing breaks
    UIManager::OnSmartDebug.raise("1.00", "2.00", "3.00");
    // The label is still empty, so with the overlays off the figures are dropped and not written
    // to a hidden label.
    EXPECT_EQ(ui->difficultyScoreText->text(), "");
    EventSpy smart(SmartDrop::OnSetDifficultyDecision);
    // The slider still exists and can be invoked, but with the overlays off its value must not
    // change the drop difficulty.
    ui->gameDecisionSlider->onValueChanged.Invoke(10.0f);
    EXPECT_EQ(smart.count(), 0u);
}

} // namespace

// ===== Level tree =====

namespace {

class UIManagerLevelTree : public Ostrel::Testing::UIManagerRig {
protected:
    // The panel and the backdrops are made and handed to ui before StartUi(), so set-up already
    // finds them. The menu is then shown, and every test here starts from the main page.
    UIManagerLevelTree() {
        ui->levelTreePanel = Rect("LevelTreePanel", menuSide);
        ui->levelTreePanel->gameObject()->SetActive(false);
        backdrop = Rect("Background", menuSide)->gameObject();
        hiddenBackdrop = Rect("BackgroundSides", menuSide)->gameObject();
        hiddenBackdrop->SetActive(false); // already given way to something else
        ui->mainBackgrounds = {backdrop, hiddenBackdrop};
        StartUi();
        UIManager::onMainMenu.raise(true);
    }
    GameObject* backdrop = nullptr;
    GameObject* hiddenBackdrop = nullptr;
};

TEST_F(UIManagerLevelTree, TheTreeOpensOverTheHiddenMainPageAlignedToTheLevelCount) {
    // The tree is given the completed count as it is, 7, unlike the play label, which shows the
    // count plus one.
    levelCount = 7;
    EventSpy align(LevelTreeManagerEvents::OnAlignLevelTree);
    ui->SetSettingsLevelTreeMenu(true);
    EXPECT_TRUE(Shown(ui->levelTreePanel.get()));
    EXPECT_FALSE(Shown(ui->menuDownHolder.get()));
    EXPECT_FALSE(backdrop->activeSelf());
    ASSERT_EQ(align.count(), 1u);
    EXPECT_EQ(std::get<0>(align.last()), 7);

    // Closing has to bring back just the backdrops that opening hid. Showing the whole list would
    // wake hiddenBackdrop, which was off before the tree opened.
    ui->SetSettingsLevelTreeMenu(false);
    EXPECT_FALSE(Shown(ui->levelTreePanel.get()));
    EXPECT_TRUE(Shown(ui->menuDownHolder.get()));
    EXPECT_TRUE(backdrop->activeSelf());
    EXPECT_FALSE(hiddenBackdrop->activeSelf()) << "a backdrop the tree did not hide stays as it was";
    EXPECT_EQ(align.count(), 1u) << "closing aligns nothing";
}

TEST_F(UIManagerLevelTree, GoingBackToTheMainPageClosesTheTree) {
    ui->SetSettingsLevelTreeMenu(true);
    // The tree is not closed by its own call here: choosing the main page must undo everything
    // that opening it did, backdrop included.
    ui->SelectMain(true);
    EXPECT_FALSE(Shown(ui->levelTreePanel.get()));
    EXPECT_TRUE(Shown(ui->menuDownHolder.get()));
    EXPECT_TRUE(backdrop->activeSelf());
}

TEST_F(UIManagerLevelTree, HidingTheMainMenuHidesTheMap) {
    EventSpy map(Ostrel::GameManager::GameManager::OnSetLevelTreeMap);
    ui->SetSettingsLevelTreeMenu(true);
    UIManager::onMainMenu.raise(false);
    // The spy was attached before the tree opened, so the single raise also shows that opening the
    // tree does not raise the map event itself.
    ASSERT_EQ(map.count(), 1u);
    EXPECT_FALSE(std::get<0>(map.last()));
}

} // namespace
