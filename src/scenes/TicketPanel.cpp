/*
 * Draws the ticket list, a header with the key count and one row per step with a silver and a gold
 * button, and animates what TicketManager reports. Build lays out the widgets and wires presses to
 * the manager, which decides what a press does. The answers come back as events, attached only
 * while the panel is enabled. Refresh redraws the rows from the manager's state, while the other
 * handlers play single effects such as a claim, a frame or a connector filling. Rows are indexed
 * by the zero-based step throughout.
 */
#include "scenes/TicketPanel.h"

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LocalizeStringEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTween.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "events/SoundManagerEvents.h"
#include "foundation/Helper.h"
#include "rewards/RewardSlot.h"
#include "rewards/RewardText.h"
#include "scenes/RewardScreens.h"
#include "scenes/SceneWidgets.h"

namespace Ostrel::Scenes {

using Platform::Button;
using Platform::Color;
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

// Also the connector's height, so each connector spans its row from top to bottom.
constexpr float kRowHeight = 230.0f;
constexpr float kPopSeconds = 0.2f;
// Matches the fade in ShowClaimed, which waits 1.0 s and runs 0.5 s, so a reward vanishes just as
// it stops rising.
constexpr float kFloatSeconds = 1.5f;
constexpr float kFloatRise = 220.0f;

// Returns its argument so that it can wrap the call that makes the image.
Image* Hidden(Image* image) {
    image->gameObject()->SetActive(false);
    image->setRaycastTarget(false);
    return image;
}

// Builds one button of a row. The images laid over it take no raycasts, so a press on them still
// reaches the button's face.
TicketPanel::Side BuildSide(Transform* row, const char* name, const char* frame, float x, bool gold) {
    TicketPanel::Side side;
    Image* back = W::Sliced(name, row, frame, {x, 0}, {300, 190});
    // The button's face takes the press.
    back->setRaycastTarget(true);
    side.button = back->gameObject()->AddComponent<Button>();
    side.picture = W::Picture("icon_coin", back->transform(), {0, 20}, {110, 110});
    side.picture->setRaycastTarget(false);
    side.amount = W::Caption("Amount", back->transform(), "", {0, -60}, {260, 60}, 40);
    side.tick = Hidden(W::Picture("icon_check", back->transform(), {100, 55}, {80, 80}));
    side.badge = Hidden(W::Picture("booster_badge", back->transform(), {-110, 65}, {60, 60}));
    // The silver side's lock stays null, which is why users of lock test it first.
    if (gold) side.lock = W::Picture("icon_lock", back->transform(), {0, 0}, {120, 120});
    if (side.lock) side.lock->setRaycastTarget(false);
    return side;
}

// Animates only the change from hidden to shown. Refresh may call this many times for a badge that
// is already up without making it pop again; hiding is immediate.
void Pop(Image* image, bool on) {
    if (!image) return;
    const bool was = image->gameObject()->activeSelf();
    image->gameObject()->SetActive(on);
    if (on && !was) {
        image->transform()->setLocalScale(Vector3::zero());
        Tween::Scale(image->transform(), 1.0f, kPopSeconds).SetEase(Ease::OutBack);
    }
}

// The short time is for a frame that is simply displayed, the long one for a frame that opens or
// closes.
constexpr float kFrameShowSeconds = 0.25f;
constexpr float kFrameMoveSeconds = 1.0f;
// The popup stands over the row's two buttons, its point on the pressed
// one's top.
constexpr float kInfoRise = 215.0f;
// The midpoint of the two buttons: (-120 + 250) / 2 = 65. The step frame is centred on the same x.
constexpr float kInfoCentre = 65.0f;
// The button centres within a row, used both to place the buttons and to aim the popup's pointer.
constexpr float kSilverX = -120.0f;
constexpr float kGoldX = 250.0f;

// A line of the popup: its picture and its text.
void InfoLine(Transform* parent, const char* name, const char* art, const char* entry) {
    RectTransform* content = W::Fill(name, parent);
    W::Picture(art, content->transform(), {-250, 0}, {100, 100});
    W::Text("Text", content->transform(), "UI", entry, {60, 0}, {500, 200}, 40, true)->setColor(Color::white());
    // Each content starts hidden; ShowInfo turns on just the one it picks.
    content->gameObject()->SetActive(false);
}

// The information popup a refused press shows: 0 the already-claimed
// content, 1 the locked one, 2 to 6 what a chest of that many pieces holds
// (its title, then its slots), 7 the gold-pass one. A press closes it.
GameObject* InfoPanel(Transform* parent) {
    Image* bubble = W::Picture("ticket_info_bubble", parent, {0, 0}, {700, 250});
    bubble->gameObject()->setName("TicketInfoPanel");
    // The order in which children are added below is their content number, since ShowInfo picks
    // them with GetChild. The pointer goes in after them so that it shifts none.
    Transform* at = bubble->transform();
    InfoLine(at, "Claimed", "icon_check", "ticketInfoClaimed");
    InfoLine(at, "Locked", "icon_lock", "ticketInfoLocked");
    for (int n = 2; n <= TicketPanel::kInfoMaxPieces; ++n) {
        // Two lines stand before the layouts, so the layout for n pieces is child n.
        RectTransform* layout = W::Fill("Layout" + std::to_string(n), at);
        // The title is child 0 of its layout, so the slot for piece k is child k + 1.
        W::Text("Title", layout->transform(), "UI", "ticketInfoChest", {0, 80}, {640, 60}, 36, true)
            ->setColor(Color::white());
        for (int k = 0; k < n; ++k) {
            // Centres the slots 108 apart: three stand at -108, 0 and 108, six run from -270 to
            // 270.
            RewardScreens::Slot(layout->transform(), {(k - (n - 1) * 0.5f) * 108.0f, 0}, 96);
        }
        layout->gameObject()->SetActive(false);
    }
    InfoLine(at, "GoldPass", "icon_ticket", "ticketInfoGoldPass");
    // Its point, moved under the pressed button.
    W::Picture("ticket_info_pointer", at, {0, -140}, {64, 40});
    // Drawn over the rows after its own; a press on it closes it.
    at->gameObject()->AddComponent<Platform::Canvas>()->setOverrideSorting(true);
    bubble->setRaycastTarget(true);
    bubble->gameObject()->AddComponent<Button>();
    // This template stays hidden; ShowInfo activates copies of it.
    bubble->gameObject()->SetActive(false);
    return bubble->gameObject();
}

} // namespace

