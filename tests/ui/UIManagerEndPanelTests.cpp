// The end of a level on the screen manager: the win banner and its skip, the
// success panel, the out-of-moves offer and its price, the fail panel, the
// quit panel's two steps, the in-game settings fly-out and the more-lives
// panel with its purchase. Purchases go through the rig's wallet, which
// confirms or fails each coin write when the test says so.

#include "backend/DataBaseManager.h"
#include "board/Board.h"
#include "events/BoosterManagerEvents.h"
#include "events/DuckControllerEvents.h"
#include "events/ShopManagerEvents.h"
#include "foundation/SoundManager.h"
#include "platform/core/Transform.h"
#include "platform/ui/Shadow.h"
#include "support/EventSpy.h"
#include "ui/MainMenu.h"
#include "ui/UIManagerRig.h"

#include <gtest/gtest.h>

#include <string>

using namespace Ostrel::Platform;
using Ostrel::Testing::EventSpy;
using Ostrel::UserInterface::UIManager;
using Ostrel::User::UserManager;

namespace {

// Puts every test in a level at the start: the manager's set-up has run, the menu side is off and
// the game side is on. Tests that need the menu raise the same two events with the values swapped.
// The rig's balance starts at 0, so a test that expects a purchase to go through must set coins
// first.
class UIManagerEndPanels : public Ostrel::Testing::UIManagerRig {
protected:
    // StartUi comes first because the rig leaves the manager's object inactive, and its set-up
    // runs in that first frame. The two side events then act on a manager that is ready.
    UIManagerEndPanels() {
        StartUi();
        UIManager::onMainMenu.raise(false);
        UIManager::onGameMenu.raise(true);
    }

    // The board's loss: the offer fades in over 2 s.
    void RunOutOfMoves() {
        UIManager::OnContniuePanel.raise(true);
        // The extra 0.1 s is slack of about 6 frames at the rig's 60 frames a second, so callers
        // can read the price or buy at once.
        driver.advanceSeconds(2.1);
    }

