/*
 * Keeps the stock of the five jokers, draws their bar and runs the dark overlay that is up while a
 * chosen joker is being used. SeletJoker leads either to the overlay or to the offer to buy more;
 * a use comes back through onJokerCount, which closes the overlay and takes one from the stock.
 * Uses and grants go through the joker's own field queue, and the shown count follows once the
 * write is confirmed. Jokers() holds each joker's constants and PartsOf finds its fields, so the
 * other methods treat all five alike. Stock and open_ are indexed by the enum value minus one, so
 * the jokers' values have to run from 1 in table order.
 */
#include "progression/JokerManager.h"

#include "board/LevelSO.h"
#include "events/BoardEvents.h"
#include "events/DataBaseManagerEvents.h"
#include "events/GameManagerEvents.h"
#include "events/LevelManagerEvents.h"
#include "events/LocalizationManagerEvents.h"
#include "events/ShopManagerEvents.h"
#include "events/TutorialManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "foundation/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiTween.h"
#include "progression/LevelManager.h"

#include <algorithm>
#include <initializer_list>

namespace Ostrel::Joker {

using Enums::Items;
using Platform::FieldMap;
using Platform::FieldValue;
using Platform::GameObject;
using Platform::Log;
using Platform::Routine;
using UserInterface::UIManagerEvents;

namespace {

// For loops that need no more than the type. A joker left out here would keep its dark panel and
// its lesson marks.
constexpr JokerManager::JokerType kAll[] = {JokerManager::JokerType::Hammer, JokerManager::JokerType::Vertical,
                                            JokerManager::JokerType::Horizontal, JokerManager::JokerType::Shuffle,
                                            JokerManager::JokerType::Slide};

// Scene references can be unset, so null is accepted and skipped, here and in Enable.
void Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Switches the component while its object stays active. Lessons hide the badge this way; see
// SetJokerTutorial.
template <class C>
void Enable(C* component, bool on) {
    if (component) component->setEnabled(on);
}

void ShowNoInternet() {
    if (auto* manager = GameManager::GameManager::instance.get()) {
        manager->ShowWriteFailurePanel();
    }
}

// The level being played (1-based); 0 when no level is known.
int CurrentLevelNumber() {
    const auto level = Level::LevelManagerEvents::onSetLevel.raise();
    // 0 equals no joker's lesson level, so a use without a known level is charged like any other.
    return level ? level->level : 0;
}

} // namespace

// ===== Jokers =====

const std::array<JokerManager::JokerInfo, 5>& JokerManager::Jokers() {
    // The order of the rows matters, not just their content: SetJokerTutorial steps back one row
    // to find the previous lesson, and SetJokerTutorialNextStep takes the rows before a lesson as
    // the jokers already open, which needs lesson levels that rise down the table. The array is
    // static, so pointers to its rows can be kept and compared for the whole run.
    static const std::array<JokerInfo, 5> jokers{{
        {JokerType::Hammer, "uhc", Items::JokerHammer, 8, TutorialType::JokerHammmer, "bubbleHammer",
         "bubbleHammerInfo", 1900},
        {JokerType::Vertical, "uvrc", Items::JokerVertical, 13, TutorialType::JokerShower, "bubbleShower",
         "bubbleShowerInfo", 3900},
        {JokerType::Horizontal, "uhrc", Items::JokerHorizontal, 16, TutorialType::JokerBrash, "bubbleToothbrush",
         "bubbleToothbrushInfo", 3900},
        {JokerType::Shuffle, "ushufflec", Items::JokerShuffle, 20, TutorialType::JokerShuffle, "bubbleMixer",
         "bubbleMixerInfo", 1900},
        {JokerType::Slide, "usc", Items::JokerSlide, 24, TutorialType::JokerSlide, "bubbleGlove", "bubbleGloveInfo",
         2400},
    }};
    return jokers;
}

// Null for JokerType::Null and for numbers that name no joker. It is the test to make before
// PartsOf or an index built from the type.
const JokerManager::JokerInfo* JokerManager::Info(JokerType type) {
    for (const JokerInfo& info : Jokers()) {
        if (info.type == type) return &info;
    }
    return nullptr;
}

// Null for an item that is not a joker, which lets the shop's item events pass by without effect.
const JokerManager::JokerInfo* JokerManager::InfoOf(Items items) {
    for (const JokerInfo& info : Jokers()) {
        if (info.items == items) return &info;
    }
    return nullptr;
}

// Hands back references to the joker's own fields, not copies: assigning to count in the result
// changes the stock itself.
JokerManager::Parts JokerManager::PartsOf(JokerType type) {
    // Where each joker's stock and parts live among the fields.
    struct Members {
        JokerType type;
        int JokerManager::*count;
        Ref<Platform::Button> JokerManager::*button;
        Ref<Platform::Label> JokerManager::*text;
        std::shared_ptr<Platform::Sprite> JokerManager::*sprite;
        Ref<GameObject> JokerManager::*lockSprite;
        Ref<GameObject> JokerManager::*plusButton;
        Ref<Platform::Image> JokerManager::*redCircle;
        Ref<GameObject> JokerManager::*shadowMask;
        Ref<GameObject> JokerManager::*freeText;
        Ref<GameObject> JokerManager::*darkPanel;
        Backend::UserFieldQueue JokerManager::*queue;
    };
    using M = JokerManager;
    // Pointers to members rather than to fields, so that one static table serves any instance;
    // this is applied to them at the return.
    static const Members members[] = {
        {JokerType::Hammer, &M::hammerCount, &M::hammerButton, &M::hammerText, &M::hammerSprite,
         &M::hammerlockSprite, &M::hammerPlusButton, &M::hammerRedCircleIMG, &M::hammerShadowMask,
         &M::hammerFreeText, &M::darkHammerPanel, &M::hammerQueue_},
        {JokerType::Vertical, &M::verticalCount, &M::verticalButton, &M::verticalText, &M::verticalSprite,
         &M::verticallockSprite, &M::verticalPlusButton, &M::verticalRedCircleIMG, &M::verticalShadowMask,
         &M::verticalFreeText, &M::darkVerticalPanel, &M::verticalQueue_},
        {JokerType::Horizontal, &M::horizontalCount, &M::horizontalButton, &M::horizontalText,
         &M::horizontalSprite, &M::horizontallockSprite, &M::horizontalPlusButton, &M::horizontalRedCircleIMG,
         &M::horizontalShadowMask, &M::horizontalFreeText, &M::darkHorizontalPanel, &M::horizontalQueue_},
        {JokerType::Shuffle, &M::shuffleCount, &M::shuffleButton, &M::shuffleText, &M::shuffleSprite,
         &M::shufflelockSprite, &M::shufflePlusButton, &M::shuffleRedCircleIMG, &M::shuffleShadowMask,
         &M::shuffleFreeText, &M::darkShufflePanel, &M::shuffleQueue_},
        {JokerType::Slide, &M::slideCount, &M::slideButton, &M::slideText, &M::slidesprite, &M::slidelockSprite,
         &M::slidePlusButton, &M::slideRedCircleIMG, &M::slideShadowMask, &M::slideFreeText, &M::darkSlidePanel,
         &M::slideQueue_},
    };
    // Null and unknown numbers fall back to the hammer's; callers check Info first.
    const Members* m = &members[0];
    for (const Members& entry : members) {
        if (entry.type == type) m = &entry;
    }
    // Filled by position, so this order has to match the fields of Parts.
    return {this->*m->count,     this->*m->button,    this->*m->text,       this->*m->sprite,
            this->*m->lockSprite, this->*m->plusButton, this->*m->redCircle, this->*m->shadowMask,
            this->*m->freeText,  this->*m->darkPanel, this->*m->queue};
}

// PartsOf is not const, so this const reader keeps a small table of its own, ordered by enum
// value: the value 2 reads entry 1, the vertical joker.
int JokerManager::Stock(JokerType type) const {
    static constexpr int JokerManager::*counts[] = {&JokerManager::hammerCount, &JokerManager::verticalCount,
                                                    &JokerManager::horizontalCount, &JokerManager::shuffleCount,
                                                    &JokerManager::slideCount};
    // Info is asked first, so a type that names no joker gives 0 before an index is formed from
    // it.
    return Info(type) ? this->*counts[static_cast<int>(type) - 1] : 0;
}

// ===== Lifecycle =====

void JokerManager::OnEnable() {
    DataBaseManagerEvents::OnDataLoaded.attach(this, &JokerManager::HandleJokerDataLoaded);
    onJokerCount.attach(this, &JokerManager::CheckJokerCount);
    onJokerSprite.attach(this, &JokerManager::SetJokerSprite);
    OnSetJokerDarkPanel.attach(this, &JokerManager::SetDarkPanel);
    Shop::ShopManagerEvents::OnGameUpdateItemQuantity.attach(this, &JokerManager::UpdateItemQuantity);
    Shop::ShopManagerEvents::OnGrantItemOnce.attach(this, &JokerManager::GrantItemOnce);
    OnJokerTutorial.attach(this, &JokerManager::SetJokerTutorial);
    OnJokerTutorialNextStep.attach(this, &JokerManager::SetJokerTutorialNextStep);
    GameManager::GameManagerEvents::OnResetValue.attach(this, &JokerManager::OnResetValue);
}

// Mirrors OnEnable line by line. An event added there has to be detached here too, or it would go
// on calling a disabled component.
void JokerManager::OnDisable() {
    DataBaseManagerEvents::OnDataLoaded.detach(this, &JokerManager::HandleJokerDataLoaded);
    onJokerCount.detach(this, &JokerManager::CheckJokerCount);
    onJokerSprite.detach(this, &JokerManager::SetJokerSprite);
    OnSetJokerDarkPanel.detach(this, &JokerManager::SetDarkPanel);
    Shop::ShopManagerEvents::OnGameUpdateItemQuantity.detach(this, &JokerManager::UpdateItemQuantity);
    Shop::ShopManagerEvents::OnGrantItemOnce.detach(this, &JokerManager::GrantItemOnce);
    OnJokerTutorial.detach(this, &JokerManager::SetJokerTutorial);
    OnJokerTutorialNextStep.detach(this, &JokerManager::SetJokerTutorialNextStep);
    GameManager::GameManagerEvents::OnResetValue.detach(this, &JokerManager::OnResetValue);
}

// ===== Loading =====

void JokerManager::HandleJokerDataLoaded(const FieldMap& userData) {
    for (const JokerInfo& info : Jokers()) {
        const std::string key = std::string(kGroup) + "/" + info.field;
        // Done before the stock is looked at, so also for a joker with none stored: a once-only
        // grant can arrive soon after the load and has to be checked against these lists.
        PartsOf(info.type).queue.LoadGrants(userData);
        if (userData.find(key) == userData.end()) {
            // The default is not put into memory here; the count changes when the delayed write is
            // confirmed.
            StartCoroutine(WriteDefault(info.type, kDefaultStock, false));
            continue;
        }
        // A stored stock that is not a number is reported and left alone,
        // rather than written over.
        if (const auto stored = Level::LevelManager::ReadInt(userData, key)) {
            PartsOf(info.type).count = *stored;
            ShowStock(info.type);
        }
    }
}

Routine JokerManager::WriteDefault(JokerType type, int count, bool atLeast) {
    co_await Platform::WaitForSeconds{kDefaultWriteDelay};
    // Points into the static table, so the callback below can still use it long after this
    // coroutine has ended.
    const JokerInfo* info = Info(type);
    // A lesson tops the stock up; a player who holds more keeps them. A
    // missing stock starts at 0 in memory, so the load's default adds to
    // what a grant landed meanwhile (a purchase delivered at start) rather
    // than writing over it.
    PartsOf(type).queue.Push(
        [count, atLeast](std::int64_t confirmed) -> std::optional<std::int64_t> {
            // With a count of 3, a confirmed stock of 1 is raised to 3, while a stock of 5 returns
            // nothing and is left alone.
            if (atLeast) return confirmed >= count ? std::nullopt : std::optional<std::int64_t>(count);
            // With a count of 3, a grant of 2 that landed first makes this 5.
            return confirmed + count;
        },
        [this, type, info](bool ok, std::int64_t written) {
            if (!ok) {
                Log::Error(std::string("Failed to update joker ") + info->field);
                return;
            }
            // Takes the value that was written, not the default passed in, since the two differ
            // when a grant came first.
            PartsOf(type).count = static_cast<int>(written);
            ShowStock(type);
        });
}

void JokerManager::OnResetValue(const std::string& groupName, const std::string& fieldName, const FieldValue& value) {
    if (groupName != kGroup) return;
    for (const JokerInfo& info : Jokers()) {
        if (fieldName != info.field) continue;
        // ReadInt works on a map, so the single value is wrapped in one. It then passes the same
        // number check as at the load, and a value that is not a number leaves the stock
        // unchanged.
        const FieldMap one{{fieldName, value}};
        if (const auto number = Level::LevelManager::ReadInt(one, fieldName)) {
            PartsOf(info.type).count = *number;
            ShowStock(info.type);
        }
    }
}

// ===== Stock =====

void JokerManager::SetJokerPlusButton(int jokerCount, GameObject* plusButton, Platform::Label* text,
                                      Platform::Image* redCircle) {
    // The plus mark and the count badge exclude each other: a stock of 0 shows the plus alone, a
    // stock of 3 the label and its circle.
    const bool empty = jokerCount == 0;
    Show(plusButton, empty);
    if (text) Show(text->gameObject(), !empty);
    if (redCircle) Show(redCircle->gameObject(), !empty);
}

void JokerManager::ShowStock(JokerType type) {
    Parts parts = PartsOf(type);
    // Set for a locked joker too, because SetOpen later shows the label without writing its text.
    if (parts.text) parts.text->setText(std::to_string(parts.count));
    // A locked joker shows neither badge nor plus mark, whatever its stock.
    if (!open_[static_cast<std::size_t>(type) - 1]) return;
    SetJokerPlusButton(parts.count, parts.plusButton.get(), parts.text.get(), parts.redCircle.get());
}

// Runs one stock change through the joker's queue with the loading overlay up. The overlay has
// three ways down: in change when there is nothing to write, in written when the write is
// answered, and in the last callback when the grant id was used before. compute gets the confirmed
// stock rather than the shown count.
void JokerManager::ChangeStock(JokerType type, Backend::UserFieldQueue::Compute compute, std::string grantId,
                               std::function<void(bool)> done) {
    const JokerInfo* info = Info(type);
    // Comes before the overlay is raised, since nothing would take it down again for an unknown
    // joker.
    if (!info) return;
    UIManagerEvents::OnControlDataLoadPanel.raise(true);
    auto change = [compute = std::move(compute)](std::int64_t confirmed) {
        const std::optional<std::int64_t> value = compute(confirmed);
        // Nothing to write: the overlay this change raised comes down.
        if (!value) UIManagerEvents::OnControlDataLoadPanel.raise(false);
        return value;
    };
    auto written = [this, type, info, done](bool ok, std::int64_t value) {
        UIManagerEvents::OnControlDataLoadPanel.raise(false);
        if (!ok) {
            Log::Error(std::string("Failed to update joker ") + info->field);
            ShowNoInternet();
        } else {
            // The count in memory moves only on success, so a failed write leaves the bar as it
            // was.
            PartsOf(type).count = static_cast<int>(value);
            ShowStock(type);
        }
        // Called after the count is updated, so the caller already finds the new stock.
        if (done) done(ok);
    };
    if (grantId.empty()) {
        PartsOf(type).queue.Push(change, written);
        return;
    }
    // The last callback answers for an id whose grant has already landed. Nothing is added, yet
    // done hears true, so a purchase answered again after a crash can still be finished in the
    // store.
    PartsOf(type).queue.PushOnce(std::move(grantId), change, written, [done] {
        UIManagerEvents::OnControlDataLoadPanel.raise(false);
        if (done) done(true);
    });
}

void JokerManager::CheckJokerCount(JokerType type) {
    // Runs before the returns below, so the overlay also closes after a free use.
    SetDarkPanel();
    const JokerInfo* info = Info(type);
    if (!info) return;
    // A use on the joker's lesson level costs nothing, replays included.
    if (CurrentLevelNumber() == info->lessonLevel) return;
    ChangeStock(type, [](std::int64_t confirmed) -> std::optional<std::int64_t> {
        if (confirmed <= 0) return std::nullopt; // never below an empty stock
        return confirmed - 1;
    });
}

void JokerManager::UpdateItemQuantity(Items items, int value) {
    const JokerInfo* info = InfoOf(items);
    if (!info) return;
    ChangeStock(info->type, [value](std::int64_t confirmed) { return std::optional<std::int64_t>(confirmed + value); });
}

void JokerManager::GrantItemOnce(Items items, int value, std::string grantId, std::function<void(bool)> done) {
    const JokerInfo* info = InfoOf(items);
    // Returns without calling done: the answer belongs to the owner of that item, and one from
    // here would speak for a grant this manager did not make.
    if (!info) return;
    ChangeStock(info->type, [value](std::int64_t confirmed) { return std::optional<std::int64_t>(confirmed + value); },
                std::move(grantId), std::move(done));
}

// ===== Choosing and the overlay =====

void JokerManager::SeletJoker(int index) {
    // Takes any number; CheckJoker looks it up through Info and opens nothing for one that names
    // no joker.
    joker = static_cast<JokerType>(index);
    CheckJoker();
}

void JokerManager::CheckJoker() {
    if (const JokerInfo* info = Info(joker)) {
        Parts parts = PartsOf(joker);
        if (parts.count <= 0) {
            SetMoreJokerPanel(joker);
        } else {
            // The overlay opens before the board hears of the joker, so a
            // board that refuses it (a move still resolving) closes it again.
            OpenDarkJokerPanel();
            // Has to follow OpenDarkJokerPanel, which hides the dark panels of all five jokers.
            Show(parts.darkPanel.get(), true);
            if (info->type == JokerType::Shuffle) {
                // The mixer waits for the confirmation before the board is told.
                UIManagerEvents::OnSetCanvasOrder.raise("Dot", 300);
            } else {
                Board::BoardEvents::onCheckJoker.raise(joker);
            }
        }
    }
    // Raised on every path, so the tutorial also moves on when the offer opened instead of the
    // overlay.
    UserInterface::TutorialManagerEvents::OnNextTutorial.raise();
    Log::Info("Joker");
}

void JokerManager::SetMoreJokerPanel(JokerType type) {
    const JokerInfo* info = Info(type);
    if (!info) return;
    // Without a localisation handler the text stays empty and the offer still opens.
    const std::string title = LocalizationManagerEvents::OnGetTitleText.hasHandlers()
                                  ? LocalizationManagerEvents::OnGetTitleText.raise(info->titleKey)
                                  : std::string();
    const std::string description = LocalizationManagerEvents::OnGetDescriptionText.hasHandlers()
                                        ? LocalizationManagerEvents::OnGetDescriptionText.raise(info->infoKey)
                                        : std::string();
    UIManagerEvents::OnSetMoreItemPanel.raise(title, description, PartsOf(type).sprite, info->items, info->price);
}

// Leaves every joker's dark panel hidden, so the caller shows the one it needs. The canvas order,
// tile layer and ducks changed here are put back by SetDarkPanel.
void JokerManager::OpenDarkJokerPanel() {
    UIManagerEvents::OnSetCanvasOrder.raise("Dot", -3);
    for (JokerType type : kAll) Show(PartsOf(type).darkPanel.get(), false);
    OnSetTileLayer.raise("Dot", -1);
    Show(selectedPanel.get(), true);
    UIManagerEvents::OnSetDuckEnableded.raise(false);
    if (Platform::Image* image = selectedPanel ? selectedPanel->GetComponent<Platform::Image>() : nullptr) {
        // Starts from clear even if an earlier fade out was cut short halfway.
        image->setAlpha(0.0f);
    }
    FadeSelectedPanel(kDarkAlpha, false);
}

// Sets fixed values and toggles nothing, so it can run again when the overlay is already closed.
// The jokers' own dark panels are left as they are; the next open hides them.
void JokerManager::SetDarkPanel() {
    FadeSelectedPanel(0.0f, true);
    UIManagerEvents::OnSetCanvasOrder.raise("Dot", 300);
    OnSetTileLayer.raise("Default", -1);
    UIManagerEvents::OnSetDuckEnableded.raise(true);
}

void JokerManager::FadeSelectedPanel(float alpha, bool hideWhenDone) {
    if (!selectedPanel) return;
    Platform::Image* image = selectedPanel->GetComponent<Platform::Image>();
    if (!image) {
        // With no image there is no fade to wait for, so a closing panel goes at once.
        if (hideWhenDone) Show(selectedPanel.get(), false);
        return;
    }
    // A close right after an open (the board's refusal) stops the fade in.
    Platform::Tween::KillTarget(image);
    // The stop above also serves an open right after a close: the old fade out would otherwise
    // reach its end and hide the panel just opened.
    Platform::Tween fade = Platform::UiTween::Fade(image, alpha, kDarkFadeSeconds);
    if (hideWhenDone) {
        // Captured in place of this, so the end of the fade depends only on the panel, and Show
        // skips it if it is gone.
        Ref<GameObject> panel = selectedPanel;
        fade.OnComplete([panel] { Show(panel.get(), false); });
    }
}

// The confirmation step CheckJoker leaves open for the mixer. It passes on joker as it stands, so
// the choice must not have been cleared in between.
void JokerManager::SelectShuffleJoker() {
    Board::BoardEvents::onCheckJoker.raise(joker);
    SetDarkPanel();
}

// Cancels the choice. Closing the overlay is not enough, because both joker and the board still
// hold the chosen type.
void JokerManager::ClosedDarkJokerPanel() {
    SetDarkPanel();
    joker = JokerType::Null;
    Board::BoardEvents::onCheckJoker.raise(JokerType::Null);
}

// ===== The bar by level =====

void JokerManager::SetOpen(JokerType type, bool open) {
    // Kept for ShowStock, which can run much later from a confirmed write and must not bring the
    // badge of a locked joker back.
    open_[static_cast<std::size_t>(type) - 1] = open;
    Parts parts = PartsOf(type);
    if (parts.button) {
        Platform::Transform* buttonTransform = parts.button->transform();
        if (buttonTransform->childCount() > 1) Show(buttonTransform->GetChild(1)->gameObject(), open);
        parts.button->setInteractable(open);
    }
    Show(parts.lockSprite.get(), !open);
    if (open) {
        // The badge, label and plus mark follow the stock.
        SetJokerPlusButton(parts.count, parts.plusButton.get(), parts.text.get(), parts.redCircle.get());
    } else {
        if (parts.redCircle) Show(parts.redCircle->gameObject(), false);
        Show(parts.plusButton.get(), false);
    }
}

// Undoes the marks SetJokerTutorial sets, apart from the joker buttons it blocks. Those are set by
// SetOpen, which SetJokerSprite runs first.
void JokerManager::ClearLessonMarks() {
    for (JokerType type : kAll) {
        Parts parts = PartsOf(type);
        Enable(parts.redCircle.get(), true);
        Enable(parts.text.get(), true);
        Show(parts.freeText.get(), false);
        Show(parts.shadowMask.get(), false);
    }
    if (ShuffleClosedButton) ShuffleClosedButton->setInteractable(true);
}

void JokerManager::SetJokerSprite(int lvlIndex) {
    // lvlIndex counts from 0 and lessonLevel from 1: the hammer, with lesson level 8, opens from
    // index 7.
    for (const JokerInfo& info : Jokers()) SetOpen(info.type, lvlIndex >= info.lessonLevel - 1);
    // A lesson's marks last for its level only: any later launch, also after
    // replaying a lesson level, shows the bar plain again. The lesson puts
    // them back when its level starts.
    ClearLessonMarks();
}

// ===== Lessons =====

void JokerManager::SetJokerTutorial(TutorialType type) {
    // Raised before the lookup, so it also goes out for a tutorial that is no joker's lesson.
    Board::BoardEvents::OnJokerTutorialAlignBoard.raise(false);
    const JokerInfo* lesson = nullptr;
    for (const JokerInfo& info : Jokers()) {
        // Points into the Jokers() array, so that lesson - 1 below is the joker taught before: the
        // hammer for the shower's lesson. The hammer, as the first row, has none and is tested
        // for.
        if (info.lesson == type) lesson = &info;
    }
    if (!lesson) return;
    // The previous lesson's highlight goes.
    if (lesson != &Jokers().front()) Show(PartsOf((lesson - 1)->type).shadowMask.get(), false);
    Parts parts = PartsOf(lesson->type);
    Show(parts.shadowMask.get(), true);
    // Switching off the components instead of their objects keeps the badge hidden when the top-up
    // below is confirmed: ShowStock then activates the objects again, but they draw nothing until
    // ClearLessonMarks.
    Enable(parts.redCircle.get(), false);
    Enable(parts.text.get(), false);
    Show(parts.freeText.get(), true);
    Show(parts.plusButton.get(), false);
    for (JokerType other : kAll) {
        Parts otherParts = PartsOf(other);
        // Leaves the lesson's joker as the one button to press. SetJokerTutorialNextStep gives
        // back those already open, and the next SetJokerSprite sets all five anew.
        if (other != lesson->type && otherParts.button) otherParts.button->setInteractable(false);
    }
    if (lesson->type == JokerType::Shuffle && ShuffleClosedButton) ShuffleClosedButton->setInteractable(false);
    // Passes atLeast as true, so replaying the lesson adds nothing while the stock is at the
    // default or above.
    StartCoroutine(WriteDefault(lesson->type, kDefaultStock, true));
}

// Lifts the lesson's block only from the jokers before it. In the JokerBrash lesson, on level 16,
// the hammer and the shower come back, while shuffle and slide stay off because their lesson
// levels, 20 and 24, are still ahead.
void JokerManager::SetJokerTutorialNextStep(TutorialType type) {
    const JokerInfo* lesson = nullptr;
    for (const JokerInfo& info : Jokers()) {
        if (info.lesson == type) lesson = &info;
    }
    if (!lesson) return;
    // The jokers before the lesson's own are open on its level (the hammer's
    // lesson has none).
    for (const JokerInfo& info : Jokers()) {
        // Compares addresses, which works because both refer to the same static array. The
        // lesson's own button was never blocked and needs nothing here.
        if (&info == lesson) break;
        if (Platform::Button* button = PartsOf(info.type).button.get()) button->setInteractable(true);
    }
}

} // namespace Ostrel::Joker
