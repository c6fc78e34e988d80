/*
 * Turns pointer movement into drum rotation and derives what is drawn from the resulting angle:
 * which steps show, how tall their colliders are and their sorting orders. Update gathers drag,
 * FixedUpdate applies it, and PlaceSteps runs again once the drum's rotation differs from the one
 * last laid out or _placed was cleared. The events take another path: AlignLevelTree and
 * NextLevelStep recolour steps, move the character and leave the turning to a tween, which
 * LateUpdate picks up. Awake must run first, since it fills _steps and levels in child order, so
 * one index means step, level and drum angle alike.
 */
#include "progression/LevelTreeManager.h"

#include "events/ItemDeliveryManagerEvents.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/Tween.h"
#include "progression/LevelStep.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace Ostrel::Platform;

namespace {
constexpr float kAlignSeconds = 0.1f;
constexpr float kNextStepDelay = 1.0f;
constexpr float kWalkSeconds = 1.0f;
// Shorter than the walk that starts with it, so the drum is at rest before the character arrives.
constexpr float kNextStepTurnSeconds = 0.5f;
constexpr float kRadiansToDegrees = 57.2957795f;
// Depth steps per world unit in the sorting orders.
constexpr float kDepthResolution = 100.0f;
} // namespace

// ===== Lifecycle =====

void LevelTreeManager::Awake() {
    levels.clear();
    _steps.clear();
    if (levelHolder) {
        for (int i = 0; i < levelHolder->childCount(); ++i) {
            Transform* child = levelHolder->GetChild(i);
            GameObject* object = child->gameObject();
            // Added even when the child has no renderer, so index i names the same child here and
            // in _steps.
            levels.emplace_back(object->GetComponent<Renderer>());
            Step step;
            step.transform = child;
            step.step = object->GetComponent<LevelStep>();
            step.collider = object->GetComponent<BoxCollider2D>();
            // The full height is kept once, because PlaceSteps overwrites the collider's size and
            // would otherwise shrink an already shrunk value.
            if (step.collider) step.colliderHeight = step.collider->size().y;
            // Read from the object itself, because PlaceSteps calls SetActive only when the wanted
            // state differs from this flag.
            step.shown = object->activeSelf();
            _steps.push_back(step);
        }
    }
    if (character) _characterRenderer = character->GetComponent<Renderer>();
    // Hidden until the level-tree panel opens.
    _shown = false;
    if (treeView) treeView->SetActive(false);
}

void LevelTreeManager::OnEnable() {
    OnAlignLevelTree.attach(this, &LevelTreeManager::AlignLevelTree);
    OnNextLevelStep.attach(this, &LevelTreeManager::NextLevelStep);
}

void LevelTreeManager::OnDisable() {
    OnAlignLevelTree.detach(this, &LevelTreeManager::AlignLevelTree);
    OnNextLevelStep.detach(this, &LevelTreeManager::NextLevelStep);
    // Drag not yet applied is dropped, so the drum does not jump when the component is enabled
    // again.
    _pendingDrag = 0.0f;
}

// ===== The frame =====

void LevelTreeManager::Update() {
    if (!_shown) return;
    // Summed until the next fixed step reads it.
    if (Input::GetMouseButton(0)) _pendingDrag += Input::GetAxis("Mouse Y");
    if (Input::touchCount() == 1) {
        const Touch touch = Input::GetTouch(0);
        // A finger moves the drum at the mouse's rate: its pixels in the
        // units of the mouse axis.
        if (touch.phase == TouchPhase::Moved) _pendingDrag += touch.deltaPosition.y * InputSystem::mouseSensitivity;
    }
}

void LevelTreeManager::FixedUpdate() {
    FaceCamera();
    // Taken and cleared before the early return, so the same movement is never applied twice. With
    // rotSpeed at 5, a sum of 2 turns the drum by 10 degrees.
    const float drag = _pendingDrag;
    _pendingDrag = 0.0f;
    if (!_shown || !levelHolder) return;
    if (drag != 0.0f) levelHolder->Rotate({drag * rotSpeed, 0.0f, 0.0f});
    if (!_placed || !(levelHolder->rotation() == _placedRotation)) PlaceSteps();
}

void LevelTreeManager::LateUpdate() {
    FollowPanel();
    // A tween may have turned the drum since the fixed step.
    if (_shown && levelHolder && (!_placed || !(levelHolder->rotation() == _placedRotation))) PlaceSteps();
}

// Acts only when the panel's state changes. Steps are not laid out by the frame while hidden, so
// opening has to do it at once.
void LevelTreeManager::FollowPanel() {
    const bool open = levelTreePanel && levelTreePanel->activeInHierarchy();
    if (open == _shown) return;
    _shown = open;
    _pendingDrag = 0.0f;
    if (treeView) treeView->SetActive(open);
    if (open) PlaceSteps();
}

void LevelTreeManager::FaceCamera() {
    if (!character) return;
    if (!cam) cam = Camera::main();
    if (!cam) return;
    // Turned about x only: the picture's face toward the camera.
    Transform* figure = character->transform();
    const Vector3 toCamera = cam->transform()->position() - figure->position();
    // A camera level with the figure and in front of it gives atan2(0, 10), which is 0 degrees;
    // one 10 units higher at the same distance gives atan2(10, 10), which is 45. The result is set
    // as the figure's own rotation, so the tilt of the step it stands on does not add to it.
    const float angle = std::atan2(toCamera.y, -toCamera.z) * kRadiansToDegrees;
    figure->setRotation(Quaternion::Euler(angle, 0.0f, 0.0f));
}