// Both buttons may be null, in which case the purchase listener or the notification badge is left
// out.
TicketPanel* TicketPanel::Build(Transform* content, Button* openButton, Button* buyButton) {
    auto* panel = content->gameObject()->AddComponent<TicketPanel>();
    if (buyButton) {
        buyButton->onClick.AddListener([panel] {
            // The manager is looked up at press time, so a press without one does nothing.
            if (TicketManager* manager = panel->Manager()) manager->BuyGoldTicket();
        });
    }
    panel->ticketOpenButton = openButton;
    if (openButton) {
        panel->notificationImg = Hidden(W::Picture("booster_badge", openButton->transform(), {60, 60}, {56, 56}));
    }
    const RewardSO pictures = RewardScreens::Pictures();
    // Kept as members because rewards are drawn again long after Build, in the rows, the popup and
    // the claim effect.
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
    // A filled image shows only the part given by its fill amount, from 0 to 1, so progress needs
    // no resizing.
    fill->setType(Image::Type::Filled);
    fill->setFillMethod(Image::FillMethod::Horizontal);
    fill->setFillAmount(0);
    panel->ticketProgressSlider = fill;
    panel->ticketProgress = W::Caption("TicketProgress", bar->transform(), "0/1", {0, 0}, {400, 60}, 42);
    // Under the header, which no layout moves: the popup's template.
    panel->ticketInfoPanel = InfoPanel(header->transform());
    panel->greenStarSprite = Sprite::Load("art/ticket_star_green.svg", 100.0f);
    panel->greyStarSprite = Sprite::Load("art/ticket_star_grey.svg", 100.0f);

    // One row per step in order, so an index into rows is the step itself; names and labels show
    // step + 1.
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
        W::Caption("StepNumber", at, std::to_string(step + 1), {-430, 25}, {100, 70}, 44);
        row.star = W::Picture("ticket_star_grey", at, {-430, -55}, {64, 64});
        row.star->setRaycastTarget(false);
        row.silver = BuildSide(at, "SilverTicket", "button_blue", kSilverX, false);
        row.gold = BuildSide(at, "GoldTicket", "button_orange", kGoldX, true);
        // The frame round both buttons, its fills running along top and bottom.
        row.frame = W::Sliced("StepFrame", at, "ticket_step_frame", {65, 0}, {690, 218});
        row.frame->setRaycastTarget(false);
        for (float y : {104.0f, -104.0f}) {
            Image* fill = W::Sliced("FrameFill", row.frame->transform(), "button_orange", {0, y}, {630, 12});
            fill->setType(Image::Type::Filled);
            fill->setFillMethod(Image::FillMethod::Horizontal);
            fill->setFillAmount(0);
            fill->setRaycastTarget(false);
            // Both strips are kept together, as ShowFrame runs them as one.
            row.frameFills.emplace_back(fill);
        }
        row.frame->gameObject()->SetActive(false);
        // The step is captured by value, so each listener keeps its own row's number after the
        // loop moves on.
        row.silver.button->onClick.AddListener([panel, step] {
            if (TicketManager* manager = panel->Manager()) manager->DistributeSilverTicket(step);
        });
        row.gold.button->onClick.AddListener([panel, step] {
            if (TicketManager* manager = panel->Manager()) manager->DistributeGoldTicket(step);
        });
        // Stores a copy. The local row ends with this pass, which is why the listeners hold the
        // panel and the step instead of its address.
        panel->rows.push_back(row);
    }
    return panel;
}

