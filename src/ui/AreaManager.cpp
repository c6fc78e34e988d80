/*
 * Turns the stored text of area number and flags into a live scene and carries each build through
 * payment, flight and reveal. Loading parses the text, instantiates the area's picture and button
 * panel, and either offers an unclaimed chest again or refreshes the badge. A build sets its flag
 * at once, then runs the paid write and the star animation side by side until CompletionCheck
 * joins them. The flags string is the shared state: offers, visibility, badge and completion read
 * it. SetArea opens and closes the view and drops calls while the frame slides.
 */
#include "ui/AreaManager.h"

#include "events/AreaRewardControllerEvents.h"
#include "events/DataBaseManagerEvents.h"
#include "events/HapticManagerEvents.h"
#include "events/ItemDeliveryManagerEvents.h"
#include "events/MainMenuEvents.h"
#include "events/SoundManagerEvents.h"
#include "events/TutorialManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "events/UserManagerEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizeStringEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTween.h"
#include "ui/AreaAnimation.h"
#include "ui/PanelTools.h"
#include "ui/AreaStarButton.h"

#include <algorithm>

using namespace Ostrel;
using namespace Ostrel::Platform;

// Each attach here has its detachAll in OnDisable, so a new handler needs a line in both.
void AreaManager::OnEnable() {
    DataBaseManagerEvents::OnDataLoaded.attach(this, &AreaManager::HandleUserDataLoaded);
    OnUpdateProgress.attach(this, &AreaManager::UpdateProgress);
    OnOpenNextChapterButton.attach(this, &AreaManager::OpenNextChapterButton);
    OnAreaNotification.attach(this, &AreaManager::CheckNotification);
    // Back in the menu: the stars won meanwhile may pay for an offer (the
    // delivery queue that tells of each landed star is not always there).
    if (!progress.empty()) CheckNotification();
}

void AreaManager::OnDisable() {
    DataBaseManagerEvents::OnDataLoaded.detachAll(this);
    OnUpdateProgress.detachAll(this);
    OnOpenNextChapterButton.detachAll(this);
    OnAreaNotification.detachAll(this);
}

// ===== Loading and parsing =====

void AreaManager::HandleUserDataLoaded(const FieldMap& userData) {
    const auto found = userData.find("general/ap");
    if (found != userData.end() && found->second.IsText()) {
        areaProgress = found->second.AsText();
        ParseAreaProgress(true);
        return;
    }
    // Without a stored text the default is written first, and the area is put up only after that
    // write succeeds; on failure nothing is instantiated.
    Routine write = DataBaseManagerEvents::OnUpdateUserField.raise("general", "ap", kDefaultProgress, [this](bool ok) {
        if (!ok) {
            Log::Error("Failed to update area progress data");
            return;
        }
        areaProgress = kDefaultProgress;
        ParseAreaProgress(true);
    });
    if (!write.empty()) StartCoroutine(std::move(write));
}

