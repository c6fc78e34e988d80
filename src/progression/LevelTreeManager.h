#pragma once
// LevelTreeManager: the level tree map's drum of numbered level steps in the
// main menu. The player turns it by dragging vertically and taps a step
// (LevelStep) to open that level's pre-level panel; a character stands on
// the next level's step and turns to face the camera.
//
// Each fixed step it reads the vertical pointer movement summed since the
// previous fixed step (so a frame without a fixed step loses nothing and a
// frame with two counts once) and turns the drum about its x axis by that
// times rotSpeed. The renderer projects orthographically, so the drum lays
// out its own depth: every step keeps its 3D place, draws over the steps
// behind it, and the steps on the far half are hidden and take no taps.
//
// The drum and its character show only while the level-tree panel is open
// (levelTreePanel); the map's object itself follows the menu side. Each
// opening aligns the drum to the player's progress (OnAlignLevelTree).

#include "events/LevelTreeManagerEvents.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

#include <memory>
#include <vector>

class LevelStep;

namespace Ostrel::Platform {
class BoxCollider2D;
class Camera;
class Material;
class Renderer;
} // namespace Ostrel::Platform

class LevelTreeManager : public Ostrel::Platform::Component, public LevelTreeManagerEvents {
public:
    // ---- Set in the scene -----------------------------------------------------
    // The drum; each child is one step (a LevelStep with a renderer and a box collider).
    Ostrel::Platform::Ref<Ostrel::Platform::Transform> levelHolder;
    // Filled at creation: the renderer of each child of levelHolder, in child order.
    std::vector<Ostrel::Platform::Ref<Ostrel::Platform::Renderer>> levels;
    float rotSpeed = 5.0f; // degrees per unit of vertical drag (10 screen pixels)
    // The drum angle about x that brings each step to the front.
    std::vector<float> levelHolderXAxis;
    std::shared_ptr<Ostrel::Platform::Material> redMat;   // levels not yet reached
    std::shared_ptr<Ostrel::Platform::Material> greenMat; // completed levels
    std::shared_ptr<Ostrel::Platform::Material> whiteMat; // the next level
    Ostrel::Platform::Ref<Ostrel::Platform::GameObject> character;
    // The camera the character faces; the menu camera is found again after a
    // scene load replaces it.
    Ostrel::Platform::Ref<Ostrel::Platform::Camera> cam;
    // The drum and character show while this panel is open.
    Ostrel::Platform::Ref<Ostrel::Platform::GameObject> levelTreePanel;
    // What shows with it: the drum, its backdrop and the character.
    Ostrel::Platform::Ref<Ostrel::Platform::GameObject> treeView;
    // Sorting orders of the steps start here, nearer steps higher; each step
    // takes four: tile, number, character, burst.
    int baseOrder = 100;

    // ---- Handlers -----------------------------------------------------------------
    void AlignLevelTree(int level);
    Ostrel::Platform::Routine NextLevelStep(int level);

    // ---- Queries (tests) -----------------------------------------------------------------
    float PendingDrag() const { return _pendingDrag; }
    // The step the character stands on, -1 before the first alignment.
    int CharacterStep() const { return _characterStep; }
    bool IsTreeShown() const { return _shown; }
    // Lays the steps out for the drum's angle now (also run by the frame).
    void PlaceSteps();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    struct Step {
        Ostrel::Platform::Ref<Ostrel::Platform::Transform> transform;
        Ostrel::Platform::Ref<LevelStep> step;
        Ostrel::Platform::Ref<Ostrel::Platform::BoxCollider2D> collider;
        float colliderHeight = 1.0f; // facing the camera; shrinks as the step turns away
        bool shown = true;
    };
    void FaceCamera();
    void FollowPanel();
    void SetMaterial(int index, const std::shared_ptr<Ostrel::Platform::Material>& material);
    void StandCharacterOn(int index, bool walk);
    LevelStep* StepAt(int index) const;

    std::vector<Step> _steps;
    Ostrel::Platform::Ref<Ostrel::Platform::Renderer> _characterRenderer;
    float _pendingDrag = 0.0f;
    int _characterStep = -1;
    bool _shown = false;
    bool _placed = false;
    Ostrel::Platform::Quaternion _placedRotation;
};
