/*
 * Takes an area's chest from its text to rewards landing on their counters. DistributeAreaReward
 * raises the grants at once, and the steps after it are pure show, driven by collectedRewards.
 * Presentation flies the chest in and reveals openButton, OpenChest spreads the rewards over a
 * layout and reveals claimButton, and ClaimReward sends them to animationTargets. Landed counts
 * the arrivals, then drops the mask, starts the next chapter and clears the shared lists. The
 * chest picture and info panel form a separate branch that reads areaNo instead of the distributed
 * area number.
 */
#include "ui/AreaRewardController.h"

#include "events/AreaManagerEvents.h"
#include "events/DataBaseManagerEvents.h"
#include "events/HapticManagerEvents.h"
#include "events/ItemDeliveryManagerEvents.h"
#include "events/ShopManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "foundation/Helper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTween.h"
#include "rewards/RewardSlot.h"
#include "rewards/RewardText.h"
#include "ui/PanelTools.h"

#include <algorithm>
#include <cstdio>
#include <map>

using namespace Ostrel;
using namespace Ostrel::Platform;
using Enums::Items;

namespace {
using Ostrel::Rewards::RewardText;

void SetPressable(Button* button, bool on) {
    if (button) button->setInteractable(on);
}
} // namespace

void AreaRewardController::OnEnable() {
    DataBaseManagerEvents::OnGameDataLoaded.attach(this, &AreaRewardController::HandleGameDataLoaded);
    OnAssignChestSpriteToArea.attach(this, &AreaRewardController::AssignChestSpriteToArea);
    OnDistributeAreaReward.attach(this, &AreaRewardController::DistributeAreaReward);
    OnDestroyInfoPanel.attach(this, &AreaRewardController::DestroyInfoPanel);
}

void AreaRewardController::OnDisable() {
    DataBaseManagerEvents::OnGameDataLoaded.detachAll(this);
    OnAssignChestSpriteToArea.detachAll(this);
    OnDistributeAreaReward.detachAll(this);
    OnDestroyInfoPanel.detachAll(this);
}

// HandleGameDataLoaded picks out the keys under this same "areaRewards" prefix, so its handler
// must be attached before an answer arrives.
void AreaRewardController::Start() { DataBaseManagerEvents::OnUserLoadGameUpdatesData.raise("areaRewards", "rewards"); }

void AreaRewardController::HandleGameDataLoaded(const FieldMap& gameData) {
    // Entry 01 marks data that carries chest texts. Without it the present list stays untouched,
    // whatever other keys there are.
    if (gameData.find("areaRewards/01") == gameData.end()) return;
    // All eight slots are emptied first, so a key that is missing or not text leaves an empty slot
    // instead of the earlier value.
    areaRewards.assign(8, std::string{});
    for (int k = 0; k < 8; ++k) {
        char key[32];
        // Keys count from 1 with two digits while slots count from 0: k = 0 reads "areaRewards/01"
        // and k = 7 reads "areaRewards/08".
        std::snprintf(key, sizeof key, "areaRewards/%02d", k + 1);
        const auto found = gameData.find(key);
        if (found != gameData.end() && found->second.IsText()) areaRewards[k] = found->second.AsText();
    }
}

// ===== Chest picture and info panel =====

void AreaRewardController::AssignChestSpriteToArea(int index) {
    // Stored at once, ahead of the delayed picture, because ChestInfoPanel uses the same number.
    areaNo = index;
    StartCoroutine(ChestSprite());
}

// areaNo is read after the wait, so two assignments within half a second both draw the later area.
// An index out of range or an unknown chest leaves the present picture in place.
Routine AreaRewardController::ChestSprite() {
    co_await WaitForSeconds{0.5f};
    if (areaNo < 0 || areaNo >= static_cast<int>(areaRewards.size())) {
        Log::Warning("Geçersiz alan indexi: " + std::to_string(areaNo));
        co_return;
    }
    const int chest = RewardText::ChestIndex(areaRewards[areaNo]);
    if (chest < 0) {
        Log::Error("Tanımlanmamış chest türü:  ");
        co_return;
    }
    if (chestSprite && chest < static_cast<int>(rewardSO.chestSprites.size()))
        chestSprite->setSprite(rewardSO.chestSprites[chest]);
}