// Splits at '-': "3-1100" gives area 3, flags "1100" and a label reading 4, since areas count from
// 0. A text without '-' or with an unreadable number is rejected before number or flags change.
// With `isNewArea` false only number, label and flags are refreshed; true also rebuilds the scene
// objects.
void AreaManager::ParseAreaProgress(bool isNewArea) {
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : areaProgress) {
        if (c == '-') {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    pieces.push_back(piece);
    if (pieces.size() < 2) {
        Log::Error("Area progress formatı beklenen şekilde değil: " + areaProgress);
        return;
    }
    const auto number = UserInterface::PanelTools::ParseInt(pieces[0]);
    if (!number) {
        Log::Error("areaNo değeri int'e çevrilemiyor: " + pieces[0]);
        return;
    }
    areaNo = *number;
    if (areaText) {
        if (auto* binding = areaText->GetComponent<LocalizeStringEvent>()) {
            binding->stringReference().SetArguments(areaNo + 1);
            binding->RefreshString();
        } else {
            areaText->setText(std::to_string(areaNo + 1));
        }
    }
    progress.clear();
    // Further dashes are dropped by joining the pieces, so "3-11-00" yields the same flags as
    // "3-1100".
    for (std::size_t i = 1; i < pieces.size(); ++i) progress += pieces[i];
    if (!isNewArea) return;

    if (areaNo < 0 || areaNo >= static_cast<int>(areas.size())) {
        Log::Error("areaNo değeri dizi sınırlarının dışında.");
        return;
    }
    ActivateAreaProgress();
    // All flags set in an area that is not the last means the step to the next one was not stored,
    // since NextArea writes the new number. The chest is therefore offered again.
    if (IsComplete()) {
        if (!IsLastArea()) {
            UserInterface::PanelTools::Show(_instantiatedAreaStar.get(), false);
            UserInterface::PanelTools::Show(areaMask.get(), true);
            StartCoroutine(ChestAgain());
            return;
        }
        if (openButtonBG) openButtonBG->setColor(endColor);
    }
    CheckNotification();
    AreaRewardControllerEvents::OnAssignChestSpriteToArea.raise(areaNo);
}

Routine AreaManager::ChestAgain() {
    co_await WaitForSeconds{1.0f};
    UserInterface::PanelTools::Show(areaStarHolder.get(), true);
    UserInterface::PanelTools::Show(areaMask.get(), true);
    AreaRewardControllerEvents::OnDistributeAreaReward.raise(areaNo);
}

// Replaces whatever area is up. Background, labels and visibility come last because they read
// `areaNo` and the new instances. A missing button panel is tolerated, a missing picture is not.
void AreaManager::ActivateAreaProgress() {
    if (areaNo < 0 || areaNo >= static_cast<int>(areas.size()) || !areas[areaNo]) {
        Log::Error("areaNo değeri dizi sınırlarının dışında.");
        return;
    }
    if (_instantiatedArea) Object::Destroy(_instantiatedArea.get());
    if (_instantiatedAreaStar) Object::Destroy(_instantiatedAreaStar.get());
    GameObject* area = Object::Instantiate(areas[areaNo].get(), areaHolder.get());
    area->transform()->setLocalPosition({0, 0, 0});
    area->SetActive(true);
    _instantiatedArea = area;
    if (areaNo < static_cast<int>(areaStars.size()) && areaStars[areaNo]) {
        Transform* parent = areaStarHolder ? areaStarHolder->transform() : nullptr;
        GameObject* panel = Object::Instantiate(areaStars[areaNo].get(), parent);
        panel->SetActive(true);
        _instantiatedAreaStar = panel;
    }
    SetGameSceneBackground();
    WriteCostLabels();
    SetItemsVisibility();
}

void AreaManager::SetGameSceneBackground() {
    if (gameSceneBG && areaNo >= 0 && areaNo < static_cast<int>(gameSceneBGSprites.size()))
        gameSceneBG->setSprite(gameSceneBGSprites[areaNo]);
}

// Child k of the panel shows character k of the cost text: with "0213" button 1 reads 2 and button
// 3 reads 3. Child 0 is skipped, as UpdateProgress refuses to build item 0. The label must be the
// first child of the button's first child; buttons built otherwise are passed over.
void AreaManager::WriteCostLabels() {
    if (!_instantiatedAreaStar || areaNo >= static_cast<int>(areaSO.requiredStars.size())) return;
    const std::string& costs = areaSO.requiredStars[areaNo];
    Transform* panel = _instantiatedAreaStar->transform();
    for (int k = 1; k < static_cast<int>(costs.size()) && k < panel->childCount(); ++k) {
        Transform* button = panel->GetChild(k);
        if (button->childCount() == 0 || button->GetChild(0)->childCount() == 0) continue;
        if (auto* label = button->GetChild(0)->GetChild(0)->GetComponent<Label>())
            label->setText(std::string(1, costs[k]));
    }
}

// Item i follows flag i. Flags beyond the last child are ignored, and children beyond the last
// flag keep the state they were instantiated with.
void AreaManager::SetItemsVisibility() {
    if (!_instantiatedArea) return;
    Transform* area = _instantiatedArea->transform();
    const int count = area->childCount();
    for (int i = 0; i < count && i < static_cast<int>(progress.size()); ++i) {
        const char flag = progress[i];
        if (flag == '1') {
            area->GetChild(i)->gameObject()->SetActive(true);
        } else if (flag == '0') {
            area->GetChild(i)->gameObject()->SetActive(false);
        } else {
            Log::Warning(std::string("Progress string'inde tanımlanmayan bir karakter var: ") + flag);
        }
    }
    if (count > static_cast<int>(progress.size())) {
        Log::Warning("Progress string'inin uzunluğu, instantiate edilen objenin çocuk sayısından az. Progress Length: " +
                     std::to_string(progress.size()) + ", Child Count: " + std::to_string(count));
    }
}

// ===== Offers and the badge =====

AreaStarButton* AreaManager::ButtonOf(int index) const {
    // Null is a normal answer that callers must check: IsOfferable then skips the prerequisites,
    // and StarFlight goes on without flying stars.
    if (!_instantiatedAreaStar) return nullptr;
    Transform* panel = _instantiatedAreaStar->transform();
    if (index < 0 || index >= panel->childCount()) return nullptr;
    return panel->GetChild(index)->GetComponent<AreaStarButton>();
}

Transform* AreaManager::ItemOf(int index) const {
    if (!_instantiatedArea) return nullptr;
    Transform* area = _instantiatedArea->transform();
    if (index < 0 || index >= area->childCount()) return nullptr;
    return area->GetChild(index);
}

// One character holds one item's cost, so costs run from 0 to 9; "0213" gives 2 for item 1. Test
// for -1 before using the result as an amount.
int AreaManager::Cost(int index) const {
    if (areaNo < 0 || areaNo >= static_cast<int>(areaSO.requiredStars.size())) return -1;
    const std::string& costs = areaSO.requiredStars[areaNo];
    if (index < 0 || index >= static_cast<int>(costs.size())) return -1;
    const char digit = costs[index];
    if (digit < '0' || digit > '9') return -1;
    return digit - '0';
}

// Empty flags, as before the data is loaded, do not count as finished. Any character other than
// '1' keeps the area unfinished.
bool AreaManager::IsComplete() const {
    return !progress.empty() && progress.find_first_not_of('1') == std::string::npos;
}

// With five areas, number 4 is the last: 4 + 1 >= 5. An empty list also counts as last, which
// keeps NextArea from indexing it.
bool AreaManager::IsLastArea() const { return areaNo + 1 >= static_cast<int>(areas.size()); }

bool AreaManager::IsOfferable(int index) const {
    if (index < 0 || index >= static_cast<int>(progress.size()) || progress[index] != '0') return false;
    // Among the first three unbuilt items.
    const int before = static_cast<int>(std::count(progress.begin(), progress.begin() + index, '0'));
    // With flags "1010000" item 4 passes, having two unbuilt items before it (1 and 3), while item
    // 5 has three and fails. An item held back by a prerequisite still takes one of the three
    // places, so fewer than three buttons may show.
    if (before >= kOffered) return false;
    if (const AreaStarButton* button = ButtonOf(index)) {
        // A set prerequisite[j] means item j must be built first. Entries at or after `index` are
        // not looked at, so an item can depend on earlier ones only.
        for (int j = 0; j < index && j < static_cast<int>(button->prerequisite.size()); ++j) {
            if (button->prerequisite[j] && progress[j] != '1') return false;
        }
    }
    return true;
}

void AreaManager::UpdateStarProgress() {
    // With no unbuilt item left the panel stays as it is. Otherwise each child is shown or hidden
    // anew, which also hides the buttons of built items.
    if (progress.find('0') == std::string::npos || !_instantiatedAreaStar) return;
    Transform* panel = _instantiatedAreaStar->transform();
    for (int i = 0; i < panel->childCount(); ++i) {
        const bool offered = IsOfferable(i);
        panel->GetChild(i)->gameObject()->SetActive(offered);
        if (offered && OnAreaStarButtonActiveted.hasHandlers()) OnAreaStarButtonActiveted.raise();
    }
}

void AreaManager::CheckNotification() {
    if (IsComplete()) return;
    // 100 lies above any single-digit cost, so the first readable one replaces it. Offers costing
    // 3 and 2 give 2, and the badge shows from 2 stars on.
    int cheapest = 100;
    for (int i = 0; i < static_cast<int>(progress.size()); ++i) {
        if (!IsOfferable(i)) continue;
        const int cost = Cost(i);
        if (cost >= 0) cheapest = std::min(cheapest, cost);
    }
    const int stars = User::UserManagerEvents::OnGetCurrentStarCount.raise();
    UserInterface::PanelTools::Show(notificationIcon.get(), stars >= cheapest);
}

// ===== Building =====

void AreaManager::UpdateProgress(int index) {
    // The index is checked before its cost is read: a press for an item the
    // area does not have builds nothing.
    const int need = Cost(index);
    if (index < 1 || index >= static_cast<int>(progress.size()) || need < 0) {
        Log::Error("Index, progress string'inin sınırları dışında.");
        return;
    }
    const int stars = User::UserManagerEvents::OnGetCurrentStarCount.raise();
    if (stars < need) {
        // Too few stars: the view closes and the game starts after 0.25 s, the time the frame
        // needs to slide back. SetArea has stored its own call in delayedCall1, so this assignment
        // must follow it to be the handle kept there.
        SetArea(false);
        delayedCall1 = Tween::DelayedCall(0.25f, [] { MainMenu::MainMenuEvents::OnMainStartGame.raise(); })
                           .SetUpdate(UpdateType::Game)
                           .SetTarget(this);
        return;
    }
    // Set before the write is answered, because the text sent below must already contain the new
    // flag; OnBuildWritten takes it back on a refusal.
    progress[index] = '1';
    if (_instantiatedAreaStar) {
        Transform* panel = _instantiatedAreaStar->transform();
        for (int i = 1; i < panel->childCount(); ++i) {
            // The pressed button stays active because it is the target the stars fly to.
            if (i != index) panel->GetChild(i)->gameObject()->SetActive(false);
        }
    }
    // The stars and the item are stored in one write; the flight plays at once.
    const std::string text = std::to_string(areaNo) + "-" + progress;
    // Counted before the request, since the branch without a handler answers at once and
    // OnBuildWritten counts down.
    ++buildWrites_;
    auto& spend = User::UserManagerEvents::OnSpendStarsWithField;
    if (spend.hasHandlers()) {
        Ref<Component> self(this);
        spend.raise(need, "ap", text, [this, self, index, text](bool ok) {
            // The answer may find this component gone, hence the check of `self`. The text is
            // captured by value, so what gets parsed back is exactly what was sent.
            if (self) OnBuildWritten(index, text, ok);
        });
    } else {
        OnBuildWritten(index, text, false);
    }
    StartCoroutine(StarFlight(index, need));
}

// Counting down first ends CompletionCheck's wait on either outcome. On success the sent text is
// parsed back without rebuilding the scene. On a refusal the flag returns to '0': a Reveal still
// to come finds it unset and shows nothing, and an item already revealed is hidden here.
void AreaManager::OnBuildWritten(int index, std::string text, bool ok) {
    --buildWrites_;
    if (ok) {
        Log::Info("Success to update area progress data");
        areaProgress = text;
        ParseAreaProgress(false);
        return;
    }
    // Nothing was paid: the item goes again (the wallet has told the player).
    Log::Error("Failed to update area progress data");
    if (index < static_cast<int>(progress.size())) progress[index] = '0';
    if (Transform* item = ItemOf(index)) item->gameObject()->SetActive(false);
}

// Stores the place alone, without a payment, for the step to a new area; builds go through
// OnSpendStarsWithField instead. Area 1 with ten items gives "1-1000000000". `areaProgress` takes
// the new text before the answer, the reparse happens only on success.
void AreaManager::SaveData() {
    areaProgress = std::to_string(areaNo) + "-" + progress;
    const std::string text = areaProgress;
    Ref<Component> self(this);
    Routine write = DataBaseManagerEvents::OnUpdateUserField.raise("general", "ap", text, [this, self](bool ok) {
        if (!self) return;
        if (ok) {
            Log::Info("Success to update area progress data");
            ParseAreaProgress(false);
        } else {
            Log::Error("Failed to update area progress data");
        }
    });
    if (!write.empty()) StartCoroutine(std::move(write));
}

// Accepts null, so delayed calls can pass a ref's button without checking whether it still exists.
void AreaManager::SetPressable(Button* button, bool on) {
    if (button) button->setInteractable(on);
}

// Launches `need` stars 0.1 s apart, each flying 0.5 s, so they land in launch order and the last
// one leads to the reveal. For 3 stars the last lands about 0.7 s after the first launch. Both
// view buttons are blocked first, so that they cannot move the frame during the flight.
Routine AreaManager::StarFlight(int index, int need) {
    UserInterface::TutorialManagerEvents::OnCloseTutorial.raise();
    SetPressable(openButton.get(), false);
    SetPressable(closedButton.get(), false);
    AreaStarButton* target = ButtonOf(index);
    // Counts the stars that could not fly, not the landings. It equals `need` when the prefab or
    // the button is missing, or at once for a cost of 0, and then the reveal starts straight from
    // the end of this routine.
    auto landed = std::make_shared<int>(0);
    for (int s = 0; s < need; ++s) {
        if (s > 0) co_await WaitForSeconds{0.1f};
        if (!itemPrefab || !target) {
            ++*landed;
            continue;
        }
        Transform* parent = areaStarHolder ? areaStarHolder->transform() : nullptr;
        GameObject* star = Object::Instantiate(itemPrefab.get(), parent);
        star->SetActive(true);
        if (starBase) star->transform()->setPosition(starBase->transform()->position());
        const float angle = static_cast<float>(Random::Range(160, 200));
        Tween::Rotate(star->transform(), Vector3{0, 0, angle}, Random::Range(0.2f, 0.5f))
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental)
            .SetTarget(star);
        // The callback runs long after this pass of the loop, so star and button are held as refs
        // and checked again on landing.
        Ref<GameObject> starRef(star);
        Ref<Component> targetRef(target);
        const bool last = s == need - 1;
        Tween::Move(star->transform(), target->transform()->position(), 0.5f)
            .SetEase(Ease::InCirc)
            .SetTarget(star)
            .OnComplete([this, starRef, targetRef, last, index] {
                Haptic::HapticManagerEvents::OnHaptic.raise(Enums::HapticTypes::Rigid);
                if (starRef) {
                    // The spin repeats endlessly (-1 loops), so it has to be stopped before its
                    // star is destroyed.
                    Tween::KillTarget(starRef.get());
                    Object::Destroy(starRef.get());
                }
                if (!targetRef) return;
                Tween::Scale(targetRef->transform(), 0.0f, 0.2f)
                    .SetEase(Ease::InBack)
                    .SetTarget(targetRef.get())
                    .OnComplete([this, last, index] {
                        Sound::SoundManagerEvents::OnUIHitSFX.raise();
                        if (last) StartCoroutine(Reveal(index));
                    });
            });
    }
    if (*landed == need) StartCoroutine(Reveal(index)); // nothing to fly
}

