#pragma once
// StableTrackPanel: the weekly reward track on the main menu: the current
// step's reward (its picture, its amount or duration), the oranges counted
// over the step's requirement on a bar, and the reward panel a claimed step
// opens, whose close flies the items on and lets the track go on.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "rewards/RewardSO.h"
#include "rewards/StabilRewardInfo.h"

#include <memory>
#include <vector>

namespace Ostrel::Platform {
class GameObject;
class Image;
class Label;
class Sprite;
class Transform;
} // namespace Ostrel::Platform

class StableReward;

namespace Ostrel::Scenes {

class StableTrackPanel : public Platform::Component {
public:
    // Builds the track's widgets into `icon` (the track's place on the main
    // menu) and its reward panel under `root`, and hands the widgets to the
    // track when it is there.
    static StableTrackPanel* Build(Platform::Transform* icon, Platform::Transform* root);

    static constexpr int kSlots = 5;

    Platform::Ref<Platform::Image> rewardImage;
    Platform::Ref<Platform::GameObject> panel;
    std::vector<Platform::Ref<Platform::Image>> slots;
    std::vector<Platform::Ref<Platform::Label>> slotAmounts;
    RewardSO pictures;

    void ShowStep(const StabilRewardInfo& step, int progress);
    void ShowRewardPanel(const StabilRewardInfo& step);
    void ClosePanel();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
};

} // namespace Ostrel::Scenes