// Searches afresh on each call and may return null, so callers check the result.
TicketManager* TicketPanel::Manager() const { return Platform::Object::FindObjectOfType<TicketManager>(true); }

void TicketPanel::OnEnable() {
    TicketManager::OnTicketStateChanged.attach(this, &TicketPanel::Refresh);
    TicketManager::OnTicketInfo.attach(this, &TicketPanel::ShowInfo);
    TicketManager::OnTicketClaimed.attach(this, &TicketPanel::ShowClaimed);
    TicketManager::OnTicketProgress.attach(this, &TicketPanel::ShowProgress);
    TicketManager::OnTicketFrame.attach(this, &TicketPanel::ShowFrame);
    TicketManager::OnTicketStepCounted.attach(this, &TicketPanel::PunchProgress);
    TicketManager::OnTicketConnectorFilled.attach(this, &TicketPanel::FillConnector);
    // An opening of the ticket panel closes the popups of the last one.
    DestroyTicketInfoPanels();
    // Events raised while the panel was disabled were not heard, so the rows are redrawn from the
    // manager's current state.
    Refresh();
}

// Undoes each attach of OnEnable; an event added there needs its line here too.
void TicketPanel::OnDisable() {
    TicketManager::OnTicketStateChanged.detachAll(this);
    TicketManager::OnTicketInfo.detachAll(this);
    TicketManager::OnTicketClaimed.detachAll(this);
    TicketManager::OnTicketProgress.detachAll(this);
    TicketManager::OnTicketFrame.detachAll(this);
    TicketManager::OnTicketStepCounted.detachAll(this);
    TicketManager::OnTicketConnectorFilled.detachAll(this);
}

// Draws a reward text on one button. Empty text, or text that gives no reward, leaves the button
// as it was.
void TicketPanel::DrawReward(Side& side, const std::string& text) {
    if (text.empty()) return;
    if (RewardText::IsChest(text)) {
        const int chest = RewardText::ChestIndex(text);
        if (chest >= 0 && chest < static_cast<int>(chestSprites.size())) side.picture->setSprite(chestSprites[chest]);
        // A chest shows no single amount.
        side.amount->gameObject()->SetActive(false);
        return;
    }
    const auto reward = RewardText::Single(text);
    if (!reward) return;
    const auto kind = static_cast<std::size_t>(reward->type);
    if (kind < rewardSprites.size()) side.picture->setSprite(rewardSprites[kind]);
    // Switched back on because an earlier chest may have hidden it.
    side.amount->gameObject()->SetActive(true);
    side.amount->setText(RewardText::Label(*reward));
}