void LevelTreeManager::PlaceSteps() {
    if (!levelHolder) return;
    const Quaternion drum = levelHolder->rotation();
    // Remembering the angle lets the frame methods skip this loop while the drum is still.
    _placedRotation = drum;
    _placed = true;
    for (std::size_t i = 0; i < _steps.size(); ++i) {
        Step& s = _steps[i];
        Transform* t = s.transform.get();
        if (!t) continue;
        // Depth from the drum's axis; the camera looks along +z.
        const Vector3 offset = drum * t->localPosition();
        const bool near = offset.z <= 0.0f;
        if (near != s.shown) {
            t->gameObject()->SetActive(near);
            s.shown = near;
        }
        if (!near) continue;
        // The collider covers the tile as it is seen, foreshortened.
        if (BoxCollider2D* collider = s.collider.get()) {
            // For a tile tilted about x this is the cosine of the tilt: at 60 degrees it is 0.5
            // and the collider gets half its full height. The absolute value keeps the size
            // positive when the tile's up points down.
            const float facing = std::fabs(((drum * t->localRotation()) * Vector3::up()).y);
            collider->setSize({collider->size().x, s.colliderHeight * facing});
        }
        // With baseOrder 100, a step 0.5 units in front of the axis gets 100 + 4 * 50 = 300, so
        // its parts use 300 to 303. The factor 4 keeps the next depth step, at 304, clear of them.
        const int order = baseOrder + 4 * static_cast<int>(std::lround(-offset.z * kDepthResolution));
        if (Renderer* tile = i < levels.size() ? levels[i].get() : nullptr) tile->setSortingOrder(order);
        if (LevelStep* step = s.step.get()) {
            if (step->levelText) step->levelText->setSortingOrder(order + 1);
            if (step->vfx) step->vfx->setSortingOrder(order + 3);
        }
        if (static_cast<int>(i) == _characterStep && _characterRenderer) _characterRenderer->setSortingOrder(order + 2);
    }
}

// ===== Alignment to the player's progress =====

void LevelTreeManager::AlignLevelTree(int level) {
    // The level is the index of the next one to play: 3 makes steps 0 to 2 green, step 3 white and
    // the rest red. At or past the number of steps, all are green.
    const int count = static_cast<int>(_steps.size());
    for (int i = 0; i < count; ++i) {
        if (LevelStep* step = StepAt(i)) {
            step->levelNo = i;
            if (step->levelText) step->levelText->setText(std::to_string(i + 1));
        }
        SetMaterial(i, i < level ? greenMat : (i > level ? redMat : whiteMat));
    }
    if (count == 0) return;
    // Every level done: the drum rests on the last step.
    const int at = std::clamp(level, 0, count - 1);
    // A step without an entry in the angle list leaves the drum where it is, but the character
    // still moves there.
    if (levelHolder && at < static_cast<int>(levelHolderXAxis.size())) {
        Tween::KillTarget(levelHolder.get());
        Tween::LocalRotate(levelHolder.get(), {levelHolderXAxis[at], 0.0f, 0.0f}, kAlignSeconds);
    }
    StandCharacterOn(at, false);
}

Routine LevelTreeManager::NextLevelStep(int level) {
    const int count = static_cast<int>(_steps.size());
    // Level 0 is refused because the walk starts by recolouring the step before it.
    if (level < 1 || level >= count) {
        Log::Warning("LevelTreeManager: no step " + std::to_string(level) + " to walk to");
        co_return;
    }
    co_await WaitForSeconds{kNextStepDelay};
    SetMaterial(level - 1, greenMat);
    StandCharacterOn(level, true);
    if (levelHolder && level < static_cast<int>(levelHolderXAxis.size())) {
        Tween::KillTarget(levelHolder.get());
        Tween::LocalRotate(levelHolder.get(), {levelHolderXAxis[level], 0.0f, 0.0f}, kNextStepTurnSeconds);
    }
    // The walk and the turn both started above, so this wait covers the two of them.
    co_await WaitForSeconds{kWalkSeconds};
    // The new step turns white and bursts only once this await has finished.
    co_await ItemDeliveryManagerEvents::OnShowItemDelivery.raise(false);
    SetMaterial(level, whiteMat);
    if (LevelStep* step = StepAt(level)) step->PlayVFX();
}

// ===== Helpers =====

LevelStep* LevelTreeManager::StepAt(int index) const {
    // Null stands for both a bad index and a child without a LevelStep, so callers need a single
    // test.
    if (index < 0 || index >= static_cast<int>(_steps.size())) return nullptr;
    return _steps[index].step.get();
}

void LevelTreeManager::SetMaterial(int index, const std::shared_ptr<Material>& material) {
    if (index < 0 || index >= static_cast<int>(levels.size()) || !levels[index] || !material) return;
    levels[index]->setMaterial(material);
}

void LevelTreeManager::StandCharacterOn(int index, bool walk) {
    LevelStep* step = StepAt(index);
    if (!character || !step || !step->charPos) return;
    Transform* figure = character->transform();
    // An earlier walk still running would go on writing the position after the new placement.
    Tween::KillTarget(figure);
    if (walk) {
        // Keeping the world position leaves the figure where it is, with a local offset from its
        // new parent; moving that offset to zero is the walk. As a child, it also travels with the
        // turning drum.
        figure->SetParent(step->charPos.get(), true);
        Tween::LocalMove(figure, Vector3::zero(), kWalkSeconds);
    } else {
        figure->SetParent(step->charPos.get(), false);
        figure->setLocalPosition(Vector3::zero());
    }
    _characterStep = index;
    _placed = false; // its drawing order follows its new step
}