// Builds a new panel under the area button on each call. Child 1 is the fallback view, and child
// n, from 2 up, is the layout for n rewards.
void AreaRewardController::ChestInfoPanel() {
    if (!chestInfo || !areaButton) return;
    // The old panel has to go before _infoPanel is overwritten, or nothing would hold it any more
    // and DestroyInfoPanel could not remove it.
    DestroyInfoPanel();
    GameObject* panel = Object::Instantiate(chestInfo.get(), areaButton->transform());
    panel->SetActive(true);
    _infoPanel = panel;
    Transform* t = panel->transform();
    // Shown first so that the early returns below, for an area out of range or fewer than two
    // rewards, still leave something on the panel.
    if (t->childCount() > 1) t->GetChild(1)->gameObject()->SetActive(true);
    if (auto* rect = panel->GetComponent<RectTransform>()) rect->setAnchoredPosition({-66, 172});
    Tween::Scale(t, 1.0f, 0.1f).From(0.0f).SetTarget(panel);
    if (areaNo < 0 || areaNo >= static_cast<int>(areaRewards.size())) return;
    const std::vector<Reward> rewards = RewardText::Parse(areaRewards[areaNo]);
    const int n = static_cast<int>(rewards.size());
    if (n < 2) return;
    // The nearest layout: child n, or the largest there is.
    const int layoutIndex = std::min(n, t->childCount() - 1);
    // Five rewards on a panel with four children give min(5, 3) = 3. A result below 2 means there
    // is no layout beyond the fallback, which then stays visible.
    if (layoutIndex < 2) return;
    t->GetChild(1)->gameObject()->SetActive(false);
    Transform* layout = t->GetChild(layoutIndex);
    layout->gameObject()->SetActive(true);
    // Child 0 of a layout is not a slot, so slot k is child k + 1. A layout with four children has
    // three slots: two rewards fill the first two and hide the third, and rewards past the last
    // slot are not drawn.
    for (int k = 0; k + 1 < layout->childCount(); ++k) {
        Transform* slot = layout->GetChild(k + 1);
        slot->gameObject()->SetActive(k < n);
        if (k < n) Rewards::RewardSlot::Show(slot->gameObject(), rewards[k], rewardSO);
    }
}

// May be called with no panel open. Clearing the reference makes a repeated call do nothing.
void AreaRewardController::DestroyInfoPanel() {
    if (_infoPanel) Object::Destroy(_infoPanel.get());
    _infoPanel = nullptr;
}

// ===== Distribution and presentation =====

void AreaRewardController::DistributeAreaReward(int no) {
    if (no < 0 || no >= static_cast<int>(areaRewards.size()) || RewardText::Pieces(areaRewards[no]).empty()) {
        // Nothing to present: the area goes on to its next chapter.
        Log::Error("Area " + std::to_string(no) + " has no chest text; nothing is granted.");
        // No claim will follow on this path, so Landed never runs and the next chapter has to be
        // started here. The raised event hands back a routine that must be started, unless it is
        // empty.
        Routine next = AreaManagerEvents::OnOpenNextChapterButton.raise();
        if (!next.empty()) StartCoroutine(std::move(next));
        return;
    }
    collectedRewards = RewardText::Parse(areaRewards[no]);
    // One grant per kind: the once-only id stands for the whole chest.
    std::map<Items, int> grants;
    // Coin pieces of 100 and 50 become a single grant of 150, while collectedRewards keeps both
    // pieces, so both still appear in the show.
    for (const Reward& reward : collectedRewards) grants[reward.type] += reward.amount;
    for (const auto& [items, amount] : grants) {
        if (items == Items::Key || items == Items::Orange) {
            Shop::ShopManagerEvents::OnGameUpdateItemQuantity.raise(items, amount);
        } else {
            // Area 3 grants under "area-3". The callback ignores the outcome, so the presentation
            // runs whether or not this grant was accepted.
            Shop::ShopManagerEvents::OnGrantItemOnce.raise(items, amount, GrantId(no), [](bool) {});
        }
    }
    StartCoroutine(Presentation());
}

