/*
 * Creates the managers for the prize wheel, the login calendar and item delivery, then builds the
 * widgets they drive and stores them in the managers' fields. Build is the entry point: it hands
 * out the picture catalogue first, then fills panels the UIManager already holds, so those must
 * exist before the call. Several widgets are told apart by child index, so the order of creation
 * is part of the layout. Presses return to the managers through listeners holding raw pointers, so
 * a manager must be alive whenever its buttons can be pressed.
 */
#include "scenes/RewardScreens.h"

#include "events/DailySpinEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "rewards/DailySpin.h"
#include "rewards/ItemDeliveryManager.h"
#include "rewards/UserRewardsManager.h"
#include "scenes/SceneWidgets.h"
#include "ui/UIManager.h"

#include <cmath>
#include <string>

namespace Ostrel::Scenes {
using namespace Platform;
using W = SceneWidgets;

namespace {
constexpr Vector2 kCentre{0.5f, 0.5f};
// Spaced 360 / 16 = 22.5 degrees apart.
constexpr int kRimLights = 16;

std::shared_ptr<Sprite> Art(const char* name) { return Sprite::Load(std::string("art/") + name + ".svg", 100.0f); }

// The wheel panel opens its children 1 to 4 (the body) at scale 0.7 and
// shows every later child: each body part stands in a holder scaled back up,
// so the body is drawn at its designed size.
Transform* BodyPart(const std::string& name, Transform* panel) {
    // The content is scaled by 1 / 0.7, about 1.43, and 0.7 x 1.43 = 1, so a 980-wide back panel
    // is drawn 980 wide. The factor sits on the content because the opening scale is applied to
    // the holder, the panel's direct child.
    constexpr float kOpenScale = 0.7f;
    RectTransform* holder = W::Fill(name, panel);
    RectTransform* content = W::Fill("Content", holder->transform());
    content->transform()->setLocalScale({1 / kOpenScale, 1 / kOpenScale, 1});
    return content->transform();
}

// The close button of an event icon's frame, moved over the panel's corner
// and above everything built in it.
Button* FrameClose(Transform* panel, Vector2 at) {
    Transform* close = panel->Find("CloseButton");
    // A frame without a close button gives null, which BuildWheel stores as it is and
    // BuildCalendar ignores.
    if (!close) return nullptr;
    close->SetAsLastSibling();
    RectTransform::Of(close->gameObject())->place(kCentre, at, {120, 120});
    return close->GetComponent<Button>();
}

// The four BodyPart calls must come before the title, rim lights and button: each adds one child
// to the panel, and together they take places 1 to 4 once the close button has moved to the end.
// Without a spinPanel nothing is built and the wheel's widget fields stay unset.
void BuildWheel(DailySpin* wheel, UserInterface::UIManager* ui) {
    Transform* panel = ui->spinPanel ? ui->spinPanel->transform() : nullptr;
    if (!panel) return;
    // Child 0 is the frame's backdrop; the frame's close button goes last.
    W::Panel("Back", BodyPart("BackHolder", panel), {0, -40}, {980, 1400}, W::PanelColor());
    RectTransform* body = W::Anchored("SpinLine", BodyPart("WheelHolder", panel), kCentre, {0, 60}, {820, 820});
    body->gameObject()->AddComponent<Image>()->setSprite(Art("spin_wheel"));
    wheel->spinLine = body;
    // Segment k sits at 45 k degrees clockwise from the top and turns with the body.
    for (int k = 0; k < DailySpin::kSegments; ++k) {
        // Sine gives x and cosine gives y, so angles run clockwise from the top. For k = 2 the
        // angle is 90 degrees and the segment stands at (290, 0), on the right; its rotation of
        // -90 turns its upper side outwards.
        const float a = static_cast<float>(k) * 45.0f * 3.14159265f / 180.0f;
        RectTransform* segment = W::Anchored("Segment" + std::to_string(k), body->transform(), kCentre,
                                             {290.0f * std::sin(a), 290.0f * std::cos(a)}, {150, 150});
        segment->transform()->setLocalEulerAngles({0, 0, -45.0f * k});
        // Within a segment the picture is child 0 and the amount holder child 1, with the label
        // inside it. The infinite-life badge hangs under the picture and starts hidden.
        Image* picture = W::Picture("icon_coin", segment->transform(), {0, 10}, {110, 110});
        W::Picture("icon_life_infinite", picture->transform(), {40, 40}, {44, 44})->gameObject()->SetActive(false);
        RectTransform* amount = W::Anchored("Amount", segment->transform(), kCentre, {0, -60}, {150, 50});
        W::Caption("Label", amount->transform(), "", {0, 0}, {150, 50}, 40);
        wheel->rewardIMG.push_back(segment->gameObject());
    }
    RectTransform* holder = W::Anchored("SpinLightHolder", BodyPart("LightHolder", panel), kCentre, {0, 60}, {820, 820});
    for (int k = 0; k < DailySpin::kSegments; ++k) {
        // The extra 22.5 degrees is half a segment, which puts each light on the line between two
        // segments: light 0 lies between segments 0 and 1. The holder is not a child of the wheel
        // body, so turning spinLine does not carry the lights along.
        const float a = (static_cast<float>(k) * 45.0f + 22.5f) * 3.14159265f / 180.0f;
        Image* light = W::Picture("spin_light", holder->transform(), {200.0f * std::sin(a), 200.0f * std::cos(a)}, {36, 36});
        light->gameObject()->SetActive(false);
        wheel->spinlights.push_back(light);
    }
    wheel->spinLightHolder = holder;
    // The wheel is 820 high around y = 60, so its top edge is at 470. The pointer covers y from
    // 425 to 531 and so overlaps the rim.
    W::Picture("spin_pointer", BodyPart("PointerHolder", panel), {0, 478}, {80, 106});
    W::Text("Title", panel, "UI", "spinTitle", {0, 595}, {700, 100}, 60, true);
    for (int k = 0; k < kRimLights; ++k) {
        // The ring shares the wheel's centre at y = 60, and its radius of 430 lies 20 beyond the
        // wheel's own 410. Light 4 is at 90 degrees, at (430, 60). These lights are direct
        // children of the panel, so they must follow the body parts.
        const float a = static_cast<float>(k) * (360.0f / kRimLights) * 3.14159265f / 180.0f;
        Image* light = W::Picture("spin_light", panel, {430.0f * std::sin(a), 60 + 430.0f * std::cos(a)}, {44, 44});
        light->gameObject()->SetActive(false);
        wheel->lights.push_back(light);
    }
    Button* spin = W::ArtButton("SpinButton", panel, "button_green", "spinTurn", {0, -520}, {460, 160},
                                [wheel] { wheel->CheckSpinAvailability(); });
    wheel->spinButton = spin;
    wheel->spinText = W::Text("SpinText", panel, "UI", "spinReady", {0, -400}, {700, 80}, 44);
    // The timer takes the same place as spinText, so it starts hidden; showing both would draw one
    // over the other.
    wheel->SpinTimerText = W::Caption("SpinTimer", panel, "", {0, -400}, {700, 80}, 52);
    wheel->SpinTimerText->gameObject()->SetActive(false);
    wheel->spinClosedButton = FrameClose(panel, {430, 600});
    wheel->dailySpinPanel = ui->spinPanel.get();
    // The icon widgets are optional: where the UIManager has none, the wheel's field is left as it
    // was.
    if (ui->spinButton) wheel->dailySpinButton = ui->spinButton;
    if (ui->spinNotification) wheel->notificationImg = RectTransform::Of(ui->spinNotification.get());
    if (ui->spinIconTextHolder) {
        wheel->iconText = W::Text("IconText", ui->spinIconTextHolder->transform(), "UI", "spinTurn", {0, 2}, {180, 56}, 34, true);
        wheel->iconText->setColor(Color::white());
    }
    if (ui->spinDate) wheel->iconDateTimer = W::Caption("IconTimer", ui->spinDate->transform(), "", {0, 2}, {180, 56}, 34);
}

// The panel both the wheel and the weekly track show their rewards on:
// children 0 to 4 the layouts for 1 to 5 rewards, 5 the title, 6 the tap
// prompt, 7 the glow; a press closes it once the prompt has come.
void BuildRewardPanel(DailySpin* wheel, Transform* root) {
    // Children must be added in exactly this order, as they are addressed by index. A change to
    // kLayouts would shift the title, prompt and glow.
    RectTransform* panel = W::Fill("RewardPanel", root);
    panel->gameObject()->AddComponent<Image>()->setColor(Color(0.03f, 0.05f, 0.14f, 0.95f));
    // The button sits on the full-size backdrop, so a press anywhere on the panel raises the
    // event. The listener needs no pointer to the wheel.
    auto* close = panel->gameObject()->AddComponent<Button>();
    close->onClick.AddListener([] { DailySpinEvents::OnEndSpinRewardAnimation.raise(); });
    for (int n = 1; n <= DailySpin::kLayouts; ++n) {
        RectTransform* layout = W::Fill("Layout" + std::to_string(n), panel->transform());
        // Slots are 200 apart and centred as a row: two stand at -100 and 100, three at -200, 0
        // and 200. At 170 wide they leave gaps of 30.
        for (int i = 0; i < n; ++i) RewardScreens::Slot(layout->transform(), {(i - (n - 1) * 0.5f) * 200.0f, 0}, 170);
        layout->gameObject()->SetActive(false);
    }
    W::Text("Title", panel->transform(), "UI", "spinTitle", {0, 420}, {900, 120}, 72, true);
    W::Text("Prompt", panel->transform(), "UI", "rewardTap", {0, -520}, {900, 90}, 48);
    W::Picture("particle_star", panel->transform(), {0, 0}, {10, 10});
    panel->gameObject()->SetActive(false);
    wheel->rewardPanel = panel;
}

void BuildCalendar(UserRewardsManager* calendar, UserInterface::UIManager* ui) {
    Transform* panel = ui->dailyRewardPanel ? ui->dailyRewardPanel->transform() : nullptr;
    if (!panel) return;
    W::Panel("Back", panel, {0, -40}, {1000, 1300}, W::PanelColor());
    W::Text("Title", panel, "UI", "dailyRewardTitle", {0, 520}, {800, 110}, 64, true);
    W::Picture("icon_calendar", panel, {-380, 520}, {110, 110});
    for (int d = 0; d < UserRewardsManager::kDaysPerWeek; ++d) {
        // Four days fill the upper row and the rest start a second row from the left. Day index 5
        // gives x = (1 - 1.5) x 225 = -112.5 and y = -60.
        const float x = (d % 4 - 1.5f) * 225.0f;
        const float y = d < 4 ? 260.0f : -60.0f;
        RectTransform* day = W::Anchored("Day" + std::to_string(d + 1), panel, kCentre, {x, y}, {210, 290});
        day->gameObject()->AddComponent<Image>()->setSprite(Art("button_blue"));
        W::Caption("DayNumber", day->transform(), std::to_string(d + 1), {0, 110}, {200, 50}, 40);
        for (int k = 0; k < UserRewardsManager::kIcons; ++k) {
            // Icons go two to a row, k / 2 being a whole-number division. Icon 3 lands at x = 46,
            // y = 30 - 110 = -80.
            RectTransform* icon = W::Anchored("Icon", day->transform(), kCentre, {(k % 2 - 0.5f) * 92, 30 - (k / 2) * 110.0f}, {76, 76});
            icon->gameObject()->AddComponent<Image>()->setPreserveAspect(true);
            W::Caption("Amount", icon->transform(), "", {0, -40}, {100, 36}, 28);
        }
        auto* button = day->gameObject()->AddComponent<Button>();
        // Every day has the same handler and no day number is passed, so the calendar itself must
        // know which day is due. The weekly bonuses below work the same way.
        button->onClick.AddListener([calendar] { calendar->DistributeRewards(); });
        calendar->days.push_back(button);
    }
    for (int k = 0; k < UserRewardsManager::kWeeks; ++k) {
        // Centres are 235 apart around the middle: bonus 0 is at x = -352.5 and bonus 3 at 352.5.
        Button* bonus = W::ArtButton("Bonus" + std::to_string(k + 1), panel, "button_orange", "dailyRewardBonus",
                                     {(k - 1.5f) * 235.0f, -420}, {220, 120}, [calendar] { calendar->DistributeWeklyRewards(); });
        calendar->wekly.push_back(bonus);
    }
    // The countdown to the next day and the month's bar (the fill on its
    // track) stand on the panel, under the bonuses.
    if (ui->weklySlider) {
        Transform* bar = ui->weklySlider->transform();
        // If the slider sits on a track, the track is moved so that the two stay together; a
        // slider placed directly on the panel is moved itself.
        if (bar->parent() && bar->parent() != panel) bar = bar->parent();
        bar->SetAsLastSibling();
    }
    if (ui->nextDayText) {
        ui->nextDayText->transform()->SetAsLastSibling();
        ui->nextDayText->setColor(W::TextColor());
    }
    // Comes last so that the close button ends up above the bar and the countdown just raised.
    FrameClose(panel, {440, 560});
}

// The item, card, coin text, coin and sparkle objects made here are hidden templates, stored for
// the delivery manager to copy. The two point rectangles only mark positions.
void BuildDelivery(ItemDeliveryManager* delivery, UserInterface::UIManager* ui, Transform* root) {
    RectTransform* layer = W::Fill("DeliveryLayer", root);
    delivery->mainHolder = layer;
    delivery->itemMidPoint = W::Anchored("ItemMidPoint", layer->transform(), kCentre, {0, 0}, {10, 10});
    delivery->stableReardStartPoint = W::Anchored("StableStart", layer->transform(), kCentre, {0, -200}, {10, 10});
    Image* picture = W::Picture("icon_star", layer->transform(), {0, 0}, {110, 110});
    picture->gameObject()->SetActive(false);
    delivery->itemPrefab = picture->gameObject();
    Image* card = W::Picture("dot_orange", layer->transform(), {0, 0}, {260, 260});
    W::Caption("Amount", card->transform(), "", {0, -150}, {260, 80}, 64);
    card->gameObject()->SetActive(false);
    delivery->itemRectanglePrefab = card->gameObject();
    Label* text = W::Caption("CoinText", layer->transform(), "", {0, 0}, {300, 90}, 72);
    text->gameObject()->SetActive(false);
    delivery->itemText = text->gameObject();
    Image* coin = W::Picture("icon_coin", layer->transform(), {0, 0}, {1, 1});
    coin->gameObject()->SetActive(false);
    delivery->coinPrefab = coin->gameObject();
    delivery->itemSprites = RewardScreens::Pictures().rewardSprites;
    // The sparkle made where a picture lands; each copy ends itself.
    GameObject* hit = GameObject::Create("TargetHit", layer->transform());
    hit->SetActive(false);
    // The object is already inactive when its components are added, which keeps the template
    // itself from playing.
    hit->AddComponent<RectTransform>();
    ParticleSystem* sparks = W::Burst(hit, "art/particle_star.svg", {.speed = {1.0f, 2.5f}, .size = {0.15f, 0.35f}});
    // Must follow Burst, which turns playOnAwake off. With it on, a copy starts without a call to
    // Play.
    sparks->main.playOnAwake = true;
    sparks->main.stopAction = ParticleStopAction::Destroy;
    delivery->targetVFX = hit;
    // Each kind's counter, or else the Play button. A landing bounces the
    // target's parent: a button is given a point of its own in its middle,
    // so that the button bounces, not the page it stands on.
    auto middleOf = [](Button* button) {
        return W::Anchored("DeliveryTarget", button->transform(), kCentre, {0, 0}, {10, 10});
    };
    // Without a Play button, items fly to the middle of the layer.
    RectTransform* fallback = ui->playButton ? middleOf(ui->playButton.get()) : delivery->itemMidPoint.get();
    // One target for each of the 17 entries of rewardSprites, under the same index. The list must
    // be sized and filled first, because the lines below write by index up to 16; kinds 2 to 12
    // keep the fallback.
    delivery->itemTargets.assign(17, fallback);
    if (ui->coinText) delivery->itemTargets[13] = ui->coinText->rectTransform();
    if (ui->starText) delivery->itemTargets[16] = ui->starText->rectTransform();
    // Both life pictures, plain and infinite, share the one life counter.
    if (ui->lifeText) delivery->itemTargets[0] = delivery->itemTargets[1] = ui->lifeText->rectTransform();
    if (ui->stableIcon) delivery->itemTargets[15] = RectTransform::Of(ui->stableIcon.get());
    if (ui->ticketButton) delivery->itemTargets[14] = middleOf(ui->ticketButton.get());
}
} // namespace

// Sizes scale with the slot: at 170 the badge is 187 wide and centred 93.5 below the middle. The
// amount has the same centre, so the badge starts hidden and covers the amount when shown. The
// amount must be created first to be child 0.
RectTransform* RewardScreens::Slot(Transform* parent, Vector2 at, float size) {
    RectTransform* slot = W::Anchored("Slot", parent, kCentre, at, {size, size});
    slot->gameObject()->AddComponent<Image>()->setPreserveAspect(true);
    W::Caption("Amount", slot->transform(), "", {0, -size * 0.55f}, {size * 1.6f, size * 0.4f}, size * 0.3f);
    Image* badge = W::Picture("panel_header", slot->transform(), {0, -size * 0.55f}, {size * 1.1f, size * 0.38f});
    W::Caption("Label", badge->transform(), "", {0, 0}, {size * 1.1f, size * 0.38f}, size * 0.26f);
    badge->gameObject()->SetActive(false);
    return slot;
}

RewardSO RewardScreens::Pictures() {
    RewardSO pictures;
    // Positions must agree with the targets in BuildDelivery: 13 is the coin, 14 the key, 15 the
    // orange dot and 16 the star.
    pictures.rewardSprites = {Art("icon_life"), Art("icon_life_infinite"), Art("joker_hammer"), Art("joker_toothbrush"),
                              Art("joker_shower"), Art("joker_mixer"), Art("joker_glove"), Art("big_bomb"), Art("bomb"),
                              Art("rocket_horizontal"), Art("big_bomb"), Art("bomb"), Art("rocket_horizontal"),
                              Art("icon_coin"), Art("icon_key"), Art("dot_orange"), Art("icon_star")};
    pictures.chestSprites = {Art("shop_chest_bubble"), Art("shop_chest_duck"), Art("shop_chest_foam"),
                             Art("shop_chest_duck"), Art("shop_chest_bubble")};
    // Same order as chestSprites, so one index gives a chest both closed and open.
    pictures.openChestSprites = {Art("area_chest_open_bubble"), Art("area_chest_open_duck"),
                                 Art("area_chest_open_foam"), Art("area_chest_open_duck"),
                                 Art("area_chest_open_bubble")};
    return pictures;
}

// The managers are created even without an interface, so a caller gets non-null parts holding the
// catalogue but no widgets. The delivery layer is built after the reward panel, which makes it the
// later sibling under the canvas and draws flying items over that panel.
RewardScreens::Parts RewardScreens::Build(UserInterface::UIManager* ui, Transform* managers) {
    Parts parts;
    parts.wheel = GameObject::Create("DailySpin", managers)->AddComponent<DailySpin>();
    parts.calendar = GameObject::Create("UserRewardsManager", managers)->AddComponent<UserRewardsManager>();
    parts.delivery = GameObject::Create("ItemDeliveryManager", managers)->AddComponent<ItemDeliveryManager>();
    parts.wheel->reward = Pictures();
    parts.calendar->rewardSO = parts.wheel->reward;
    if (!ui || !ui->canvas) return parts;
    Transform* root = ui->canvas->transform();
    BuildWheel(parts.wheel, ui);
    BuildRewardPanel(parts.wheel, root);
    BuildCalendar(parts.calendar, ui);
    BuildDelivery(parts.delivery, ui, root);
    return parts;
}

} // namespace Ostrel::Scenes
