/*
 * Connects the interface to the rest of the game and runs the parts its panel families share.
 * OnEnable subscribes the handlers to static events and OnDisable removes them, while Start
 * measures the screen, lays out the pages and prepares the developer overlays. After that, control
 * arrives mostly as raised events, which update labels or switch panels on and off. IsMenuSide is
 * the common test for which side is showing, and several handlers branch on it. The animation
 * helpers chain tweens and coroutines, so a panel's title reacts only after the panel has finished
 * growing.
 */
#include "ui/UIManager.h"

#include "events/AdminManagerEvents.h"
#include "events/CameraManagerEvents.h"
#include "events/DuckControllerEvents.h"
#include "events/GameManagerEvents.h"
#include "events/LevelManagerEvents.h"
#include "events/SmartDropEvents.h"
#include "events/UserActivityEvents.h"
#include "foundation/Helper.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizeStringEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiTween.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "ui/PanelTools.h"

#include <algorithm>
#include <sstream>

namespace Ostrel::UserInterface {
using namespace Platform;
using Level::LevelManagerEvents;

namespace {
constexpr const char* kCanvasLayer = "Dot";
// Compared with the screen width in pixels: 1170 is below the limit and is replaced by a page
// width of 1080, while 1300 and above keep their own width.
constexpr float kNarrowScreenLimit = 1300.0f;
constexpr float kNarrowPageWidth = 1080.0f;
constexpr float kWideAspect = 0.5f;
constexpr float kDebugCellSpacing = 120.0f;

// Stream formatting drops trailing zeros, so 0.5 reads "0.5" where std::to_string would give
// "0.500000".
std::string FloatText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
} // namespace

// ===== Lifecycle =====

void UIManager::OnEnable() {
    // Each attach below needs a detach with the same event and the same method in OnDisable, so a
    // new handler has to be added in both places.
    OnSceneLoadPanel.attach(this, &UIManager::SetSceneLoadPanel);
    OnSetCanvasOrder.attach(this, &UIManager::SetCanvasOrder);
    onMoveCountText.attach(this, &UIManager::SetMoveCountText);
    OnSetWinPanel.attach(this, &UIManager::SetWinPanel);
    onSuccessPanel.attach(this, &UIManager::SetSuccsessPanel);
    onFailPanel.attach(this, &UIManager::SetFailPanel);
    OnContniuePanel.attach(this, &UIManager::SetContinuePanel);
    onSetDebug.attach(this, &UIManager::SetDebug);
    onMaskPanel.attach(this, &UIManager::SetMaskPanel);
    onMainMenu.attach(this, &UIManager::SetMainMenuPanel);
    // The main page first shows before the record is read: its level label
    // and difficulty are read again when start-up ends, with the count known.
    GameManager::GameManagerEvents::OnStartMenu.attach(this, &UIManager::SetLevelText);
    onGameMenu.attach(this, &UIManager::SetGamePanel);
    OnSetLevelPanel.attach(this, &UIManager::SetLevelPanel);
    onLevelBeginningInfo.attach(this, &UIManager::SetLevelBeginningInfo);
    onLifeText.attach(this, &UIManager::SetLifeText);
    onTimeText.attach(this, &UIManager::SetTimeText);
    OnCoinText.attach(this, &UIManager::SetCoinText);
    OnStarText.attach(this, &UIManager::SetStarText);
    OnSetShopMenu.attach(this, &UIManager::SetShopMenu);
    onCheckUpgradePanel.attach(this, &UIManager::CheckUpdatePanel);
    OnRefreshDailyRewardStatus.attach(this, &UIManager::RefreshDailyRewardStatus);
    OnRefreshTicketEventDate.attach(this, &UIManager::RefreshTicketEventDate);
    OnRefreshStableEventDate.attach(this, &UIManager::RefreshStableEventDate);
    OnFocusTicket.attach(this, &UIManager::FocusOnButton);
    OnSetMoreLivesPanel.attach(this, &UIManager::SetMoreLivesPanel);
    OnSetMoreItemPanel.attach(this, &UIManager::HandleMoreItemPanel);
    OnSetMoreItemPanelClosed.attach(this, &UIManager::CloseMoreItemPanel);
    OnToggleGoldTicketPurchaseButton.attach(this, &UIManager::ToggleGoldTicketPurchaseButton);
    OnControlDataLoadPanel.attach(this, &UIManager::ControlDataLoadPanel);
    OnStatusLevelText.attach(this, &UIManager::StatusLevelText);
    OnSmartDebug.attach(this, &UIManager::SmartDebug);
    OnRewardCoinAnim.attach(this, &UIManager::SetRewardCoinAnim);
    OnSetMainButtons.attach(this, &UIManager::SetMainButtons);
    OnShowLevelDifficulty.attach(this, &UIManager::ShowLevelDifficulty);
    OnOpenAreaComingSoonPanel.attach(this, &UIManager::OpenAreaComingSoonPanel);
    OnSetDuckEnableded.attach(this, &UIManager::SetDuckEnableded);
    OnSettingsButtonInteractable.attach(this, &UIManager::SettSettingsButtonInteractable);
}

// The events are static and outlive this component. A handler left out here would still be called
// while the component is disabled.
void UIManager::OnDisable() {
    OnSceneLoadPanel.detach(this, &UIManager::SetSceneLoadPanel);
    OnSetCanvasOrder.detach(this, &UIManager::SetCanvasOrder);
    onMoveCountText.detach(this, &UIManager::SetMoveCountText);
    OnSetWinPanel.detach(this, &UIManager::SetWinPanel);
    onSuccessPanel.detach(this, &UIManager::SetSuccsessPanel);
    onFailPanel.detach(this, &UIManager::SetFailPanel);
    OnContniuePanel.detach(this, &UIManager::SetContinuePanel);
    onSetDebug.detach(this, &UIManager::SetDebug);
    onMaskPanel.detach(this, &UIManager::SetMaskPanel);
    onMainMenu.detach(this, &UIManager::SetMainMenuPanel);
    GameManager::GameManagerEvents::OnStartMenu.detach(this, &UIManager::SetLevelText);
    onGameMenu.detach(this, &UIManager::SetGamePanel);
    OnSetLevelPanel.detach(this, &UIManager::SetLevelPanel);
    onLevelBeginningInfo.detach(this, &UIManager::SetLevelBeginningInfo);
    onLifeText.detach(this, &UIManager::SetLifeText);
    onTimeText.detach(this, &UIManager::SetTimeText);
    OnCoinText.detach(this, &UIManager::SetCoinText);
    OnStarText.detach(this, &UIManager::SetStarText);
    OnSetShopMenu.detach(this, &UIManager::SetShopMenu);
    onCheckUpgradePanel.detach(this, &UIManager::CheckUpdatePanel);
    OnRefreshDailyRewardStatus.detach(this, &UIManager::RefreshDailyRewardStatus);
    OnRefreshTicketEventDate.detach(this, &UIManager::RefreshTicketEventDate);
    OnRefreshStableEventDate.detach(this, &UIManager::RefreshStableEventDate);
    OnFocusTicket.detach(this, &UIManager::FocusOnButton);
    OnSetMoreLivesPanel.detach(this, &UIManager::SetMoreLivesPanel);
    OnSetMoreItemPanel.detach(this, &UIManager::HandleMoreItemPanel);
    OnSetMoreItemPanelClosed.detach(this, &UIManager::CloseMoreItemPanel);
    OnToggleGoldTicketPurchaseButton.detach(this, &UIManager::ToggleGoldTicketPurchaseButton);
    OnControlDataLoadPanel.detach(this, &UIManager::ControlDataLoadPanel);
    OnStatusLevelText.detach(this, &UIManager::StatusLevelText);
    OnSmartDebug.detach(this, &UIManager::SmartDebug);
    OnRewardCoinAnim.detach(this, &UIManager::SetRewardCoinAnim);
    OnSetMainButtons.detach(this, &UIManager::SetMainButtons);
    OnShowLevelDifficulty.detach(this, &UIManager::ShowLevelDifficulty);
    OnOpenAreaComingSoonPanel.detach(this, &UIManager::OpenAreaComingSoonPanel);
    OnSetDuckEnableded.detach(this, &UIManager::SetDuckEnableded);
    OnSettingsButtonInteractable.detach(this, &UIManager::SettSettingsButtonInteractable);
}

// ArrangePanels goes first because it sets screenWidth and screenHeight, which the page layout
// depends on and the shop reads later.
void UIManager::Start() {
    ArrangePanels();
    CreateDebugGrid();
    ArrangeEventColumns();
    Admin::AdminManagerEvents::OnCheckAdminAndActivateSettings.raise();
    // The slider is listened to only with the developer overlays on. UpdateFloatValue tests the
    // flag again because it is public and can also be called from elsewhere.
    if (gameDecisionSlider && developerOverlays) {
        gameDecisionSlider->onValueChanged.AddListener(this, &UIManager::UpdateFloatValue);
    }
    // Switched off at start-up so that the win animation does not play by itself when its object
    // becomes active.
    if (winAnimator) winAnimator->setEnabled(false);
}

// ===== Set-up and screen layout =====

void UIManager::ArrangePanels() {
    screenWidth = static_cast<float>(Screen::width());
    // The height stays in real pixels, while the width may be replaced just below. Code that
    // compares the two is therefore not always comparing the measured screen.
    screenHeight = static_cast<float>(Screen::height());
    // Narrow screens share one page width, so the pages never overlap.
    if (screenWidth < kNarrowScreenLimit) screenWidth = kNarrowPageWidth;
    // Has to come before the wide layout: PlacePages writes y = 0 for each page, and
    // ApplyWideScreenLayout then raises the shop page to y = 80. In the reverse order that height
    // would be lost.
    PlacePages(0.0f);
    if (Cam::CameraManagerEvents::OnAspectRatio.raise() > kWideAspect) ApplyWideScreenLayout();
}

// Lines the pages up side by side with the main page at 0. With a page width of 1080 the shop
// stands at -2160, the leaderboard at -1080, the teams at 1080 and the settings at 2160. A
// duration of zero or less moves them at once, and a positive one tweens them there. Pages not set
// in the scene are skipped.
void UIManager::PlacePages(float duration) {
    const float w = screenWidth;
    const auto place = [duration](RectTransform* rect, float x) {
        if (!rect) return;
        if (duration <= 0.0f) {
            rect->setAnchoredPosition({x, 0.0f});
        } else {
            UiTween::AnchorPos(rect, {x, 0.0f}, duration);
        }
    };
    place(menuDownHolder.get(), 0.0f);
    place(PanelTools::RectOf(shopMenu), -2.0f * w);
    place(leaderBoardPanel.get(), -w);
    place(teamsPanel.get(), w);
    place(mainSettings.get(), 2.0f * w);
}

// Replaces the scene's positions with fixed ones for screens above the aspect limit. The values
// are absolute, not offsets, so running it twice gives the same layout.
void UIManager::ApplyWideScreenLayout() {
    const auto SetY = [](RectTransform* rect, float y) { PanelTools::SetY(rect, y); };
    SetY(gameTapPanel.get(), 359.0f);
    SetY(jokerBG.get(), -80.0f);
    SetY(jokerHolder.get(), -103.0f);
    if (gameTapPanel) {
        // The children of the bottom bar are placed relative to it, so they get their own height
        // after the bar itself has moved.
        for (RectTransform* child : PanelTools::ChildRects(gameTapPanel.get())) SetY(child, -148.0f);
    }
    SetY(PanelTools::RectOf(shopMenu), 80.0f);
    PanelTools::Show(shopMenu25k, false);
    PanelTools::Show(shopMenu50k, false);
    SetY(PanelTools::RectOf(gameCoinHolder), 180.0f);
    if (settingsRect) settingsRect->setAnchoredPosition({-6.0f, 11.0f});
    if (jokerSelectedRect) {
        const std::vector<RectTransform*> entries = PanelTools::ChildRects(jokerSelectedRect.get());
        for (std::size_t e = 0; e < entries.size() && e < 5; ++e) {
            // Only the first part's height depends on the entry: -362 for entry 0, -153 for entry
            // 4 and -244 for those between. The other three parts share their heights, so entry 2
            // gets -244, -62, -221 and 47. The loop bounds leave further entries or parts
            // untouched and cope with fewer.
            const float first = e == 0 ? -362.0f : (e == 4 ? -153.0f : -244.0f);
            const float ys[4] = {first, -62.0f, -221.0f, 47.0f};
            const std::vector<RectTransform*> parts = PanelTools::ChildRects(entries[e]);
            for (std::size_t k = 0; k < parts.size() && k < 4; ++k) SetY(parts[k], ys[k]);
        }
    }
    if (jokerSelectedBGTap) {
        // Only the height changes; the width is read back and kept.
        jokerSelectedBGTap->setSizeDelta({jokerSelectedBGTap->sizeDelta().x, 500.0f});
    }
    if (duckIcon) duckIcon->transform()->setLocalScale({0.45f, 0.45f, 0.0f});
    SetY(menuTopHolder.get(), 50.0f);
}

// Spaces each column by the number of icons active at the moment of the call. The spacing is more
// negative the fewer there are, from -300 for four to -800 for two, which draws a short column
// closer together. Icons switched on afterwards do not change it until this runs again.
void UIManager::ArrangeEventColumns() {
    for (VerticalLayoutGroup* column : {eventLeftSide.get(), eventRightSide.get()}) {
        if (!column) continue;
        switch (Helper::GetActiveChildCount(column->gameObject())) {
        case 4:
            column->setSpacing(-300.0f);
            break;
        case 3:
            column->setSpacing(-500.0f);
            break;
        case 2:
            column->setSpacing(-800.0f);
            break;
        default:
            break; // the scene's spacing stands
        }
    }
}

// ===== Canvas order and the two sides =====

void UIManager::SetCanvasOrder(std::string layerName, int order) {
    (void)layerName; // the interface always sorts on its own layer
    if (!canvas) return;
    canvas->setSortingLayerName(kCanvasLayer);
    canvas->setSortingOrder(order);
}

// Without a canvas the order reads as 0, the same as a canvas whose order really is 0.
int UIManager::CanvasOrder() const { return canvas ? canvas->sortingOrder() : 0; }

// Tests the whole hierarchy, so an active holder under an inactive parent does not count as
// showing. A holder that is not set counts as the game side.
bool UIManager::IsMenuSide() const { return mainMenuHolder && mainMenuHolder->activeInHierarchy(); }

// The holder must be shown before SetLevelText runs: that method resets the count of bought extra
// moves only when IsMenuSide is already true. Hiding the menu also turns the level tree map off,
// since it belongs to this side.
void UIManager::SetMainMenuPanel(bool value) {
    PanelTools::Show(mainMenuHolder, value);
    if (value) {
        SetLevelText();
    } else {
        GameManager::GameManagerEvents::OnSetLevelTreeMap.raise(false);
    }
}

void UIManager::SetGamePanel(bool value) {
    PanelTools::Show(gameMenu, value);
    if (value) ClosedSettings();
}

void UIManager::SetJokerShow(bool value) {
    PanelTools::Show(jokerHolder, value);
    PanelTools::Show(jokerBG, value);
    PanelTools::Show(SettingsHolder, value);
}

// Locks or unlocks the menu's buttons together. The list holds pointers to the references, and
// each is tested because a scene may leave some unset. The in-game settings button is not among
// them; SettSettingsButtonInteractable handles that one.
void UIManager::SetMainButtons(bool value) {
    for (const Ref<Button>* button :
         {&shopButtons, &leaderBoardButtons, &mainButtons, &teamButtons, &settingsButton, &playButton, &areaButton}) {
        if (*button) (*button)->setInteractable(value);
    }
}

void UIManager::SettSettingsButtonInteractable(bool value) {
    if (settings) settings->setInteractable(value);
}

// The mascot and its icon are alternatives: showing one hides the other. The hands are told first,
// and only when something listens to that event.
void UIManager::SetDuckEnableded(bool value) {
    if (DuckControllerEvents::OnSetDuckHands.hasHandlers()) DuckControllerEvents::OnSetDuckHands.raise(value);
    PanelTools::Show(duck, value);
    if (duckIcon) duckIcon->setEnabled(!value);
}

// ===== Counters =====

void UIManager::SetLifeText(int life) {
    PanelTools::SetText(lifeText, std::to_string(life));
    // Five lives is the limit for the plus button: at 4 it shows, at 5 it hides.
    PanelTools::Show(lifePlusButton, life < 5);
    // A life that arrives while the menu shows closes the more-lives panel,
    // unless the player has just bought it there.
    if (!IsMenuSide() || isBuyExtraLife) return;
    PanelTools::Show(moreLivesPanel, false);
    RestoreMainPage();
}

// With isLife false the unlimited sign takes the place of the life number. With isFull the "full"
// label takes the place of the countdown and the method returns early, so the time in the
// more-lives panel keeps its last text. Otherwise the same time goes to both the counter and that
// panel.
void UIManager::SetTimeText(std::string time, bool isLife, bool isFull) {
    PanelTools::Show(infinityIMG, !isLife);
    PanelTools::Show(lifeText, isLife);
    if (isFull) {
        PanelTools::Show(timeText, false);
        PanelTools::Show(fullText, true);
        return;
    }
    PanelTools::Show(timeText, true);
    PanelTools::SetText(timeText, time);
    PanelTools::Show(fullText, false);
    PanelTools::SetText(lifesRefillTime, time);
}

// The balance appears in four places, on the menu, in the game and in both shops. They are written
// together so that no screen shows an older amount when it opens.
void UIManager::SetCoinText(int coin) {
    const std::string text = std::to_string(coin);
    for (const Ref<Label>* label : {&coinText, &gamePanelCoinText, &shopCoinText, &largeShopCoinText}) {
        PanelTools::SetText(*label, text);
    }
}

void UIManager::SetStarText(int star) { PanelTools::SetText(starText, std::to_string(star)); }

void UIManager::SetMoveCountText(int val) { PanelTools::SetText(moveCountText, std::to_string(val)); }

// ===== Labels =====

void UIManager::SetLevelText() {
    // The event gives the count of levels, and the one to play is the next: a count of 11 shows
    // 12. That number also drives the onboarding coroutines and the event icons, so they agree
    // with the label.
    const int next = LevelManagerEvents::onSetLevelCount.raise() + 1;
    ShowBoundNumber(levelText.get(), next);
    StartCoroutine(SetAreaTutorial(next));
    StartCoroutine(SetNotifacation(next));
    SetDisplayEvents(next);
    LevelManagerEvents::OnLoadMainDetails.raise();
    // Only a menu side that shows ends the run of attempts: the start-menu
    // signal also comes in the middle of a level (after each server-time
    // fetch), and a retry keeps the raised price.
    if (IsMenuSide()) _buyExtraMoveCount = 0;
}

void UIManager::ShowBoundNumber(Label* label, int number) {
    if (!label) return;
    auto* binding = label->GetComponent<LocalizeStringEvent>();
    if (!binding) return; // without a binding the label keeps its text
    // Each label is bound once, however often its number changes; _boundLabels remembers which are
    // done. The stored pointers are only compared, never followed.
    if (std::find(_boundLabels.begin(), _boundLabels.end(), label) == _boundLabels.end()) {
        binding->bindLabel(label);
        _boundLabels.push_back(label);
    }
    // The argument has to be in place before the refresh, because the refresh builds the text from
    // it.
    binding->stringReference().SetArguments(number);
    binding->RefreshString();
}

// Waits 0.3 seconds before asking for the text. An empty answer means no difficulty to show: the
// label is hidden and the level text sits at y = 0. Otherwise the level text moves up to 12 to
// make room.
Routine UIManager::ShowLevelDifficulty(int dataDifficulty) {
    co_await WaitForSeconds{0.3f};
    const std::string text = LevelManagerEvents::OnSetLevelDifficulty.raise(dataDifficulty);
    PanelTools::SetText(LevelDifficultyText, text);
    PanelTools::Show(LevelDifficultyText, !text.empty());
    PanelTools::SetY(levelText ? levelText->rectTransform() : nullptr, text.empty() ? 0.0f : 12.0f);
}

// Fills the panel that presents a level's goals. Child 1 of the panel holds ready-made rows, where
// row k is laid out for k + 1 goals, so exactly the row that fits is shown: three sprites pick row
// 2. With no sprites, or more than there are rows, every row ends up hidden. Nothing changes if
// the panel has fewer than two children.
void UIManager::SetLevelBeginningInfo(const std::vector<std::shared_ptr<Sprite>>& sprites,
                                      const std::vector<Ref<Label>>& texts) {
    if (!levelBeginningPanel || levelBeginningPanel->transform()->childCount() < 2) return;
    Transform* holder = levelBeginningPanel->transform()->GetChild(1);
    if (missisonPanel && missisonPanel->transform()->childCount() > 1) {
        missisonPanel->transform()->GetChild(1)->gameObject()->SetActive(true);
    }
    PanelTools::Show(rewardNameText, false);
    PanelTools::Show(rewardCoinRect, false);
    const int goals = static_cast<int>(sprites.size());
    for (int k = 0; k < holder->childCount(); ++k) {
        Transform* row = holder->GetChild(k);
        const bool shown = goals == k + 1;
        row->gameObject()->SetActive(shown);
        if (!shown) continue;
        // Sprites and texts are matched by index. The shorter of goals and slots ends the loop,
        // and a slot without a child, or a goal without a text, gets its picture but keeps its old
        // count.
        for (int i = 0; i < goals && i < row->childCount(); ++i) {
            Transform* slot = row->GetChild(i);
            if (auto* image = slot->gameObject()->GetComponent<Image>()) image->setSprite(sprites[i]);
            if (slot->childCount() == 0 || i >= static_cast<int>(texts.size()) || !texts[i]) continue;
            if (auto* count = slot->GetChild(0)->gameObject()->GetComponent<Label>()) {
                // Copies the text as it stands now; later changes to the source label do not reach
                // this one.
                count->setText(texts[i]->text());
            }
        }
    }
}

// ===== Shared panel animations =====

void UIManager::PanelOpenAnim(GameObject* panel, Label* title) {
    // Runs in three steps: the panel grows from nothing in 0.08 seconds, then punches, and
    // TitleAnim waits another 0.085 seconds, so the title moves about 0.165 seconds after the
    // call. On the menu side the canvas is also set to order 100, but only once the panel has
    // grown.
    RectTransform* rect = RectTransform::Of(panel);
    if (!rect) return;
    Ref<Label> titleRef(title);
    Tween::Scale(rect->transform(), 1.0f, 0.08f).From(0.0f).OnComplete([this, rect, titleRef] {
        Tween::PunchScale(rect->transform(), {0.1f, 0.1f, 0.0f}, 0.25f, {10, 1.0f});
        if (IsMenuSide()) {
            PanelTools::RaiseShadow(playText.get());
            SetCanvasOrder(kCanvasLayer, 100);
        }
        StartCoroutine(TitleAnim(titleRef));
    });
}

Routine UIManager::TitleAnim(Ref<Label> title) {
    co_await WaitForSeconds{0.085f};
    // The title is tested after the wait, since it may have gone in the meantime; a null title
    // passed to PanelOpenAnim also ends here.
    if (!title) co_return;
    Tween::PunchScale(title->transform(), {0.15f, 0.15f, 0.0f}, 0.25f, {5, 1.0f});
    PanelTools::RaiseShadow(title.get());
    // The success panel's button has no animation call of its own here, so its shadow is raised
    // along with that panel's title.
    if (title == gameSuccessLevelText) PanelTools::RaiseShadow(gameSuccessButtonText.get());
}

// Shrinks the panel and deactivates it only at the end, so it stays active for the 0.08 seconds of
// the tween. The scale then goes back to 1, because a later plain Show does not touch it and would
// otherwise bring up a panel of size zero.
void UIManager::PanelClosedAnim(GameObject* panel) {
    RectTransform* rect = RectTransform::Of(panel);
    if (!rect) return;
    Ref<GameObject> panelRef(panel);
    Tween::Scale(rect->transform(), 0.0f, 0.08f).From(1.0f).SetEase(Ease::InBack).OnComplete([panelRef] {
        if (!panelRef) return;
        panelRef->SetActive(false);
        panelRef->transform()->setLocalScale({1.0f, 1.0f, 1.0f});
    });
}

void UIManager::PopUpPanelCoinAnim(RectTransform* coin, RectTransform* text) {
    for (RectTransform* rect : {coin, text}) {
        if (!rect) continue;
        // The resting place is wherever the element stands at the call. It then starts from x =
        // -2000, slides back there in half a second and ends with a small sideways punch.
        const float x = rect->anchoredPosition().x;
        UiTween::AnchorPosX(rect, x, 0.5f).From(-2000.0f).OnComplete([rect] {
            UiTween::PunchAnchorPos(rect, {15.0f, 0.0f}, 0.1f, {2, 1.0f});
        });
    }
}

// Undoes what a menu popup did to the main page. The shadow's button is disabled along with its
// object, so showing the shadow again does not by itself make it clickable. Full size for Play and
// area is a scale of 1.35, not 1.
void UIManager::RestoreMainPage() {
    if (mainShadow) {
        mainShadow->gameObject()->SetActive(false);
        if (auto* button = mainShadow->GetComponent<Button>()) button->setEnabled(false);
    }
    PanelTools::Show(menuDownHolder, true);
    for (RectTransform* rect : {playRect.get(), areaRect.get()}) {
        if (rect) Tween::Scale(rect->transform(), Vector3{1.35f, 1.35f, 0.0f}, 0.1f);
    }
}

// ===== Developer overlays =====

void UIManager::CreateDebugGrid() {
    if (!developerOverlays) {
        // A player's build shows none of the developer's figures.
        PanelTools::Show(debugPanel, false);
        PanelTools::Show(gameDebugPanel, false);
        for (const Ref<Label>* label :
             {&gameDifficultyDecisionText, &difficultyScoreText, &reliefAmountText, &gddText}) {
            PanelTools::Show(*label, false);
        }
        if (gameDecisionSlider) gameDecisionSlider->gameObject()->SetActive(false);
        return;
    }
    if (!debugText || !debugPanel) return;
    for (int i = 0; i < kDebugColumns; ++i) {
        for (int j = 0; j < kDebugLabelRows; ++j) {
            // The grid is made of copies of one template label, activated one by one. Cell (2, 3)
            // stands at (240, 360), so columns run along x and rows along y.
            Label* copy = Instantiate(debugText.get(), debugPanel->transform());
            if (!copy) continue;
            copy->gameObject()->SetActive(true);
            copy->rectTransform()->setAnchoredPosition({kDebugCellSpacing * i, kDebugCellSpacing * j});
            debugs[i][j] = copy;
        }
    }
}

void UIManager::SetDebug(int i, int j, std::string name) {
    // Boards larger than the grid have no label for their outer cells.
    if (i < 0 || j < 0 || i >= kDebugColumns || j >= kDebugRows) return;
    // The bounds cover 17 rows but labels are made for the first 9 only: cell (4, 12) passes the
    // check above, finds an empty reference and is ignored. Without the developer overlays no cell
    // has a label, so each call ends here.
    if (Label* label = debugs[i][j].get()) label->setText(std::move(name));
}

void UIManager::SmartDebug(std::string gdd, std::string ds, std::string ra) {
    if (!developerOverlays) return;
    // UpdateFloatValue writes to this same label with a longer caption, so it shows whichever of
    // the two ran last.
    PanelTools::SetText(gameDifficultyDecisionText, "gdd : " + gdd);
    PanelTools::SetText(difficultyScoreText, "ds : " + ds);
    PanelTools::SetText(reliefAmountText, "ra : " + ra);
}

void UIManager::UpdateFloatValue(float value) {
    if (!developerOverlays) return;
    // The value goes to both the activity tracking and the smart drop, which keep separate events;
    // raising only one would leave them working with different decisions.
    User::ActivityRange::UserActivityEvents::OnSetDifficultyDecision.raise(value);
    SmartDropEvents::OnSetDifficultyDecision.raise(value);
    const std::string text = FloatText(value);
    PanelTools::SetText(gddText, "gameDifficultyDecision = " + text);
    PanelTools::SetText(gameDifficultyDecisionText, "gameDifficultyDecision : " + text);
    Log::Info("gameDifficultyDecision update : " + text);
}

void UIManager::ClosedGameDebugPanel() { PanelTools::Show(gameDebugPanel, false); }

void UIManager::SetGameDebugPanel() {}

} // namespace Ostrel::UserInterface