// Four rewards take child 1, while one or two are clamped up to child 0. With three layouts, nine
// rewards are clamped down to child 2, so the result may have fewer slots than n and callers must
// check childCount. Null when there is no panel or it has no children.
Transform* AreaRewardController::LayoutFor(int n) const {
    if (!rewardPanel || rewardPanel->transform()->childCount() == 0) return nullptr;
    const int count = rewardPanel->transform()->childCount();
    return rewardPanel->transform()->GetChild(std::clamp(n - 3, 0, count - 1));
}

Routine AreaRewardController::Presentation() {
    co_await WaitForSeconds{1.0f};
    if (!rewardPanel) co_return;
    UserInterface::PanelTools::Show(rewardPanel.get(), true);
    UiTween::Fade(rewardPanel.get(), kPanelAlpha, 0.25f).From(0.0f).SetDelay(0.25f).SetTarget(rewardPanel.get());
    if (!itemPrefab) co_return;
    GameObject* chest = Object::Instantiate(itemPrefab.get(), rewardPanel->transform());
    chest->SetActive(true);
    // The chest borrows the reward item prefab. Hiding its children removes the amount label and
    // time badge and leaves just the image.
    for (int i = 0; i < chest->transform()->childCount(); ++i) chest->transform()->GetChild(i)->gameObject()->SetActive(false);
    chestIntance = chest->GetComponent<Image>();
    // OpenChest later looks this sprite up in chestSprites to find the matching open picture.
    if (chestIntance && chestSprite) chestIntance->setSprite(chestSprite->sprite());
    if (mainChestPos) chest->transform()->setPosition(mainChestPos->transform()->position());
    Tween::Scale(chest->transform(), 1.2f, 1.0f).SetTarget(chest);
    // Without a middle position the chest moves to where it already is, so the tween still
    // completes and its callback still reveals openButton.
    const Vector3 mid = rewardMidPos ? rewardMidPos->transform()->position() : chest->transform()->position();
    // A Ref instead of the raw pointer, because the chest may be gone by the time the move
    // completes.
    Ref<GameObject> chestRef(chest);
    Tween::Move(chest->transform(), mid, 0.2f).SetEase(Ease::InCubic).SetTarget(chest).OnComplete([this, chestRef] {
        Haptic::HapticManagerEvents::OnHaptic.raise(Enums::HapticTypes::Rigid);
        if (chestRef) {
            PunchOptions shake;
            shake.vibrato = 10;
            // Both punches loop without end, until OpenChest kills them through the target set
            // here.
            Tween::PunchPosition(chestRef->transform(), {5, 5, 0}, 1.0f, shake).SetLoops(-1, LoopType::Yoyo).SetTarget(chestRef.get());
            Tween::PunchScale(chestRef->transform(), {0.05f, 0.05f, 0}, 1.0f, shake).SetLoops(-1, LoopType::Yoyo).SetTarget(chestRef.get());
        }
        UserInterface::PanelTools::Show(openButton.get(), true);
        SetPressable(openButton.get(), true);
    });
}

