#pragma once
// TicketPanel: the contents of the ticket event's panel: a header that
// counts the keys into the current step, and one row per step with its
// connector, its silver and its gold button (reward picture, amount, tick,
// claim badge; the gold one also its lock). Everything it shows follows the
// ticket event's stored state, redrawn whenever that changes, so the ticks
// are those of the stored flags; a refused press shows its reason in the
// step's row, a stored claim pops its tick in and floats its rewards up.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "rewards/TicketManager.h"

#include <memory>
#include <vector>

namespace Ostrel::Platform {
class Button;
class GameObject;
class Image;
class Label;
class RectTransform;
class Sprite;
class Transform;
} // namespace Ostrel::Platform

namespace Ostrel::Scenes {

class TicketPanel : public Platform::Component {
public:
    struct Side {
        Platform::Ref<Platform::Button> button;
        Platform::Ref<Platform::Image> picture;
        Platform::Ref<Platform::Label> amount;
        Platform::Ref<Platform::Image> tick, badge, lock;
    };
    struct Row {
        Platform::Ref<Platform::RectTransform> rect;
        // The connector's fill and its star (grey, green once passed).
        Platform::Ref<Platform::Image> connector, star;
        // The frame round the step being counted and its two running fills.
        Platform::Ref<Platform::Image> frame;
        std::vector<Platform::Ref<Platform::Image>> frameFills;
        Side silver, gold;
    };
    // The information popup's children, by position.
    static constexpr int kInfoClaimed = 0;
    static constexpr int kInfoLocked = 1;
    static constexpr int kInfoGoldPass = 7;
    static constexpr int kInfoMaxPieces = 6; // layouts for 2 to 6 pieces

    // Builds the rows and the header into `content` (the ticket list's
    // scrolled content) and the component that keeps them current; the
    // event's menu button gets the badge that says a step can be opened, and
    // the gold-pass button starts the pass's store purchase.
    static TicketPanel* Build(Platform::Transform* content, Platform::Button* openButton, Platform::Button* buyButton);

    Platform::Ref<Platform::Label> ticketProgress, lastTicket;
    Platform::Ref<Platform::Image> ticketProgressSlider;
    Platform::Ref<Platform::Button> ticketOpenButton;
    Platform::Ref<Platform::Image> notificationImg;
    std::vector<Row> rows;
    // The information popup (a template) and the ones now open.
    Platform::Ref<Platform::GameObject> ticketInfoPanel;
    std::vector<Platform::Ref<Platform::GameObject>> ticketInfoList;
    std::shared_ptr<Platform::Sprite> greenStarSprite, greyStarSprite;
    // The picture of each Items value, and of the chests by separator.
    std::vector<std::shared_ptr<Platform::Sprite>> rewardSprites, chestSprites;

    // Draws every row from the ticket event's stored state.
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    TicketManager* Manager() const;
    void ShowInfo(int step, bool isSilver, TicketManager::TicketInfo info);
    void ShowClaimed(int step, bool isSilver, std::vector<Rewards::RewardText::Reward> rewards);
    void ShowProgress(TicketManager::ProgressShown shown);
    void ShowFrame(int row, TicketManager::FrameMove move);
    void PunchProgress(int step);
    void FillConnector(int step);
    void DestroyTicketInfoPanels();
    void DrawReward(Side& side, const std::string& text);
};

} // namespace Ostrel::Scenes