// Safe to repeat: it sets each row from the manager's state and adds nothing to the scene.
void TicketPanel::Refresh() {
    TicketManager* manager = Manager();
    if (!manager) return;
    // The badge changes only while the event's button can be pressed.
    if (notificationImg && ticketOpenButton && ticketOpenButton->interactable()) {
        notificationImg->gameObject()->SetActive(manager->CanUnlockNext());
    }
    // The list scrolls to the rows the opening's counting is at.
    if (manager->contains.size() != rows.size()) {
        manager->contains.clear();
        for (const Row& row : rows) manager->contains.push_back(row.rect);
    }
    for (int step = 0; step < static_cast<int>(rows.size()); ++step) {
        Row& row = rows[step];
        // Open and passed can differ while counting runs. With ticketStep 4 and connectorsShown 2,
        // rows 0 to 3 are open, but only rows 0 and 1 have a full connector and a green star.
        const bool open = step < manager->ticketStep;
        // Connectors the counting has not reached yet fill as it passes them.
        const bool passed = step < manager->connectorsShown;
        // A fill still running from FillConnector would overwrite the amount set next.
        Tween::KillTarget(row.connector.get());
        row.connector->setFillAmount(passed ? 1.0f : 0.0f);
        row.star->setSprite(passed ? greenStarSprite : greyStarSprite);
        // The reward lists may be shorter than the rows; a row past their end keeps its look.
        if (step < static_cast<int>(manager->silver.size())) DrawReward(row.silver, manager->silver[step]);
        if (step < static_cast<int>(manager->gold.size())) DrawReward(row.gold, manager->gold[step]);
        const std::string silverFlag = TicketManager::FlagAt(manager->silverTicketStep, step);
        const std::string goldFlag = TicketManager::FlagAt(manager->goldTicketStep, step);
        // The ticks are the stored flags, whenever they were claimed.
        row.silver.tick->gameObject()->SetActive(silverFlag == "1");
        row.gold.tick->gameObject()->SetActive(goldFlag == "1");
        // A badge marks an open step whose flag is "0". The gold side also needs the pass to be
        // activated.
        Pop(row.silver.badge.get(), open && silverFlag == "0");
        Pop(row.gold.badge.get(), open && goldFlag == "0" && manager->isActivated);
        if (row.gold.lock) row.gold.lock->gameObject()->SetActive(!manager->isActivated);
    }
}

void TicketPanel::DestroyTicketInfoPanels() {
    for (const auto& open : ticketInfoList) {
        // An entry may already be gone, so each reference is tested before use.
        if (open) Platform::Object::Destroy(open.get());
    }
    ticketInfoList.clear();
}