void AreaRewardController::OpenChest() {
    if (!chestIntance) return;
    // Besides the endless shaking this can stop the one-second growth from Presentation, since
    // openButton already appears after the 0.2 second move.
    Tween::KillTarget(chestIntance->gameObject());
    UserInterface::PanelTools::Show(openButton.get(), false);
    SetPressable(openButton.get(), false);
    if (chestOpenParticles && areaHolder) {
        GameObject* burst = Object::Instantiate(chestOpenParticles.get(), areaHolder->transform());
        burst->SetActive(true);
        if (rewardMidPos) burst->transform()->setPosition(rewardMidPos->transform()->position());
    }
    const auto& closed = rewardSO.chestSprites;
    // The open picture is found by position, so chestSprites and openChestSprites must keep the
    // same order. With no match the closed picture stays.
    const auto at = std::find(closed.begin(), closed.end(), chestIntance->sprite());
    const auto index = static_cast<std::size_t>(at - closed.begin());
    if (at != closed.end() && index < rewardSO.openChestSprites.size()) chestIntance->setSprite(rewardSO.openChestSprites[index]);

    Transform* layout = LayoutFor(static_cast<int>(collectedRewards.size()));
    if (layout) {
        layout->gameObject()->SetActive(true);
        for (int i = 0; i < layout->childCount(); ++i)
            layout->GetChild(i)->gameObject()->SetActive(i < static_cast<int>(collectedRewards.size()));
    }
    const int n = static_cast<int>(collectedRewards.size());
    const int slots = layout ? layout->childCount() : 0;
    // Shared by the callbacks below, which run after this function has returned and must all count
    // on the same number.
    auto arrived = std::make_shared<int>(0);
    const int shown = std::min(n, slots);
    // With nothing to fly, no arrival callback would ever reveal claimButton, so it is revealed
    // here.
    if (shown == 0 || !itemPrefab) {
        UserInterface::PanelTools::Show(claimButton.get(), true);
        SetPressable(claimButton.get(), true);
        return;
    }
    for (int i = 0; i < shown; ++i) {
        GameObject* copy = Object::Instantiate(itemPrefab.get(), rewardPanel->transform());
        copy->SetActive(true);
        // Kept so that Landed can destroy the copies at the end of the claim.
        rewardAnimation.push_back(copy);
        if (rewardMidPos) copy->transform()->setPosition(rewardMidPos->transform()->position());
        Rewards::RewardSlot::Show(copy, collectedRewards[i], rewardSO);
        copy->transform()->setLocalScale({1, 1, 1});
        Tween::Scale(copy->transform(), 0.4f, 1.0f).SetTarget(copy);
        // Starts are staggered: the third copy (i = 2) waits 0.2 seconds and arrives at 0.7. The
        // last arrival reveals claimButton.
        Tween::Move(copy->transform(), layout->GetChild(i)->position(), 0.5f)
            .SetDelay(i * 0.1f)
            .SetEase(Ease::InCubic)
            .SetTarget(copy)
            .OnComplete([this, arrived, shown] {
                if (++*arrived < shown) return;
                UserInterface::PanelTools::Show(claimButton.get(), true);
                SetPressable(claimButton.get(), true);
            });
    }
}

