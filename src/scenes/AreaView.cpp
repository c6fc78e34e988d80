#include "scenes/AreaView.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "scenes/CameraBackdrop.h"
#include "scenes/MenuCanvas.h"
#include "scenes/RewardScreens.h"
#include "scenes/SceneWidgets.h"
#include "ui/AreaAnimation.h"
#include "ui/AreaManager.h"
#include "ui/AreaRewardController.h"
#include "ui/AreaStarButton.h"
#include "ui/TouchInputController.h"
#include "ui/UIManager.h"

#include <string>

namespace Ostrel::Scenes {
using namespace Platform;
using W = SceneWidgets;

namespace {
constexpr int kAreas = 3;
// The rooms are drawn 1080 by 1920: at 108 pixels a unit they fill the menu
// camera's ten units of width, and a room pixel is one canvas unit.
constexpr float kPixelsPerUnit = 108.0f;
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr int kSortingOrder = -100; // behind every other world sprite

// Where each decoration item stands in its room (centre, room pixels).
constexpr Vector2 kItemAt[AreaView::kItems] = {
    {540, 960},  {300, 760},  {250, 660},  {540, 1380}, {830, 700},
    {130, 1060}, {900, 1050}, {540, 1720}, {700, 1250}, {380, 1160},
};

Vector3 World(Vector2 px) { return {(px.x - 540) / kPixelsPerUnit, (960 - px.y) / kPixelsPerUnit, 0}; }
Vector2 Canvas(Vector2 px) { return {px.x - 540, 960 - px.y}; }

ParticleSystem* Sparkle(GameObject* object) {
    auto* particles = SceneWidgets::Burst(object, "art/particle_star.svg", {.speed = {1.0f, 2.5f}, .size = {0.15f, 0.35f}});
    particles->setSortingOrder(kSortingOrder + 20);
    return particles;
}

// Area k in the world: the bare room (item 0) and its nine items.
GameObject* AreaPicture(int k) {
    // A template: inactive from the start, so nothing in it wakes (and draws
    // from the seeded random source) before its copies do.
    GameObject* area = GameObject::Create("Area" + std::to_string(k));
    area->SetActive(false);
    for (int i = 0; i < AreaView::kItems; ++i) {
        const std::string art = i == 0 ? "art/area" + std::to_string(k) + "_room.svg"
                                       : "art/area" + std::to_string(k) + "_item" + std::to_string(i) + ".svg";
        GameObject* item = GameObject::Create("Item" + std::to_string(i), area->transform());
        item->transform()->setLocalPosition(World(kItemAt[i]));
        auto* renderer = item->AddComponent<SpriteRenderer>();
        renderer->setSprite(Sprite::Load(art, kPixelsPerUnit));
        renderer->setSortingOrder(kSortingOrder + (i == 0 ? 0 : 1 + (i == 2 || i >= 8 ? 1 : 0)));
        auto* animation = item->AddComponent<AreaAnimation>();
        if (i > 0) {
            GameObject* sparkle = GameObject::Create("Particles", item->transform());
            sparkle->transform()->setLocalPosition({0, 0, -0.1f});
            // Asleep until the item is built: a shown area must not draw from
            // the seeded random source the levels replay.
            sparkle->SetActive(false);
            animation->particles = Sparkle(sparkle);
        }
    }
    return area;
}

// Area k's build panel: button i sits on item i; child 0 of its child 0 is the cost.
GameObject* AreaPanel(int k, const std::vector<std::pair<int, int>>& needs) {
    RectTransform* panel = RectTransform::Create("AreaStars" + std::to_string(k));
    panel->stretchToParent();
    for (int i = 0; i < AreaView::kItems; ++i) {
        RectTransform* rect = W::Anchored("Build" + std::to_string(i), panel->transform(), kCentre, Canvas(kItemAt[i]),
                                          {150, 150});
        auto* image = rect->gameObject()->AddComponent<Image>();
        image->setSprite(Sprite::Load("art/booster_slot.svg", 100.0f));
        auto* button = rect->gameObject()->AddComponent<Button>();
        auto* star = rect->gameObject()->AddComponent<AreaStarButton>();
        star->button = button;
        star->index = i;
        star->prerequisite.assign(AreaView::kItems, false);
        for (auto [item, need] : needs) {
            if (item == i) star->prerequisite[need] = true;
        }
        Image* badge = W::Picture("icon_star", rect->transform(), {0, 10}, {110, 110});
        badge->setRaycastTarget(false);
        W::Caption("Cost", badge->transform(), "1", {0, -6}, {90, 80}, 56);
        if (i == 0) rect->gameObject()->SetActive(false);
    }
    panel->gameObject()->SetActive(false);
    return panel->gameObject();
}

// The reward copy: picture, amount label (child 0) and time badge (child 1).
GameObject* RewardItem() {
    RectTransform* rect = RectTransform::Create("RewardItem");
    rect->place(kCentre, {0, 0}, {260, 260});
    auto* image = rect->gameObject()->AddComponent<Image>();
    image->setPreserveAspect(true);
    image->setRaycastTarget(false);
    W::Caption("Amount", rect->transform(), "", {0, -150}, {300, 110}, 96);
    Image* time = W::Picture("booster_badge", rect->transform(), {0, -150}, {260, 110});
    W::Caption("Time", time->transform(), "", {0, 0}, {240, 100}, 80);
    rect->gameObject()->SetActive(false);
    return rect->gameObject();
}

// The chest's info bubble, standing on the area button: child 1 the plain
// caption, child n the layout for n rewards (its child 0 the title, then
// one reward item a slot).
GameObject* ChestInfo() {
    RectTransform* panel = RectTransform::Create("ChestInfo");
    panel->setAnchors(kCentre, kCentre);
    panel->setPivot({0, 0});
    panel->setSizeDelta({560, 250});
    W::Panel("Bubble", panel->transform(), {0, 0}, {560, 250}, W::PanelColor());
    Label* caption = W::Text("Caption", panel->transform(), "UI", "areaChestInfo", {0, 0}, {500, 200}, 46, true);
    caption->rectTransform()->place(kCentre, {0, 0}, {500, 200});
    caption->setColor(W::TextColor());
    caption->gameObject()->SetActive(false);
    for (int n = 2; n <= 4; ++n) {
        RectTransform* layout = W::Fill("Layout" + std::to_string(n), panel->transform());
        Label* title = W::Text("Title", layout->transform(), "UI", "areaChestTitle", {0, 0}, {500, 70}, 44, true);
        // Hung from the top left, centred on itself: the panel puts it at x 270.
        RectTransform* titleRect = title->rectTransform();
        titleRect->setAnchors({0, 1}, {0, 1});
        titleRect->setAnchoredPosition({280, -45});
        title->setColor(W::TextColor());
        for (int i = 0; i < n; ++i) {
            GameObject* slot = RewardItem();
            slot->SetActive(true);
            auto* rect = slot->GetComponent<RectTransform>();
            rect->transform()->SetParent(layout->transform(), false);
            rect->transform()->setLocalScale({0.4f, 0.4f, 1});
            rect->place(kCentre, {(i - (n - 1) * 0.5f) * 130, -25}, {260, 260});
            // Dark amounts on the light bubble.
            slot->transform()->GetChild(0)->GetComponent<Label>()->setColor(W::TextColor());
        }
        layout->gameObject()->SetActive(false);
    }
    panel->gameObject()->SetActive(false);
    return panel->gameObject();
}

} // namespace

AreaSO AreaView::Design() { return {{"0122233344", "0223334445", "0233344455"}}; }

std::vector<std::pair<int, int>> AreaView::Prerequisites() {
    // The plant stands on the shelf; the duck and the bubbles need the tub.
    return {{2, 1}, {8, 3}, {9, 3}};
}

AreaView::Parts AreaView::Build(UserInterface::UIManager* ui, GameObject* areaHolder, Transform* managers) {
    Parts parts;
    GameObject* menuSide = ui->mainMenuHolder.get();
    Transform* holder = menuSide->transform();
    // The area is the page's backdrop now: the painted one gives way.
    for (const char* painted : {"Background", "BackgroundSides"}) {
        if (Transform* t = holder->Find(painted)) t->gameObject()->SetActive(false);
    }

    auto* manager = areaHolder->AddComponent<AreaManager>();
    parts.manager = manager;
    manager->areaSO = Design();
    manager->areaHolder = areaHolder->transform();
    for (int k = 0; k < kAreas; ++k) {
        manager->areas.push_back(AreaPicture(k));
        manager->areaStars.push_back(AreaPanel(k, Prerequisites()));
        manager->gameSceneBGSprites.push_back(
            Sprite::Load("art/area" + std::to_string(k) + "_game_background.svg", 100.0f));
    }

    // The level's backdrop: the current area's, behind every board.
    GameObject* backdrop = GameObject::Create("GameSceneBG");
    Object::DontDestroyOnLoad(backdrop);
    auto* backdropRenderer = backdrop->AddComponent<SpriteRenderer>();
    backdropRenderer->setSortingOrder(kSortingOrder - 100);
    backdrop->AddComponent<CameraBackdrop>();
    manager->gameSceneBG = backdropRenderer;

    // The view: build buttons, title, close and next chapter, above the page.
    Transform* page = ui->menuDownHolder->transform();
    RectTransform* view = W::Fill("AreaStarHolder", holder);
    view->transform()->SetSiblingIndex(page->GetSiblingIndex() + 1);
    manager->areaStarHolder = view;
    // Title and close hang under the top bar, which comes back while a
    // finished area's chest is out.
    W::TitleBarParts titleBar = W::TitleBar("AreaTitleBar", view->transform(), "areaTitle", MenuCanvas::kTitleFromTop,
                                            [manager] { manager->ClosedArea(); });
    manager->areaText = titleBar.title;
    manager->closedButton = titleBar.close;
    Button* next = W::ArtButton("NextChapterButton", view->transform(), "button_green", "areaNextChapter", {0, 0},
                                {620, 180}, [manager] { manager->NextArea(); });
    next->gameObject()->GetComponent<RectTransform>()->place({0.5f, 0}, {0, 420}, {620, 180});
    manager->nextChapterText = next->transform()->Find("Text")->GetComponent<Label>();
    Label* done = W::Text("DoneText", next->transform(), "UI", "areaAllDone", {0, 4}, {600, 110}, 72, true);
    done->setColor(Color::white());
    done->gameObject()->SetActive(false);
    manager->doneText = done;
    next->gameObject()->SetActive(false);
    manager->nextChapterButton = next;
    view->gameObject()->SetActive(false);

    // The open button is the page's area button, with its badge.
    Button* open = ui->areaButton.get();
    manager->openButton = open;
    manager->openButtonBG = open->GetComponent<Image>();
    open->onClick.AddListener([manager] { manager->SetArea(true); });
    Image* badge = W::Picture("icon_plus", open->transform(), {62, 62}, {64, 64});
    badge->setColor(Color::FromBytes(255, 80, 96));
    manager->notificationIcon = badge->rectTransform();
    badge->gameObject()->SetActive(false);

    // The frame slides off while the view is open.
    if (ui->menuTopHolder) manager->topRect = {ui->menuTopHolder};
    if (Transform* tabs = holder->Find("TabBar")) manager->bottomRect.push_back(tabs->GetComponent<RectTransform>());
    for (const char* name : {"PlayButton", "LevelHolder"}) {
        if (Transform* t = page->Find(name)) manager->bottomRect.push_back(t->GetComponent<RectTransform>());
    }
    manager->leftRect = {open->GetComponent<RectTransform>()};
    for (const char* name : {"mascot", "Rays", "LevelTreeButton"}) {
        if (Transform* t = page->Find(name)) manager->rightRect.push_back(t->GetComponent<RectTransform>());
    }
    // The event icons' columns go with their sides, off the room's items.
    if (ui->eventLeftSide) manager->leftRect.push_back(ui->eventLeftSide->GetComponent<RectTransform>());
    if (ui->eventRightSide) manager->rightRect.push_back(ui->eventRightSide->GetComponent<RectTransform>());

    // The flying star starts at the star counter.
    Image* star = W::Picture("icon_star", view->transform(), {0, 0}, {110, 110});
    star->gameObject()->SetActive(false);
    manager->itemPrefab = star->gameObject();
    if (ui->starText) manager->starBase = ui->starText->rectTransform();

    // ---- The chest ----------------------------------------------------------------
    GameObject* chestHost = GameObject::Create("AreaRewardController", managers);
    auto* chest = chestHost->AddComponent<AreaRewardController>();
    // The chest's info panel closes at the next press anywhere.
    chestHost->AddComponent<TouchInputController>();
    parts.chest = chest;
    chest->rewardSO = RewardScreens::Pictures();
    // The chest over the area button: a press shows what it holds.
    Image* chestPicture = W::Picture("shop_chest_bubble", open->transform(), {0, 120}, {100, 100});
    chestPicture->setRaycastTarget(true);
    chestPicture->gameObject()->AddComponent<Button>()->onClick.AddListener([chest] { chest->ChestInfoPanel(); });
    chest->chestSprite = chestPicture;
    chest->chestInfo = ChestInfo();
    chest->areaButton = open;
    chest->mainCanvas = view->transform()->parent()->GetComponent<RectTransform>();

    RectTransform* burst = W::Fill("ChestBurstHolder", holder);
    chest->areaHolder = burst;
    GameObject* sparks = GameObject::Create("ChestOpen", burst->transform());
    sparks->SetActive(false);
    sparks->AddComponent<RectTransform>();
    Sparkle(sparks)->main.playOnAwake = true;
    chest->chestOpenParticles = sparks;
    chest->targetVFX = sparks;

    // Under the chest's panel: the menu waits while a finished area's chest is out.
    RectTransform* areaMask = W::Fill("AreaMask", holder);
    areaMask->gameObject()->AddComponent<Image>()->setColor(Color(0, 0, 0, 0));
    areaMask->gameObject()->SetActive(false);
    // Over the page, under the view's own buttons (the next chapter).
    areaMask->transform()->SetSiblingIndex(view->transform()->GetSiblingIndex());
    manager->areaMask = areaMask->gameObject();

    RectTransform* panelRect = W::Fill("RewardPanel", holder);
    auto* panel = panelRect->gameObject()->AddComponent<Image>();
    panel->setColor(Color(0.04f, 0.06f, 0.16f, 0.863f));
    chest->rewardPanel = panel;
    for (int n = 3; n <= 4; ++n) {
        RectTransform* layout = W::Fill("Layout" + std::to_string(n), panelRect->transform());
        for (int i = 0; i < n; ++i) {
            const float x = (i - (n - 1) * 0.5f) * 240.0f;
            W::Anchored("Slot", layout->transform(), kCentre, {x, -260}, {10, 10});
        }
    }
    chest->rewardMidPos = W::Anchored("RewardMid", panelRect->transform(), kCentre, {0, 200}, {10, 10});
    chest->mainChestPos = chestPicture->rectTransform();
    Button* openChest = W::ArtButton("OpenChestButton", panelRect->transform(), "button_green", "areaChestOpen",
                                     {0, -600}, {460, 160}, [chest] { chest->OpenChest(); });
    openChest->gameObject()->SetActive(false);
    chest->openButton = openChest;
    Button* claim = W::ArtButton("ClaimButton", panelRect->transform(), "button_green", "areaChestClaim", {0, -600},
                                 {460, 160}, [chest] { chest->ClaimReward(); });
    claim->gameObject()->SetActive(false);
    chest->claimButton = claim;
    GameObject* item = RewardItem();
    item->transform()->SetParent(panelRect->transform(), false);
    chest->itemPrefab = item;
    panelRect->gameObject()->SetActive(false);

    // The claim's busy mask: nothing is pressed until the last reward lands.
    RectTransform* mask = W::Fill("AreaChestMask", holder);
    mask->gameObject()->AddComponent<Image>()->setColor(Color(0, 0, 0, 0));
    mask->gameObject()->SetActive(false);
    chest->mask = mask->gameObject();

    // Where each kind flies: the counters it has, the area button otherwise.
    RectTransform* fallback = open->GetComponent<RectTransform>();
    chest->animationTargets.assign(17, fallback);
    if (ui->coinText) chest->animationTargets[13] = ui->coinText->rectTransform();
    if (ui->starText) chest->animationTargets[16] = ui->starText->rectTransform();
    if (ui->lifeText) {
        chest->animationTargets[0] = ui->lifeText->rectTransform();
        chest->animationTargets[1] = ui->lifeText->rectTransform();
    }
    return parts;
}

} // namespace Ostrel::Scenes
