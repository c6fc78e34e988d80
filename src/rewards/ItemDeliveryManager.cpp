/*
 * Plays a list of won items one after another as pictures flying to their counters. The add
 * methods fill items; ShowItems waits its turn and starts Run, which plays the head through the
 * routine for its kind, waits for that routine and for _isStayReward, pauses, and then removes the
 * entry. The kind routines create the pictures, while tween callbacks do the landing work, often
 * after the routine itself has ended. The head stays in items while it plays because the routines
 * read it by index. running_ decides who uncovers the interface.
 */
#include "rewards/ItemDeliveryManager.h"

#include "events/AreaManagerEvents.h"
#include "events/HapticManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "events/StableRewardEvents.h"
#include "events/UIManagerEvents.h"
#include "events/UserManagerEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTween.h"
#include "rewards/RewardText.h"

#include <algorithm>

using namespace Ostrel;
using namespace Ostrel::Platform;
using Enums::Items;
using Ostrel::UserInterface::UIManagerEvents;

namespace {
void Play(const Ref<ParticleSystem>& effect) {
    if (effect) effect->Play();
}
void Rigid() { Haptic::HapticManagerEvents::OnHaptic.raise(Enums::HapticTypes::Rigid); }
} // namespace

// Each attach here has its detachAll in OnDisable; a new handler needs both, or the event would
// keep calling a disabled object.
void ItemDeliveryManager::OnEnable() {
    OnAddItemDelivery.attach(this, &ItemDeliveryManager::AddItem);
    OnInsertItemDelivery.attach(this, &ItemDeliveryManager::AddItemAtIndex);
    OnShowItemDelivery.attach(this, &ItemDeliveryManager::ShowItems);
    OnShowCoinAnimation.attach(this, &ItemDeliveryManager::ShowCoins);
    OnStayDelivery.attach(this, &ItemDeliveryManager::SetStay);
}

void ItemDeliveryManager::OnDisable() {
    OnAddItemDelivery.detachAll(this);
    OnInsertItemDelivery.detachAll(this);
    OnShowItemDelivery.detachAll(this);
    OnShowCoinAnimation.detachAll(this);
    OnStayDelivery.detachAll(this);
}

// ===== The queue =====

void ItemDeliveryManager::AddItem(std::shared_ptr<Item> newItem) {
    if (!newItem) return;
    // Entries of one kind are merged: with 10 coins queued, adding 5 turns that entry into 15 and
    // the new object is not kept.
    for (const auto& queued : items) {
        if (queued->type == newItem->type) {
            queued->amount += newItem->amount;
            return;
        }
    }
    items.push_back(std::move(newItem));
}

// Unlike AddItem this does not merge, so a kind can stand in the queue twice. An index equal to
// the size appends, and so does one out of range.
void ItemDeliveryManager::AddItemAtIndex(std::shared_ptr<Item> item, int index) {
    if (!item) return;
    if (index >= 0 && index <= static_cast<int>(items.size())) {
        items.insert(items.begin() + index, std::move(item));
    } else {
        items.push_back(std::move(item));
    }
}

// A plain lookup that sets nothing; a kind beyond the list gives null.
std::shared_ptr<Sprite> ItemDeliveryManager::SetItemSprite(Items type) const {
    const int k = static_cast<int>(type);
    return k >= 0 && k < static_cast<int>(itemSprites.size()) ? itemSprites[k] : nullptr;
}

// An index outside the queue counts as 0, which lets ShowCoins run from its event while the queue
// is empty.
int ItemDeliveryManager::AmountAt(int index) const {
    return index >= 0 && index < static_cast<int>(items.size()) ? items[index]->amount : 0;
}

RectTransform* ItemDeliveryManager::TargetOf(int order) const {
    return order >= 0 && order < static_cast<int>(itemTargets.size()) ? itemTargets[order].get() : nullptr;
}

// ===== The show run =====

Routine ItemDeliveryManager::ShowItems(bool isEvent) {
    // One run at a time: a second would play the same head again.
    while (running_) co_await NextFrame{};
    // Set before Run takes its first step, so two waiting requests that wake in the same frame
    // cannot both start a run.
    running_ = true;
    RoutineHandle run = StartCoroutine(Run(isEvent));
    co_await run;
}

