/*
 * Keeps the stocks of three boosters, lets the player choose them on two button bars, and carries
 * the chosen ones onto the board in a flying basket. Event handlers attached on enable drive it,
 * and SlotOf gives the shared code one booster's fields. Choosing moves a booster from the stock
 * in memory into boosterTypes, which SetBoardBooster reads at level start and empties when the
 * basket drops its load. Grants and the default stock go through the booster's queue, and memory
 * follows in the answer callback. Timed boosters share boosterTypes but keep their flag at 0,
 * which tells them from stock ones.
 */
#include "progression/BoosterManager.h"

#include "events/BoardEvents.h"
#include "events/CameraManagerEvents.h"
#include "events/DataBaseManagerEvents.h"
#include "events/GameManagerEvents.h"
#include "events/HapticManagerEvents.h"
#include "events/LocalizationManagerEvents.h"
#include "events/ShopManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "foundation/GameManager.h"
#include "pieces/Dot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/device/Reachability.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace Ostrel::Booster {

using Backend::UserFieldQueue;
using Enums::BoosterType;
using Enums::ErrorType;
using Enums::GameType;
using Enums::Items;
using Enums::TileKind;
using Platform::FieldMap;
using Platform::FieldValue;
using Platform::GameObject;
using Platform::Log;
using Platform::Ref;
using Platform::Routine;
using Platform::Tween;
using Platform::Vector3;
using UserInterface::UIManagerEvents;

