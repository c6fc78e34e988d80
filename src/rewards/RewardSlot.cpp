/*
 * Fills one slot from a reward: the picture is chosen by the type number, and the text from
 * RewardText::Label goes to the amount label or the timer badge.
 */
#include "rewards/RewardSlot.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace Ostrel::Rewards {

using Platform::Transform;

void RewardSlot::Show(Platform::GameObject* slot, RewardText::Reward reward, const RewardSO& pictures) {
    if (!slot) return;
    Transform* t = slot->transform();
    if (auto* image = slot->GetComponent<Platform::Image>()) {
        const int type = static_cast<int>(reward.type);
        if (type >= 0 && type < static_cast<int>(pictures.rewardSprites.size())) {
            image->setSprite(pictures.rewardSprites[type]);
        }
    }
    if (t->childCount() < 2) return;
    const bool timed = RewardText::IsTimed(reward.type);
    t->GetChild(0)->gameObject()->SetActive(!timed);
    t->GetChild(1)->gameObject()->SetActive(timed);
    // The badge keeps its text one level deeper, on its own child 0. A badge without children
    // gives no label, and the text is then skipped.
    Transform* label = timed ? (t->GetChild(1)->childCount() > 0 ? t->GetChild(1)->GetChild(0) : nullptr) : t->GetChild(0);
    if (!label) return;
    if (auto* text = label->GetComponent<Platform::Label>()) text->setText(RewardText::Label(reward));
}

} // namespace Ostrel::Rewards