// Copies the popup template onto the pressed row, aims and sorts it, then picks one content and,
// for a chest, fills its slots.
void TicketPanel::ShowInfo(int step, bool isSilver, TicketManager::TicketInfo info) {
    // One popup at a time.
    DestroyTicketInfoPanels();
    TicketManager* manager = Manager();
    if (!manager || !ticketInfoPanel || step < 0 || step >= static_cast<int>(rows.size())) return;
    GameObject* popup = Platform::Object::Instantiate(ticketInfoPanel.get(), rows[step].rect->transform());
    // Listed at once, so the next popup, a press or a new opening can remove it.
    ticketInfoList.emplace_back(popup);
    popup->SetActive(true);
    RectTransform* rect = RectTransform::Of(popup);
    rect->setAnchoredPosition({kInfoCentre, kInfoRise});
    if (Transform* point = popup->transform()->Find("ticket_info_pointer")) {
        // The pointer's x is relative to the popup's centre: silver gives -120 - 65 = -185, gold
        // 250 - 65 = 185.
        RectTransform::Of(point->gameObject())->setAnchoredPosition({(isSilver ? kSilverX : kGoldX) - kInfoCentre, -140});
    }
    if (auto* own = popup->GetComponent<Platform::Canvas>()) {
        if (auto* under = rows[step].rect->gameObject()->GetComponentInParent<Platform::Canvas>()) {
            own->setSortingLayerName(under->sortingLayerName());
            // One above the canvas the row is drawn in, on the same layer, so the popup covers the
            // neighbouring rows.
            own->setSortingOrder(under->sortingOrder() + 1);
        }
    }
    rect->transform()->setLocalScale(Vector3::zero());
    Tween::Scale(rect->transform(), 1.0f, 0.1f);
    if (auto* close = popup->GetComponent<Button>()) {
        close->onClick.AddListener([this] { DestroyTicketInfoPanels(); });
    }

    // The content number when no chest is shown; a reason other than Claimed or GoldPass falls to
    // the locked line.
    int content = info == TicketManager::TicketInfo::Claimed    ? kInfoClaimed
                  : info == TicketManager::TicketInfo::GoldPass ? kInfoGoldPass
                                                                : kInfoLocked;
    // A locked chest shows what it holds instead.
    const std::vector<std::string>& texts = isSilver ? manager->silver : manager->gold;
    const std::string text = step < static_cast<int>(texts.size()) ? texts[step] : std::string();
    const int pieces = static_cast<int>(RewardText::Pieces(text).size());
    // Applies only to a step not yet open. Three pieces select content 3, the layout with three
    // slots; a single piece, or more than the largest layout holds, keeps the plain line.
    if (step >= manager->ticketStep && pieces > 1 && pieces <= kInfoMaxPieces) content = pieces;
    Transform* at = popup->transform();
    if (content >= at->childCount()) return;
    Transform* shown = at->GetChild(content);
    shown->gameObject()->SetActive(true);
    // The plain lines are complete as built; only a chest layout has slots to fill.
    if (content < 2 || content > kInfoMaxPieces) return;
    RewardSO pictures;
    pictures.rewardSprites = rewardSprites;
    pictures.chestSprites = chestSprites;
    const std::vector<std::string> each = RewardText::Pieces(text);
    for (int k = 0; k < pieces && k + 1 < shown->childCount(); ++k) {
        GameObject* slot = shown->GetChild(k + 1)->gameObject();
        const auto reward = RewardText::Single(each[k]);
        // A piece that gives no reward, or an amount of zero or less, hides its slot; the others
        // keep their places.
        slot->SetActive(reward && reward->amount > 0);
        if (reward && reward->amount > 0) Rewards::RewardSlot::Show(slot, *reward, pictures);
    }
}

// Plays the claim's effect only: the tick replaces the badge and the rewards float up. The stored
// flags are the manager's, and Refresh reads them.
void TicketPanel::ShowClaimed(int step, bool isSilver, std::vector<RewardText::Reward> rewards) {
    if (step < 0 || step >= static_cast<int>(rows.size())) return;
    Side& side = isSilver ? rows[step].silver : rows[step].gold;
    side.badge->gameObject()->SetActive(false);
    side.tick->gameObject()->SetActive(true);
    side.tick->transform()->setLocalScale(Vector3::zero());
    // Grows past full size to 1.3 and then snaps to 1. The captured reference is tested because
    // the tick may be gone by then.
    Tween::Scale(side.tick->transform(), 1.3f, kPopSeconds).OnComplete([tick = side.tick] {
        if (tick) tick->transform()->setLocalScale(Vector3::one());
    });
    // Each reward floats up over the button in turn.
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        // Odd rewards start 100 to the left, so two that follow each other don't rise on the same
        // path.
        Image* copy = W::Picture("icon_coin", side.button->transform(), {i % 2 ? -100.0f : 0.0f, 60.0f}, {90, 90});
        copy->setRaycastTarget(false);
        const auto kind = static_cast<std::size_t>(rewards[i].type);
        if (kind < rewardSprites.size()) copy->setSprite(rewardSprites[kind]);
        copy->gameObject()->SetActive(false);
        RectTransform* rect = copy->rectTransform();
        // Starts are half a second apart: three rewards begin at 0, 0.5 and 1.0 s, and the last is
        // gone at 2.5 s. Until its turn each copy stays hidden.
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
    // With nothing required there is no ratio, so the bar keeps its fill while the texts still
    // change. Otherwise 3 of 4 gives 0.75; the float casts stop integer division from giving 0.
    if (ticketProgressSlider && shown.required > 0) {
        ticketProgressSlider->setFillAmount(static_cast<float>(shown.counted) / static_cast<float>(shown.required));
    }
}

