#include "scenes/GameScene.h"

#include "board/Board.h"
#include "board/BoardTemplates.h"
#include "foundation/CameraAnchor.h"
#include "foundation/CameraManager.h"
#include "foundation/FingerFollow.h"
#include "foundation/InputManager.h"
#include "pieces/PopUpManager.h"
#include "pieces/SmartDrop.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Camera.h"
#include "scenes/EffectTemplates.h"
#include "ui/ColliderDestroyer.h"
#include "ui/ScreenToCanvas.h"
#include "scenes/MascotPieces.h"
#include "scenes/GameScenes.h"
#include "scenes/TutorialLayer.h"

namespace Ostrel::Scenes {
using namespace Platform;

namespace {
constexpr float kFingerRadius = 0.3f;
} // namespace

void GameScene::Build() {
    BoardTemplates::Register();
    EffectTemplates::Register();

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->setTag("MainCamera");
    cameraObject->transform()->setPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->setBackgroundColor(Color::FromBytes(96, 120, 196));
    auto* anchor = cameraObject->AddComponent<CameraAnchor>();
    anchor->m_camera = camera;
    auto* cameraManager = cameraObject->AddComponent<Cam::CameraManager>();
    cameraManager->cam = camera;
    cameraManager->cameraAnchor = anchor;
    // Where the interface's goal slots stand in the board's world.
    cameraObject->AddComponent<UserInterface::ScreenToCanvas>()->cam = camera;

    // The board's object: tiles, pieces, and the win routine's holder last.
    GameObject* boardObject = GameObject::Create("Board");
    GameObject* tiles = GameObject::Create("Tiles", boardObject->transform());
    GameObject::Create("Dots", boardObject->transform());
    GameObject::Create("Finish", boardObject->transform());
    GameObject* masks = GameObject::Create("MaskHolder");
    GameObject* water = GameObject::Create("Water");
    auto* board = boardObject->AddComponent<Board::Board>();
    BoardTemplates::Assign(*board);
    board->stableRewardAnim = MascotPieces::OrangeCount();
    boardObject->AddComponent<UserInterface::ColliderDestroyer>();
    board->maskHolder = masks;
    board->tileHolder = tiles;
    board->waterEffect = water;

    // Chooses the colours of new dots and finds the slides that would match.
    GameObject::Create("SmartDrop")->AddComponent<SmartDrop>();

    // Plays the board's blasts, merges and basket flights for the scene's life.
    EffectTemplates::Assign(*GameObject::Create("PopUpManager")->AddComponent<PopUp::PopUpManager>());

    GameObject* input = GameObject::Create("InputManager");
    input->AddComponent<InputTouch::InputManager>();
    GameObject* finger = GameObject::Create("FingerFollow");
    auto* collider = finger->AddComponent<CircleCollider2D>();
    collider->setRadius(kFingerRadius);
    collider->setIsTrigger(true);
    finger->AddComponent<InputTouch::FingerFollow>()->col = collider;

    // The lessons of the first levels and the jokers.
    if (GameScenes::Lessons()) TutorialLayer::BuildGame(board);
}

Board::Board* GameScene::CurrentBoard() {
    GameObject* object = GameObject::Find("Board");
    return object ? object->GetComponent<Board::Board>() : nullptr;
}

} // namespace Ostrel::Scenes
