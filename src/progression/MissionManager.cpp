/*
 * Shows a level's goals in the menu layout chosen for it and launches a flying copy for a goal
 * piece toward its slot. SetLevelMissionMenu comes first: it picks the layout and fills
 * missiontypes, missionsText and missionsSprite, which share the slot as their index. LevelMission
 * then writes the counts by kind and passes the labels and pictures on, while LevelMissionInfo
 * looks up the slot of one kind and configures a copy to fly there. Before the menu is set,
 * neither finds a slot.
 */
#include "progression/MissionManager.h"

#include "events/UIManagerEvents.h"
#include "events/ScreenToCanvasEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "progression/PositionAnimator.h"

#include <array>
#include <string>

namespace Ostrel::MissionSystem {
using namespace Platform;
using Enums::Missiontype;

namespace {
// The count label of a slot: child 0 when it carries a label, else child 1.
Label* CountLabelOf(Transform* slot) {
    if (slot->childCount() > 0) {
        if (auto* label = slot->GetChild(0)->gameObject()->GetComponent<Label>()) return label;
    }
    // Can still be null when the second child has no label, so callers test the result.
    if (slot->childCount() > 1) return slot->GetChild(1)->gameObject()->GetComponent<Label>();
    return nullptr;
}
} // namespace

std::shared_ptr<Sprite> MissionManager::SpriteOf(Missiontype kind) const {
    const int k = static_cast<int>(kind);
    // A value outside the enum's range gives no picture instead of reading past the array.
    if (k < 0 || k >= kMissionKinds) return nullptr;
    return missionSprites[static_cast<std::size_t>(k)];
}

// Kinds whose flying copy has its sprite renderer switched off and its first child hidden at
// launch.
bool MissionManager::IsHiddenKind(Missiontype kind) {
    switch (kind) {
    case Missiontype::MobileBreakable:
    case Missiontype::Egg:
    case Missiontype::Box:
    case Missiontype::Toy:
    case Missiontype::Grass:
    case Missiontype::WashBash:
    case Missiontype::Bubble:
    case Missiontype::BlockMonster:
    case Missiontype::MonsterBlue: return true;
    default: return false;
    }
}

int MissionManager::SlotOf(Missiontype kind) const {
    // A level may list more goals than its layout has slots: 4 goals in 3 slots give 3 labels, and
    // the fourth kind returns -1. If a kind is listed twice, the first slot wins.
    const int slots = static_cast<int>(std::min(missiontypes.size(), missionsText.size()));
    for (int s = 0; s < slots; ++s) {
        if (missiontypes[static_cast<std::size_t>(s)] == kind) return s;
    }
    return -1;
}

void MissionManager::Start() {
    missionScales.clear();
    for (const auto& layout : missionMenu) {
        const bool hasSlot = layout && layout->transform()->childCount() > 0;
        // An entry is added even for a missing or empty layout, so the index stays that of
        // missionMenu. The first slot's scale stands for the whole layout.
        missionScales.push_back(hasSlot ? layout->transform()->GetChild(0)->localScale() : Vector3::one());
    }
}

void MissionManager::OnEnable() {
    onMission.attach(this, &MissionManager::SetLevelMissionMenu);
    onLevelMission.attach(this, &MissionManager::LevelMission);
    onLevelMissionInfo.attach(this, &MissionManager::LevelMissionInfo);
    onSceneToCanvasDelay.attach(this, &MissionManager::SetDelay);
}

void MissionManager::OnDisable() {
    onMission.detach(this, &MissionManager::SetLevelMissionMenu);
    onLevelMission.detach(this, &MissionManager::LevelMission);
    onLevelMissionInfo.detach(this, &MissionManager::LevelMissionInfo);
    onSceneToCanvasDelay.detach(this, &MissionManager::SetDelay);
}

// The index counts from 1: 2 shows missionMenu[1]. With 0, or a number past the last layout, every
// layout is hidden and the three lists stay empty.
void MissionManager::SetLevelMissionMenu(int index, std::vector<Missiontype> mission) {
    missiontypes.clear();
    missionsText.clear();
    missionsSprite.clear();
    // A level started before the first frame's Start still finds the rest scales.
    if (missionScales.size() < missionMenu.size()) Start();
    for (std::size_t k = 0; k < missionMenu.size(); ++k) {
        RectTransform* layout = missionMenu[k].get();
        if (!layout) continue;
        // Undo any pulse left over from the previous level.
        for (int s = 0; s < layout->transform()->childCount(); ++s) {
            layout->transform()->GetChild(s)->setLocalScale(missionScales[k]);
        }
        const bool shown = static_cast<int>(k) + 1 == index;
        // Must be set before SetUpLayout, which reads the goals from this member.
        if (shown) missiontypes = mission;
        layout->gameObject()->SetActive(shown);
        if (shown) SetUpLayout(layout);
    }
}

void MissionManager::SetUpLayout(RectTransform* layout) {
    Transform* slots = layout->transform();
    // Slot s takes goal s; slots beyond the last goal are left as they are, and goals beyond the
    // last slot get no label.
    const int count = std::min(slots->childCount(), static_cast<int>(missiontypes.size()));
    for (int s = 0; s < count; ++s) {
        Transform* slot = slots->GetChild(s);
        Label* label = CountLabelOf(slot);
        // Stored even when null, because the position in the list is the slot number; readers test
        // each entry.
        missionsText.emplace_back(label);
        if (label) label->gameObject()->SetActive(true);
        if (slot->childCount() > 0) slot->GetChild(slot->childCount() - 1)->gameObject()->SetActive(false);
        std::shared_ptr<Sprite> picture = SpriteOf(missiontypes[static_cast<std::size_t>(s)]);
        if (auto* image = slot->gameObject()->GetComponent<Image>()) image->setSprite(picture);
        missionsSprite.push_back(std::move(picture));
    }
    // Read after the caller has reset the slot scales, so a pulse that was still running cannot be
    // taken for the rest size.
    if (slots->childCount() > 0) _iconScale = slots->GetChild(0)->localScale();
}

void MissionManager::LevelMission(int blue, int green, int red, int orange, int purble, int yellow, int breakable,
                                  int mobileBreakable, int egg, int box, int specialBox, int toy, int letter,
                                  int grass, int washBash, int bubble, int generatorMailBox, int blockMonster,
                                  int monsterBlue) {
    // By Missiontype: the board sends green before red.
    const std::array<int, kMissionKinds> counts{blue,     red,      green,           orange, purble,
                                                yellow,   breakable, mobileBreakable, egg,    box,
                                                specialBox, toy,     letter,          grass,  washBash,
                                                bubble,   generatorMailBox, blockMonster, monsterBlue};
    // Each slot looks up its own kind. With blue 5, green 7 and red 9, the array begins 5, 9, 7,
    // so a slot whose kind has the value 1 shows 9.
    for (std::size_t s = 0; s < missionsText.size() && s < missiontypes.size(); ++s) {
        const int kind = static_cast<int>(missiontypes[s]);
        if (!missionsText[s] || kind < 0 || kind >= kMissionKinds) continue;
        missionsText[s]->setText(std::to_string(counts[static_cast<std::size_t>(kind)]));
    }
    // Raised after the texts are written, so listeners get labels that already hold this level's
    // counts.
    UserInterface::UIManagerEvents::onLevelBeginningInfo.raise(missionsSprite, missionsText);
}

void MissionManager::LevelMissionInfo(Vector3 target, Missiontype kind, int count) {
    const int s = SlotOf(kind);
    if (s < 0) return; // a goal without a slot flies nowhere
    Label* label = missionsText[static_cast<std::size_t>(s)].get();
    // The label is a child of its slot, so its parent is the icon the copy flies to.
    RectTransform* icon = label ? RectTransform::Of(label->transform()->parent()->gameObject()) : nullptr;
    if (!icon || !sceneConverOBJ) return;
    const Vector3 dest = UserInterface::ScreenToCanvasEvents::OnConvertSceneToCanvas.raise(icon);
    // The target argument is where the copy starts in the scene; dest, converted from the icon, is
    // where it ends.
    GameObject* copy = Object::Instantiate(sceneConverOBJ.get(), target, Quaternion::identity());
    std::shared_ptr<Sprite> picture = SpriteOf(kind);
    if (IsHiddenKind(kind)) {
        if (auto* renderer = copy->GetComponent<SpriteRenderer>()) renderer->setEnabled(false);
        if (copy->transform()->childCount() > 0) copy->transform()->GetChild(0)->gameObject()->SetActive(false);
    }
    if (auto* animator = copy->GetComponent<PositionAnimator>()) {
        // The count is handed to the animator with the slot number and the labels; this method
        // leaves the label's text unchanged.
        animator->Configure(picture, animDelay, dest, icon, count, s, missionsText, _iconScale, kind);
    }
    // Staggers copies launched in a row: the first gets the current delay, the second one step
    // more, the third two. Calls that returned early add nothing.
    animDelay += kAnimDelayStep;
}

// Ends the stagger, so the next copy is configured with no delay. Without this event the delay
// would keep growing from launch to launch.
void MissionManager::SetDelay() { animDelay = 0.0f; }

} // namespace Ostrel::MissionSystem
