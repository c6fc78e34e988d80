#include "scenes/TicketPanel.h"

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LocalizeStringEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTween.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "foundation/Helper.h"
#include "rewards/RewardText.h"
#include "scenes/RewardScreens.h"
#include "scenes/SceneWidgets.h"

namespace Ostrel::Scenes {

using Platform::Button;
using Platform::Ease;
using Platform::GameObject;
using Platform::Image;
using Platform::Label;
using Platform::RectTransform;
using Platform::Sprite;
using Platform::Transform;
using Platform::Tween;
using Platform::UiTween;
using Platform::Vector2;
using Platform::Vector3;
using Rewards::RewardText;
using W = SceneWidgets;

namespace {

constexpr float kRowHeight = 230.0f;
constexpr float kPopSeconds = 0.2f;
constexpr float kFloatSeconds = 1.5f;
constexpr float kFloatRise = 220.0f;

Image* Hidden(Image* image) {
    image->gameObject()->SetActive(false);
    image->setRaycastTarget(false);
    return image;
}

TicketPanel::Side BuildSide(Transform* row, const char* name, const char* frame, float x, bool gold) {
    TicketPanel::Side side;
    Image* back = W::Sliced(name, row, frame, {x, 0}, {300, 190});
    side.button = back->gameObject()->AddComponent<Button>();
    side.picture = W::Picture("icon_coin", back->transform(), {0, 20}, {110, 110});
    side.picture->setRaycastTarget(false);
    side.amount = W::Caption("Amount", back->transform(), "", {0, -60}, {260, 60}, 40);
    side.tick = Hidden(W::Picture("icon_check", back->transform(), {100, 55}, {80, 80}));
    side.badge = Hidden(W::Picture("booster_badge", back->transform(), {-110, 65}, {60, 60}));
    if (gold) side.lock = W::Picture("icon_lock", back->transform(), {0, 0}, {120, 120});
    if (side.lock) side.lock->setRaycastTarget(false);
    return side;
}

void Pop(Image* image, bool on) {
    if (!image) return;
    const bool was = image->gameObject()->activeSelf();
    image->gameObject()->SetActive(on);
    if (on && !was) {
        image->transform()->setLocalScale(Vector3::zero());
        Tween::Scale(image->transform(), 1.0f, kPopSeconds).SetEase(Ease::OutBack);
    }
}

} // namespace

TicketPanel* TicketPanel::Build(Transform* content, Button* openButton, Button* buyButton) {
    auto* panel = content->gameObject()->AddComponent<TicketPanel>();
    if (buyButton) {
        buyButton->onClick.AddListener([panel] {
            if (TicketManager* manager = panel->Manager()) manager->BuyGoldTicket();
        });
    }
    panel->ticketOpenButton = openButton;
    if (openButton) {
        panel->notificationImg = Hidden(W::Picture("booster_badge", openButton->transform(), {60, 60}, {56, 56}));
    }
    const RewardSO pictures = RewardScreens::Pictures();
    panel->rewardSprites = pictures.rewardSprites;
    panel->chestSprites = pictures.chestSprites;

    // The header: the step being counted and its keys.
    RectTransform* header = RectTransform::Create("TicketHeader", content);
    header->setSizeDelta({1000, 170});
    header->gameObject()->AddComponent<Platform::LayoutElement>()->setPreferredHeight(170);
    W::Picture("icon_key", header->transform(), {-400, 0}, {120, 120});
    panel->lastTicket = W::Caption("LastTicket", header->transform(), "1", {-250, 0}, {140, 90}, 64);
    Image* bar = W::Sliced("TicketProgressBar", header->transform(), "ui_panel", {150, 0}, {560, 70});
    bar->setColor(W::ShadeColor());
    Image* fill = W::Sliced("TicketProgressFill", bar->transform(), "button_green", {0, 0}, {560, 70});
    fill->setType(Image::Type::Filled);
    fill->setFillMethod(Image::FillMethod::Horizontal);
    fill->setFillAmount(0);
    panel->ticketProgressSlider = fill;
    panel->ticketProgress = W::Caption("TicketProgress", bar->transform(), "0/1", {0, 0}, {400, 60}, 42);

    for (int step = 0; step < TicketManager::kSteps; ++step) {
        Row row;
        row.rect = RectTransform::Create("TicketRow" + std::to_string(step + 1), content);
        row.rect->setSizeDelta({1000, kRowHeight});
        row.rect->gameObject()->AddComponent<Platform::LayoutElement>()->setPreferredHeight(kRowHeight);
        Transform* at = row.rect->transform();
        // The connector: full once the step is open.
        Image* track = W::Sliced("Connector", at, "ui_panel", {-430, 0}, {40, kRowHeight});
        track->setColor(W::ShadeColor());
        row.connector = W::Sliced("ConnectorFill", track->transform(), "button_green", {0, 0}, {40, kRowHeight});
        row.connector->setType(Image::Type::Filled);
        row.connector->setFillMethod(Image::FillMethod::Vertical);
        row.connector->setFillAmount(0);
        W::Caption("StepNumber", at, std::to_string(step + 1), {-430, 0}, {100, 70}, 44);
        row.silver = BuildSide(at, "SilverTicket", "button_blue", -120, false);
        row.gold = BuildSide(at, "GoldTicket", "button_orange", 250, true);
        row.info = W::Text("TicketInfo", at, "UI", "ticketInfoLocked", {70, -100}, {700, 50}, 32, true);
        row.info->gameObject()->SetActive(false);
        row.silver.button->onClick.AddListener([panel, step] {
            if (TicketManager* manager = panel->Manager()) manager->DistributeSilverTicket(step);
        });
        row.gold.button->onClick.AddListener([panel, step] {
            if (TicketManager* manager = panel->Manager()) manager->DistributeGoldTicket(step);
        });
        panel->rows.push_back(row);
    }
    return panel;
}

TicketManager* TicketPanel::Manager() const { return Platform::Object::FindObjectOfType<TicketManager>(true); }

void TicketPanel::OnEnable() {
    TicketManager::OnTicketStateChanged.attach(this, &TicketPanel::Refresh);
    TicketManager::OnTicketInfo.attach(this, &TicketPanel::ShowInfo);
    TicketManager::OnTicketClaimed.attach(this, &TicketPanel::ShowClaimed);
    TicketManager::OnTicketProgress.attach(this, &TicketPanel::ShowProgress);
    Refresh();
}

void TicketPanel::OnDisable() {
    TicketManager::OnTicketStateChanged.detachAll(this);
    TicketManager::OnTicketInfo.detachAll(this);
    TicketManager::OnTicketClaimed.detachAll(this);
    TicketManager::OnTicketProgress.detachAll(this);
}

void TicketPanel::DrawReward(Side& side, const std::string& text) {
    if (text.empty()) return;
    if (RewardText::IsChest(text)) {
        const int chest = RewardText::ChestIndex(text);
        if (chest >= 0 && chest < static_cast<int>(chestSprites.size())) side.picture->setSprite(chestSprites[chest]);
        side.amount->gameObject()->SetActive(false);
        return;
    }
    const auto reward = RewardText::Single(text);
    if (!reward) return;
    const auto kind = static_cast<std::size_t>(reward->type);
    if (kind < rewardSprites.size()) side.picture->setSprite(rewardSprites[kind]);
    side.amount->gameObject()->SetActive(true);
    side.amount->setText(RewardText::Label(*reward));
}

void TicketPanel::Refresh() {
    TicketManager* manager = Manager();
    if (!manager) return;
    // The badge changes only while the event's button can be pressed.
    if (notificationImg && ticketOpenButton && ticketOpenButton->interactable()) {
        notificationImg->gameObject()->SetActive(manager->CanUnlockNext());
    }
    for (int step = 0; step < static_cast<int>(rows.size()); ++step) {
        Row& row = rows[step];
        const bool open = step < manager->ticketStep;
        row.connector->setFillAmount(open ? 1.0f : 0.0f);
        if (step < static_cast<int>(manager->silver.size())) DrawReward(row.silver, manager->silver[step]);
        if (step < static_cast<int>(manager->gold.size())) DrawReward(row.gold, manager->gold[step]);
        const std::string silverFlag = TicketManager::FlagAt(manager->silverTicketStep, step);
        const std::string goldFlag = TicketManager::FlagAt(manager->goldTicketStep, step);
        // The ticks are the stored flags, whenever they were claimed.
        row.silver.tick->gameObject()->SetActive(silverFlag == "1");
        row.gold.tick->gameObject()->SetActive(goldFlag == "1");
        Pop(row.silver.badge.get(), open && silverFlag == "0");
        Pop(row.gold.badge.get(), open && goldFlag == "0" && manager->isActivated);
        if (row.gold.lock) row.gold.lock->gameObject()->SetActive(!manager->isActivated);
    }
}

void TicketPanel::ShowInfo(int step, bool isSilver, TicketManager::TicketInfo info) {
    // One reason shows at a time.
    for (Row& row : rows) row.info->gameObject()->SetActive(false);
    if (step < 0 || step >= static_cast<int>(rows.size())) return;
    Label* label = rows[step].info.get();
    const char* entry = info == TicketManager::TicketInfo::Claimed  ? "ticketInfoClaimed"
                        : info == TicketManager::TicketInfo::Locked ? "ticketInfoLocked"
                                                                    : "ticketInfoGoldPass";
    if (auto* binding = label->gameObject()->GetComponent<Platform::LocalizeStringEvent>()) {
        binding->setStringReference("UI", entry);
        binding->RefreshString();
    }
    label->rectTransform()->setAnchoredPosition({isSilver ? -120.0f : 250.0f, -100.0f});
    label->gameObject()->SetActive(true);
    label->transform()->setLocalScale(Vector3::zero());
    Tween::Scale(label->transform(), 1.0f, 0.1f);
}

void TicketPanel::ShowClaimed(int step, bool isSilver, std::vector<RewardText::Reward> rewards) {
    if (step < 0 || step >= static_cast<int>(rows.size())) return;
    Side& side = isSilver ? rows[step].silver : rows[step].gold;
    side.badge->gameObject()->SetActive(false);
    side.tick->gameObject()->SetActive(true);
    side.tick->transform()->setLocalScale(Vector3::zero());
    Tween::Scale(side.tick->transform(), 1.3f, kPopSeconds).OnComplete([tick = side.tick] {
        if (tick) tick->transform()->setLocalScale(Vector3::one());
    });
    // Each reward floats up over the button in turn.
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        Image* copy = W::Picture("icon_coin", side.button->transform(), {i % 2 ? -100.0f : 0.0f, 60.0f}, {90, 90});
        copy->setRaycastTarget(false);
        const auto kind = static_cast<std::size_t>(rewards[i].type);
        if (kind < rewardSprites.size()) copy->setSprite(rewardSprites[kind]);
        copy->gameObject()->SetActive(false);
        RectTransform* rect = copy->rectTransform();
        Tween::DelayedCall(0.5f * static_cast<float>(i), [copy = Platform::Ref<Image>(copy), rect] {
            if (!copy) return;
            copy->gameObject()->SetActive(true);
            UiTween::AnchorPosY(rect, rect->anchoredPosition().y + kFloatRise, kFloatSeconds);
            UiTween::Fade(copy.get(), 0.0f, 0.5f).SetDelay(1.0f).OnComplete([copy] {
                if (copy) Platform::Object::Destroy(copy->gameObject());
            });
        });
    }
}

void TicketPanel::ShowProgress(TicketManager::ProgressShown shown) {
    if (ticketProgress) ticketProgress->setText(std::to_string(shown.counted) + "/" + std::to_string(shown.required));
    if (lastTicket) lastTicket->setText(std::to_string(shown.step + 1));
    if (ticketProgressSlider && shown.required > 0) {
        ticketProgressSlider->setFillAmount(static_cast<float>(shown.counted) / static_cast<float>(shown.required));
    }
}

} // namespace Ostrel::Scenes