// Reads the flag after the pause, so a write refused by then reveals no item. The completion check
// follows in either case, because it closes the view and brings the open button back.
Routine AreaManager::Reveal(int index) {
    co_await WaitForSeconds{0.5f};
    SetPressable(openButton.get(), false);
    SetPressable(closedButton.get(), false);
    if (index < static_cast<int>(progress.size()) && progress[index] == '1') {
        if (Transform* item = ItemOf(index)) {
            item->gameObject()->SetActive(true);
            if (auto* animation = item->GetComponent<AreaAnimation>()) animation->AnimateArea();
        }
    }
    StartCoroutine(CompletionCheck());
}

Routine AreaManager::CompletionCheck() {
    // The item's pop and bounce take 0.1 + 0.5 = 0.6 s, so they are over before the frame returns.
    co_await WaitForSeconds{0.7f};
    // The chest waits for the build's record: a refused write un-builds it.
    while (BuildWritePending()) co_await NextFrame{};
    const bool complete = IsComplete();
    SetArea(false);
    if (complete) {
        // SetArea(false) hides the holder, so showing it for the chest has to come afterwards.
        UserInterface::PanelTools::Show(areaStarHolder.get(), true);
        UserInterface::PanelTools::Show(areaMask.get(), true);
        AreaRewardControllerEvents::OnDistributeAreaReward.raise(areaNo);
    }
}

