#include "scenes/GameCanvas.h"

#include "platform/core/GameObject.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizeStringEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Slider.h"
#include "progression/JokerManager.h"
#include "progression/LevelManager.h"
#include "scenes/BoosterBar.h"
#include "scenes/GoalSlots.h"
#include "scenes/MascotPieces.h"
#include "scenes/SceneWidgets.h"
#include "scenes/SettingsPage.h"
#include "ui/JokerShade.h"
#include "ui/MainMenu.h"
#include "ui/SettingsManager.h"
#include "ui/UIManager.h"

namespace Ostrel::Scenes {
using namespace Platform;
using UserInterface::UIManager;
using W = SceneWidgets;

namespace {
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr float kTopBarHeight = 270.0f;
// The bottom bar. The screen manager places it for the shorter phones
// (9:16): its holder's top edge 359 up, every part 148 below the holder's
// middle, the joker tray 80 below the jokers. The bar is built to those
// values on every shape, so both agree: the parts sit 140 up, the art
// runs from kBarBleed below the screen's edge to kBottomBarHeight.
constexpr float kBarHolderTop = 359.0f;
constexpr float kBarHolderHeight = 142.0f;
constexpr float kBarPartsY = -148.0f;
constexpr float kJokerTrayY = -80.0f;
constexpr float kBottomBarHeight = 320.0f;
constexpr float kBarBleed = 40.0f;
// The joker hints stand this far above the bottom edge, over the bar.
constexpr float kJokerHintBottom = 330.0f;
constexpr float kTopInset = 30.0f;
constexpr float kCoinHolderY = 180.0f;
// Where the fly-out's buttons wait, folded behind the settings button.
constexpr Vector2 kFoldedAt{-7, 19};
// How far each of them flies above the one before.
constexpr float kFlyOutStep = 170.0f;

Image* ArtImage(RectTransform* rect, const std::string& art, bool sliced) {
    auto* image = rect->gameObject()->AddComponent<Image>();
    image->setSprite(Sprite::Load("art/" + art + ".svg", 100.0f));
    if (sliced) {
        image->setType(Image::Type::Sliced);
        image->setBorder({30, 30, 30, 30});
    } else {
        image->setPreserveAspect(true);
    }
    image->setRaycastTarget(false);
    return image;
}

Label* WhiteShadowed(Label* label) {
    label->setColor(Color::white());
    label->gameObject()->AddComponent<Shadow>()->setOffset({0, -4});
    return label;
}

// A coin price on a buy button: the coin and the amount.
Label* Price(Button* button, const std::string& amount) {
    W::Picture("icon_coin", button->transform(), {-110, 4}, {110, 110});
    return W::Caption("Price", button->transform(), amount, {50, 6}, {260, 100}, 64);
}

// ---- The joker bar and its overlay ------------------------------------------------
using Joker::JokerManager;
using JokerType = Enums::JokerType;

// One joker's button and dark panel, and where they go in the joker manager.
struct JokerSlot {
    JokerType type;
    const char* name;
    const char* art;
    const char* hint;
    Ref<Button> JokerManager::*button;
    Ref<Label> JokerManager::*text;
    std::shared_ptr<Sprite> JokerManager::*sprite;
    Ref<GameObject> JokerManager::*lock;
    Ref<GameObject> JokerManager::*plus;
    Ref<Image> JokerManager::*badge;
    Ref<GameObject> JokerManager::*highlight;
    Ref<GameObject> JokerManager::*freeText;
    Ref<GameObject> JokerManager::*darkPanel;
};

const JokerSlot kJokerSlots[] = {
    {JokerType::Hammer, "Hammer", "joker_hammer", "jokerHammerHint", &JokerManager::hammerButton,
     &JokerManager::hammerText, &JokerManager::hammerSprite, &JokerManager::hammerlockSprite,
     &JokerManager::hammerPlusButton, &JokerManager::hammerRedCircleIMG, &JokerManager::hammerShadowMask,
     &JokerManager::hammerFreeText, &JokerManager::darkHammerPanel},
    {JokerType::Vertical, "Vertical", "joker_shower", "jokerShowerHint", &JokerManager::verticalButton,
     &JokerManager::verticalText, &JokerManager::verticalSprite, &JokerManager::verticallockSprite,
     &JokerManager::verticalPlusButton, &JokerManager::verticalRedCircleIMG, &JokerManager::verticalShadowMask,
     &JokerManager::verticalFreeText, &JokerManager::darkVerticalPanel},
    {JokerType::Horizontal, "Horizontal", "joker_toothbrush", "jokerToothbrushHint",
     &JokerManager::horizontalButton, &JokerManager::horizontalText, &JokerManager::horizontalSprite,
     &JokerManager::horizontallockSprite, &JokerManager::horizontalPlusButton,
     &JokerManager::horizontalRedCircleIMG, &JokerManager::horizontalShadowMask, &JokerManager::horizontalFreeText,
     &JokerManager::darkHorizontalPanel},
    {JokerType::Shuffle, "Shuffle", "joker_mixer", "jokerMixerHint", &JokerManager::shuffleButton,
     &JokerManager::shuffleText, &JokerManager::shuffleSprite, &JokerManager::shufflelockSprite,
     &JokerManager::shufflePlusButton, &JokerManager::shuffleRedCircleIMG, &JokerManager::shuffleShadowMask,
     &JokerManager::shuffleFreeText, &JokerManager::darkShufflePanel},
    {JokerType::Slide, "Slide", "joker_glove", "jokerGloveHint", &JokerManager::slideButton,
     &JokerManager::slideText, &JokerManager::slidesprite, &JokerManager::slidelockSprite,
     &JokerManager::slidePlusButton, &JokerManager::slideRedCircleIMG, &JokerManager::slideShadowMask,
     &JokerManager::slideFreeText, &JokerManager::darkSlidePanel},
};

// The five buttons on the tray, 140 apart. Each button's children: the
// lesson highlight, the icon (child 1, as the manager expects), the lock
// mark, the count badge with its label, the plus mark and the free label.
void BuildJokerBar(Transform* holder, JokerManager* jokers) {
    constexpr float kSpacing = 140.0f;
    constexpr Vector2 kButtonSize{128, 128};
    constexpr Vector2 kCorner{46, 46};
    float x = -2.0f * kSpacing;
    for (const JokerSlot& slot : kJokerSlots) {
        const int index = static_cast<int>(slot.type);
        Button* button = W::ArtButton(std::string(slot.name) + "Button", holder, "goal_slot", "", {x, 0}, kButtonSize,
                                      [jokers, index] {
                                          if (jokers) jokers->SeletJoker(index);
                                      });
        x += kSpacing;
        Transform* parts = button->transform();
        RectTransform* highlight = W::Anchored("ShadowMask", parts, kCentre, {0, 0}, {176, 176});
        ArtImage(highlight, "joker_glow", false);
        highlight->gameObject()->SetActive(false);
        Image* icon = W::Picture(slot.art, parts, {0, 2}, {104, 104});
        icon->setRaycastTarget(false);
        Image* lock = W::Picture("icon_lock", parts, {0, 0}, {76, 76});
        lock->setRaycastTarget(false);
        lock->gameObject()->SetActive(false);
        RectTransform* badgeRect = W::Anchored("RedCircle", parts, kCentre, kCorner, {58, 58});
        Image* badge = ArtImage(badgeRect, "joker_badge", false);
        Label* count = W::Caption("Count", badgeRect->transform(), "0", {0, 2}, {58, 50}, 34);
        Image* plus = W::Picture("icon_plus", parts, kCorner, {58, 58});
        plus->setRaycastTarget(false);
        plus->gameObject()->SetActive(false);
        Image* freeTag = W::Sliced("FreeText", parts, "button_green", {0, -56}, {112, 44});
        Label* freeLabel = W::Text("Text", freeTag->transform(), "UI", "jokerFree", {0, 2}, {104, 40}, 26, true);
        WhiteShadowed(freeLabel);
        freeTag->gameObject()->SetActive(false);
        if (!jokers) continue;
        W::Wire(jokers->*slot.button, button);
        W::Wire(jokers->*slot.text, count);
        jokers->*slot.sprite = Sprite::Load(std::string("art/") + slot.art + ".svg", 100.0f);
        W::Wire(jokers->*slot.lock, lock);
        W::Wire(jokers->*slot.plus, plus);
        W::Wire(jokers->*slot.badge, badge);
        W::Wire(jokers->*slot.highlight, highlight);
        W::Wire(jokers->*slot.freeText, freeTag);
    }
}

// The overlay: its colour carrier, the four shades around the board and one
// dark panel per joker standing over the bottom bar, each with its hint;
// the mixer's asks for confirmation.
void BuildJokerOverlay(Transform* parent, JokerManager* jokers) {
    RectTransform* selected = W::Fill("SelectedPanel", parent);
    auto* colour = selected->gameObject()->AddComponent<Image>();
    colour->setColor(Color(0.02f, 0.03f, 0.1f, 0));
    colour->setRaycastTarget(false);
    colour->setEnabled(false); // the shades draw its colour
    auto* shade = selected->gameObject()->AddComponent<UserInterface::JokerShade>();
    shade->colour = colour;
    const char* sides[] = {"ShadeBelow", "ShadeAbove", "ShadeLeft", "ShadeRight"};
    for (std::size_t i = 0; i < shade->shades.size(); ++i) {
        auto* side = W::Fill(sides[i], selected->transform())->gameObject()->AddComponent<Image>();
        side->setColor(colour->color());
        side->setRaycastTarget(false);
        shade->shades[i] = side;
    }
    for (const JokerSlot& slot : kJokerSlots) {
        const bool asks = slot.type == JokerType::Shuffle;
        const Vector2 size{940, asks ? 260.0f : 150.0f};
        RectTransform* dark = W::Anchored(std::string("Dark") + slot.name + "Panel", selected->transform(), {0.5f, 0},
                                          {0, kJokerHintBottom + size.y / 2}, size);
        ArtImage(dark, "bar_top", true);
        W::Picture(slot.art, dark->transform(), {-390, asks ? 55.0f : 0.0f}, {110, 110})->setRaycastTarget(false);
        Label* hint = W::Text("Hint", dark->transform(), "UI", slot.hint, {60, asks ? 55.0f : 0.0f}, {760, 120}, 42,
                              true);
        WhiteShadowed(hint);
        if (asks) {
            W::ArtButton("ShuffleUseButton", dark->transform(), "button_green", "jokerMixerUse", {170, -62},
                         {320, 112}, [jokers] {
                             if (jokers) jokers->SelectShuffleJoker();
                         });
            Button* cancel = W::ArtButton("ShuffleClosedButton", dark->transform(), "button_red", "jokerMixerCancel",
                                          {-170, -62}, {320, 112}, [jokers] {
                                              if (jokers) jokers->ClosedDarkJokerPanel();
                                          });
            if (jokers) jokers->ShuffleClosedButton = cancel;
        }
        dark->gameObject()->SetActive(false);
        if (jokers) W::Wire(jokers->*slot.darkPanel, dark);
    }
    selected->gameObject()->SetActive(false);
    if (jokers) jokers->selectedPanel = selected->gameObject();
}
} // namespace

Canvas* GameCanvas::Build(UIManager* ui, MainMenu::MainMenu* menu, Level::LevelManager* levels, Transform* parent,
                          Joker::JokerManager* jokers, Booster::BoosterManager* boosters,
                          MissionSystem::MissionManager* missions) {
    Canvas* canvas = Canvas::Create("GameCanvas", parent);
    canvas->setSortingLayerName("Dot");
    canvas->setSortingOrder(kSortingOrder);
    Transform* root = canvas->transform();

    // ---- The game side: top bar, mascot, bottom bar -----------------------------------
    RectTransform* gameMenu = W::Fill("GameMenu", root);

    RectTransform* top = W::Strip("TopBar", gameMenu->transform(), 1, kTopBarHeight, kTopInset);
    RectTransform* topBack = W::Anchored("Back", top->transform(), kCentre, {0, 0}, {1040, kTopBarHeight});
    ArtImage(topBack, "bar_top", true);
    // Moves left, in the left tile.
    Image* movesTile = W::Sliced("Moves", top->transform(), "goal_slot", {-392, 0}, {220, 220});
    W::Picture("icon_moves", movesTile->transform(), {0, 62}, {80, 80});
    Label* moveCount = W::Caption("MoveCountText", movesTile->transform(), "0", {0, -26}, {200, 110}, 92);
    moveCount->setColor(Color::FromBytes(46, 58, 140));
    moveCount->gameObject()->GetComponent<Shadow>()->setColor(Color(1, 1, 1, 0.8f));
    // The level's goals, filled by the goals display.
    RectTransform* missionPanel = W::Anchored("MissionPanel", top->transform(), kCentre, {10, 0}, {520, 210});
    W::Text("GoalsTitle", missionPanel->transform(), "UI", "goals", {0, 80}, {400, 50}, 34, true)->setColor(
        Color::FromBytes(214, 226, 255));
    GoalSlots::BuildPanel(missionPanel, missions);
    // Coins held, shown over the offers that cost coins.
    // The screen manager sets its height to 180 on the shorter phones: it
    // is anchored below the bar's middle by as much, so that height and the
    // one built here both centre it in the bar.
    RectTransform* coinHolder = W::Anchored("GameCoinHolder", top->transform(),
                                            {0.5f, 0.5f - kCoinHolderY / kTopBarHeight}, {392, kCoinHolderY},
                                            {220, 220});
    ArtImage(coinHolder, "goal_slot", true)->setRaycastTarget(true);
    // Pressed, it opens the shop over the level.
    coinHolder->gameObject()->AddComponent<Button>()->onClick.AddListener([ui] {
        if (ui) ui->SetShopActiveted(true);
    });
    Image* coinImage = W::Picture("icon_coin", coinHolder->transform(), {0, 48}, {110, 110});
    RectTransform* coinTextHolder = W::Anchored("GameCoinTextHolder", coinHolder->transform(), kCentre, {0, -52},
                                                {210, 80});
    Label* gameCoins = W::Caption("GamePanelCoinText", coinTextHolder->transform(), "0", {0, 0}, {210, 80}, 52);
    gameCoins->setColor(Color::FromBytes(46, 58, 140));
    gameCoins->gameObject()->GetComponent<Shadow>()->setColor(Color(1, 1, 1, 0.8f));

    // The level-beginning goal preview.
    RectTransform* beginning = W::Anchored("LevelBeginningPanel", gameMenu->transform(), kCentre, {0, 0},
                                           {1080, 520});
    ArtImage(beginning, "bar_top", true);
    WhiteShadowed(W::Text("Title", beginning->transform(), "UI", "goals", {0, 170}, {800, 100}, 70, true));
    // Child 1: the goal rows, one for each number of goals.
    GoalSlots::BuildBeginningRows(W::Anchored("GoalRows", beginning->transform(), kCentre, {0, -40}, {960, 300}));
    beginning->gameObject()->SetActive(false);

    // The mascot beside the board: its still picture, and over it the
    // mascot itself with its mask and hands, shown while a level plays.
    const Vector2 duckAt{410, kBottomBarHeight + 80};
    RectTransform* duckIconRect = W::Anchored("DuckIcon", gameMenu->transform(), {0.5f, 0}, duckAt, {210, 210});
    Image* duckIcon = ArtImage(duckIconRect, "mascot", false);
    RectTransform* duck = MascotPieces::Build(gameMenu->transform(), duckAt, {210, 210});
    duck->gameObject()->SetActive(false);

    // Bottom bar: settings with its fly-out, and the joker bar.
    RectTransform* bottom = RectTransform::Create("GameTapPanel", gameMenu->transform());
    bottom->setAnchors({0, 0}, {1, 0});
    bottom->setPivot({0.5f, 1});
    bottom->setSizeDelta({0, kBarHolderHeight});
    bottom->setAnchoredPosition({0, kBarHolderTop});
    RectTransform* barBack = RectTransform::Create("Back", bottom->transform());
    barBack->setAnchors({0, 0.5f}, {1, 0.5f});
    barBack->setPivot(kCentre);
    barBack->setSizeDelta({0, kBottomBarHeight + kBarBleed});
    barBack->setAnchoredPosition({0, kBarPartsY});
    // The bar takes the presses on it: none reaches the board's lower rows.
    ArtImage(barBack, "bar_bottom", true)->setRaycastTarget(true);
    RectTransform* settingsHolder = W::Anchored("SettingsHolder", bottom->transform(), kCentre, {-432, kBarPartsY},
                                                {150, 150});
    RectTransform* settingsRect = W::Anchored("SettingsRect", settingsHolder->transform(), kCentre, {0, 0},
                                              {150, 150});
    Settings::SettingsManager* switches = ui ? ui->gameObject()->GetComponent<Settings::SettingsManager>() : nullptr;
    SettingsPage::FlyOut flyOut = SettingsPage::BuildFlyOut(settingsRect->transform(), kFoldedAt, kFlyOutStep, ui, switches);
    RectTransform* soundRect = flyOut.sound;
    RectTransform* musicRect = flyOut.music;
    RectTransform* restartRect = flyOut.restart;
    Button* settings = W::IconButton("SettingsButton", settingsHolder->transform(), "icon_settings", {0, 0},
                                     {140, 140}, [ui] {
                                         if (ui) ui->OpenSettings();
                                     });
    Button* settingsOnOff = W::IconButton("SettingsCloseButton", settingsHolder->transform(), "icon_close", {0, 0},
                                          {140, 140}, [ui] {
                                              if (ui) ui->ClosedSettings();
                                          });
    settingsOnOff->gameObject()->SetActive(false);

    RectTransform* jokerHolder = W::Anchored("JokerHolder", bottom->transform(), kCentre, {80, kBarPartsY},
                                             {720, 180});
    // The tray the jokers stand on.
    RectTransform* jokerBG = W::Anchored("JokerBG", jokerHolder->transform(), kCentre, {0, kJokerTrayY}, {740, 120});
    ArtImage(jokerBG, "bar_top", true);
    BuildJokerBar(jokerHolder->transform(), jokers);
    RectTransform* jokerSelected = W::Anchored("JokerSelectedRect", gameMenu->transform(), {0.5f, 0},
                                               {0, kBottomBarHeight + 120}, {900, 200});
    ArtImage(jokerSelected, "bar_top", true);
    // Five entries of four parts each: frame, icon, name and count.
    for (int i = 0; i < 5; ++i) {
        RectTransform* entry = W::Anchored("Joker" + std::to_string(i + 1), jokerSelected->transform(), kCentre,
                                           {0, 0}, {860, 180});
        ArtImage(W::Anchored("Frame", entry->transform(), kCentre, {-340, 0}, {160, 160}), "goal_slot", true);
        W::Anchored("Icon", entry->transform(), kCentre, {-340, 0}, {110, 110})->gameObject()->AddComponent<Image>();
        WhiteShadowed(W::Text("Name", entry->transform(), "UI", "joker", {80, 30}, {640, 70}, 44, true));
        W::Caption("Info", entry->transform(), "", {80, -40}, {640, 60}, 34);
        entry->gameObject()->SetActive(false);
    }
    jokerSelected->gameObject()->SetActive(false);
    RectTransform* jokerSelectedTap = W::Fill("JokerSelectedBGTap", gameMenu->transform());
    jokerSelectedTap->gameObject()->AddComponent<Image>()->setColor(Color(0, 0, 0, 0.6f));
    jokerSelectedTap->gameObject()->SetActive(false);

    // The popups bring shades of their own; this one only softens the board.
    RectTransform* gameShadow = W::Shade("GameShadow", gameMenu->transform());
    gameShadow->gameObject()->GetComponent<Image>()->setColor(Color(0.04f, 0.06f, 0.16f, 0.3f));
    gameShadow->gameObject()->SetActive(false);
    RectTransform* switchScreen = W::Fill("SwitchScreen", gameMenu->transform());
    switchScreen->gameObject()->SetActive(false);

    // The dark overlay behind an armed joker, over the bars and under the
    // end-of-level panels.
    BuildJokerOverlay(gameMenu->transform(), jokers);

    // The busy mask: takes the presses while the board resolves a move.
    RectTransform* mask = W::Fill("MaskPanel", root);
    mask->gameObject()->AddComponent<Image>()->setColor(Color(0, 0, 0, 0));
    mask->gameObject()->SetActive(false);

    // ---- End-of-level panels, above the game side ------------------------------------------
    RectTransform* ends = W::Fill("EndPanels", root);
    auto* endsCanvas = ends->gameObject()->AddComponent<Canvas>();
    endsCanvas->setOverrideSorting(true);
    endsCanvas->setSortingLayerName("Dot");
    endsCanvas->setSortingOrder(kEndPanelsOrder);

    // Win banner; a press anywhere skips to the success panel.
    RectTransform* win = W::Fill("WinPanel", ends->transform());
    win->gameObject()->AddComponent<Image>()->setColor(Color(0.04f, 0.06f, 0.16f, 0.45f));
    win->gameObject()->AddComponent<Button>()->onClick.AddListener([ui] {
        if (ui) ui->WinPanelSpeedUp();
    });
    RectTransform* winRays = W::Anchored("Rays", win->transform(), kCentre, {0, 180}, {1100, 1100});
    ArtImage(winRays, "rays", false)->setColor(Color(1, 1, 1, 0.7f));
    // The screen manager pops the banner in by scaling it from 0 to 40:
    // the banner is built at a fortieth of its size, its art and caption
    // at full size inside, scaled back down by as much.
    constexpr float kWinLogoPop = 40.0f;
    const Vector2 bannerSize{960, 277};
    RectTransform* winLogo = W::Anchored("WinPanelLogo", win->transform(), kCentre, {0, 180},
                                         {bannerSize.x / kWinLogoPop, bannerSize.y / kWinLogoPop});
    winLogo->transform()->setLocalScale({kWinLogoPop, kWinLogoPop, 1});
    RectTransform* winArt = W::Anchored("Art", winLogo->transform(), kCentre, {0, 0}, bannerSize);
    winArt->transform()->setLocalScale({1 / kWinLogoPop, 1 / kWinLogoPop, 1});
    ArtImage(winArt, "banner_win", false);
    WhiteShadowed(W::Text("Text", winArt->transform(), "UI", "winBanner", {0, 22}, {640, 110}, 80, true));
    auto* winAnimator = winLogo->gameObject()->AddComponent<Animator>();
    RectTransform* collectables = W::Anchored("CollactableHolder", win->transform(), kCentre, {0, -120}, {900, 200});
    RectTransform* tapToContinue = W::Anchored("TapToContinuePanel", win->transform(), {0.5f, 0}, {0, 420},
                                               {900, 100});
    WhiteShadowed(W::Text("Text", tapToContinue->transform(), "UI", "tapToContinue", {0, 0}, {900, 100}, 52, true));
    tapToContinue->gameObject()->SetActive(false);
    win->gameObject()->SetActive(false);

    // Success panel: star, level text, coin reward, continue.
    W::PopupParts success = W::Popup("SuccessPanel", ends->transform(), "levelCompleted", {920, 1180}, nullptr);
    success.close->gameObject()->SetActive(false);
    success.title->gameObject()->GetComponent<LocalizeStringEvent>()->stringReference().SetArguments(1);
    Transform* successBody = success.panel->transform();
    // The star's place on the panel, shown when the flying star lands on it;
    // the flying star is a separate object above it, which the screen
    // manager starts off the panel's corner and flies in, spinning its
    // first child.
    RectTransform* star = W::Anchored("SuccessStar", successBody, kCentre, {0, 230}, {300, 300});
    ArtImage(W::Anchored("Rays", star->transform(), kCentre, {0, 0}, {520, 520}), "rays", false);
    ArtImage(W::Anchored("Star", star->transform(), kCentre, {0, 0}, {300, 300}), "icon_star", false);
    RectTransform* starAnim = W::Anchored("SuccessStarAnim", successBody, kCentre, {0, 230}, {300, 300});
    ArtImage(W::Anchored("Star", starAnim->transform(), kCentre, {0, 0}, {300, 300}), "icon_star", false);
    GameObject* hitObject = GameObject::Create("SuccessHitVFX", star->transform());
    auto* hitVFX = hitObject->AddComponent<ParticleSystem>();
    hitVFX->main.playOnAwake = false;
    hitVFX->main.loop = false;
    hitVFX->main.duration = 0.6f;
    hitVFX->setSprite(Sprite::Load("art/particle_star.svg", 100.0f));
    Label* rewardName = W::Text("RewardNameText", successBody, "UI", "reward", {0, -90}, {700, 70}, 44, true);
    RectTransform* rewardCoinRect = W::Anchored("RewardCoinRect", successBody, kCentre, {0, -190}, {420, 120});
    ArtImage(rewardCoinRect, "bar_top", true);
    W::Picture("icon_coin", rewardCoinRect->transform(), {-150, 0}, {130, 130});
    Label* rewardCoins = W::Caption("RewardCoinText", rewardCoinRect->transform(), "", {30, 2}, {300, 100}, 60);
    // The coin reward shows only once the level's reward has been read (from
    // the third level on); the first levels' panels have none to show.
    rewardName->gameObject()->SetActive(false);
    rewardCoinRect->gameObject()->SetActive(false);
    Button* successButton = W::ArtButton("SuccessButton", successBody, "button_green", "", {0, -400}, {560, 180},
                                         [levels] {
                                             if (levels) levels->LevelSuccess();
                                         });
    Label* successButtonText = WhiteShadowed(W::Text("Text", successButton->transform(), "UI", "continue", {0, 6},
                                                     {520, 160}, 66, true));

    // Out of moves: the banner, then the offer of five more moves. The banner
    // fades in before the offer opens, so it stands beside the offer's panel
    // rather than inside it.
    RectTransform* outOfMovesRect = W::Anchored("OutOfMovesPanel", ends->transform(), kCentre, {0, 560},
                                                {960, 277});
    Image* outOfMoves = ArtImage(outOfMovesRect, "banner_out_of_moves", false);
    // Starts opaque: its caption is a label of its own, which a fade of the
    // picture alone would leave floating.
    outOfMoves->setColor(Color::white());
    WhiteShadowed(W::Text("Text", outOfMovesRect->transform(), "UI", "outOfMoves", {0, 22}, {640, 110}, 72, true));
    outOfMovesRect->gameObject()->SetActive(false);
    RectTransform* continueRoot = W::Fill("ContiuePanel", ends->transform());
    W::Shade("Shade", continueRoot->transform());
    Image* offerPanel = W::Panel("Panel", continueRoot->transform(), {0, -80}, {920, 900}, W::PanelColor());
    Transform* offer = offerPanel->transform();
    W::Sliced("Header", offer, "panel_header", {0, 440}, {760, 150});
    Label* continueName = WhiteShadowed(W::Text("Title", offer, "UI", "continueTitle", {0, 446}, {680, 110}, 62, true));
    continueName->setWrapping(false);
    continueName->setFontSizeMin(34);
    continueName->setFontSizeMax(62);
    continueName->setAutoSize(true);
    W::IconButton("CloseButton", offer, "icon_close", {420, 440}, {120, 120}, [ui] {
        if (ui) ui->SetContinuePanel(false);
    });
    W::Picture("icon_moves", offer, {-90, 170}, {240, 240});
    Label* plusFive = W::Caption("PlusFive", offer, "+5", {120, 170}, {220, 160}, 120);
    plusFive->setColor(Color::FromBytes(255, 176, 32));
    W::Text("Text", offer, "UI", "continueText", {0, -40}, {800, 120}, 42);
    Button* buyMoves = W::ArtButton("BuyButton", offer, "button_green", "", {0, -280}, {560, 180}, [ui] {
        if (ui) ui->BuyExtraMove();
    });
    Label* continuePrice = Price(buyMoves, "900");
    continueRoot->gameObject()->SetActive(false);

    // Fail panel: boosters for the next try, then try again or go home.
    W::PopupParts fail = W::Popup("FailPanel", ends->transform(), "levelFailed", {920, 1180}, [menu] {
        if (menu) menu->QuitMainMenu();
    });
    fail.title->gameObject()->GetComponent<LocalizeStringEvent>()->stringReference().SetArguments(1);
    W::Picture("mascot_sad", fail.panel->transform(), {0, 250}, {300, 300});
    W::Text("Text", fail.panel->transform(), "UI", "failText", {0, 60}, {800, 90}, 42);
    BoosterBar::Build(fail.panel->transform(), {0, -130}, 240, 200, true, boosters);
    W::ArtButton("RetryButton", fail.panel->transform(), "button_green", "tryAgain", {0, -390}, {560, 180}, [levels] {
        if (levels) levels->LevelFail();
    });

    // The quit panel: a warning, then a second one, then the level is given up.
    W::PopupParts quit = W::Popup("GameQuitPanel", ends->transform(), "quitTitle", {920, 900}, [ui] {
        if (ui) ui->ClosedSettings();
    });
    Transform* quitBody = quit.panel->transform();
    RectTransform* step1 = W::Anchored("InfoStep1", quitBody, kCentre, {0, 90}, {820, 420});
    W::Picture("icon_broken_heart", step1->transform(), {0, 80}, {220, 220});
    W::Text("Text", step1->transform(), "UI", "quitStep1", {0, -120}, {800, 140}, 44);
    RectTransform* step2 = W::Anchored("InfoStep2", quitBody, kCentre, {0, 90}, {820, 420});
    W::Picture("mascot_sad", step2->transform(), {0, 80}, {240, 240});
    W::Text("Text", step2->transform(), "UI", "quitStep2", {0, -120}, {800, 140}, 44);
    step2->gameObject()->SetActive(false);
    W::ArtButton("QuitButton", quitBody, "button_red", "quit", {0, -300}, {520, 170}, [ui] {
        if (ui) ui->ClosedGameQuitPanel();
    });

    // ---- Overlays above everything: the curtain and the data-load cover ----------------------
    // A canvas of their own, beside the game canvas: the data-load cover
    // must show on the menu side too, where the game canvas is hidden.
    Canvas* overlayCanvas = Canvas::Create("OverlayCanvas", parent);
    overlayCanvas->setSortingLayerName("Dot");
    overlayCanvas->setSortingOrder(kOverlayOrder);
    RectTransform* overlays = W::Fill("Overlays", overlayCanvas->transform());

    RectTransform* curtain = W::Fill("SceneLoadPanel", overlays->transform());
    Image* curtainBG = ArtImage(W::Anchored("SceneLoadingBG", curtain->transform(), kCentre, {0, 0}, {1600, 2844}),
                                "curtain", false);
    curtainBG->setRaycastTarget(true); // the curtain takes every press
    Image* curtainMascot = ArtImage(W::Anchored("SceneLoadingIMG", curtain->transform(), kCentre, {0, 120},
                                                {520, 520}),
                                    "mascot", false);
    Image* spinnerShadow = ArtImage(W::Anchored("SceneLoadingIconShadow", curtain->transform(), kCentre, {4, -264},
                                                {150, 150}),
                                    "spinner", false);
    // Opaque: the curtain's fade takes every picture from alpha 1.
    spinnerShadow->setColor(Color::FromBytes(70, 84, 190));
    Image* spinner = ArtImage(W::Anchored("SceneLoadingIcon", curtain->transform(), kCentre, {0, -260}, {150, 150}),
                              "spinner", false);
    Label* curtainText =
        WhiteShadowed(W::Text("Text", curtain->transform(), "UI", "loading", {0, -390}, {800, 80}, 48, true));
    curtain->gameObject()->SetActive(false);

    RectTransform* dataLoad = W::Fill("DataLoadPanel", overlays->transform());
    dataLoad->gameObject()->AddComponent<Image>()->setColor(Color(0.04f, 0.06f, 0.16f, 0.45f));
    RectTransform* loadImage = W::Anchored("LoadIMG", dataLoad->transform(), kCentre, {0, 0}, {170, 170});
    ArtImage(loadImage, "spinner", false);
    dataLoad->gameObject()->SetActive(false);

    // Developer overlays: the grid's cell labels, the difficulty read-outs
    // and the decision slider, in every build; only the developer's start
    // (the screen manager's developerOverlays) shows them.
    const bool developer = ui && ui->developerOverlays;
    RectTransform* debugPanel = W::Fill("DebugPanel", root);
    debugPanel->gameObject()->SetActive(developer);
    Label* debugText = W::Caption("DebugText", debugPanel->transform(), "", {0, 0}, {110, 40}, 22);
    debugText->gameObject()->SetActive(false);
    RectTransform* gameDebug = W::Anchored("GameDebugPanel", gameMenu->transform(), {0, 1}, {230, -kTopBarHeight - 110},
                                           {420, 200});
    gameDebug->gameObject()->AddComponent<Image>()->setColor(Color(0, 0, 0, 0.4f));
    auto debugLine = [&](const std::string& name, float y) {
        Label* label = W::Caption(name, gameDebug->transform(), "", {0, y}, {400, 40}, 26);
        label->setAlignment(TextAnchor::MiddleLeft);
        return label;
    };
    Label* decisionText = debugLine("GameDifficultyDecisionText", 70);
    Label* scoreText = debugLine("DifficultyScoreText", 30);
    Label* reliefText = debugLine("ReliefAmountText", -10);
    Label* gddText = debugLine("GddText", -50);
    RectTransform* sliderRect = W::Anchored("GameDecisionSlider", gameDebug->transform(), kCentre, {0, -85},
                                            {380, 24});
    sliderRect->gameObject()->AddComponent<Image>()->setColor(Color(1, 1, 1, 0.3f));
    auto* slider = sliderRect->gameObject()->AddComponent<Slider>();
    RectTransform* fill = W::Fill("Fill", sliderRect->transform());
    fill->gameObject()->AddComponent<Image>()->setColor(Color::FromBytes(255, 176, 32));
    slider->setFillRect(fill);
    slider->onValueChanged.AddListener([ui](float value) {
        if (ui) ui->UpdateFloatValue(value);
    });
    W::IconButton("CloseButton", gameDebug->transform(), "icon_close", {190, 80}, {60, 60}, [ui] {
        if (ui) ui->ClosedGameDebugPanel();
    });
    gameDebug->gameObject()->SetActive(false);
    // The developer switch, on the moves tile's corner.
    Button* debugButton = W::IconButton("DebugButton", movesTile->transform(), "icon_settings", {92, 92}, {44, 44},
                                        [ui] {
                                            if (ui) ui->SetGameDebugPanel();
                                        });
    debugButton->gameObject()->SetActive(developer);

    // ---- The screen manager's references -----------------------------------------------------
    if (ui) {
        W::Wire(ui->gameCanvas, canvas);
        W::Wire(ui->gameMenu, gameMenu);
        W::Wire(ui->gameTapPanel, bottom);
        W::Wire(ui->SettingsHolder, settingsHolder);
        W::Wire(ui->moveCountText, moveCount);
        W::Wire(ui->levelBeginningPanel, beginning);
        W::Wire(ui->missisonPanel, missionPanel);
        W::Wire(ui->gameShadow, gameShadow);
        W::Wire(ui->switchScreen, switchScreen);
        W::Wire(ui->jokerHolder, jokerHolder);
        W::Wire(ui->jokerBG, jokerBG);
        W::Wire(ui->jokerSelectedRect, jokerSelected);
        W::Wire(ui->jokerSelectedBGTap, jokerSelectedTap);
        W::Wire(ui->winPanel, win);
        W::Wire(ui->winPanelLogo, winLogo);
        W::Wire(ui->tapToContinuePanel, tapToContinue);
        W::Wire(ui->winAnimator, winAnimator);
        W::Wire(ui->collactableHolder, collectables);
        W::Wire(ui->successPanel, success.root);
        W::Wire(ui->successButton, successButton);
        W::Wire(ui->successStarAnim, starAnim);
        W::Wire(ui->successStar, star);
        W::Wire(ui->successHitVFX, hitVFX);
        W::Wire(ui->gameSuccessLevelText, success.title);
        W::Wire(ui->gameSuccessButtonText, successButtonText);
        W::Wire(ui->rewardNameText, rewardName);
        W::Wire(ui->rewardCoinRect, rewardCoinRect);
        W::Wire(ui->rewardCoinText, rewardCoins);
        W::Wire(ui->contiuePanel, continueRoot);
        W::Wire(ui->countiueNameText, continueName);
        W::Wire(ui->countiuePriceText, continuePrice);
        W::Wire(ui->outOfMovesPanel, outOfMoves);
        W::Wire(ui->failPanel, fail.root);
        W::Wire(ui->gameFailLevelText, fail.title);
        W::Wire(ui->gameQuitPanel, quit.root);
        W::Wire(ui->gameQuitPanelInfoStep1, step1);
        W::Wire(ui->gameQuitPanelInfoStep2, step2);
        W::Wire(ui->gameQuitPanelNameText, quit.title);
        W::Wire(ui->settings, settings);
        W::Wire(ui->settingsOnOff, settingsOnOff);
        W::Wire(ui->settingsRect, settingsRect);
        W::Wire(ui->soundRect, soundRect);
        W::Wire(ui->musicRect, musicRect);
        W::Wire(ui->restartRect, restartRect);
        W::Wire(ui->gamePanelCoinText, gameCoins);
        W::Wire(ui->gameCoinHolder, coinHolder);
        W::Wire(ui->gameCoinIMG, coinImage);
        W::Wire(ui->gameCoinTextHolder, coinTextHolder);
        W::Wire(ui->sceneLoadPanel, curtain);
        W::Wire(ui->sceneLoadingIMG, curtainMascot);
        W::Wire(ui->sceneLoadingBG, curtainBG);
        W::Wire(ui->sceneLoadingIcon, spinner);
        W::Wire(ui->sceneLoadingIconShadow, spinnerShadow);
        W::Wire(ui->sceneLoadingText, curtainText);
        W::Wire(ui->maskPanel, mask);
        W::Wire(ui->dataLoadPanel, dataLoad);
        W::Wire(ui->loadIMG, loadImage);
        W::Wire(ui->duck, duck);
        W::Wire(ui->duckIcon, duckIcon);
        W::Wire(ui->debugPanel, debugPanel);
        W::Wire(ui->debugText, debugText);
        W::Wire(ui->gameDifficultyDecisionText, decisionText);
        W::Wire(ui->difficultyScoreText, scoreText);
        W::Wire(ui->reliefAmountText, reliefText);
        W::Wire(ui->gddText, gddText);
        W::Wire(ui->gameDebugPanel, gameDebug);
        W::Wire(ui->gameDecisionSlider, slider);
    }
    return canvas;
}

} // namespace Ostrel::Scenes
