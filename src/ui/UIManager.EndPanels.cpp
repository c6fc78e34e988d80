// The game side's panels that end a level or keep it going for coins: the
// win banner and its skip, the success panel, the out-of-moves offer, the
// fail panel, the quit panel, the in-game settings fly-out and the
// more-lives panel (which also opens over the menu).

#include "ui/UIManager.h"

#include "events/BoardEvents.h"
#include "events/BoosterManagerEvents.h"
#include "events/DataBaseManagerEvents.h"
#include "events/DuckControllerEvents.h"
#include "events/HapticManagerEvents.h"
#include "events/LevelManagerEvents.h"
#include "events/ShopManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "events/UserManagerEvents.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTween.h"
#include "ui/MainMenu.h"
#include "ui/PanelTools.h"

namespace Ostrel::UserInterface {
using namespace Platform;
using Booster::BoosterManagerEvents;
using User::UserManagerEvents;

namespace {
constexpr const char* kShortOfCoins = "Hata: Çıkarılmak istenen miktar mevcut coin miktarından daha fazla.";
constexpr int kOrderWinSkipped = 500;
constexpr int kOrderEndPanels = 501;
// The three buttons share this home and leave it only along y, so they end in one column. From y
// 19 with a step of 170 they stop at 189, 359 and 529.
const Vector2 kFlyOutHome{-7.0f, 19.0f};
constexpr float kFlyOutStep = 170.0f;
} // namespace

// ===== Win banner =====

void UIManager::SetWinPanel(bool value) {
    // Opening starts the one-second wait for the tap prompt. Closing leaves that wait running, so
    // a caller that closes the banner early stops _tapToContinueRoutine itself, as WinPanelSpeedUp
    // does.
    if (value) {
        if (DuckControllerEvents::OnDuckWinAnim.hasHandlers()) DuckControllerEvents::OnDuckWinAnim.raise();
        PanelTools::Show(winPanel, true);
        SetJokerShow(false);
        Sound::SoundManagerEvents::OnPlayWinSFX.raise(true);
        if (winAnimator) winAnimator->setEnabled(true);
        if (winPanelLogo) {
            Transform* logo = winPanelLogo->transform();
            Tween::Scale(logo, Vector3{40.0f, 40.0f, 0.0f}, 0.1f).From(0.0f).OnComplete([logo] {
                Tween::PunchScale(logo, {5.0f, 5.0f, 0.0f}, 0.25f, {2, 1.0f});
            });
        }
        _tapToContinueRoutine = StartCoroutine(TapToContinue());
        return;
    }
    if (winAnimator) winAnimator->setEnabled(false);
    if (!winPanelLogo) {
        PanelTools::Show(winPanel, false);
        return;
    }
    Tween::Scale(winPanelLogo->transform(), Vector3{0.0f, 0.0f, 0.0f}, 0.25f)
        .SetEase(Ease::InBack)
        .OnComplete([this] { PanelTools::Show(winPanel, false); });
}

Routine UIManager::TapToContinue() {
    co_await WaitForSeconds{1.0f};
    PanelTools::Show(tapToContinuePanel, true);
}

// Cuts the win banner short and goes straight to the success panel. The prompt's wait is stopped
// first, since TapToContinue could otherwise show the prompt after it is hidden below. The banner
// is still shrinking for 0.25 seconds while the success panel opens.
void UIManager::WinPanelSpeedUp() {
    StopCoroutine(_tapToContinueRoutine);
    SetCanvasOrder("Dot", kOrderWinSkipped);
    SetWinPanel(false);
    if (collactableHolder) {
        Transform* holder = collactableHolder->transform();
        for (int i = 0; i < holder->childCount(); ++i) Destroy(holder->GetChild(i)->gameObject());
    }
    PanelTools::Show(tapToContinuePanel, false);
    PanelTools::Show(maskPanel, false);
    SetSuccsessPanel(true, true);
}

// ===== Success panel =====

void UIManager::SetSuccsessPanel(bool value, bool isFirstLevels) {
    if (value) {
        // The skip and the board's own timer both open it: the first wins.
        if (PanelTools::IsActiveSelf(successPanel)) return;
        SetDuckEnableded(false);
        PanelTools::Show(switchScreen, true);
        SetCanvasOrder("Dot", kOrderEndPanels);
        PanelTools::Show(tapToContinuePanel, false);
        PanelTools::Show(successPanel, true);
        PanelTools::Show(gameShadow, true);
        PanelOpenAnim(successPanel.get(), gameSuccessLevelText.get());
        StartCoroutine(SuccessStar());
    } else {
        // Closing runs in two steps of 0.5 seconds. Camera and panel slide away together, then
        // slidOut hides the panel and moves it back from x 2000 to 4 out of sight, so it is not
        // left off screen for its next opening.
        PanelTools::Show(switchScreen, false);
        if (Camera* camera = Camera::main()) Tween::MoveX(camera->transform(), 20.0f, 0.5f);
        const auto slidOut = [this, isFirstLevels] {
            PanelTools::Show(successPanel, false);
            PanelTools::Show(winPanel, false);
            SetJokerShow(true);
            // With isFirstLevels set, neither the menu load nor the curtain starts here, and the
            // shade goes when the panel is back at x 4. Otherwise the curtain hides the shade
            // sooner, at the end of its 0.25 second fade.
            if (!isFirstLevels) {
                StartCoroutine(Level::LevelManagerEvents::OnLoadGameSceneAsync.raise("MainMenu", true));
                SetSceneLoadPanel(true, false);
            }
            if (RectTransform* rect = PanelTools::RectOf(successPanel)) {
                UiTween::AnchorPosX(rect, 4.0f, 0.5f).OnComplete([this] { PanelTools::Show(gameShadow, false); });
            } else {
                PanelTools::Show(gameShadow, false);
            }
        };
        if (RectTransform* rect = PanelTools::RectOf(successPanel)) {
            UiTween::AnchorPosX(rect, 2000.0f, 0.5f).OnComplete(slidOut);
        } else {
            slidOut();
        }
    }
    // Done for opening and closing alike: a prompt still waiting out its second would otherwise
    // appear over the success panel.
    StopCoroutine(_tapToContinueRoutine);
    PanelTools::Show(tapToContinuePanel, false);
}

// Flies the star to its slot and only then offers the button. The wait of 0.6 seconds, the flight
// of 0.5 and the punch of 0.3 follow one another, so the button shows about 1.4 seconds after the
// panel opens.
Routine UIManager::SuccessStar() {
    PanelTools::Show(successButton, false);
    PanelTools::Show(successStar, false);
    PanelTools::Show(successStarAnim, false);
    co_await WaitForSeconds{0.6f};
    if (!successStarAnim || !successStar) co_return;
    RectTransform* star = successStarAnim.get();
    PanelTools::Show(successStarAnim, true);
    star->transform()->setLocalPosition({-663.0f, 1741.0f, 0.0f});
    Tween::Scale(star->transform(), Vector3{0.9f, 0.9f, 0.0f}, 0.3f);
    if (star->transform()->childCount() > 0) {
        Tween::LocalRotate(star->transform()->GetChild(0), {0.0f, 0.0f, -360.0f}, 0.25f, RotateMode::FastBeyond360)
            .SetEase(Ease::InOutSine)
            .SetLoops(2);
    }
    const Vector3 target = successStar->position();
    // The axes run as separate tweens to bend the path: x waits 0.2 seconds and then takes 0.3, y
    // takes the full 0.5, and both arrive together. When x starts, y has covered about 35 percent
    // of its way (InOutSine at 0.4). Each setter rereads the position and keeps the other
    // coordinate, or the two would overwrite each other.
    Tween::To([star] { return star->position().x; },
              [star](float x) {
                  Vector3 p = star->position();
                  star->setPosition({x, p.y, p.z});
              },
              target.x, 0.3f)
        .SetTarget(star->transform())
        .SetDelay(0.2f);
    Tween::To([star] { return star->position().y; },
              [star](float y) {
                  Vector3 p = star->position();
                  star->setPosition({p.x, y, p.z});
              },
              target.y, 0.5f)
        .SetTarget(star->transform())
        .SetEase(Ease::InOutSine)
        .OnComplete([this, star] {
            PanelTools::Show(successStar, true);
            Sound::SoundManagerEvents::OnUIHitSFX.raise();
            Haptic::HapticManagerEvents::OnHaptic.raise(Enums::HapticTypes::Rigid);
            if (successHitVFX) successHitVFX->Play();
            Tween::PunchScale(star->transform(), {0.1f, 0.1f, 0.0f}, 0.3f, {5, 1.0f}).OnComplete([this] {
                if (!successButton) return;
                PanelTools::Show(successButton, true);
                Transform* button = successButton->transform();
                // The button rests at 1.5, not 1: the punch swings around the scale it started
                // from and returns to it.
                Tween::Scale(button, 1.5f, 0.1f).From(1.0f).OnComplete([button] {
                    Tween::PunchScale(button, {0.3f, 0.3f, 0.0f}, 0.3f, {10, 1.0f});
                });
            });
        });
}

void UIManager::SetRewardCoinAnim(int amount) {
    PanelTools::HideChildrenFrom(missisonPanel.get(), 1);
    PanelTools::Show(rewardNameText, true);
    PanelTools::Show(rewardCoinRect, true);
    const std::string text = "+ " + std::to_string(amount);
    if (!rewardCoinRect) {
        PanelTools::SetText(rewardCoinText, text);
        return;
    }
    Transform* coin = rewardCoinRect->transform();
    // Read before the tween collapses the coin to 0, so the growth ends at the scale it had on
    // entry. The amount is written only when the growth is done: 50 appears as "+ 50" after 0.3
    // seconds.
    const Vector3 scale = coin->localScale();
    Tween::Scale(coin, scale, 0.3f).From(0.0f).OnComplete([this, coin, text] {
        Tween::PunchScale(coin, {0.05f, 0.05f, 0.05f}, 0.3f, {3, 1.0f});
        PanelTools::SetText(rewardCoinText, text);
    });
}

void UIManager::StatusLevelText(int level) {
    ShowBoundNumber(gameFailLevelText.get(), level);
    ShowBoundNumber(gameSuccessLevelText.get(), level);
    // A new level: the last win's coin reward is not this level's.
    PanelTools::Show(rewardNameText, false);
    PanelTools::Show(rewardCoinRect, false);
}

// ===== Out-of-moves offer =====

void UIManager::SetContinuePanel(bool isEnabled) {
    // Declining the offer leads to the fail panel. The shade raised when the offer opened is left
    // on beneath it, and SetFailPanel(false) removes it later.
    if (!isEnabled) {
        PanelTools::Show(maskPanel, false);
        PanelTools::Show(outOfMovesPanel, false);
        PanelTools::Show(contiuePanel, false);
        PanelTools::Show(gameCoinHolder, false);
        SetFailPanel(true);
        return;
    }
    PanelTools::Show(gameShadow, true);
    PanelTools::Show(maskPanel, true);
    SetDuckEnableded(false);
    const auto offer = [this] {
        PanelTools::Show(outOfMovesPanel, false);
        PanelOpenAnim(contiuePanel.get(), countiueNameText.get());
        PanelTools::Show(contiuePanel, true);
        PanelTools::SetText(countiuePriceText, std::to_string(ExtraMovePrice()));
        PanelTools::Show(gameCoinHolder, true);
    };
    if (!outOfMovesPanel) {
        offer();
        return;
    }
    PanelTools::Show(outOfMovesPanel, true);
    // The fade to alpha 1 is also the banner's timer: its end, after 2 seconds, swaps the banner
    // for the offer.
    UiTween::Fade(outOfMovesPanel.get(), 1.0f, 2.0f).OnComplete(offer);
}

void UIManager::BuyExtraMove() {
    // One purchase at a time: its coins are spoken for until the write is in.
    if (_purchasePending) return;
    const int price = ExtraMovePrice();
    if (UserManagerEvents::OnGetCurrentCoinCount.raise() < price) {
        Log::Info(kShortOfCoins);
        SetShopActiveted(true);
        return;
    }
    // Captures a bare this, so it may run only after the payment callback has tested self.
    // Counting the purchase here keeps refused payments out of _buyExtraMoveCount.
    const auto grant = [this] {
        PanelTools::Show(contiuePanel, false);
        PanelTools::Show(gameCoinHolder, false);
        PanelTools::Show(gameShadow, false);
        Board::BoardEvents::OnExtraMove.raise(kExtraMoves);
        onMoveCountText.raise(kExtraMoves);
        _buyExtraMoveCount += 1;
        SetDuckEnableded(true);
    };
    // Tested before _purchasePending is set: with no handler, no answer would come to clear the
    // flag, and both this purchase and BuyExtraLife would stay blocked.
    if (!UserManagerEvents::OnSpendCoins.hasHandlers()) {
        // Nothing can take the payment: nothing is sold.
        Platform::Log::Warning("No wallet to pay the extra moves with; nothing bought.");
        return;
    }
    // The moves are handed over only once the coins are paid: a refused or
    // failed write gives nothing and takes nothing, and the offer stays.
    _purchasePending = true;
    // The answer may come after this manager is gone, so the callback tests this reference before
    // touching anything. The flag is cleared for a refusal as well as for a payment, which lets
    // the player try again.
    Ref<UIManager> self(this);
    UserManagerEvents::OnSpendCoins.raise(price, [self, grant](bool paid) {
        if (!self) return;
        self->_purchasePending = false;
        if (paid) grant();
    });
}

// ===== Fail panel =====

void UIManager::SetFailPanel(bool value) {
    PanelTools::Show(failPanel, value);
    if (!value) {
        PanelTools::Show(gameShadow, false);
        return;
    }
    SetCanvasOrder("Dot", kOrderEndPanels);
    Shop::ShopManagerEvents::OnGetCheckBoosterTimer.raise();
    PanelOpenAnim(failPanel.get(), gameFailLevelText.get());
    BoosterManagerEvents::OnBoosterPlusButton.raise();
}

// Restores the fail panel once the more-lives panel has taken its place. Unlike
// SetFailPanel(true), it leaves the canvas order and the booster timer alone.
void UIManager::OpenFailPanelBehind() {
    PanelTools::Show(failPanel, true);
    PanelOpenAnim(failPanel.get(), gameFailLevelText.get());
    BoosterManagerEvents::OnBoosterPlusButton.raise();
}

// ===== In-level quit panel =====

void UIManager::OpenGameQuitMenu() {
    // Each opening starts again from step 0. The first warning has to grow from 0 because
    // ClosedGameQuitPanel leaves it active but shrunk to nothing.
    PanelOpenAnim(PanelTools::ObjectOf(gameQuitPanel), gameQuitPanelNameText.get());
    PanelTools::Show(gameQuitPanelInfoStep2, false);
    PanelTools::Show(gameQuitPanelInfoStep1, true);
    if (gameQuitPanelInfoStep1) Tween::Scale(gameQuitPanelInfoStep1->transform(), 1.0f, 0.15f).From(0.0f);
    PanelTools::Show(gameQuitPanel, true);
    quitPanelStep = 0;
}

// Takes two presses to give up the level. The first shrinks the first warning and, 0.15 seconds
// later, shows the second and sets the step to 1; the check at the end still sees 0 and does
// nothing. The next press finds 1 and opens the fail panel. A press during the shrink still counts
// as a first one.
void UIManager::ClosedGameQuitPanel() {
    if (quitPanelStep == 0) {
        // The first press shows the second warning; the step changes only
        // when the first warning has shrunk away.
        const auto secondStep = [this] {
            PanelTools::Show(gameQuitPanelInfoStep2, true);
            if (gameQuitPanelInfoStep2) Tween::Scale(gameQuitPanelInfoStep2->transform(), 1.0f, 0.15f).From(0.0f);
            quitPanelStep = 1;
        };
        if (gameQuitPanelInfoStep1) {
            Tween::Scale(gameQuitPanelInfoStep1->transform(), 0.0f, 0.15f).OnComplete(secondStep);
        } else {
            secondStep();
            // secondStep has already set the step to 1 here, so without this return the same press
            // would pass the check below and fail the level.
            return;
        }
    }
    if (quitPanelStep == 1) {
        PanelTools::Show(gameQuitPanel, false);
        SetFailPanel(true);
    }
}

// ===== In-game settings fly-out =====

void UIManager::OpenSettings() {
    Board::BoardEvents::onCheckType.raise(Enums::GameType::Play);
    PanelTools::Show(settingsOnOff, true);
    if (!soundRect || !musicRect || !restartRect) return;
    PanelTools::Show(soundRect, true);
    // Each button starts only when the one before has arrived (0.03, 0.06 and 0.09 seconds, 0.18
    // in all), because its target is read from that neighbour's final y. The sound button's target
    // is relative to its own place, so each opening counts on ClosedSettings having sent it home.
    // The callbacks test the rects again, as they may go while a tween runs.
    UiTween::AnchorPosY(soundRect.get(), soundRect->anchoredPosition().y + kFlyOutStep, 0.03f).OnComplete([this] {
        if (!soundRect || !musicRect) return;
        PanelTools::Show(musicRect, true);
        UiTween::AnchorPosY(musicRect.get(), soundRect->anchoredPosition().y + kFlyOutStep, 0.06f).OnComplete([this] {
            if (!musicRect || !restartRect) return;
            PanelTools::Show(restartRect, true);
            UiTween::AnchorPosY(restartRect.get(), musicRect->anchoredPosition().y + kFlyOutStep, 0.09f);
        });
    });
}

void UIManager::ClosedSettings() {
    Board::BoardEvents::onCheckType.raise(Enums::GameType::Wait);
    PanelTools::Show(gameQuitPanel, false);
    PanelTools::Show(settingsOnOff, false);
    for (RectTransform* rect : {soundRect.get(), musicRect.get(), restartRect.get()}) {
        if (!rect) continue;
        // A fly-out still moving must not bring its buttons back.
        Tween::KillTarget(rect->transform());
        rect->gameObject()->SetActive(false);
        rect->setAnchoredPosition(kFlyOutHome);
    }
    if (PanelTools::IsActiveSelf(failPanel)) PanelTools::Show(failPanel, false);
}

// ===== More-lives panel =====

void UIManager::SetMoreLivesPanel(bool value) {
    if (!value) {
        PanelTools::Show(moreLivesPanel, false);
        return;
    }
    if (IsMenuSide()) {
        const auto swap = [this] {
            PanelTools::Show(gameShadow, false);
            PanelTools::Show(levelPanel, false);
            PanelTools::Show(comingSoonLevelPanel, false);
            PanelTools::Show(areaComingSoonPanel, false);
            PanelTools::Show(gameCoinHolder, false);
            PanelTools::Show(moreLivesPanel, true);
        };
        // Opened from the level map too, where no pre-level panel shows.
        if (RectTransform* rect = PanelTools::RectOf(levelPanel); rect && PanelTools::IsShown(levelPanel)) {
            Tween::Scale(rect->transform(), 0.0f, 0.1f).From(1.0f).OnComplete(swap);
        } else {
            swap();
        }
        PanelOpenAnim(moreLivesPanel.get(), moreLivesNameText.get());
        return;
    }
    // In a level this panel takes the fail panel's place and brings up the coin display. The duck
    // tutorial display turned off here is turned on again by CloseMoreLivesAfterPurchase.
    PanelTools::Show(failPanel, false);
    PanelTools::Show(gameCoinHolder, true);
    RaiseDuckTutorialDisplay(false);
    PopUpPanelCoinAnim(gameCoinIMG.get(), gameCoinTextHolder.get());
    PanelTools::Show(moreLivesPanel, true);
    PanelOpenAnim(moreLivesPanel.get(), moreLivesNameText.get());
}

void UIManager::BuyExtraLife() {
    if (_purchasePending) return;
    if (UserManagerEvents::OnGetCurrentCoinCount.raise() < kLifePrice) {
        Log::Info(kShortOfCoins);
        SetShopMenu(true);
        // SetMoreLivesPanel hid the fail panel on the way in, so in a level it is put back here
        // together with the shade.
        if (!IsMenuSide()) {
            OpenFailPanelBehind();
            PanelTools::Show(gameShadow, true);
        }
        return;
    }
    const auto recordAndClose = [this] {
        DataBaseManagerEvents::OnDBAddSpendingToSession.raise("BuyLife");
        isBuyExtraLife = true;
        CloseMoreLivesAfterPurchase();
    };
    if (!UserManagerEvents::OnSpendCoins.hasHandlers()) {
        Platform::Log::Warning("No wallet to pay the life with; nothing bought.");
        return;
    }
    // The life is granted only once its coins are paid.
    _purchasePending = true;
    // The pending flag is shared with BuyExtraMove: while a life is being paid for, a press on the
    // extra moves returns at once, and the other way round.
    Ref<UIManager> self(this);
    UserManagerEvents::OnSpendCoins.raise(kLifePrice, [self, recordAndClose](bool paid) {
        if (!self) return;
        self->_purchasePending = false;
        if (!paid) return;
        Shop::ShopManagerEvents::OnGameUpdateItemQuantity.raise(Enums::Items::Life, 1);
        recordAndClose();
    });
}

void UIManager::CloseMoreLivesAfterPurchase() {
    if (!IsMenuSide()) RaiseDuckTutorialDisplay(true);
    // On the menu side a bought life leads on to LevelPanelRoutine; in a level it leads back to
    // the fail panel that the more-lives panel replaced.
    const auto after = [this] {
        if (IsMenuSide()) {
            _levelPanelRoutine = StartCoroutine(LevelPanelRoutine(true, false));
            return;
        }
        PanelTools::Show(gameCoinHolder, false);
        OpenFailPanelBehind();
    };
    // The panel stays active at scale 0; its next opening grows it again.
    if (RectTransform* rect = PanelTools::RectOf(moreLivesPanel)) {
        Tween::Scale(rect->transform(), 0.0f, 0.1f).From(1.0f).OnComplete(after);
    } else {
        after();
    }
}

// The way out without a purchase. In a level it does not return to the fail panel but raises
// OnGoMainMenu, so refusing the life gives up the level; on the menu side the main page is
// restored.
void UIManager::CloseMoreLivesPanel() {
    if (IsMenuSide()) {
        RestoreMainPage();
    } else {
        PanelTools::Show(gameCoinHolder, false);
        MainMenu::MainMenu::OnGoMainMenu.raise();
    }
    PanelTools::Show(moreLivesPanel, false);
}

} // namespace Ostrel::UserInterface
