#pragma once
// MissionManager: the level's goals on screen. When the board starts a
// level it lays out the goal slots (picture, count, done mark) on the goal
// panel and hands the same pictures and counts to the level-beginning
// panel; each time the board collects a goal piece it spawns a flying copy
// of the piece, which lands on the piece's slot and writes the count left.
// The board owns the counts and decides what counts; nothing here is stored.
//
// Lives with the persistent interface and hears its events while enabled,
// so it must be enabled whenever a board runs.

#include "events/MissionManagerEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "shared/Enums.h"

#include <array>
#include <memory>
#include <vector>

namespace Ostrel::Platform {
class GameObject;
class Label;
class RectTransform;
class Sprite;
} // namespace Ostrel::Platform

namespace Ostrel::MissionSystem {

class MissionManager : public Platform::Component, public MissionManagerEvents {
public:
    static constexpr int kMissionKinds = 19;
    // Seconds between the starts of flights collected in one fall step.
    static constexpr float kAnimDelayStep = 0.05f;

    // ---- Slot layouts (scene) ---------------------------------------------------
    // Layout k holds k + 1 slots; a slot's image shows the goal picture, its
    // child 0 (or 1 when child 0 carries no label) is the count label and
    // its last child the done mark.
    std::vector<Platform::Ref<Platform::RectTransform>> missionMenu;
    std::vector<Platform::Vector3> missionScales; // each layout's rest slot scale, taken at start

    // ---- The current layout, in slot order -----------------------------------------
    std::vector<Platform::Ref<Platform::Label>> missionsText;
    std::vector<std::shared_ptr<Platform::Sprite>> missionsSprite;
    std::vector<Enums::Missiontype> missiontypes;

    // ---- Goal pictures (scene), by Missiontype ---------------------------------------
    std::array<std::shared_ptr<Platform::Sprite>, kMissionKinds> missionSprites{};

    // ---- Flights ---------------------------------------------------------------
    // The flying copy: a PositionAnimator, a picture renderer on its root and
    // the shadow as its first child.
    Platform::Ref<Platform::GameObject> sceneConverOBJ;
    Platform::Vector3 _iconScale = Platform::Vector3::one(); // the current layout's rest slot scale
    float animDelay = 0.0f; // start delay of the next classic flight, seconds

    // ---- Operations ----------------------------------------------------------------
    // The picture shown for a goal kind (null for a kind out of range).
    std::shared_ptr<Platform::Sprite> SpriteOf(Enums::Missiontype kind) const;
    // Whether a kind's flying copy flies unseen: the kinds whose pieces play
    // their own break on the board.
    static bool IsHiddenKind(Enums::Missiontype kind);
    // The slot of a goal kind in the current layout; -1 when it has none.
    int SlotOf(Enums::Missiontype kind) const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetLevelMissionMenu(int index, std::vector<Enums::Missiontype> mission);
    void SetUpLayout(Platform::RectTransform* layout);
    void LevelMission(int blue, int green, int red, int orange, int purble, int yellow, int breakable,
                      int mobileBreakable, int egg, int box, int specialBox, int toy, int letter, int grass,
                      int washBash, int bubble, int generatorMailBox, int blockMonster, int monsterBlue);
    void LevelMissionInfo(Platform::Vector3 target, Enums::Missiontype kind, int count);
    void SetDelay();
};

} // namespace Ostrel::MissionSystem