// ===== View and chapters =====

void AreaManager::SetArea(bool isEnableded) { SetArea(isEnableded, false); }

void AreaManager::SetArea(bool isEnableded, bool forView) {
    // Drops calls made while the frame slides. Each path beyond this gate must reopen it, through
    // MoveFrame's delayed call or directly as the coming-soon branch does, or the view would stay
    // locked.
    if (!isclickableArea) return;
    isclickableArea = false;
    if (isEnableded && !forView && IsLastArea() && IsComplete()) {
        Routine soon = UserInterface::UIManagerEvents::OnOpenAreaComingSoonPanel.raise(true);
        if (!soon.empty()) StartCoroutine(std::move(soon));
        isclickableArea = true;
        UserInterface::PanelTools::Show(areaMask.get(), false);
        return;
    }
    float d = 0;
    if (isEnableded) {
        // Offers are chosen before the holder is shown below, so the panel does not appear with
        // outdated buttons.
        UpdateStarProgress();
        SetPressable(openButton.get(), false);
        Ref<Button> closeRef = closedButton;
        Tween::DelayedCall(0.25f, [closeRef] { SetPressable(closeRef.get(), true); }).SetUpdate(UpdateType::Game).SetTarget(this);
        d = kFrameDistance;
    } else {
        SetPressable(closedButton.get(), false);
        Ref<Button> openRef = openButton;
        delayedCall1 = Tween::DelayedCall(0.25f, [openRef] { SetPressable(openRef.get(), true); })
                           .SetUpdate(UpdateType::Game)
                           .SetTarget(this);
        CheckNotification();
        d = -kFrameDistance;
    }
    UserInterface::PanelTools::Show(areaStarHolder.get(), isEnableded);
    if (OnAreaStarButtonActiveted.hasHandlers()) OnAreaStarButtonActiveted.raise();
    MoveFrame(d);
}

