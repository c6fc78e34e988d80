#include "scenes/EventIcons.h"

#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "scenes/SceneWidgets.h"
#include "ui/ClockRotater.h"
#include "ui/PanelTools.h"
#include "ui/UIManager.h"

#include <string>

namespace Ostrel::Scenes {
using namespace Platform;
using UserInterface::PanelTools;
using UserInterface::UIManager;
using W = SceneWidgets;

namespace {
constexpr Vector2 kCentre{0.5f, 0.5f};
// The columns overlap their entries by a spacing the screen manager picks
// for their number; each entry stands this tall, its icon in the middle.
constexpr float kEntryHeight = 1030.0f;
constexpr Vector2 kIconSize{180, 190};
constexpr float kLockedAlpha = 0.5f;

struct Icon {
    RectTransform* entry = nullptr;
    Button* button = nullptr;
    Image* backing = nullptr;
    Transform* body = nullptr;
};

// An entry of a column: a backing that dims while locked, the picture, and
// a pill under it for the name or the countdown.
Icon MakeIcon(const std::string& name, Transform* column, const std::string& art, bool pressable) {
    Icon icon;
    icon.entry = RectTransform::Create(name, column);
    icon.entry->setSizeDelta({kIconSize.x, kEntryHeight});
    RectTransform* body = W::Anchored("Body", icon.entry->transform(), kCentre, {0, 0}, kIconSize);
    icon.body = body->transform();
    icon.backing = body->gameObject()->AddComponent<Image>();
    icon.backing->setSprite(Sprite::Load("art/ui_button.svg", 100.0f));
    icon.backing->setColor(Color(1, 1, 1, kLockedAlpha));
    if (pressable) {
        icon.button = body->gameObject()->AddComponent<Button>();
        icon.button->setInteractable(false);
    }
    Image* picture = W::Picture(art, icon.body, {0, 10}, {150, 150});
    picture->setRaycastTarget(false);
    return icon;
}

GameObject* Lock(Transform* body) {
    Image* lock = W::Picture("icon_lock", body, {56, -56}, {80, 80});
    lock->setRaycastTarget(false);
    return lock->gameObject();
}

// The pill under an icon: its caption, hidden until unlocked when asked.
GameObject* Pill(const std::string& name, Transform* body, const std::string& text, bool shown, Label** caption) {
    Image* pill = W::Sliced(name, body, "bar_top", {0, -92}, {190, 64});
    pill->setRaycastTarget(false);
    Label* label = W::Caption("Text", pill->transform(), text, {0, 2}, {180, 56}, 34);
    if (caption) *caption = label;
    pill->gameObject()->SetActive(shown);
    return pill->gameObject();
}

// A panel's frame: a backdrop (its child 0) over the whole screen and a
// close control in the corner.
RectTransform* Frame(const std::string& name, Transform* parent, std::function<void()> onClose, Button** close) {
    RectTransform* frame = W::Fill(name, parent);
    RectTransform* backdrop = W::Shade("Backdrop", frame->transform());
    (void)backdrop;
    Button* button = W::IconButton("CloseButton", frame->transform(), "icon_close", {0, 0}, {120, 120}, std::move(onClose));
    RectTransform* rect = button->gameObject()->GetComponent<RectTransform>();
    rect->setAnchors({1, 1}, {1, 1});
    rect->setAnchoredPosition({-100, -300});
    if (close) *close = button;
    frame->gameObject()->SetActive(false);
    return frame;
}
} // namespace

void EventIcons::Build(VerticalLayoutGroup* left, VerticalLayoutGroup* right, Transform* popups, UIManager* ui) {
    for (VerticalLayoutGroup* column : {left, right}) {
        column->setChildAlignment(TextAnchor::UpperCenter);
        column->setChildForceExpandHeight(false);
        column->setChildForceExpandWidth(false);
    }

    // ---- The prize wheel and its panel ------------------------------------------------
    Button* spinClose = nullptr;
    RectTransform* spinPanel = Frame("SpinPanel", popups, [ui] {
        if (ui) ui->CheckDailyRewardPanel(false);
    }, &spinClose);
    Icon spin = MakeIcon("SpinIcon", left->transform(), "icon_wheel", true);
    spin.button->onClick.AddListener([ui] {
        if (ui) ui->CheckDailyRewardPanel(true);
    });
    GameObject* spinLock = Lock(spin.body);
    // The pill under the icon says "Spin" while a turn waits and counts down
    // to the next one otherwise: the wheel puts its idle text on the pill
    // and its countdown on the holder over it, showing one at a time.
    GameObject* spinText = Pill("SpinIconTextHolder", spin.body, "", false, nullptr);
    GameObject* spinDate = W::Anchored("SpinDate", spin.body, kCentre, {0, -92}, {190, 64})->gameObject();
    spinDate->SetActive(false);
    Image* badge = W::Picture("badge_dot", spin.body, {-62, 70}, {56, 56});
    badge->setRaycastTarget(false);
    badge->gameObject()->SetActive(false);

    // ---- The login calendar: always there ------------------------------------------------
    Button* calendarClose = nullptr;
    RectTransform* dailyReward = Frame("DailyRewardPanel", popups, nullptr, &calendarClose);
    calendarClose->onClick.AddListener([panel = Ref<GameObject>(dailyReward->gameObject())] {
        PanelTools::Show(panel, false);
    });
    Icon calendar = MakeIcon("CalendarIcon", left->transform(), "icon_calendar", true);
    calendar.backing->setAlpha(1.0f);
    calendar.button->setInteractable(true);
    calendar.button->onClick.AddListener([panel = Ref<GameObject>(dailyReward->gameObject())] {
        PanelTools::Show(panel, true);
    });
    GameObject* calendarName = Pill("Name", calendar.body, "", true, nullptr);
    W::Text("Name", calendarName->transform(), "UI", "eventCalendar", {0, 2}, {180, 56}, 34, true)
        ->setColor(Color::white());

    // ---- The reward track: its picture shows once unlocked ---------------------------------
    Icon stable = MakeIcon("StableEntry", right->transform(), "icon_track", false);
    stable.backing->setAlpha(1.0f);
    GameObject* stablePicture = stable.body->GetChild(0)->gameObject();
    stablePicture->SetActive(false);
    GameObject* stableLock = W::Picture("icon_lock", stable.body, {0, 10}, {110, 110})->gameObject();
    GameObject* stableDate = Pill("StableDate", stable.body, "--:--", false, nullptr);

    // ---- The ticket event, its clock hand turning, and its panels ----------------------------
    Button* ticketClose = nullptr;
    RectTransform* ticketPanel = Frame("TicketPanel", popups, [ui] {
        if (ui) ui->CheckTicketPanel(false);
    }, &ticketClose);
    Button* buyClose = nullptr;
    RectTransform* buyTicket = Frame("BuyTicketPanel", popups, [ui] {
        if (ui) ui->OpenBuyTicketPanel(false);
    }, &buyClose);
    Icon ticket = MakeIcon("TicketIcon", right->transform(), "icon_ticket", true);
    ticket.button->onClick.AddListener([ui] {
        if (ui) ui->CheckTicketPanel(true);
    });
    GameObject* ticketLock = Lock(ticket.body);
    Label* ticketIconDate = nullptr;
    GameObject* ticketDate = Pill("TicketDate", ticket.body, "--:--", false, &ticketIconDate);
    ticketIconDate->rectTransform()->setAnchoredPosition({18, 2});
    Image* face = W::Picture("clock_face", ticketDate->transform(), {-70, 2}, {56, 56});
    face->setRaycastTarget(false);
    Image* hand = W::Picture("clock_hand", face->transform(), {0, 0}, {56, 56});
    hand->setRaycastTarget(false);
    auto* clock = ticketDate->AddComponent<UserInterface::ClockRotater>();
    clock->ticketClockLine = hand->transform();
    ticketDate->SetActive(false);
    // The clock was set up hidden: it starts turning when its pill shows.

    if (!ui) return;
    W::Wire(ui->spinPanel, spinPanel);
    W::Wire(ui->spinButton, spin.button);
    W::Wire(ui->spinClosedButton, spinClose);
    W::Wire(ui->spinBG, spin.backing);
    W::Wire(ui->spinLock, RectTransform::Of(spinLock));
    W::Wire(ui->spinIconTextHolder, RectTransform::Of(spinText));
    W::Wire(ui->spinDate, RectTransform::Of(spinDate));
    W::Wire(ui->spinNotification, badge);
    W::Wire(ui->dailyRewardPanel, dailyReward);
    W::Wire(ui->stableIcon, RectTransform::Of(stablePicture));
    W::Wire(ui->stabeLock, RectTransform::Of(stableLock));
    W::Wire(ui->stableDate, RectTransform::Of(stableDate));
    W::Wire(ui->ticketPanel, ticketPanel);
    W::Wire(ui->BuyTicketPanel, buyTicket);
    W::Wire(ui->ticketButton, ticket.button);
    W::Wire(ui->ticketBG, ticket.backing);
    W::Wire(ui->ticketLock, RectTransform::Of(ticketLock));
    W::Wire(ui->ticketDate, RectTransform::Of(ticketDate));
    W::Wire(ui->TicketIconDate, ticketIconDate);
}

} // namespace Ostrel::Scenes