namespace {

// CheckBoosterTimer pairs its three timers with this array by position, so the order here must
// stay the order of its parameters.
constexpr BoosterType kAll[] = {BoosterType::BigBomb, BoosterType::Bomb, BoosterType::Rocket};

// Scales of the bar icons: the lock and the booster pictures.
constexpr float kLockScale = 0.4f;
constexpr float kIconScale = 0.45f;
// Levels with an index up to this one keep the boosters locked.
constexpr int kLastLockedIndex = 5;
// Given when the loaded data holds no readable number for a booster. A stored 0 is a real stock
// and is not topped up.
constexpr int kDefaultStock = 3;
// Between two boosters leaving the basket, seconds.
constexpr float kFlightStep = 0.05f;
// What a timed booster's label shows when its time is up.
constexpr const char* kTimeUp = "00:00";

// The buy-three offer of a booster whose stock ran out.
struct Offer {
    // Title and info are localisation keys, not text for the player; Select looks them up before
    // it opens the offer panel.
    const char* title;
    const char* info;
    Items kind;
    int price;
};

// Rocket leaves the switch and is answered by the last return, so the function returns an offer
// for whatever value comes in. PictureIndex and SlotOf are built the same way, with BigBomb and
// Rocket as their fallbacks.
Offer OfferOf(BoosterType type) {
    switch (type) {
    case BoosterType::BigBomb: return {"bigBomb", "bigBombInfo", Items::BoosterBigBomb, 1900};
    case BoosterType::Bomb: return {"bomb", "bombInfo", Items::BoosterBomb, 1500};
    case BoosterType::Rocket: break;
    }
    return {"rocket", "rocketInfo", Items::BoosterRocket, 900};
}

// The basket picture of a booster (child of the basket's child 2).
int PictureIndex(BoosterType type) {
    switch (type) {
    case BoosterType::Bomb: return 0;
    case BoosterType::Rocket: return 1;
    case BoosterType::BigBomb: break;
    }
    return 2;
}

// Answers null for a missing parent or an index out of range, so callers can probe a button or
// basket that lacks some children and skip that part.
Platform::Transform* ChildOf(Platform::Transform* parent, int index) {
    return parent && index >= 0 && index < parent->childCount() ? parent->GetChild(index) : nullptr;
}

// Only the six plain colours pass. SetBoardBooster uses this to keep boosters off pieces with
// another dot type, even if the rest of the piece looks like a plain dot.
bool IsColour(Enums::DotType type) {
    switch (type) {
    case Enums::DotType::Blue:
    case Enums::DotType::Green:
    case Enums::DotType::Orange:
    case Enums::DotType::Purple:
    case Enums::DotType::Red:
    case Enums::DotType::Yellow: return true;
    default: return false;
    }
}

void Show(GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

// Without a GameManager instance nothing is shown and the caller carries on.
void ShowErrorPanel(ErrorType type) {
    if (auto* manager = GameManager::GameManager::instance.get()) manager->TryErrorPanel(true, type);
}

void ShowWriteFailurePanel() {
    if (auto* manager = GameManager::GameManager::instance.get()) manager->ShowWriteFailurePanel();
}

// A localised text, empty while nothing answers.
template <class Query>
std::string Localised(Query& query, const std::string& key) {
    // The handler check comes first because the result of raise is turned into a string at once.
    // With no handler the panel opens with empty text.
    return query.hasHandlers() ? std::string(query.raise(key)) : std::string();
}

} // namespace

// ===== Lifecycle =====

void BoosterManager::OnEnable() {
    DataBaseManagerEvents::OnDataLoaded.attach(this, &BoosterManager::HandleBoosterDataLoaded);
    onCheckBooster.attach(this, &BoosterManager::SetBoardBooster);
    onResetBoosterData.attach(this, &BoosterManager::ResetCountData);
    onGetDBBoosterTypes.attach(this, &BoosterManager::GetBoosterType);
    OnBoosterTimer.attach(this, &BoosterManager::BoosterTimer);
    OnCheckBoosterTimer.attach(this, &BoosterManager::CheckBoosterTimer);
    Shop::ShopManagerEvents::OnGameUpdateItemQuantity.attach(this, &BoosterManager::UpdateItemQuantity);
    Shop::ShopManagerEvents::OnGrantItemOnce.attach(this, &BoosterManager::GrantItemOnce);
    OnBoosterPlusButton.attach(this, &BoosterManager::HandleBoosterPlusButton);
    OnBoosterActiveted.attach(this, &BoosterManager::BoosterActiveted);
    // The administrator reset writes the stocks itself; take what it stored.
    GameManager::GameManagerEvents::OnResetValue.attach(this, &BoosterManager::OnResetValue);
}

// Mirrors OnEnable event for event. An event attached there needs its line here too, or it would
// still hold this manager after it is disabled.
void BoosterManager::OnDisable() {
    DataBaseManagerEvents::OnDataLoaded.detachAll(this);
    onCheckBooster.detachAll(this);
    onResetBoosterData.detachAll(this);
    onGetDBBoosterTypes.detachAll(this);
    OnBoosterTimer.detachAll(this);
    OnCheckBoosterTimer.detachAll(this);
    Shop::ShopManagerEvents::OnGameUpdateItemQuantity.detachAll(this);
    Shop::ShopManagerEvents::OnGrantItemOnce.detachAll(this);
    OnBoosterPlusButton.detachAll(this);
    OnBoosterActiveted.detachAll(this);
    GameManager::GameManagerEvents::OnResetValue.detachAll(this);
}

// Binds one booster's fields into a Slot. Stock, flag, widgets, queue and refunding mark refer to
// the manager's own members, so writing slot.stock or slot.flag changes the manager. The values
// are positional and many share a type, so two swapped entries could compile and still mix up the
// menu bar with the game bar.
BoosterManager::Slot BoosterManager::SlotOf(BoosterType type) {
    switch (type) {
    case BoosterType::BigBomb:
        return {type,           bigBombBoosterCount, bigBombCount,      bigBombButton,         gameBigBombButton,
                bigBombBG,      gameBigBombBG,       bigBombText,       gameBigBombText,       bigBombTick,
                gameBigBombTick, bigBombPlusButton,  gameBigBombPlusButton, bigBombSprite,     bigBombQueue_,
                bigBombRefunding_, "BigBomb"};
    case BoosterType::Bomb:
        return {type,        bombBoosterCount, bombCount,      bombButton,     gameBombButton, bombBG,
                gameBombBG,  bombText,         gameBombText,   bombTick,       gameBombTick,   bombPlusButton,
                gameBombPlusButton, bombSprite, bombQueue_,    bombRefunding_, "Bomb"};
    case BoosterType::Rocket: break;
    }
    return {BoosterType::Rocket, rocketBoosterCount, rocketCount,      rocketButton,     gameRocketButton,
            rocketBG,            gameRocketBG,       rocketText,       gameRocketText,   rocketTick,
            gameRocketTick,      rocketPlusButton,   gameRocketPlusButton, rocketSprite, rocketQueue_,
            rocketRefunding_,    "Rocket"};
}

// ===== Bars =====

void BoosterManager::ShowStock(const Slot& slot) {
    const std::string stock = std::to_string(slot.stock);
    if (slot.text) slot.text->setText(stock);
    if (slot.gameText) slot.gameText->setText(stock);
}

// The plus mark and the count label exclude each other: at stock 0 both bars show the plus, at 3
// they show the number. Call it after a change that may cross zero, since ShowStock only rewrites
// the text.
void BoosterManager::ShowPlus(const Slot& slot) {
    SetPlusButton(slot.stock, slot.plus.get(), slot.gamePlus.get(), slot.text.get(), slot.gameText.get());
}

void BoosterManager::SetPlusButton(int count, GameObject* plus, GameObject* gamePlus, Platform::Label* text,
                                   Platform::Label* gameText) {
    const bool empty = count == 0;
    Show(plus, empty);
    Show(gamePlus, empty);
    if (text) Show(text->gameObject(), !empty);
    if (gameText) Show(gameText->gameObject(), !empty);
}

void BoosterManager::HandleBoosterPlusButton() {
    for (BoosterType type : kAll) ShowPlus(SlotOf(type));
}

// The tint follows from the sprite: greenSprite gets the warm yellow of a chosen booster, another
// sprite the pale default. Callers therefore pass only the sprite.
void BoosterManager::SelectBombAnimation(Platform::Image* background, const std::shared_ptr<Platform::Sprite>& sprite) {
    if (!background) return;
    background->setSprite(sprite);
    background->setColor(sprite == greenSprite ? Platform::Color(1.0f, 0.9647f, 0.6667f, 0.937f)
                                               : Platform::Color(1.0f, 0.9f, 0.9f, 1.0f));
}

// Ticks and badges of both bars, and their backgrounds.
void BoosterManager::ShowChosen(const Slot& slot, bool chosen) {
    Show(slot.tick.get(), chosen);
    Show(slot.gameTick.get(), chosen);
    ShowBadges(slot, !chosen);
    SelectBombAnimation(slot.background.get(), chosen ? greenSprite : defSprite);
    SelectBombAnimation(slot.gameBackground.get(), chosen ? greenSprite : defSprite);
}

void BoosterManager::ShowBadges(const Slot& slot, bool shown) {
    // The count badge is the plus mark's parent.
    for (const Ref<GameObject>* plus : {&slot.plus, &slot.gamePlus}) {
        // Hides the whole badge through the parent, which leaves the plus mark's own active state
        // as SetPlusButton set it. The right one of plus and number is thus back when the badge
        // returns.
        if (GameObject* mark = plus->get(); mark && mark->transform()->parent()) {
            mark->transform()->parent()->gameObject()->SetActive(shown);
        }
    }
}

void BoosterManager::SetInteractable(const Slot& slot, bool interactable) {
    if (slot.button) slot.button->setInteractable(interactable);
    if (slot.gameButton) slot.gameButton->setInteractable(interactable);
}

// Locks or unlocks both bars for a level index: index 5 is still locked, index 6 is the first with
// boosters. Locking uses setEnabled, while timed boosters use setInteractable, so the two states
// do not overwrite each other.
void BoosterManager::BoosterActiveted(int index) {
    const bool locked = index <= kLastLockedIndex;
    const float scale = locked ? kLockScale : kIconScale;
    for (BoosterType type : kAll) {
        Slot slot = SlotOf(type);
        for (const Ref<Platform::Button>* button : {&slot.button, &slot.gameButton}) {
            Platform::Button* b = button->get();
            if (!b) continue;
            // The button's layout is fixed by index: child 1 is the icon, child 2 the count badge.
            // A button without them is still enabled or disabled below.
            if (Platform::Transform* icon = ChildOf(b->transform(), 1)) {
                if (auto* image = icon->gameObject()->GetComponent<Platform::Image>()) {
                    image->setSprite(locked ? lockSprite : slot.sprite);
                }
                icon->setLocalScale(Vector3(scale, scale, 1.0f));
            }
            if (Platform::Transform* badge = ChildOf(b->transform(), 2)) badge->gameObject()->SetActive(!locked);
            b->setEnabled(!locked);
        }
    }
}

// Puts both bars back to nothing chosen after a placement. The flags drop to 0 without the stock
// going up, because the boosters were used. It leaves boosterTypes alone, so the caller has to
// clear that list itself. A booster whose time still runs is chosen again by the next
// CheckBoosterTimer.
void BoosterManager::ActivetedButton() {
    bigBombCount = 0;
    bombCount = 0;
    rocketCount = 0;
    for (BoosterType type : kAll) {
        Slot slot = SlotOf(type);
        SetInteractable(slot, true);
        Show(slot.tick.get(), false);
        Show(slot.gameTick.get(), false);
        if (slot.background) slot.background->setSprite(defSprite);
        if (slot.gameBackground) slot.gameBackground->setSprite(defSprite);
        ShowBadges(slot, true);
    }
}

// ===== Choosing =====

void BoosterManager::AssignButton(BoosterType type, bool gameBar, Platform::Button* button, Platform::Image* background,
                                  Platform::Label* text, GameObject* tick, GameObject* plus) {
    // Only the widget references of one bar are replaced. Stock, flag and queue stay, so a bar can
    // be assigned again without losing a choice.
    Slot slot = SlotOf(type);
    (gameBar ? slot.gameButton : slot.button) = button;
    (gameBar ? slot.gameBackground : slot.background) = background;
    (gameBar ? slot.gameText : slot.text) = text;
    (gameBar ? slot.gameTick : slot.tick) = tick;
    (gameBar ? slot.gamePlus : slot.plus) = plus;
}

void BoosterManager::SelectBigBombBooster() { Select(BoosterType::BigBomb); }
void BoosterManager::SelectBombBooster() { Select(BoosterType::Bomb); }
void BoosterManager::SelectRocketBooster() { Select(BoosterType::Rocket); }

// Toggles a booster between stock and choice. With stock 3, the first call leaves stock 2, flag 1
// and the type in boosterTypes; the second call returns to stock 3, flag 0 and takes the type out.
// With nothing in stock it opens the buy offer and changes no state.
void BoosterManager::Select(BoosterType type) {
    Slot slot = SlotOf(type);
    if (slot.flag == 1) {
        // Un-chosen: back to the stock in memory; the store never heard of it.
        slot.stock += 1;
        slot.flag = 0;
        Forget(type);
        ShowChosen(slot, false);
        ShowStock(slot);
        return;
    }
    // Only flag 0 may go on to be chosen, so one booster of a kind is taken per level.
    if (slot.flag != 0) return;
    if (slot.stock <= 0) {
        const Offer offer = OfferOf(type);
        UIManagerEvents::OnSetMoreItemPanel.raise(Localised(LocalizationManagerEvents::OnGetTitleText, offer.title),
                                                  Localised(LocalizationManagerEvents::OnGetDescriptionText, offer.info),
                                                  slot.sprite, offer.kind, offer.price);
        return;
    }
    // Chosen: taken off in memory now, written when it is placed.
    slot.stock -= 1;
    boosterTypes.push_back(type);
    ShowChosen(slot, true);
    slot.flag = 1;
    ShowStock(slot);
}

// Removes each entry of the type, and does nothing when there is none, so callers need not check
// first.
void BoosterManager::Forget(BoosterType type) {
    boosterTypes.erase(std::remove(boosterTypes.begin(), boosterTypes.end(), type), boosterTypes.end());
}

// Says whether the type is in the list, whether it came from the stock or from a timer. Only the
// flag tells those two apart.
bool BoosterManager::IsChosen(BoosterType type) const {
    return std::find(boosterTypes.begin(), boosterTypes.end(), type) != boosterTypes.end();
}

// ===== Timed boosters =====

void BoosterManager::Release(const Slot& slot) {
    // A booster chosen out of the stock stays chosen.
    if (slot.flag == 1) return;
    // Ends the free use: the button works again, the label goes from the time back to the stock,
    // and the type leaves the choice. No stock is given back, since a timed booster never took
    // any. Running it on a booster that was not timed just redraws its normal state.
    SetInteractable(slot, true);
    ShowStock(slot);
    SelectBombAnimation(slot.background.get(), defSprite);
    SelectBombAnimation(slot.gameBackground.get(), defSprite);
    Forget(slot.type);
}

// Takes the remaining time of each booster; zero or less means none. For example 0, 40, 0 releases
// the big bomb and the rocket and makes the bomb a free choice.
void BoosterManager::CheckBoosterTimer(int bigBombTimer, int bombTimer, int rocketTimer) {
    const int timers[] = {bigBombTimer, bombTimer, rocketTimer};
    for (int i = 0; i < 3; ++i) {
        Slot slot = SlotOf(kAll[i]);
        if (timers[i] <= 0) {
            Release(slot);
        } else if (!IsChosen(slot.type)) {
            // Free while the time runs: the flag stays 0, nothing to refund.
            SetInteractable(slot, false);
            boosterTypes.push_back(slot.type);
            SelectBombAnimation(slot.background.get(), greenSprite);
            SelectBombAnimation(slot.gameBackground.get(), greenSprite);
        }
    }
}

// Called with a ready-made time text. At the final text the label is written first and Release
// then replaces it with the stock, so the order matters.
void BoosterManager::BoosterTimer(BoosterType type, std::string time) {
    Slot slot = SlotOf(type);
    if (slot.text) slot.text->setText(time);
    if (slot.gameText) slot.gameText->setText(time);
    if (time == kTimeUp) Release(slot);
}

// ===== Stock =====

void BoosterManager::HandleBoosterDataLoaded(const FieldMap& userData) {
    for (BoosterType type : kAll) {
        Slot slot = SlotOf(type);
        // The grants are loaded before the stock is looked at, so this also happens for a booster
        // that has no stored stock and takes the default path below.
        slot.queue.LoadGrants(userData);
        const auto stored = userData.find(slot.queue.Key());
        // A missing field and a value that is not a readable number are treated alike: no stock
        // yet, so the default is written.
        if (const auto stock = stored == userData.end() ? std::nullopt : UserFieldQueue::StoredInt(stored->second)) {
            slot.stock = *stock;
            ShowStock(slot);
            ShowPlus(slot);
            continue;
        }
        switch (type) {
        case BoosterType::BigBomb: StartCoroutine(CallDBBigbomb(kDefaultStock)); break;
        case BoosterType::Bomb: StartCoroutine(CallDBBomb(kDefaultStock)); break;
        case BoosterType::Rocket: StartCoroutine(CallDBRocket(kDefaultStock)); break;
        }
    }
}

Routine BoosterManager::CallDBBigbomb(int count) { return CallDB(BoosterType::BigBomb, count); }
Routine BoosterManager::CallDBBomb(int count) { return CallDB(BoosterType::Bomb, count); }
Routine BoosterManager::CallDBRocket(int count) { return CallDB(BoosterType::Rocket, count); }

// The wait comes before the slot is built and the write queued. The count is added to whatever the
// queue hands in: if a grant of 2 landed during that second, the result is 2 + 3 = 5 and the grant
// survives.
Routine BoosterManager::CallDB(BoosterType type, int count) {
    co_await Platform::WaitForSeconds{1.0f};
    Slot slot = SlotOf(type);
    // On top of what a grant landed since the load (the stock was missing,
    // so memory started at 0), rather than over it.
    slot.queue.Push([count](std::int64_t stock) { return std::optional<std::int64_t>(stock + count); },
                    [this, type](bool ok, std::int64_t value) {
                        Slot written = SlotOf(type);
                        if (!ok) {
                            Log::Error(std::string("Failed to update Booster ") + written.name + " ");
                            return;
                        }
                        // Memory takes over the written total here, unlike in Grant, which adds to
                        // what memory holds.
                        written.stock = static_cast<int>(value);
                        // The bars follow at once, not at the next change of the stock.
                        ShowStock(written);
                        ShowPlus(written);
                    });
}

// The empty id makes Grant use the plain Push, so calling this twice adds the value twice. Use
// GrantItemOnce when the same grant may arrive again.
void BoosterManager::UpdateItemQuantity(Items items, int value) { Grant(items, value, {}, {}); }

void BoosterManager::GrantItemOnce(Items items, int value, std::string grantId, std::function<void(bool)> done) {
    Grant(items, value, std::move(grantId), std::move(done));
}

// Shared path of both grant handlers. It raises the loading panel, queues the addition, and lowers
// the panel again in whichever callback answers. Each of those callbacks also calls done when one
// was passed, with false only for a failed write.
void BoosterManager::Grant(Items items, int value, std::string grantId, std::function<void(bool)> done) {
    BoosterType type;
    switch (items) {
    case Items::BoosterBigBomb: type = BoosterType::BigBomb; break;
    case Items::BoosterBomb: type = BoosterType::Bomb; break;
    case Items::BoosterRocket: type = BoosterType::Rocket; break;
    // An item that is not a booster leaves here before the loading panel goes up, and done is not
    // called.
    default: return;
    }
    UIManagerEvents::OnControlDataLoadPanel.raise(true);
    auto add = [value](std::int64_t stock) { return std::optional<std::int64_t>(stock + value); };
    auto written = [this, type, value, done](bool ok, std::int64_t) {
        Slot slot = SlotOf(type);
        if (!ok) {
            Log::Error(std::string("Failed to update Booster ") + slot.name + " ");
            UIManagerEvents::OnControlDataLoadPanel.raise(false);
            ShowWriteFailurePanel();
            if (done) done(false);
            return;
        }
        // Adds the value instead of taking the written total, because memory may be one lower than
        // the store while a booster is chosen. With 3 stored and one chosen, memory holds 2; a
        // grant of 3 makes it 5, and un-choosing then gives 6. The sum is made in 64 bits, so it
        // cannot overflow before it is narrowed.
        slot.stock = UserFieldQueue::ToInt32(std::int64_t{slot.stock} + value);
        ShowStock(slot);
        UIManagerEvents::OnControlDataLoadPanel.raise(false);
        ShowPlus(slot);
        if (done) done(true);
    };
    if (grantId.empty()) {
        SlotOf(type).queue.Push(add, written);
        return;
    }
    // The last callback leaves the stock in memory untouched and still reports success, so the
    // sender of a repeated grant can treat it as settled.
    SlotOf(type).queue.PushOnce(std::move(grantId), add, written, [done] {
        UIManagerEvents::OnControlDataLoadPanel.raise(false);
        if (done) done(true);
    });
}

void BoosterManager::SaveBoosterData(BoosterType type) {
    if (!Platform::Reachability::IsReachable()) {
        // Nothing written: the stock in memory stays lowered.
        ShowErrorPanel(ErrorType::Network);
        return;
    }
    SlotOf(type).queue.Push([](std::int64_t stock) { return std::optional<std::int64_t>(stock); },
                            [this, type](bool ok, std::int64_t) {
                                const char* name = SlotOf(type).name;
                                if (ok) {
                                    Log::Info(std::string("Booster ") + name + " data updated");
                                    return;
                                }
                                Log::Error(std::string("Failed to update Booster ") + name + " ");
                                ShowWriteFailurePanel();
                            });
}

// Only boosters taken from the stock have flag 1, so timed ones are passed over. The refunding
// mark matters because the flag stays 1 until the write answers, and a second call in between
// would refund twice.
void BoosterManager::ResetCountData() {
    for (BoosterType type : kAll) {
        Slot slot = SlotOf(type);
        if (slot.flag == 1 && !slot.refunding) Refund(type);
    }
}

void BoosterManager::Refund(BoosterType type) {
    Slot slot = SlotOf(type);
    slot.refunding = true;
    slot.queue.Push([](std::int64_t stock) { return std::optional<std::int64_t>(stock + 1); },
                    [this, type](bool ok, std::int64_t) {
                        Slot refunded = SlotOf(type);
                        // Cleared on failure as well. Stock and flag then keep their values, so a
                        // later ResetCountData can try again as long as the flag is still 1.
                        refunded.refunding = false;
                        if (!ok) {
                            Log::Error(std::string("Failed to update Booster ") + refunded.name + " ");
                            return;
                        }
                        // Memory is put right only after the write succeeded: stock up by one,
                        // flag down, type out of the choice, as if Select had been undone.
                        refunded.stock += 1;
                        refunded.flag = 0;
                        Forget(type);
                        Show(refunded.tick.get(), false);
                        Show(refunded.gameTick.get(), false);
                        // The badges come back with the stock, or the game
                        // bar (never unlocked again) would keep them hidden.
                        ShowBadges(refunded, true);
                        ShowStock(refunded);
                        if (refunded.background) refunded.background->setSprite(defSprite);
                        if (refunded.gameBackground) refunded.gameBackground->setSprite(defSprite);
                    });
}

void BoosterManager::OnResetValue(const std::string& groupName, const std::string& fieldName,
                                  const FieldValue& value) {
    if (groupName != "booster") return;
    // A value that is not a readable number leaves the stock as it was.
    const auto number = UserFieldQueue::StoredInt(value);
    if (!number) return;
    for (BoosterType type : kAll) {
        Slot slot = SlotOf(type);
        // Queue keys have the form group/field, so the two names are joined the same way to find
        // the booster concerned.
        if (slot.queue.Key() != groupName + "/" + fieldName) continue;
        slot.stock = *number;
        ShowStock(slot);
        ShowPlus(slot);
    }
}

// ===== Placement =====

std::vector<BoosterType> BoosterManager::GetBoosterType() const {
    // While the mark object exists, the level's own choice is returned, because boosterTypes is
    // emptied when the basket drops. Once the mark is destroyed, the reference reads empty and the
    // current choice on the bars counts again.
    return placedMark_ ? placedTypes_ : boosterTypes;
}

void BoosterManager::SetBoardBooster(ObjectGrid& objects, KindGrid& space, ObjectList& current, int w, int h) {
    // The level's choice, for its start record whenever that is written.
    placedTypes_ = boosterTypes;
    // A new mark is made for each level, also when nothing was chosen: the empty snapshot must
    // then answer GetBoosterType. This is why it stands before the early return.
    if (placedMark_) Destroy(placedMark_.get());
    placedMark_ = GameObject::Create("PlacedBoosters");
    if (boosterTypes.empty()) return;

    // Paired with the Wait raised when the basket has left. A level without boosters raises
    // neither.
    Board::BoardEvents::onCheckType.raise(GameType::Play);
    const Vector3 target = Cam::CameraManagerEvents::OnCamereCenterPos.raise();
    GameObject* basket = boosterBasket ? Instantiate(boosterBasket.get(), Vector3(-2.0f, target.y, 0.0f),
                                                     Platform::Quaternion::identity())
                                       : GameObject::Create("BoosterBasket");
    if (!boosterBasket) basket->transform()->setPosition(Vector3(-2.0f, target.y, 0.0f));

    // Plain dots without layers on plain cells. A special piece stands for a
    // Dot cell too; a booster must not take its place.
    std::vector<Platform::Vector2Int> cells;
    // The cells are collected now but used only when the basket drops, about 0.8 seconds later:
    // 0.4 to slide in, 0.3 waiting and 0.1 to rise.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            if (!objects.contains(x, y) || !space.contains(x, y)) continue;
            GameObject* object = objects(x, y).get();
            const Dot* piece = object ? object->GetComponent<Dot>() : nullptr;
            if (piece && piece->tileKind == TileKind::Dot && piece->breakableCount == 0 &&
                space(x, y) == TileKind::Dot && IsColour(piece->dotType)) {
                cells.push_back({x, y});
            }
        }
    }

    // The grids belong to the board; its pieces' holder tells whether it
    // is still there when the basket arrives.
    GameObject* anyPiece = cells.empty() ? nullptr : objects(cells.front().x, cells.front().y).get();
    Platform::Transform* piecesHolder = anyPiece ? anyPiece->transform()->parent() : nullptr;
    const Ref<GameObject> board = piecesHolder ? piecesHolder->gameObject() : nullptr;
    // Remembers whether there was a holder at all. With no suitable cell the reference is empty
    // from the start; without this flag that would look like a destroyed board, and the drop would
    // return before giving the boosters back.
    const bool boardKnown = board.get() != nullptr;

    Platform::Transform* basketTransform = basket->transform();
    const float restY = target.y;
    auto drop = [this, &objects, &current, cells = std::move(cells), basket = Ref<GameObject>(basket), target,
                 restY, board, boardKnown]() mutable {
        GameObject* carrier = basket.get();
        // The grid and the piece list are captured by reference, so this check must come before
        // their first use. Nothing has been placed or cleared yet when it returns.
        if (!carrier || (boardKnown && !board.get())) return;
        // Shuffled by a fresh random key per cell.
        std::vector<std::pair<int, Platform::Vector2Int>> keyed;
        keyed.reserve(cells.size());
        for (const auto& cell : cells) keyed.emplace_back(rnd.Next(), cell);
        // The i-th booster takes the i-th cell of this order, so no two share a cell. With keys 7
        // for (0,0) and 2 for (1,0), the first booster goes to (1,0). Equal keys keep the scan
        // order.
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

        // Taken before any leaves the basket: each flight detaches its own.
        Platform::Transform* holder = ChildOf(carrier->transform(), 2);
        GameObject* pictures[3] = {};
        for (int k = 0; k < 3; ++k) {
            if (Platform::Transform* picture = ChildOf(holder, k)) pictures[k] = picture->gameObject();
        }
        float delay = 0.0f;
        for (std::size_t i = 0; i < boosterTypes.size(); ++i) {
            const BoosterType type = boosterTypes[i];
            // With two cells and three boosters, the third ends up here. A timed one has flag 0
            // and is simply dropped, as it cost nothing.
            if (i >= keyed.size()) {
                // No plain cell left for it: back to the stock.
                if (SlotOf(type).flag == 1) Refund(type);
                continue;
            }
            const Platform::Vector2Int cell = keyed[i].second;
            GameObject* old = objects(cell.x, cell.y).get();
            current.erase(std::remove_if(current.begin(), current.end(),
                                         [old](const Ref<GameObject>& piece) { return piece.get() == old; }),
                          current.end());
            GameObject* original = type == BoosterType::BigBomb ? bigBomb.get()
                                   : type == BoosterType::Bomb  ? bomb.get()
                                   : rnd.Next(0, 2) == 1        ? HorRocket.get()
                                                                : VerRocket.get();
            if (!original) {
                Log::Error(std::string("BoosterManager: no piece template for the ") + SlotOf(type).name);
                continue;
            }
            Platform::Transform* piecesHolder = old ? old->transform()->parent() : nullptr;
            GameObject* made = Instantiate(original, Vector3(static_cast<float>(cell.x), static_cast<float>(cell.y), 0.0f),
                                           Platform::Quaternion::identity(), piecesHolder);
            // The new piece takes its place in the list and grid at once but stays hidden. The old
            // one remains visible in the scene until the picture lands and swaps them.
            made->SetActive(false);
            current.push_back(made);
            objects(cell.x, cell.y) = made;
            BoosterAddedBoardAnim(made, pictures[PictureIndex(type)], delay, old, carrier);
            SaveBoosterData(type);
            // Staggers the flights: three boosters start at 0, 0.05 and 0.10 seconds.
            delay += kFlightStep;
        }

        // The flights already hold what they need, and placedTypes_ still has the level's choice,
        // so the list can be emptied before the bars are reset.
        boosterTypes.clear();
        ActivetedButton();

        // The basket sinks back to its resting height, waits half a second, then slides out to the
        // right, where it is destroyed. The callbacks hold a reference and look it up again, since
        // the basket may be gone by then.
        Tween::MoveY(carrier->transform(), restY, 0.1f)
            .SetEase(Platform::Ease::InCubic)
            .OnComplete([this, basket, target] {
                Board::BoardEvents::OnPotentielMatchPutOff.raise();
                GameObject* leaving = basket.get();
                if (!leaving) return;
                Tween::MoveX(leaving->transform(), target.x + 10.0f, 0.5f)
                    .SetDelay(0.5f)
                    .SetEase(Platform::Ease::InBack, backOverShot)
                    .OnComplete([basket] {
                        Board::BoardEvents::onCheckType.raise(GameType::Wait);
                        if (GameObject* gone = basket.get()) {
                            Tween::KillTarget(gone->transform());
                            Destroy(gone);
                        }
                    });
            });
    };

    // The three steps are chained by completion callbacks: slide in, rise by 0.75 with a shake,
    // then drop. The shake lasts 0.3 seconds and so runs on while the pieces are already leaving.
    Tween::MoveX(basketTransform, target.x, 0.4f)
        .SetEase(Platform::Ease::OutBack, elasticOverShot)
        .OnComplete([basketTransform, restY, drop = std::move(drop)]() mutable {
            Tween::ShakeRotation(basketTransform, 0.3f, Vector3(2.0f, 2.0f, 2.0f),
                                 Platform::ShakeOptions{.vibrato = 10, .randomness = 90.0f})
                .SetDelay(0.3f);
            Tween::MoveY(basketTransform, restY + 0.75f, 0.1f)
                .SetDelay(0.3f)
                .SetEase(Platform::Ease::InCubic)
                .OnComplete(std::move(drop));
        });
}