    // Reads the label the player sees, not ExtraMovePrice(), so a price that is computed but never
    // written to the panel would fail. It is meaningful only after the offer has opened.
    std::string Price() const { return ui->countiuePriceText->text(); }
};

// ===== Win =====

TEST_F(UIManagerEndPanels, WinBannerOffersTheTapAfterASecond) {
    EventSpy winCue(Ostrel::Sound::SoundManager::OnPlayWinSFX);
    EventSpy cheer(DuckControllerEvents::OnDuckWinAnim);
    UIManager::OnSetWinPanel.raise(true);
    EXPECT_TRUE(Shown(ui->winPanel.get()));
    EXPECT_FALSE(Shown(ui->jokerHolder.get()));
    EXPECT_FALSE(Shown(ui->SettingsHolder.get()));
    EXPECT_EQ(winCue.count(), 1u);
    EXPECT_EQ(cheer.count(), 1u);
    // The two waits bracket the one-second mark: at 0.9 s the tap is still hidden, at 1.1 s it is
    // offered.
    driver.advanceSeconds(0.9);
    EXPECT_FALSE(Shown(ui->tapToContinuePanel.get()));
    driver.advanceSeconds(0.2);
    EXPECT_TRUE(Shown(ui->tapToContinuePanel.get()));

    UIManager::OnSetWinPanel.raise(false);
    driver.advanceSeconds(0.3);
    EXPECT_FALSE(Shown(ui->winPanel.get()));
}

// Covers a race between two openings of the same panel: the player's skip opens it at once, and
// the board raises its own opening later. The second must neither replay the animation nor bring
// the tap back.
TEST_F(UIManagerEndPanels, SkipOpensTheSuccessPanelOnceAndTheBoardsLaterOpeningChangesNothing) {
    Transform* holder = ui->collactableHolder->transform();
    // Three children stand in the holder so that the skip has something to clear.
    for (int i = 0; i < 3; ++i) Obj("Flying", ui->collactableHolder->gameObject());
    UIManager::OnSetWinPanel.raise(true);
    // Half a second is short of the one second after which the tap appears, so the skip happens
    // while that offer is still to come.
    driver.advanceSeconds(0.5);
    // Switched on by hand, so finding it hidden afterwards shows that the skip turned it off.
    ui->maskPanel->SetActive(true);

    ui->WinPanelSpeedUp();
    EXPECT_TRUE(Shown(ui->successPanel.get()));
    EXPECT_TRUE(Shown(ui->gameShadow.get()));
    EXPECT_FALSE(Shown(ui->maskPanel.get()));
    EXPECT_EQ(ui->CanvasOrder(), 501);
    // The children are counted a frame after the skip, not inside the call, which leaves room for
    // a removal that completes at the end of the frame.
    driver.advance(1);
    EXPECT_EQ(holder->childCount(), 0);

    // The board's own opening, 3.7 s later, and the banner's tap.
    ui->successPanel->transform()->setLocalScale({1.0f, 1.0f, 1.0f});
    // Lets the first opening animation finish before the scale is sampled. A replay would start
    // from scale 0, as the next test shows, and so differ from the sampled value straight after
    // the raise.
    driver.advanceSeconds(3.7);
    const Vector3 settled = ui->successPanel->transform()->localScale();
    UIManager::onSuccessPanel.raise(true, true);
    EXPECT_EQ(ui->successPanel->transform()->localScale(), settled); // no second open animation
    EXPECT_FALSE(Shown(ui->tapToContinuePanel.get()));
    // Goes well past the point where the banner would have offered its tap, to catch a delayed
    // step that the skip left running.
    driver.advanceSeconds(2.0);
    EXPECT_FALSE(Shown(ui->tapToContinuePanel.get()));
}

TEST_F(UIManagerEndPanels, OpeningASuccessPanelPopsItAndMakesItsTitlesGlow) {
    UIManager::onSuccessPanel.raise(true, true);
    // Read before the driver moves, so this is the animation's starting value; half a second later
    // the scale has reached 1.
    EXPECT_FLOAT_EQ(ui->successPanel->transform()->localScale().x, 0.0f); // grows from nothing
    driver.advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(ui->successPanel->transform()->localScale().x, 1.0f);
    // The rig gives both titles a disabled Shadow, so an enabled one here was switched on by the
    // opening.
    for (const Label* title : {ui->gameSuccessLevelText.get(), ui->gameSuccessButtonText.get()}) {
        const auto* shadow = title->GetComponent<Shadow>();
        EXPECT_TRUE(shadow->enabled()) << title->gameObject()->name();
        EXPECT_FLOAT_EQ(shadow->size(), 1.1f);
    }
    EXPECT_EQ(ui->CanvasOrder(), 501); // the game side keeps the end panels' order
}

TEST_F(UIManagerEndPanels, SuccessStarFliesInThenTheButtonShows) {
    EventSpy hit(Ostrel::Sound::SoundManager::OnUIHitSFX);
    UIManager::onSuccessPanel.raise(true, true);
    EXPECT_FALSE(Shown(ui->successButton.get()));
    EXPECT_FALSE(Shown(ui->successStar.get()));
    driver.advanceSeconds(0.7);
    EXPECT_TRUE(Shown(ui->successStarAnim.get()));
    EXPECT_FALSE(Shown(ui->successStar.get()));
    driver.advanceSeconds(0.6);
    EXPECT_TRUE(Shown(ui->successStar.get()));
    EXPECT_EQ(hit.count(), 1u);
    EXPECT_TRUE(ui->successHitVFX->isPlaying());
    driver.advanceSeconds(0.5);
    EXPECT_TRUE(Shown(ui->successButton.get()));
}

TEST_F(UIManagerEndPanels, ClosingTheSuccessPanelLoadsTheMenuOnlyAfterTheEarlyLevels) {
    // The second argument decides what follows the close: true stays in the game scene, false asks
    // for the menu scene.
    for (bool isFirstLevels : {true, false}) {
        SCOPED_TRACE(isFirstLevels);
        // A spy made inside the loop starts each pass with a count of 0.
        EventSpy load(Ostrel::Level::LevelManager::OnLoadGameSceneAsync);
        UIManager::onSuccessPanel.raise(true, true);
        driver.advanceSeconds(2.0);
        // The curtain is switched off by hand, so its state after the close tells whether this
        // pass raised it: it should for false and not for true.
        ui->sceneLoadPanel->gameObject()->SetActive(false);

        UIManager::onSuccessPanel.raise(false, isFirstLevels);
        EXPECT_FALSE(Shown(ui->switchScreen.get()));
        // The slide ends between 0.4 s and 0.6 s after the close. The load request must wait for
        // that end, or the scene would change while the panel is still moving.
        driver.advanceSeconds(0.4);
        EXPECT_TRUE(Shown(ui->successPanel.get())); // still sliding away
        EXPECT_EQ(load.count(), 0u);
        driver.advanceSeconds(0.2);
        EXPECT_FALSE(Shown(ui->successPanel.get()));
        EXPECT_TRUE(Shown(ui->jokerHolder.get()));
        EXPECT_EQ(load.count(), isFirstLevels ? 0u : 1u);
        EXPECT_EQ(Shown(ui->sceneLoadPanel.get()), !isFirstLevels);
        if (!isFirstLevels) {
            EXPECT_EQ(std::get<0>(load.last()), "MainMenu");
            EXPECT_TRUE(std::get<1>(load.last()));
        }
        // The shadow and the final position are checked 1.2 s after the close, later than the
        // panel itself, because they may settle after it has gone.
        driver.advanceSeconds(0.6);
        EXPECT_FALSE(Shown(ui->gameShadow.get()));
        EXPECT_FLOAT_EQ(RectTransform::Of(ui->successPanel.get())->anchoredPosition().x, 4.0f);
    }
}

TEST_F(UIManagerEndPanels, CoinRewardAndLevelTextsReachTheSuccessPanel) {
    UIManager::OnRewardCoinAnim.raise(25);
    EXPECT_TRUE(Shown(ui->rewardCoinRect.get()));
    // Index 1 is the second of the three goal parts the rig adds before the reward objects, so
    // this checks that the goals give way to the reward. It depends on the order in which the rig
    // creates those children.
    EXPECT_FALSE(ui->missisonPanel->transform()->GetChild(1)->gameObject()->activeSelf());
    driver.advanceSeconds(0.35);
    EXPECT_EQ(ui->rewardCoinText->text(), "+ 25");

    // Raised when the board is built, while both panels are still hidden:
    // each shows the number once it opens.
    Bind(ui->gameSuccessLevelText.get());
    // Both titles need a binding because the expected "Level 14" is the localized entry with the
    // number filled in.
    Bind(ui->gameFailLevelText.get());
    UIManager::OnStatusLevelText.raise(14);
    // The next level's panel does not keep the last win's reward (it
    // showed on levels 1 and 2, which have none of their own).
    EXPECT_FALSE(Shown(ui->rewardCoinRect.get()));
    // The fail panel opens with 14 and then takes 15 while open. The success panel stays hidden
    // through both raises, so it must open with the latest number, 15, and not the first.
    UIManager::onFailPanel.raise(true);
    EXPECT_EQ(ui->gameFailLevelText->text(), "Level 14");
    UIManager::OnStatusLevelText.raise(15);
    EXPECT_EQ(ui->gameFailLevelText->text(), "Level 15");
    UIManager::onSuccessPanel.raise(true, true);
    EXPECT_EQ(ui->gameSuccessLevelText->text(), "Level 15");
}

// ===== Out-of-moves offer =====

TEST_F(UIManagerEndPanels, OfferFadesInWithItsPrice) {
    UIManager::OnContniuePanel.raise(true);
    EXPECT_TRUE(Shown(ui->outOfMovesPanel.get()));
    EXPECT_TRUE(Shown(ui->maskPanel.get()));
    EXPECT_FALSE(Shown(ui->duck.get()));
    // The waits bracket the two-second fade: at 1.9 s the offer is still hidden, and at 2.1 s it
    // has taken the place of the out-of-moves image.
    driver.advanceSeconds(1.9);
    EXPECT_FALSE(Shown(ui->contiuePanel.get()));
    driver.advanceSeconds(0.2);
    EXPECT_FALSE(Shown(ui->outOfMovesPanel.get()));
    EXPECT_TRUE(Shown(ui->contiuePanel.get()));
    EXPECT_TRUE(Shown(ui->gameCoinHolder.get()));
    EXPECT_EQ(Price(), "900");
}

TEST_F(UIManagerEndPanels, ContinuePriceRisesPerPurchaseUntilTheMenuShows) {
    EventSpy extra(Ostrel::Board::Board::OnExtraMove);
    // Enough for all five purchases, which cost 900 + 1900 + 2900 + 900 + 1900 = 8500, so the shop
    // never interferes.
    coins = 100000;
    // Each step: the price the offer shows, then a purchase (or a retry or
    // a visit to the menu between offers).
    struct Step {
        const char* before; // "", "retry" or "menu"
        const char* price;
    };
    // The price is 900 plus 1000 for each purchase already paid. Two purchases make the third
    // offer 2900 even though a retry comes between, while showing the menu sets the count back to
    // 0 and the price to 900.
    const Step steps[] = {{"", "900"}, {"", "1900"}, {"retry", "2900"}, {"menu", "900"}, {"", "1900"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.price);
        if (std::string(step.before) == "menu") {
            UIManager::onMainMenu.raise(true);
            UIManager::onMainMenu.raise(false);
        }
        // Closing the fail panel stands for the retry; it must leave the purchase count alone.
        if (std::string(step.before) == "retry") UIManager::onFailPanel.raise(false);
        RunOutOfMoves();
        EXPECT_EQ(Price(), step.price);
        ui->BuyExtraMove();
        // The amount sent to the wallet must equal the number on the label, so a stale label or a
        // separately computed charge is caught.
        ASSERT_EQ(spendRequests.back(), std::stoi(step.price));
        // The price moves on only with a paid answer, so each step has to be confirmed before the
        // next offer opens.
        ConfirmSpend(true);
    }
    EXPECT_EQ(extra.count(), std::size(steps));
}

TEST_F(UIManagerEndPanels, BoughtMovesArriveOnlyOnceTheCoinsArePaid) {
    EventSpy extra(Ostrel::Board::Board::OnExtraMove);
    // With a balance equal to the price the purchase must go ahead; a strict "more than"
    // comparison would send the player to the shop.
    coins = 900; // exactly the price
    RunOutOfMoves();
    ui->BuyExtraMove();
    EXPECT_EQ(extra.count(), 0u); // the write is still out
    EXPECT_TRUE(Shown(ui->contiuePanel.get()));

    ConfirmSpend(true);
    ASSERT_EQ(extra.count(), 1u);
    EXPECT_EQ(std::get<0>(extra.last()), 5);
    EXPECT_EQ(ui->moveCountText->text(), "5");
    EXPECT_FALSE(Shown(ui->contiuePanel.get()));
    EXPECT_FALSE(Shown(ui->gameCoinHolder.get()));
    EXPECT_FALSE(Shown(ui->gameShadow.get()));
    // The offer had hidden the duck, so the purchase has to bring it back along with closing the
    // panel.
    EXPECT_TRUE(Shown(ui->duck.get()));
    EXPECT_EQ(ui->_buyExtraMoveCount, 1);
}

TEST_F(UIManagerEndPanels, AFailedCoinWriteGivesNoMovesAndKeepsThePrice) {
    EventSpy extra(Ostrel::Board::Board::OnExtraMove);
    coins = 5000;
    RunOutOfMoves();
    ui->BuyExtraMove();
    // The rig takes coins off only for a paid answer, so the balance stays at 5000 and the
    // purchase count at 0, which keeps the price at 900.
    ConfirmSpend(false);
    EXPECT_EQ(extra.count(), 0u);
    EXPECT_EQ(coins, 5000);
    EXPECT_TRUE(Shown(ui->contiuePanel.get())); // the offer stays
    EXPECT_EQ(ui->_buyExtraMoveCount, 0);
    EXPECT_EQ(ui->ExtraMovePrice(), 900);
    // The player may try again once the write is over.
    ui->BuyExtraMove();
    // The second request shows that a failed write also ends the waiting state; otherwise the
    // guard against double presses would block the player for good.
    EXPECT_EQ(spendRequests.size(), 2u);
}

TEST_F(UIManagerEndPanels, TwoQuickPressesSpendOnce) {
    EventSpy extra(Ostrel::Board::Board::OnExtraMove);
    coins = 1000; // covers one purchase only
    RunOutOfMoves();
    ui->BuyExtraMove();
    // The balance still reads 1000 here, because the rig deducts on confirmation. A coin check
    // alone would let this press through, so the manager has to remember that a purchase is
    // waiting.
    ui->BuyExtraMove(); // before the first write is in
    EXPECT_EQ(spendRequests.size(), 1u);
    ConfirmSpend(true);
    EXPECT_EQ(extra.count(), 1u);
}

TEST_F(UIManagerEndPanels, TooFewCoinsOpenTheShopAndKeepTheOffer) {
    EventSpy extra(Ostrel::Board::Board::OnExtraMove);
    // One coin below the price of 900, the largest balance that must be refused.
    coins = 899;
    RunOutOfMoves();
    ui->BuyExtraMove();
    EXPECT_TRUE(spendRequests.empty());
    EXPECT_EQ(extra.count(), 0u);
    EXPECT_TRUE(Shown(ui->shopMenu.get()));
    EXPECT_TRUE(Shown(ui->shopMenuExitButton.get())); // the game side's shop
    EXPECT_TRUE(Shown(ui->contiuePanel.get()));
    EXPECT_EQ(Price(), "900");
    EXPECT_EQ(log.count(LogType::Info, "Hata:"), 1);
}

TEST_F(UIManagerEndPanels, DecliningTheOfferOpensTheFailPanel) {
    EventSpy plus(Ostrel::Booster::BoosterManagerEvents::OnBoosterPlusButton);
    EventSpy timers(Ostrel::Shop::ShopManagerEvents::OnGetCheckBoosterTimer);
    RunOutOfMoves();
    // Passing false is the player's refusal, and it leads straight to the fail panel without any
    // time passing.
    ui->SetContinuePanel(false);
    EXPECT_FALSE(Shown(ui->contiuePanel.get()));
    EXPECT_FALSE(Shown(ui->maskPanel.get()));
    EXPECT_FALSE(Shown(ui->gameCoinHolder.get()));
    EXPECT_TRUE(Shown(ui->failPanel.get()));
    EXPECT_EQ(ui->CanvasOrder(), 501);
    EXPECT_EQ(plus.count(), 1u);
    EXPECT_EQ(timers.count(), 1u);

    // Switched on by hand so that closing the fail panel can be seen to hide it.
    ui->gameShadow->gameObject()->SetActive(true);
    UIManager::onFailPanel.raise(false);
    EXPECT_FALSE(Shown(ui->failPanel.get()));
    EXPECT_FALSE(Shown(ui->gameShadow.get()));
}

// ===== Quit panel and settings =====

TEST_F(UIManagerEndPanels, QuitPanelGivesTheLevelUpOnTheSecondPress) {
    ui->OpenGameQuitMenu();
    EXPECT_TRUE(Shown(ui->gameQuitPanel.get()));
    EXPECT_TRUE(Shown(ui->gameQuitPanelInfoStep1.get()));
    EXPECT_FALSE(Shown(ui->gameQuitPanelInfoStep2.get()));
    // Lets the opening animation finish before the first press.
    driver.advanceSeconds(0.3);

    // The first press only starts the change of warning. The step stays 0 until the shrink ends,
    // then becomes 1, and only a press made at step 1 gives the level up.
    ui->ClosedGameQuitPanel();
    EXPECT_EQ(ui->quitPanelStep, 0); // until the first warning has shrunk
    driver.advanceSeconds(0.2);
    EXPECT_EQ(ui->quitPanelStep, 1);
    EXPECT_TRUE(Shown(ui->gameQuitPanelInfoStep2.get()));
    EXPECT_TRUE(Shown(ui->gameQuitPanel.get()));
    EXPECT_FALSE(Shown(ui->failPanel.get()));

    ui->ClosedGameQuitPanel();
    EXPECT_FALSE(Shown(ui->gameQuitPanel.get()));
    EXPECT_TRUE(Shown(ui->failPanel.get()));

    ui->OpenGameQuitMenu(); // a new opening starts at the first step again
    EXPECT_EQ(ui->quitPanelStep, 0);
}

TEST_F(UIManagerEndPanels, SettingsFlyOutStacksItsButtonsAndCloses) {
    EventSpy checkType(Ostrel::Board::Board::onCheckType);
    // All three buttons start from the same spot, so the heights reached come from the fly-out
    // alone: 19 + 170 = 189, then 359, then 529, each 170 above the one before.
    for (RectTransform* rect : {ui->soundRect.get(), ui->musicRect.get(), ui->restartRect.get()}) {
        rect->setAnchoredPosition({-7.0f, 19.0f});
    }
    ui->OpenSettings();
    EXPECT_EQ(std::get<0>(checkType.last()), Ostrel::Enums::GameType::Play);
    EXPECT_TRUE(Shown(ui->settingsOnOff.get()));
    driver.advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(ui->soundRect->anchoredPosition().y, 189.0f);
    EXPECT_FLOAT_EQ(ui->musicRect->anchoredPosition().y, 359.0f);
    EXPECT_FLOAT_EQ(ui->restartRect->anchoredPosition().y, 529.0f);

    // Closing takes effect within the call: the buttons are hidden and back at their starting
    // position with no frame in between, so the next opening starts from the same place.
    ui->ClosedSettings();
    EXPECT_EQ(std::get<0>(checkType.last()), Ostrel::Enums::GameType::Wait);
    EXPECT_FALSE(Shown(ui->settingsOnOff.get()));
    for (RectTransform* rect : {ui->soundRect.get(), ui->musicRect.get(), ui->restartRect.get()}) {
        EXPECT_FALSE(Shown(rect));
        EXPECT_EQ(rect->anchoredPosition(), (Vector2{-7.0f, 19.0f}));
    }
    // Closed halfway out: nothing pops back afterwards.
    ui->OpenSettings();
    // One frame leaves the fly-out barely begun. The half second after the close is as long as a
    // full opening needed above, so a step that was not cancelled would show.
    driver.advance(1);
    ui->ClosedSettings();
    driver.advanceSeconds(0.5);
    EXPECT_FALSE(Shown(ui->musicRect.get()));
    EXPECT_FALSE(Shown(ui->restartRect.get()));
}

// ===== More-lives panel =====

TEST_F(UIManagerEndPanels, BuyingALifeOnTheMenuBringsThePreLevelPanelBack) {
    // The fixture starts in the level, so the test first moves to the menu side, where the way
    // back leads to the pre-level panel.
    UIManager::onGameMenu.raise(false);
    UIManager::onMainMenu.raise(true);
    EventSpy grants(Ostrel::Shop::ShopManagerEvents::OnGameUpdateItemQuantity);
    EventSpy spending(DataBaseManager::OnDBAddSpendingToSession);
    ui->levelPanel->SetActive(true);
    UIManager::OnSetMoreLivesPanel.raise(true);
    driver.advanceSeconds(0.5);
    EXPECT_FALSE(Shown(ui->levelPanel.get()));
    EXPECT_TRUE(Shown(ui->moreLivesPanel.get()));

    // Exactly the price of a life, so equality must be enough here too.
    coins = 900;
    ui->BuyExtraLife();
    EXPECT_EQ(grants.count(), 0u); // not before the coins are paid
    ASSERT_EQ(spendRequests, std::vector<int>{900});
    ConfirmSpend(true);
    ASSERT_EQ(grants.count(), 1u);
    EXPECT_EQ(std::get<0>(grants.last()), Ostrel::Enums::Items::Life);
    EXPECT_EQ(std::get<1>(grants.last()), 1);
    ASSERT_EQ(spending.count(), 1u);
    EXPECT_EQ(std::get<0>(spending.last()), "BuyLife");
    EXPECT_TRUE(ui->isBuyExtraLife);

    // The life's own counter update does not close the panel meanwhile.
    UIManager::onLifeText.raise(1);
    // The half second covers the panel shrinking away and the pre-level panel returning. The close
    // is checked by the scale reaching 0.
    driver.advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(RectTransform::Of(ui->moreLivesPanel.get())->transform()->localScale().x, 0.0f);
    EXPECT_TRUE(Shown(ui->levelPanel.get()));
}

TEST_F(UIManagerEndPanels, AFailedLifePurchaseGrantsNothing) {
    EventSpy grants(Ostrel::Shop::ShopManagerEvents::OnGameUpdateItemQuantity);
    EventSpy spending(DataBaseManager::OnDBAddSpendingToSession);
    UIManager::OnSetMoreLivesPanel.raise(true);
    // More than the 900 price, so the only thing that can stop the grant is the failed write.
    coins = 2000;
    ui->BuyExtraLife();
    ConfirmSpend(false);
    EXPECT_EQ(grants.count(), 0u);
    EXPECT_EQ(spending.count(), 0u);
    EXPECT_FALSE(ui->isBuyExtraLife);
    // Waits as long as a successful purchase takes to close the panel, to catch a close or a fail
    // panel that comes late.
    driver.advanceSeconds(0.5);
    EXPECT_TRUE(Shown(ui->moreLivesPanel.get()));
    EXPECT_FALSE(Shown(ui->failPanel.get()));
}

TEST_F(UIManagerEndPanels, ALifeBoughtInTheLevelReturnsToTheFailPanel) {
    EventSpy plus(Ostrel::Booster::BoosterManagerEvents::OnBoosterPlusButton);
    // Set active directly and not through its event, so the single booster event counted at the
    // end comes from the return to the fail panel.
    ui->failPanel->SetActive(true);
    UIManager::OnSetMoreLivesPanel.raise(true);
    EXPECT_FALSE(Shown(ui->failPanel.get()));
    EXPECT_TRUE(Shown(ui->gameCoinHolder.get()));
    coins = 900;
    ui->BuyExtraLife();
    ConfirmSpend(true);
    driver.advanceSeconds(0.3);
    EXPECT_TRUE(Shown(ui->failPanel.get()));
    EXPECT_FALSE(Shown(ui->gameCoinHolder.get()));
    EXPECT_EQ(plus.count(), 1u);
}

TEST_F(UIManagerEndPanels, TooFewCoinsForALifeOpenTheShopWithTheFailPanelBehind) {
    UIManager::OnSetMoreLivesPanel.raise(true);
    coins = 899;
    ui->BuyExtraLife();
    EXPECT_TRUE(spendRequests.empty());
    EXPECT_TRUE(Shown(ui->shopMenu.get()));
    // The fail panel was never opened in this test, so it is the refused purchase that puts it
    // behind the shop. The more-lives panel closes, unlike the out-of-moves offer, which stays
    // open in the same case.
    EXPECT_TRUE(Shown(ui->failPanel.get()));
    EXPECT_TRUE(Shown(ui->gameShadow.get()));
    EXPECT_FALSE(Shown(ui->moreLivesPanel.get()));
}

TEST_F(UIManagerEndPanels, ClosingTheMoreLivesPanelLeavesTheLevelOrRestoresTheMainPage) {
    EventSpy leave(Ostrel::MainMenu::MainMenu::OnGoMainMenu);
    UIManager::OnSetMoreLivesPanel.raise(true);
    ui->CloseMoreLivesPanel();
    EXPECT_EQ(leave.count(), 1u);
    EXPECT_FALSE(Shown(ui->moreLivesPanel.get()));
    EXPECT_FALSE(Shown(ui->gameCoinHolder.get()));

    UIManager::onGameMenu.raise(false);
    UIManager::onMainMenu.raise(true);
    // The bottom bar is hidden and the shadow shown by hand, so the close has a main page to
    // restore.
    ui->menuDownHolder->gameObject()->SetActive(false);
    ui->mainShadow->gameObject()->SetActive(true);
    UIManager::OnSetMoreLivesPanel.raise(true);
    driver.advanceSeconds(0.2);
    ui->CloseMoreLivesPanel();
    // The spy has been listening since the start, so a count still at 1 means that closing on the
    // menu asked for no move to the menu.
    EXPECT_EQ(leave.count(), 1u);
    EXPECT_TRUE(Shown(ui->menuDownHolder.get()));
    EXPECT_FALSE(Shown(ui->mainShadow.get()));
    EXPECT_FALSE(Shown(ui->moreLivesPanel.get()));
}

TEST_F(UIManagerEndPanels, MoreLivesPanelOpensFromTheLevelMapWithoutAPreLevelPanel) {
    UIManager::onGameMenu.raise(false);
    UIManager::onMainMenu.raise(true);
    // The pre-level panel is off, as when the player comes from the map, so the opening must not
    // depend on one being there to hide.
    ui->levelPanel->SetActive(false);
    UIManager::OnSetMoreLivesPanel.raise(true);
    EXPECT_TRUE(Shown(ui->moreLivesPanel.get()));
}

} // namespace