Routine ItemDeliveryManager::Run(bool isEvent) {
    // Cleared however the run ends, also when it is stopped.
    struct Running {
        bool& flag;
        ~Running() { flag = false; }
    } running{running_};
    running_ = true;
    while (!items.empty()) {
        UIManagerEvents::onMaskPanel.raise(true);
        // The shared pointer keeps the entry alive while it plays and identifies it again at the
        // removal below.
        const std::shared_ptr<Item> head = items.front();
        float pause = 0.3f;
        RoutineHandle kind;
        // The first argument of each call is the head's index and the second its slot in
        // itemTargets. The pause is the gap left after the routine ends, 0.3 s unless the case
        // changes it.
        switch (head->type) {
        case Items::Coin:
            kind = StartCoroutine(ShowCoins(0, 13, itemMidPoint ? itemMidPoint->transform()->position() : Vector3{},
                                            mainHolder ? mainHolder->transform() : nullptr, false));
            pause = 0.05f;
            break;
        case Items::Key:
            kind = StartCoroutine(ShowOtherItems(0, 14, Items::Key, isEvent));
            pause = 0.0f;
            break;
        case Items::Orange:
            kind = StartCoroutine(ShowStableReward(0, 15));
            pause = 0.1f;
            break;
        case Items::Star:
            kind = StartCoroutine(ShowStar(0, 16));
            // ShowStar ends after 0.025 s, but its star grows for 0.1 s and flies for 1.0 s, so
            // the next entry begins shortly before the star lands.
            pause = 0.8f;
            break;
        default: kind = StartCoroutine(ShowOtherItems(0, static_cast<int>(head->type), head->type, isEvent)); break;
        }
        co_await kind;
        while (_isStayReward) co_await NextFrame{};
        if (pause > 0.0f) co_await WaitForSeconds{pause};
        // Searched by pointer, not taken as the front: an insert at index 0 during the show moves
        // the head to index 1.
        const auto at = std::find(items.begin(), items.end(), head);
        if (at != items.end()) items.erase(at);
    }
    // An empty queue comes straight here, so a request with nothing to show still uncovers the
    // interface after 0.1 s.
    co_await WaitForSeconds{0.1f};
    running_ = false;
    // Only the last cycle uncovers the interface.
    UIManagerEvents::onMaskPanel.raise(false);
}

// ===== Flights =====

GameObject* ItemDeliveryManager::Picture(const GameObject* prefab, Items type, Vector3 position) const {
    // The caller gets null when the prefab or the holder is not set and must then do its landing
    // work without a flight. Otherwise the caller has to destroy the copy.
    if (!prefab || !mainHolder) return nullptr;
    GameObject* copy = Object::Instantiate(prefab, mainHolder->transform());
    copy->SetActive(true);
    copy->transform()->setPosition(position);
    if (auto* image = copy->GetComponent<Image>()) image->setSprite(SetItemSprite(type));
    return copy;
}

void ItemDeliveryManager::Spin(Transform* t, bool vertical) {
    const float degrees = static_cast<float>(rng_.Next(160, 200));
    const float lap = rng_.Range(0.2f, 0.5f);
    const Vector3 by = vertical ? Vector3{0, degrees, 0} : Vector3{0, 0, degrees};
    // Each lap adds to the angle where the last one ended: 180 degrees in 0.4 s is a steady 450
    // degrees per second. The tween never completes, so landing code calls KillTarget before it
    // destroys the picture.
    Tween::LocalRotate(t, by, lap, RotateMode::LocalAxisAdd).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
}

void ItemDeliveryManager::Bounce(Transform* holder, float by, std::function<void()> done) {
    if (!holder) {
        // Without a holder done still runs, because callers hang real work on it, such as the star
        // counter's new text.
        if (done) done();
        return;
    }
    auto known = restScale_.find(holder);
    if (known == restScale_.end()) known = restScale_.emplace(holder, holder->localScale()).first;
    const Vector3 rest = known->second;
    // Stops a bounce still under way so that two tweens do not pull at one scale. With
    // kBounceScale / kRestScale, a holder resting at 0.19 grows to 0.23 and returns, 0.15 s in
    // total.
    Tween::KillTarget(holder);
    Tween::Scale(holder, Vector3{rest.x * by, rest.y * by, rest.z}, 0.075f).OnComplete([holder, rest, done] {
        Tween::Scale(holder, rest, 0.075f).OnComplete([done] {
            if (done) done();
        });
    });
}