void AreaRewardController::ClaimReward() {
    UserInterface::PanelTools::Show(mask.get(), true);
    UserInterface::PanelTools::Show(claimButton.get(), false);
    SetPressable(claimButton.get(), false);
    claiming_ = true;
    // Landed does not reset its count, so each claim has to start it from zero.
    landed_ = 0;
    if (!rewardPanel) return;
    // Starts from the alpha that Presentation faded up to, so the panel does not jump.
    UiTween::Fade(rewardPanel.get(), 0.0f, 0.25f).From(kPanelAlpha).SetTarget(rewardPanel.get()).OnComplete([this] {
        UserInterface::PanelTools::Show(rewardPanel.get(), false);
        UserInterface::PanelTools::Show(areaHolder.get(), false);
        if (chestIntance) Object::Destroy(chestIntance->gameObject());
        chestIntance = nullptr;
        Transform* layout = LayoutFor(static_cast<int>(collectedRewards.size()));
        const int n = static_cast<int>(collectedRewards.size());
        // The loop below would make no call to Landed, so this single call finishes an empty
        // claim.
        if (n == 0) {
            Landed();
            return;
        }
        // Every path through this loop must reach Landed exactly once per reward. A missed call
        // would leave the mask up and the next chapter unstarted. The count and each reward are
        // copied because the last Landed clears collectedRewards.
        for (int i = 0; i < n; ++i) {
            const Reward reward = collectedRewards[i];
            const int type = static_cast<int>(reward.type);
            RectTransform* target = type < static_cast<int>(animationTargets.size()) ? animationTargets[type].get() : nullptr;
            const bool laid = layout && i < layout->childCount();
            // A reward beyond the layout's slots has no place to start from, so it counts as
            // landed without flying.
            if (!laid || !itemPrefab || !mainCanvas) {
                Landed();
                continue;
            }
            // New copies under the main canvas, since those in rewardAnimation sit under the panel
            // that was just hidden. Scale 0.4 matches the size OpenChest shrank them to.
            GameObject* copy = Object::Instantiate(itemPrefab.get(), mainCanvas->transform());
            copy->SetActive(true);
            copy->transform()->setPosition(layout->GetChild(i)->position());
            copy->transform()->setLocalScale({0.4f, 0.4f, 0.4f});
            Rewards::RewardSlot::Show(copy, reward, rewardSO);
            // Coins have their own animation, and the copy merely supplies its position and
            // parent. Landed does not wait for that animation, so the mask may drop while coins
            // are still moving.
            if (reward.type == Items::Coin) {
                Routine coins = ItemDeliveryManagerEvents::OnShowCoinAnimation.raise(
                    0, 13, copy->transform()->position(), copy->transform()->parent(), true);
                if (!coins.empty()) StartCoroutine(std::move(coins));
                Object::Destroy(copy);
                Landed();
                continue;
            }
            if (!target) {
                Object::Destroy(copy);
                Landed();
                continue;
            }
            Ref<GameObject> copyRef(copy);
            Ref<RectTransform> targetRef(target);
            Tween::Move(copy->transform(), target->transform()->position(), 0.5f)
                .SetDelay(i * 0.1f)
                .SetEase(Ease::InBack)
                .SetTarget(copy)
                .OnComplete([this, copyRef, targetRef, reward] {
                    if (copyRef) Object::Destroy(copyRef.get());
                    if (targetRef) {
                        if (targetVFX) {
                            GameObject* hit = Object::Instantiate(targetVFX.get(), targetRef->transform());
                            hit->SetActive(true);
                            hit->transform()->setLocalPosition({0, 0, 0});
                            if (reward.type == Items::Life || reward.type == Items::TimeLife)
                                hit->transform()->setLocalScale(hit->transform()->localScale() * 0.5f);
                        }
                        Sound::SoundManagerEvents::OnUIHitSFX.raise();
                        if (Transform* parent = targetRef->transform()->parent()) {
                            PunchOptions punch;
                            punch.vibrato = 3;
                            Tween::PunchScale(parent, {0.15f, 0.15f, 0.15f}, 0.1f, punch);
                        }
                    }
                    Landed();
                });
        }
    });
}

// With three rewards the first two calls return early and the third finishes the claim.
void AreaRewardController::Landed() {
    ++landed_;
    if (landed_ < static_cast<int>(collectedRewards.size()) && !collectedRewards.empty()) return;
    // The busy mask of the claim comes down with its last reward.
    UserInterface::PanelTools::Show(mask.get(), false);
    // Dropped before the event is raised, so that a handler asking Claiming() already gets false.
    claiming_ = false;
    Routine next = AreaManagerEvents::OnOpenNextChapterButton.raise();
    if (!next.empty()) StartCoroutine(std::move(next));
    for (auto& copy : rewardAnimation) {
        if (copy) Object::Destroy(copy.get());
    }
    rewardAnimation.clear();
    collectedRewards.clear();
}
