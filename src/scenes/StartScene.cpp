/*
 * Assembles the start scene in code: a camera, a canvas with the privacy and server cards, and the
 * objects that run the startup. Build only creates and links them; the later flow belongs to the
 * components.
 */
#include "scenes/StartScene.h"

#include "backend/FacebookInitializer.h"
#include "backend/FireBaseInit.h"
#include "backend/FirstOpen.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "scenes/SceneWidgets.h"

namespace Ostrel::Scenes {
using namespace Platform;

void StartScene::Build() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->setTag("MainCamera");
    cameraObject->transform()->setPosition({0, 0, -10});
    cameraObject->AddComponent<Camera>()->setBackgroundColor(Color::FromBytes(120, 182, 236));

    Canvas* canvas = Canvas::Create("StartCanvas");
    GameObject* privacy = SceneWidgets::Card("PrivacyPolicyPanel", canvas->transform(), "icon_shield", "privacyTitle",
                                             "privacyText", 820);
    GameObject* server = SceneWidgets::Card("ServerPanel", canvas->transform(), "icon_server", "serverTitle",
                                            "serverText", 720);

    // Made before FireBaseInit, which is given a pointer to it below.
    auto* firstOpen = GameObject::Create("FirstOpen")->AddComponent<FirstOpen>();
    firstOpen->privacyPolicyPanel = privacy;
    // The button sits in the card's inner Panel, so it shows and hides with the card.
    SceneWidgets::TextButton("AcceptButton", privacy->transform()->Find("Panel"), "UI", "privacyAccept", {0, -290},
                             {460, 140}, [firstOpen] { firstOpen->AgreePrivacyPolicy(); });

    // Receives both the privacy step and the server card.
    auto* init = GameObject::Create("FireBaseInit")->AddComponent<FireBaseInit>();
    init->firstOpen = firstOpen;
    init->serverPanel = server;

    GameObject::Create("FacebookInitializer")->AddComponent<FacebookInitializer>();
}

} // namespace Ostrel::Scenes