Routine ItemDeliveryManager::ShowStar(int index, int order) {
    co_await WaitForSeconds{0.025f};
    // Read at the start of the show and handed to the counter only in landed, so the text changes
    // when the star arrives.
    const int stars = User::UserManagerEvents::OnGetCurrentStarCount.raise();
    auto landed = [stars] {
        UIManagerEvents::OnStarText.raise(stars);
        AreaManagerEvents::OnAreaNotification.raise();
    };
    const Items type = index < static_cast<int>(items.size()) ? items[index]->type : Items::Star;
    RectTransform* target = TargetOf(order);
    GameObject* star = Picture(itemPrefab.get(), type, itemMidPoint ? itemMidPoint->transform()->position() : Vector3{});
    // With no picture or no target nothing can fly, but landed must still run or the counter would
    // keep its old text.
    if (!star || !target) {
        if (star) Object::Destroy(star);
        landed();
        co_return;
    }
    Spin(star->transform(), false);
    const Vector3 own = star->transform()->localScale();
    star->transform()->setLocalScale({0.4f, 0.4f, own.z});
    // The callbacks run after this routine has returned, so they hold Refs and test them before
    // use instead of trusting raw pointers.
    Ref<GameObject> ref(star);
    Ref<RectTransform> to(target);
    Tween::Scale(star->transform(), own, 0.1f).OnComplete([this, ref, to, landed] {
        if (!ref || !to) return;
        // The 0.5 s delay and the 0.5 s shrink end together with the 1.0 s flight.
        Tween::Scale(ref->transform(), 0.3f, 0.5f).SetDelay(0.5f);
        Tween::Move(ref->transform(), to->transform()->position(), 1.0f).SetEase(Ease::InBack).OnComplete([this, ref, to, landed] {
            Play(starHitVFX);
            Sound::SoundManagerEvents::OnUIHitSFX.raise();
            Rigid();
            if (ref) {
                Tween::KillTarget(ref->transform());
                Object::Destroy(ref.get());
            }
            // landed runs as the bounce's completion, so the new count appears after the counter
            // has swung back.
            Bounce(to ? to->transform()->parent() : nullptr, kBounceScale / kRestScale, landed);
        });
    });
}

// Run calls this for a queued entry, and OnShowCoinAnimation can start it directly. With isStable
// only the coins fly: the amount is 0, and there is no label and no counting.
Routine ItemDeliveryManager::ShowCoins(int index, int order, Vector3 initPos, Transform* parent, bool isStable) {
    const int balance = User::UserManagerEvents::OnGetCurrentCoinCount.raise();
    const int amount = isStable ? 0 : AmountAt(index);
    UIManagerEvents::onMaskPanel.raise(true);
    RectTransform* target = TargetOf(order);
    std::vector<Ref<GameObject>> coins;
    // Without a prefab or a parent the list stays empty; the label and the counting below still
    // run.
    if (coinPrefab && parent) {
        for (int i = 0; i < 6; ++i) {
            GameObject* coin = Object::Instantiate(coinPrefab.get(), parent);
            // The coins are created hidden and switched on one by one in the loop below, 0.05 s
            // apart, which makes the burst.
            coin->SetActive(false);
            coin->transform()->setPosition(initPos + Vector3{rng_.Range(-1, 1),
                                                             rng_.Range(0.5f, 1.5f), 1.0f});
            coins.emplace_back(coin);
        }
    }
    Ref<GameObject> label;
    if (!isStable && itemText && mainHolder && itemMidPoint) {
        GameObject* text = Object::Instantiate(itemText.get(), mainHolder->transform());
        text->SetActive(true);
        const Vector3 mid = itemMidPoint->transform()->position();
        text->transform()->setPosition({mid.x - 0.4f, mid.y + 2.0f, 0.0f});
        if (auto* l = text->GetComponent<Label>()) l->setText("+" + std::to_string(amount));
        text->transform()->setLocalScale({0, 0, 0});
        Ref<GameObject> ref(text);
        Tween::Scale(text->transform(), 1.5f, 0.2f).SetDelay(0.3f).OnComplete([ref] {
            PunchOptions punch;
            punch.vibrato = 10;
            if (ref) Tween::PunchScale(ref->transform(), {0.25f, 0.25f, 0.25f}, 0.3f, punch);
        });
        label = ref;
    }
    // Shared by the six landings, which can come after this routine has ended. The first plays the
    // long sound and clears the flag; each landing plays the short one.
    auto firstArrival = std::make_shared<bool>(true);
    for (const Ref<GameObject>& coin : coins) {
        co_await WaitForSeconds{0.05f};
        if (!coin) continue;
        coin->SetActive(true);
        const Vector3 own = coin->transform()->localScale();
        coin->transform()->setLocalScale({80, 80, 75});
        Spin(coin->transform(), true);
        Ref<RectTransform> to(target);
        Tween::Scale(coin->transform(), own, 0.2f).OnComplete([this, coin, to, firstArrival] {
            if (!coin) return;
            if (!to) {
                Object::Destroy(coin.get());
                return;
            }
            Tween::Move(coin->transform(), to->transform()->position(), animationDuration)
                .SetEase(Ease::InBack)
                .OnComplete([this, coin, to, firstArrival] {
                    Play(coinHitVFX);
                    if (*firstArrival) Sound::SoundManagerEvents::OnPlayCoinSound.raise(Enums::SoundType::CoinLongSound);
                    *firstArrival = false;
                    Sound::SoundManagerEvents::OnPlayCoinSound.raise(Enums::SoundType::CoinSound);
                    // Six landings hit the same holder in quick succession. Each bounce replaces
                    // the one before and starts from the stored resting scale, so the counter does
                    // not creep larger.
                    Bounce(to ? to->transform()->parent() : nullptr, kBounceScale / kRestScale, Rigid);
                    if (coin) {
                        Tween::KillTarget(coin->transform());
                        Object::Destroy(coin.get());
                    }
                });
        });
    }
    co_await WaitForSeconds{0.05f};
    if (label) {
        if (auto* l = label->GetComponent<Label>()) {
            Ref<GameObject> ref = label;
            // The fade starts after 1.0 s and takes 0.5 s, the rise below starts after 0.5 s and
            // takes 1.0 s; both end at 1.5 s, when the label is destroyed.
            UiTween::Fade(l, 0.0f, 0.5f).SetDelay(1.0f).OnComplete([ref] {
                if (ref) Object::Destroy(ref.get());
            });
        }
        Tween::MoveBy(label->transform(), {0, 3, 0}, 1.0f).SetDelay(0.5f);
    }
    if (!isStable) {
        co_await WaitForSeconds{0.75f};
        // The balance must already contain the amount. With a balance of 120 and an amount of 20
        // the counter runs from 101 to 120 in steps of 0.01 s and ends on the true balance.
        int shown = balance - amount;
        for (int i = 0; i < amount; ++i) {
            shown += 1;
            UIManagerEvents::OnCoinText.raise(shown);
            if (i + 1 < amount) co_await WaitForSeconds{0.01f};
        }
    }
    co_await NextFrame{};
    // Outside a run nobody else would uncover the interface.
    if (!running_) UIManagerEvents::onMaskPanel.raise(false);
}