// A positive `d` opens the view: top elements move up by 2500, bottom ones down, left and right
// ones outward; a negative `d` brings them back. The shift is added to the current position, so an
// opening and a closing must alternate without overlapping, or the frame would come to rest in the
// wrong place.
void AreaManager::MoveFrame(float d) {
    const Ease ease = d > 0 ? Ease::InCirc : Ease::OutCirc;
    auto move = [ease](RectTransform* rect, Vector2 by) {
        if (!rect) return;
        UiTween::AnchorPos(rect, rect->anchoredPosition() + by, kFrameSeconds).SetEase(ease).SetTarget(rect);
    };
    for (auto& rect : topRect) move(rect.get(), {0, d});
    for (auto& rect : bottomRect) move(rect.get(), {0, -d});
    for (auto& rect : leftRect) move(rect.get(), {-d, 0});
    for (auto& rect : rightRect) move(rect.get(), {d, 0});
    // Usable again when the move ends, whatever the frame holds.
    Tween::DelayedCall(kFrameSeconds, [this] { isclickableArea = true; }).SetUpdate(UpdateType::Game).SetTarget(this);
}

void AreaManager::ClosedArea() {
    // The press is ignored unless the tutorial type is Null. The build and chapter flows call
    // SetArea(false) directly and so close without this condition.
    if (UserInterface::TutorialManagerEvents::OnSetTutorialType.raise() == Enums::TutorialType::Null) SetArea(false);
}

