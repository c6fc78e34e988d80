#pragma once
// AreaRewardController: the reward chest of a finished area. Its contents
// are the area's chest text from the game updates ("areaRewards/01" for area
// 0 ...): pieces "type,amount" joined by any of '-', '+', '?', ':', '!', the
// first separator choosing the chest picture. A finished area's chest is
// granted at once, once only (a restart that presents it again grants
// nothing twice), then presented: the chest flies in, opens into its
// rewards, and the claimed rewards fly to their counters, after which the
// area's next-chapter step starts.

#include "events/AreaRewardControllerEvents.h"
#include "platform/cloud/FieldValue.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "shared/Enums.h"
#include "rewards/RewardSO.h"
#include "rewards/RewardText.h"

#include <string>
#include <utility>
#include <vector>

namespace Ostrel::Platform {
class Button;
class GameObject;
class Image;
class RectTransform;
class Transform;
} // namespace Ostrel::Platform

class AreaRewardController : public Ostrel::Platform::Component, public AreaRewardControllerEvents {
public:
    using Reward = Ostrel::Rewards::RewardText::Reward;

    // ---- Set in the scene -------------------------------------------------------------
    RewardSO rewardSO;
    std::vector<std::string> areaRewards; // replaced by the game updates' eight texts
    Ostrel::Platform::Ref<Ostrel::Platform::Image> chestSprite;
    Ostrel::Platform::Ref<Ostrel::Platform::GameObject> chestInfo;
    Ostrel::Platform::Ref<Ostrel::Platform::RectTransform> mainCanvas, areaHolder;
    Ostrel::Platform::Ref<Ostrel::Platform::Button> areaButton;
    // Child k: the layout of k + 3 rewards.
    Ostrel::Platform::Ref<Ostrel::Platform::Image> rewardPanel;
    // Child 0: amount label; child 1: time badge (child 0 its label).
    Ostrel::Platform::Ref<Ostrel::Platform::GameObject> itemPrefab;
    Ostrel::Platform::Ref<Ostrel::Platform::RectTransform> rewardMidPos, mainChestPos;
    Ostrel::Platform::Ref<Ostrel::Platform::GameObject> mask;
    Ostrel::Platform::Ref<Ostrel::Platform::Button> claimButton, openButton;
    // One per Items value; a missing one lands its reward at once.
    std::vector<Ostrel::Platform::Ref<Ostrel::Platform::RectTransform>> animationTargets;
    Ostrel::Platform::Ref<Ostrel::Platform::GameObject> chestOpenParticles, targetVFX;

    // ---- State ----------------------------------------------------------------------
    int areaNo = 0;
    Ostrel::Platform::Ref<Ostrel::Platform::GameObject> _infoPanel;
    std::vector<Reward> collectedRewards;
    Ostrel::Platform::Ref<Ostrel::Platform::Image> chestIntance;
    std::vector<Ostrel::Platform::Ref<Ostrel::Platform::GameObject>> rewardAnimation;

    static constexpr float kPanelAlpha = 0.863f;

    // The once-only id of an area's chest.
    static std::string GrantId(int area) { return "area-" + std::to_string(area); }

    // ---- Operations -------------------------------------------------------------------
    void HandleGameDataLoaded(const Ostrel::Platform::FieldMap& gameData);
    void AssignChestSpriteToArea(int index);
    void DistributeAreaReward(int no);
    void ChestInfoPanel();
    void DestroyInfoPanel();
    void OpenChest();
    void ClaimReward();
    // The layout for n rewards: the nearest one there is.
    Ostrel::Platform::Transform* LayoutFor(int n) const;
    // Whether a claim's rewards are still flying.
    bool Claiming() const { return claiming_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    Ostrel::Platform::Routine ChestSprite();
    Ostrel::Platform::Routine Presentation();
    void Landed();

    int landed_ = 0;
    bool claiming_ = false;
};