Routine ItemDeliveryManager::ShowStableReward(int index, int order) {
    const std::shared_ptr<Item> entry = index < static_cast<int>(items.size()) ? items[index] : nullptr;
    // Held only while a track listens, or the queue would wait for ever.
    const bool trackListens = StableRewardEvents::OnStableRewardDisplayAnim.hasHandlers();
    // Set before the card starts, because this routine ends a frame later while Run keeps waiting
    // on the flag until SetStay(false) arrives.
    _isStayReward = trackListens;
    if (!trackListens) Log::Warning("No weekly track takes the oranges; the queue goes on.");
    RectTransform* target = TargetOf(order);
    // Runs after the background fade, or at once without a background. It holds the entry by
    // shared pointer because the amount is read that late.
    auto show = [this, entry, target] {
        if (!itemRectanglePrefab || !mainHolder || !target) {
            // No card can fly, but the track must still get its signal, since the queue is being
            // held for it.
            StableRewardEvents::OnStableRewardDisplayAnim.raise();
            return;
        }
        GameObject* card = Object::Instantiate(itemRectanglePrefab.get(), mainHolder->transform());
        card->SetActive(true);
        if (stableReardStartPoint) card->transform()->setPosition(stableReardStartPoint->transform()->position());
        if (auto* image = card->GetComponent<Image>()) image->setSprite(SetItemSprite(Items::Orange));
        if (card->transform()->childCount() > 0) {
            GameObject* first = card->transform()->GetChild(0)->gameObject();
            first->SetActive(true);
            if (auto* l = first->GetComponent<Label>()) l->setText("x" + std::to_string(entry ? entry->amount : 0));
        }
        const Vector3 own = card->transform()->localScale();
        card->transform()->setLocalScale({0.8f, 0.8f, 0.0f});
        Ref<GameObject> ref(card);
        Ref<RectTransform> to(target);
        Tween::Scale(card->transform(), own, 0.2f).OnComplete([this, ref, to] {
            // The background goes off at 0.6 s, just as the card's delayed flight begins. This is
            // scheduled before the check on the card, so it happens even if the card is gone.
            Tween::DelayedCall(0.6f, [this] {
                if (stableDeliveryBG) stableDeliveryBG->gameObject()->SetActive(false);
            }).SetUpdate(false);
            if (!ref || !to) return;
            Tween::Scale(ref->transform(), Vector3{0.16f, 0.16f, ref->transform()->localScale().z}, 0.5f).SetDelay(0.6f);
            Tween::Move(ref->transform(), to->transform()->position(), 0.5f).SetDelay(0.6f).SetEase(moveEase).OnComplete([this, ref, to] {
                Play(stableRewardHitVFX);
                Sound::SoundManagerEvents::OnUIHitSFX.raise();
                if (ref) Object::Destroy(ref.get());
                // Here the target itself bounces, not its parent, and by a fixed 0.1: a scale of
                // 0.5 gives the factor 1.2 and so 0.6. The lower bound of 0.01 keeps a zero scale
                // from dividing by zero. The track is signalled after the bounce.
                Bounce(to ? to->transform() : nullptr, 1.0f + 0.1f / std::max(0.01f, to ? to->transform()->localScale().x : 1.0f), [] {
                    StableRewardEvents::OnStableRewardDisplayAnim.raise();
                    Rigid();
                });
            });
        });
    };
    if (stableDeliveryBG) {
        stableDeliveryBG->gameObject()->SetActive(true);
        stableDeliveryBG->setAlpha(0.0f);
        UiTween::Fade(stableDeliveryBG.get(), 0.9f, 0.2f).SetEase(Ease::InQuart).OnComplete(show);
    } else {
        show();
    }
    co_await NextFrame{};
}

