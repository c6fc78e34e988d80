/*
 * Shows the reward track on the main menu and the panel that opens for a claimed step. Build
 * creates the widgets once, under the icon and the popup root, and Start then hands them to the
 * StableReward it finds and asks it to show itself. From there StableReward leads through its
 * events, which are heard only while this component is enabled: one redraws the icon's picture,
 * the other fills and opens the panel. Closing the panel raises an event back, so control returns
 * to the track.
 */
#include "scenes/StableTrackPanel.h"

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "rewards/ItemDeliveryManager.h"
#include "rewards/RewardSlot.h"
#include "rewards/RewardText.h"
#include "rewards/StableReward.h"
#include "scenes/RewardScreens.h"
#include "scenes/SceneWidgets.h"

#include <algorithm>

namespace Ostrel::Scenes {

using Platform::Ease;
using Platform::GameObject;
using Platform::Image;
using Platform::Label;
using Platform::RectTransform;
using Platform::Sprite;
using Platform::Transform;
using Platform::Tween;
using Platform::Vector3;
using Rewards::RewardText;
using W = SceneWidgets;

namespace {

// The pop lasts longer than the stagger, so each slot starts while the one before it is still
// settling.
constexpr float kSlotPop = 0.4f;
constexpr float kSlotStagger = 0.3f;
// Centre to centre: slots built at 150 leave a gap of 20, and five of them reach 340 to either
// side of the middle.
constexpr float kSlotSpacing = 170.0f;

} // namespace

// The object names given here are part of the contract: Start looks up RewardAmount, Endless,
// ProgressSlider and RewardText by name.
StableTrackPanel* StableTrackPanel::Build(Transform* icon, Transform* root) {
    auto* view = icon->gameObject()->AddComponent<StableTrackPanel>();
    view->pictures = RewardScreens::Pictures();

    // The icon: the step's reward over its bar of oranges.
    view->rewardImage = W::Picture("icon_coin", icon, {0, 25}, {100, 100});
    view->rewardImage->setRaycastTarget(false);
    // Kept inside the icon, clear of the countdown pill under it.
    W::Caption("RewardAmount", icon, "", {45, -5}, {130, 44}, 30);
    // Shares its place with RewardAmount, so it starts hidden to keep the two texts from
    // overlapping.
    W::Caption("Endless", icon, "", {45, -5}, {130, 44}, 30)->gameObject()->SetActive(false);
    Image* track = W::Sliced("ProgressSlider", icon, "ui_panel", {0, -45}, {150, 32});
    track->setColor(W::ShadeColor());
    auto* slider = track->gameObject()->AddComponent<Platform::Slider>();
    Image* fill = W::Sliced("Fill", track->transform(), "button_orange", {0, 0}, {150, 32});
    // The slider moves the fill's anchors: the fill spans them exactly.
    RectTransform* fillRect = fill->rectTransform();
    fillRect->setAnchors({0, 0}, {0, 1});
    // The fill was made 150 by 32. That size would be added to the anchored span, and an empty bar
    // would still show a full fill.
    fillRect->setSizeDelta({0, 0});
    fillRect->setAnchoredPosition({0, 0});
    slider->setFillRect(fillRect);
    W::Picture("dot_orange", track->transform(), {-75, 0}, {44, 44})->setRaycastTarget(false);
    W::Caption("RewardText", track->transform(), "0/0", {0, 0}, {140, 32}, 24);

    // The reward panel of a claimed step.
    W::PopupParts popup = W::Popup("StableRewardPanel", root, "stableRewardTitle", {940, 760},
                                   [view] { view->ClosePanel(); });
    // The popup's root, not its inner panel, is what gets switched on and off.
    view->panel = popup.root->gameObject();
    for (int i = 0; i < kSlots; ++i) {
        const float x = (static_cast<float>(i) - (kSlots - 1) / 2.0f) * kSlotSpacing;
        // The picture, its amount (child 0) and its timer badge (child 1).
        Image* slot = RewardScreens::Slot(popup.panel->transform(), {x, 40}, 150)->GetComponent<Image>();
        slot->setRaycastTarget(false);
        Label* amount = slot->transform()->GetChild(0)->GetComponent<Label>();
        amount->setColor(W::TextColor()); // on the light panel
        // Kept in step with slots: the same index means the same slot in both lists.
        view->slotAmounts.push_back(amount);
        slot->gameObject()->SetActive(false);
        view->slots.push_back(slot);
    }
    // Shares its handler with the popup's own close callback, and ClosePanel lets only the first
    // of them through.
    W::ArtButton("ClaimButton", popup.panel->transform(), "button_green", "ok", {0, -250}, {420, 140},
                 [view] { view->ClosePanel(); });
    return view;
}

void StableTrackPanel::Start() {
    // The track takes its widgets from here (the scene's references).
    auto* track = Platform::Object::FindObjectOfType<StableReward>(true);
    if (!track) return;
    Transform* icon = transform();
    track->rewardImage = rewardImage;
    // A child that isn't found leaves the track's field as it was.
    if (Transform* amount = icon->Find("RewardAmount")) track->rewardAmountText = amount->GetComponent<Label>();
    if (Transform* endless = icon->Find("Endless")) track->endlessText = endless->GetComponent<Label>();
    if (Transform* bar = icon->Find("ProgressSlider")) {
        track->progressSlider = bar->GetComponent<Platform::Slider>();
        if (Transform* text = bar->Find("RewardText")) track->rewardText = text->GetComponent<Label>();
    }
    // A claimed step's items fly from the panel's slots to the delivery's
    // counters (its counter, or else the Play button).
    track->rewardSlots = slots;
    if (auto* delivery = Platform::Object::FindObjectOfType<ItemDeliveryManager>(true)) {
        track->animationTargets = delivery->itemTargets;
        track->mainMenu = delivery->mainHolder;
        track->itemTemplate = delivery->itemPrefab;
        track->targetVFX = delivery->targetVFX;
    }
    // Comes last, so the track already holds its widgets when it draws.
    track->ShowMainMenuStableReward();
}

void StableTrackPanel::OnEnable() {
    StableReward::OnStableRewardShown.attach(this, &StableTrackPanel::ShowStep);
    StableReward::OnShowStableRewardPanel.attach(this, &StableTrackPanel::ShowRewardPanel);
}

void StableTrackPanel::OnDisable() {
    StableReward::OnStableRewardShown.detachAll(this);
    StableReward::OnShowStableRewardPanel.detachAll(this);
}

void StableTrackPanel::ShowStep(const StabilRewardInfo& step, int) {
    if (!rewardImage) return;
    if (step.rewards.size() == 1) {
        // The unsigned cast turns a negative type into a huge number, so the one bound check
        // covers both ends. A type without a sprite keeps the old picture.
        const auto kind = static_cast<std::size_t>(step.rewards.front().type);
        if (kind < pictures.rewardSprites.size()) rewardImage->setSprite(pictures.rewardSprites[kind]);
    } else if (!step.rewards.empty()) {
        // Several rewards share the first chest picture; a step with none leaves the picture
        // alone.
        rewardImage->setSprite(pictures.chestSprites.front());
    }
}

void StableTrackPanel::ShowRewardPanel(const StabilRewardInfo& step) {
    if (!panel) return;
    panel->SetActive(true);
    // Seven rewards would fill the five slots, and the rest get no slot here.
    const int count = std::min(kSlots, static_cast<int>(step.rewards.size()));
    for (int i = 0; i < kSlots; ++i) {
        Image* slot = slots[i].get();
        const bool used = i < count;
        // The same slots serve every step, so those left over from a longer one must be hidden.
        slot->gameObject()->SetActive(used);
        if (!used) continue;
        // The used slots stand centred in a row.
        slot->rectTransform()->setAnchoredPosition({(static_cast<float>(i) - (count - 1) / 2.0f) * kSlotSpacing, 40});
        const RewardItem& item = step.rewards[i];
        Rewards::RewardSlot::Show(slot->gameObject(), {item.type, item.rewardAmount}, pictures);
        // Zero scale keeps the slot unseen through its delay: the first pops at 0.3 s, the fifth
        // at 1.5 s.
        slot->transform()->setLocalScale(Vector3::zero());
        Tween::Scale(slot->transform(), 1.0f, kSlotPop)
            .SetDelay(kSlotStagger * static_cast<float>(i + 1))
            .SetEase(Ease::OutElastic);
    }
}

// The active check makes the event fire once per opening. Hiding comes before the raise, so a
// handler that opens the panel again isn't undone.
void StableTrackPanel::ClosePanel() {
    if (!panel || !panel->activeSelf()) return;
    panel->SetActive(false);
    StableReward::OnStableAnimateToTarget.raise();
}

} // namespace Ostrel::Scenes