// Display settles every row at once, so a row number outside the list hides all the frames. The
// other moves touch a single row and ignore such a number.
void TicketPanel::ShowFrame(int row, TicketManager::FrameMove move) {
    using Move = TicketManager::FrameMove;
    auto run = [](Row& at, float from, float to, float seconds) {
        for (const auto& fill : at.frameFills) {
            if (!fill) continue;
            fill->gameObject()->SetActive(true);
            // The old run is stopped before the start amount is set, or it would go on writing
            // over the new one.
            Tween::KillTarget(fill.get());
            fill->setFillAmount(from);
            UiTween::FillAmount(fill.get(), to, seconds);
        }
    };
    if (move == Move::Display) {
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            const bool on = i == row;
            // A close still running hides nothing after this.
            Tween::KillTarget(rows[i].frame.get());
            rows[i].frame->gameObject()->SetActive(on);
            if (on) run(rows[i], 0.0f, 1.0f, kFrameShowSeconds);
        }
        return;
    }
    if (row < 0 || row >= static_cast<int>(rows.size())) return;
    Row& at = rows[row];
    // Also cancels the delayed hide of an earlier close, so a frame opened again stays visible.
    Tween::KillTarget(at.frame.get());
    if (move == Move::Open) {
        at.frame->gameObject()->SetActive(true);
        run(at, 0.0f, 1.0f, kFrameMoveSeconds);
        return;
    }
    run(at, 1.0f, 0.0f, kFrameMoveSeconds);
    // Hides the frame when its fills have run back to empty. The call is tied to the frame as its
    // target, which is what lets the KillTarget calls above cancel it.
    Tween::DelayedCall(kFrameMoveSeconds, [frame = at.frame] {
        if (frame) frame->gameObject()->SetActive(false);
    }).SetTarget(at.frame.get());
}

// The sound plays for each counted step, even when there is no progress text to punch.
void TicketPanel::PunchProgress(int) {
    Sound::SoundManagerEvents::onSFX.raise(Enums::SoundType::UITicketSlider, 1.0f);
    if (!ticketProgress) return;
    // The text's parent is the bar, so the bar, its fill and the text jump together.
    Transform* bar = ticketProgress->transform()->parent();
    // Ends a punch still running on the bar, so quick counts don't pile one scale change on
    // another.
    Tween::KillTarget(bar, true);
    Platform::PunchOptions punch;
    punch.vibrato = 5;
    Tween::PunchScale(bar, {0.1f, 0.1f, 0.0f}, 0.1f, punch);
}

// Empties the step's connector and fills it over the manager's connector time. The star turns
// green only once the fill completes, with its own sound and punch.
void TicketPanel::FillConnector(int step) {
    if (step < 0 || step >= static_cast<int>(rows.size())) return;
    Row& row = rows[step];
    Tween::KillTarget(row.connector.get());
    row.connector->setFillAmount(0.0f);
    // The connector is named as the tween's target so that Refresh, or a second call here, can
    // find and stop it.
    UiTween::FillAmount(row.connector.get(), 1.0f, TicketManager::kConnectorSeconds)
        .SetTarget(row.connector.get())
        .OnComplete([this, star = row.star] {
            if (!star) return;
            star->setSprite(greenStarSprite);
            Sound::SoundManagerEvents::onSFX.raise(Enums::SoundType::UITicketMidStarSlider, 1.0f);
            // Starts the punch from rest size, whatever scale an earlier one left.
            star->transform()->setLocalScale(Vector3::one());
            Platform::PunchOptions punch;
            punch.vibrato = 3;
            Tween::PunchScale(star->transform(), {0.3f, 0.3f, 0.0f}, 0.3f, punch);
        });
}

} // namespace Ostrel::Scenes