Routine ItemDeliveryManager::ShowOtherItems(int index, int order, Items type, bool isEvent) {
    UIManagerEvents::onMaskPanel.raise(true);
    const int amount = AmountAt(index);
    // A timed kind shows one picture whatever its amount; another kind shows one per unit, so an
    // amount of 3 sends three pictures 0.05 s apart.
    const int count = Rewards::RewardText::IsTimed(type) ? 1 : amount;
    RectTransform* target = TargetOf(order);
    for (int i = 0; i < count; ++i) {
        co_await WaitForSeconds{0.05f};
        if (!itemMidPoint) break;
        const Vector3 start = itemMidPoint->transform()->position() +
                              Vector3{rng_.Range(-1, 1),
                                      rng_.Range(0.5f, 1.0f) + (isEvent ? 2.0f : 0.0f), 1.0f};
        GameObject* picture = Picture(itemPrefab.get(), type, start);
        if (!picture) break;
        const Vector3 own = picture->transform()->localScale();
        picture->transform()->setLocalScale({0.35f, 0.35f, 0.0f});
        Ref<GameObject> ref(picture);
        Ref<RectTransform> to(target);
        Tween::Scale(picture->transform(), own, 0.2f).OnComplete([this, ref, to, order] {
            if (!ref) return;
            // The landing for both paths: the end of the flight, or directly when there is no
            // target. Each step therefore checks its own object first.
            auto arrive = [this, ref, to, order] {
                if (to && targetVFX) {
                    GameObject* burst = Object::Instantiate(targetVFX.get(), to->transform());
                    burst->SetActive(true);
                    burst->transform()->setPosition(to->transform()->position());
                    // The order can be compared with Items values because Run passes the kind's
                    // own value as the slot in its default case. These counters get a burst of
                    // half size.
                    const bool small = order == static_cast<int>(Items::Life) || order == static_cast<int>(Items::TimeLife) ||
                                       order == static_cast<int>(Items::Coin);
                    if (small) burst->transform()->setLocalScale(burst->transform()->localScale() * 0.5f);
                }
                Sound::SoundManagerEvents::OnUIHitSFX.raise();
                Rigid();
                if (ref) Object::Destroy(ref.get());
                Transform* holder = to ? to->transform()->parent() : nullptr;
                // A picture needs 0.2 s plus animationDuration to land, while Run waits just 0.3 s
                // and 0.1 s after the last entry, so a landing can come after the run has ended.
                auto uncover = [this] {
                    // During a run its last cycle uncovers the interface.
                    if (!running_) UIManagerEvents::onMaskPanel.raise(false);
                };
                if (!holder) {
                    uncover();
                    return;
                }
                PunchOptions punch;
                punch.vibrato = 3;
                Tween::PunchScale(holder, {0.15f, 0.15f, 0.15f}, 0.05f, punch).OnComplete(uncover);
            };
            if (!to) {
                arrive();
                return;
            }
            Tween::Move(ref->transform(), to->transform()->position(), animationDuration).SetEase(Ease::InBack).OnComplete(arrive);
        });
    }
}
