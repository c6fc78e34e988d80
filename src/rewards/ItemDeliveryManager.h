#pragma once
// ItemDeliveryManager: the queue of won items that fly to their counters
// when the menu comes back. Each entry is presentation only (its owner
// granted it at the win): stars fly to the star counter, coins as a burst of
// six with a "+amount" label while the coin counter counts up, oranges as a
// card to the weekly track (which holds the queue until it has shown them),
// every other kind as small pictures to its counter.
//
// One show run at a time: a request during a run waits for its end. During
// a run only its last cycle uncovers the interface. Kept across scene loads;
// the queue is memory only.

#include "events/ItemDeliveryManagerEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Random.h"
#include "platform/core/Rng.h"
#include "platform/core/Vector3.h"
#include "platform/tween/Easing.h"
#include "shared/Item.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Ostrel::Platform {
class GameObject;
class Image;
class Label;
class ParticleSystem;
class RectTransform;
class Sprite;
class Transform;
} // namespace Ostrel::Platform

class ItemDeliveryManager : public Ostrel::Platform::Component, public ItemDeliveryManagerEvents {
public:
    // ---- Set in the scene -------------------------------------------------------------
    Ostrel::Platform::Ref<Ostrel::Platform::RectTransform> mainHolder;
    Ostrel::Platform::Ref<Ostrel::Platform::GameObject> itemPrefab;          // an image
    Ostrel::Platform::Ref<Ostrel::Platform::GameObject> itemRectanglePrefab; // the orange card; child 0 its label
    Ostrel::Platform::Ref<Ostrel::Platform::GameObject> itemText;            // a label
    Ostrel::Platform::Ref<Ostrel::Platform::RectTransform> itemMidPoint;
    // One per Items value; a target's parent is the holder that bounces. A
    // kind without a target lands at once (nothing flies).
    std::vector<Ostrel::Platform::Ref<Ostrel::Platform::RectTransform>> itemTargets;
    float animationDuration = 1.0f; // seconds of a coin's and a picture's flight
    Ostrel::Platform::Ease moveEase = Ostrel::Platform::Ease::Linear;
    Ostrel::Platform::Ref<Ostrel::Platform::ParticleSystem> starHitVFX, coinHitVFX, stableRewardHitVFX;
    Ostrel::Platform::Ref<Ostrel::Platform::GameObject> coinPrefab, targetVFX;
    Ostrel::Platform::Ref<Ostrel::Platform::RectTransform> stableReardStartPoint;
    std::vector<std::shared_ptr<Ostrel::Platform::Sprite>> itemSprites; // by Items value
    Ostrel::Platform::Ref<Ostrel::Platform::Image> stableDeliveryBG;

    // ---- State ------------------------------------------------------------------------
    std::vector<std::shared_ptr<Item>> items; // head first
    bool _isStayReward = false;

    // The counters rest at this scale in the design; a bounce grows them by
    // kBounceScale / kRestScale of their own resting scale.
    static constexpr float kRestScale = 0.19f;
    static constexpr float kBounceScale = 0.23f;

    // ---- Operations -------------------------------------------------------------------
    void AddItem(std::shared_ptr<Item> newItem);
    void AddItemAtIndex(std::shared_ptr<Item> item, int index);
    // The show request: plays the whole queue (after a run in progress).
    Ostrel::Platform::Routine ShowItems(bool isEvent);
    Ostrel::Platform::Routine ShowCoins(int index, int order, Ostrel::Platform::Vector3 initPos,
                                        Ostrel::Platform::Transform* parent, bool isStable);
    void SetStay(bool value) { _isStayReward = value; }
    bool Running() const { return running_; }
    std::shared_ptr<Ostrel::Platform::Sprite> SetItemSprite(Ostrel::Enums::Items type) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ostrel::Platform::Routine Run(bool isEvent);
    Ostrel::Platform::Routine ShowStar(int index, int order);
    Ostrel::Platform::Routine ShowStableReward(int index, int order);
    Ostrel::Platform::Routine ShowOtherItems(int index, int order, Ostrel::Enums::Items type, bool isEvent);
    Ostrel::Platform::GameObject* Picture(const Ostrel::Platform::GameObject* prefab, Ostrel::Enums::Items type,
                                          Ostrel::Platform::Vector3 position) const;
    Ostrel::Platform::RectTransform* TargetOf(int order) const;
    // The holder grows from its resting scale and back, then `done`.
    void Bounce(Ostrel::Platform::Transform* holder, float by, std::function<void()> done);
    // Endless laps of 160 to 199 degrees about the depth (or vertical) axis.
    void Spin(Ostrel::Platform::Transform* t, bool vertical);
    int AmountAt(int index) const;

    bool running_ = false;
    // The flights' own random source: a menu between two levels must not
    // change what the levels draw from the shared one.
    Ostrel::Platform::Rng rng_{Ostrel::Platform::Random::ProcessSeed() ^ 0xDE11FE27ull};
    // Each holder's resting scale, taken before its first bounce, so that
    // overlapping bounces never build on each other.
    std::map<const Ostrel::Platform::Transform*, Ostrel::Platform::Vector3> restScale_;
};