void BoosterManager::BoosterAddedBoardAnim(GameObject* newPiece, GameObject* picture, float delay, GameObject* oldPiece,
                                           GameObject* basket) {
    (void)basket;
    const Ref<GameObject> made = newPiece;
    const Ref<GameObject> old = oldPiece;
    if (!picture) {
        // Nothing to fly: the piece simply appears.
        if (oldPiece) Destroy(oldPiece);
        if (newPiece) newPiece->SetActive(true);
        return;
    }
    // Detached with its world position kept, so the picture neither sinks nor slides out with the
    // basket and is not destroyed along with it.
    picture->transform()->SetParent(nullptr, true);
    const Ref<GameObject> flying = picture;
    Platform::Transform* shadow = ChildOf(picture->transform(), 0);
    const Ref<GameObject> shade = shadow ? shadow->gameObject() : nullptr;
    if (shadow) shadow->setLocalScale(shadow->localScale() * 1.5f);

    // Shrinking starts 0.3 seconds into the flight and takes 0.3, so it ends together with the 0.6
    // second jump.
    Tween::Scale(picture->transform(), Vector3(0.2f, 0.2f, 1.0f), 0.3f)
        .SetDelay(delay + 0.3f)
        .OnStart([shade] {
            Haptic::HapticManagerEvents::OnHaptic.raise(Enums::HapticTypes::Soft);
            Sound::SoundManagerEvents::OnWhooshSFX.raise(1.0f, 1.0f);
            // The delayed call is not tied to the shadow, so the shadow is looked up again before
            // it is shown.
            Tween::DelayedCall(0.1f, [shade] {
                GameObject* s = shade.get();
                if (!s) return;
                s->SetActive(true);
                Tween::LocalMove(s->transform(), Vector3(0.0f, 0.0f, 0.0f), 0.9f);
                Tween::Scale(s->transform(), 0.0f, 0.9f);
            }).SetUpdate(Platform::UpdateType::Game);
        });

    // The hidden new piece already stands on its cell, so its position is the landing point.
    // Without one the picture jumps on the spot.
    const Vector3 landing = newPiece ? newPiece->transform()->position() : picture->transform()->position();
    Tween::Jump(picture->transform(), landing, 5.0f, 1, 0.6f)
        .SetDelay(delay)
        .SetEase(Platform::Ease::Linear)
        .OnComplete([flying, shade, made, old] {
            // The shadow's tweens begin 0.4 seconds into the flight and last 0.9, well past the
            // landing at 0.6, so they are stopped before the picture and its shadow are destroyed.
            if (GameObject* s = shade.get()) Tween::KillTarget(s->transform());
            if (GameObject* f = flying.get()) Destroy(f);
            if (GameObject* o = old.get()) Destroy(o);
            GameObject* piece = made.get();
            if (!piece) return;
            piece->SetActive(true);
            Tween::PunchScale(piece->transform(), Vector3(0.1f, 0.1f, 0.1f), 0.15f,
                              Platform::PunchOptions{.vibrato = 10, .elasticity = 1.0f});
        });
}

} // namespace Ostrel::Booster