Routine AreaManager::OpenNextChapterButton() {
    // The view opens even for the finished last area: its "All done" button
    // stands in it, and pressing it closes the view, moving the frame back.
    SetArea(true, true);
    // Whatever is still pending here, the return of the open button or a game start, must not fire
    // while this view is open.
    if (delayedCall1.IsActive()) delayedCall1.Kill();
    SetPressable(closedButton.get(), false);
    co_await WaitForSeconds{0.5f};
    if (IsLastArea()) {
        UserInterface::PanelTools::Show(nextChapterText.get(), false);
        UserInterface::PanelTools::Show(doneText.get(), true);
        if (openButtonBG) openButtonBG->setColor(endColor);
        UserInterface::PanelTools::Show(notificationIcon.get(), false);
        UserInterface::PanelTools::Show(mask.get(), false);
    }
    if (!nextChapterButton) co_return;
    Button* next = nextChapterButton.get();
    // Read before the tween below starts from zero, as it is the size to grow back to.
    const Vector3 scale = next->transform()->localScale();
    UserInterface::PanelTools::Show(next, true);
    SetPressable(next, true);
    Ref<Button> nextRef = nextChapterButton;
    Tween::Scale(next->transform(), Vector3{scale.x, scale.y, 0}, 0.3f)
        .From(Vector3{0, 0, 0})
        .SetTarget(next)
        .OnComplete([this, nextRef] {
            if (!nextRef) return;
            PunchOptions punch;
            punch.vibrato = 10;
            Tween::PunchScale(nextRef->transform(), Vector3{0.1f, 0.1f, 0}, 0.5f, punch).SetTarget(nextRef.get());
            // Blocked a second time: the delayed call booked by SetArea turns the close button on
            // after 0.25 s, while this runs at about 0.5 + 0.3 = 0.8 s.
            SetPressable(closedButton.get(), false);
            UserInterface::PanelTools::Show(mask.get(), false);
        });
}

