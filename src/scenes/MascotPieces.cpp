/*
 * Builds the mascot as a small tree of interface images and supplies the state machine that moves
 * it. Build lays out the body and hands, then adds an Animator with a controller from Poses and a
 * DuckController that holds the animator, mask and hands. The clips name their targets, so the
 * names in Poses and Build have to match. OrangeCount stands apart: it registers a world-text
 * template on first use and fetches it by name from then on.
 */
#include "scenes/MascotPieces.h"

#include "pieces/DuckController.h"
#include "pieces/StableAnim.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/render/TextMesh.h"
#include "platform/core/GameObject.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/SceneWidgets.h"

namespace Ostrel::Scenes {
using namespace Platform;
using W = SceneWidgets;

namespace {
constexpr Vector2 kCentre{0.5f, 0.5f};

// The art keeps its proportions inside `size`, and presses pass through, so the mascot blocks no
// control beneath it.
Image* Piece(const std::string& name, Transform* parent, const std::string& art, Vector2 at, Vector2 size) {
    RectTransform* rect = W::Anchored(name, parent, kCentre, at, size);
    auto* image = rect->gameObject()->AddComponent<Image>();
    image->setSprite(Sprite::Load("art/" + art + ".svg", 100.0f));
    image->setPreserveAspect(true);
    image->setRaycastTarget(false);
    return image;
}
} // namespace

std::shared_ptr<AnimatorController> MascotPieces::Poses() {
    auto idle = std::make_shared<AnimationClip>("Idle", 2.0f, true);
    // First and last keys match, so the loop restarts without a jump; the Tutorial clip keeps to
    // the same rule.
    idle->scale("Body", {{0.0f, Vector3::one()}, {1.0f, Vector3{1.04f, 0.96f, 1}}, {2.0f, Vector3::one()}});
    // A cheer: a hop of the body, both hands thrown up.
    auto win = std::make_shared<AnimationClip>("Win", 1.2f);
    win->scale("Body", {{0.0f, Vector3::one()}, {0.3f, Vector3{1.18f, 1.18f, 1}}, {0.6f, Vector3{0.95f, 1.05f, 1}},
                        {1.2f, Vector3::one()}});
    win->rotation("Body", {{0.0f, 0.0f}, {0.3f, -8.0f}, {0.6f, 8.0f}, {1.2f, 0.0f}});
    // The hands reach 70 degrees at 0.3 s, hold until 0.9 and are back at 0 by the end. Idle has
    // no hand keys, so this clip has to return them itself.
    win->rotation("HandLeft", {{0.0f, 0.0f}, {0.3f, -70.0f}, {0.9f, -70.0f}, {1.2f, 0.0f}});
    win->rotation("HandRight", {{0.0f, 0.0f}, {0.3f, 70.0f}, {0.9f, 70.0f}, {1.2f, 0.0f}});
    // The lesson pose: leaning in, one hand pointing at the board.
    auto lesson = std::make_shared<AnimationClip>("Tutorial", 1.6f, true);
    lesson->rotation("Body", {{0.0f, 6.0f}, {0.8f, 9.0f}, {1.6f, 6.0f}});
    lesson->rotation("HandRight", {{0.0f, 80.0f}, {0.8f, 95.0f}, {1.6f, 80.0f}});

    auto controller = std::make_shared<AnimatorController>();
    controller->addState("Idle", idle);
    controller->addState("Win", win);
    controller->addState("Tutorial", lesson);
    controller->addTrigger("Win");
    controller->addBool("isTutorial");
    controller->onTrigger("Idle", "Win", "Win");
    controller->onTrigger("Tutorial", "Win", "Win");
    // A cheer ends in Idle even when it began in the lesson pose; the isTutorial transition below
    // is the way back to that pose.
    controller->onClipEnd("Win", "Idle");
    controller->onBool("Idle", "Tutorial", "isTutorial", true);
    controller->onBool("Tutorial", "Idle", "isTutorial", false);
    return controller;
}

RectTransform* MascotPieces::Build(Transform* parent, Vector2 at, Vector2 size) {
    RectTransform* root = W::Anchored("Duck", parent, {0.5f, 0}, at, size);
    GameObject* object = root->gameObject();
    // Kept asleep until the end, so that DuckController wakes with its animator, mask and hands
    // already set.
    object->SetActive(false);
    RectTransform* body = W::Anchored("Body", root->transform(), kCentre, {0, 0}, size);
    Piece("Mascot", body->transform(), "mascot", {0, 0}, size);
    // Hangs from the body, so the hop and squash carry it along; the hands hang from the root and
    // move by their own keys.
    Image* mask = Piece("MaskBlue", body->transform(), "mascot_mask_blue", {0, size.y * 0.08f},
                        {size.x * 0.62f, size.y * 0.28f});
    // For a 600 by 600 mascot each hand is 180 square, 270 to the side of the centre and 60 below
    // it.
    Image* left = Piece("HandLeft", root->transform(), "mascot_hand", {-size.x * 0.45f, -size.y * 0.1f},
                        {size.x * 0.3f, size.y * 0.3f});
    Image* right = Piece("HandRight", root->transform(), "mascot_hand", {size.x * 0.45f, -size.y * 0.1f},
                         {size.x * 0.3f, size.y * 0.3f});
    auto* animator = object->AddComponent<Animator>();
    // Poses makes a new controller each call, so no two mascots share one.
    animator->setController(Poses());
    auto* mascot = object->AddComponent<DuckController>();
    mascot->anim = animator;
    mascot->dcMaskBlue = mask->gameObject();
    mascot->duckHands = {left->gameObject(), right->gameObject()};
    object->SetActive(true);
    return root;
}

GameObject* MascotPieces::OrangeCount() {
    constexpr const char* kName = "StableRewardAnim";
    if (!ObjectTemplates::Has(kName)) {
        ObjectTemplates::Register(kName, [] {
            GameObject* root = GameObject::Create(kName);
            root->AddComponent<StableAnim>();
            // The count grows to a tenth of its size: the label is drawn ten times larger.
            GameObject* text = GameObject::Create("Label", root->transform());
            auto* label = text->AddComponent<TextMesh>();
            // Shown at a tenth of its size, 5.0 reads as 0.5.
            label->setFontSize(5.0f);
            label->setBold(true);
            label->setColor(Color::FromBytes(255, 150, 30));
            label->setAnchor(TextAnchor::MiddleCenter);
            label->setSortingLayerName("Effect");
            label->setSortingOrder(20);
            return root;
        });
    }
    return ObjectTemplates::Get(kName);
}

} // namespace Ostrel::Scenes