// Leaves a finished area. SetArea(false) runs while the old flags still stand, so its badge check
// returns early; the check at the end is the one that sees the new flags. In the last area nothing
// is replaced and the same place is saved again.
void AreaManager::NextArea() {
    UserInterface::PanelTools::Show(areaMask.get(), false);
    SetPressable(nextChapterButton.get(), false);
    UserInterface::PanelTools::Show(nextChapterButton.get(), false);
    SetArea(false);
    if (!IsLastArea()) {
        if (_instantiatedArea) Object::Destroy(_instantiatedArea.get());
        if (_instantiatedAreaStar) Object::Destroy(_instantiatedAreaStar.get());
        // Cleared at once, so that an area without a button panel leaves the second ref null and
        // later lookups do not reach the old panel.
        _instantiatedArea = nullptr;
        _instantiatedAreaStar = nullptr;
        ++areaNo;
        AreaRewardControllerEvents::OnAssignChestSpriteToArea.raise(areaNo);
        GameObject* area = Object::Instantiate(areas[areaNo].get(), areaHolder.get());
        area->transform()->setLocalPosition({0, 0, 0});
        area->SetActive(true);
        _instantiatedArea = area;
        if (areaNo < static_cast<int>(areaStars.size()) && areaStars[areaNo]) {
            GameObject* panel =
                Object::Instantiate(areaStars[areaNo].get(), areaStarHolder ? areaStarHolder->transform() : nullptr);
            panel->SetActive(true);
            _instantiatedAreaStar = panel;
        }
        SetGameSceneBackground();
        WriteCostLabels();
        // Item 0 starts built and the rest unbuilt: ten children give "1000000000", the flags of
        // the default text. The max keeps the repeat count from turning negative when the picture
        // has no children.
        progress = "1" + std::string(std::max(0, area->transform()->childCount() - 1), '0');
    }
    Routine delivery = ItemDeliveryManagerEvents::OnShowItemDelivery.raise(true);
    if (!delivery.empty()) StartCoroutine(std::move(delivery));
    // Visibility and the record both depend on the flags set above, so they come after them.
    SetItemsVisibility();
    SaveData();
    CheckNotification();
}
