// Templates of the eggs and generators: the egg, which cracks open when hit,
// and the generator, a washing machine that stays on the board and counts
// its hits until the level's generator goal is met.

#include "board/BoardTemplateParts.h"
#include "board/BoardTemplates.h"

#include "pieces/Egg.h"
#include "pieces/Generator.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

using Ostrel::Enums::DotType;
using Ostrel::Enums::TileKind;
using Ostrel::Platform::AnimationClip;
using Ostrel::Platform::AnimatorController;
using Ostrel::Platform::Color;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::ObjectTemplates;
using Ostrel::Platform::ParticleSystem;
using Ostrel::Platform::Sprite;
using Ostrel::Platform::SpriteRenderer;
using Ostrel::Platform::Vector3;

namespace {

constexpr const char* kEgg = "Egg";
constexpr const char* kEggArt = "art/egg.svg";
constexpr const char* kGenerator = "Generator";

// ---- Egg -----------------------------------------------------------------------------

// The break: crumbs fly from the egg, and its second child throws the one
// big half shell. Both wait for the egg to play them.
ParticleSystem* buildEggBreak(GameObject* egg) {
    GameObject* root = BoardTemplateParts::Child(egg, "DamageEffect", {});
    ParticleSystem* crumbs = BoardTemplateParts::Burst(root, "art/egg_shell.svg", 8, 0.6f, 4.0f, 0.22f, 1.2f, false);
    GameObject* dust = BoardTemplateParts::Child(root, "Dust", {});
    BoardTemplateParts::Burst(dust, "art/particle_soft.svg", 6, 0.5f, 1.5f, 0.5f, 0.0f, false)->main.startColor =
        Color(1.0f, 0.96f, 0.85f, 1.0f);
    GameObject* shell = BoardTemplateParts::Child(root, "Shell", {});
    ParticleSystem* half = BoardTemplateParts::Burst(shell, "art/egg_shell.svg", 0, 0.9f, 2.5f, 0.7f, 2.0f, false);
    half->shape.shape = Ostrel::Platform::ParticleShape::Cone;
    half->shape.angle = 20.0f;
    return crumbs;
}

Dot* addEgg(GameObject* root) { return root->AddComponent<Egg>(); }

GameObject* buildEgg() {
    GameObject* root = BoardTemplateParts::BuildPiece(kEgg, DotType::Egg, TileKind::Egg, kEggArt, true, addEgg);
    auto* egg = root->GetComponent<Egg>();
    egg->damageVFX = buildEggBreak(root);
    return root;
}

// ---- Generator ---------------------------------------------------------------------

// Resting, the door's water turns; a hit shakes the machine; at the end the
// door dims with the body.
std::shared_ptr<AnimatorController> generatorAnimation() {
    auto spin = std::make_shared<AnimationClip>("Spin", 1.2f, true);
    spin->rotation("Door", {{0.0f, 0.0f}, {1.2f, -360.0f}});
    auto hit = std::make_shared<AnimationClip>("Hit", 0.3f);
    hit->scale("", {{0.0f, Vector3::one()},
                    {0.1f, Vector3(1.15f, 0.9f, 1.0f)},
                    {0.2f, Vector3(0.95f, 1.08f, 1.0f)},
                    {0.3f, Vector3::one()}});
    hit->rotation("Door", {{0.0f, 0.0f}, {0.3f, -540.0f}});
    auto end = std::make_shared<AnimationClip>("End", 0.25f);
    end->color("Door", {{0.0f, Color::white()}, {0.25f, Color(1, 1, 1, 0.2f)}});
    auto controller = std::make_shared<AnimatorController>();
    controller->addState("Spin", spin);
    controller->addState("Hit", hit);
    controller->addState("End", end);
    controller->addTrigger("Hit");
    controller->addTrigger("End");
    controller->onTrigger("Spin", "Hit", "Hit");
    controller->onTrigger("Hit", "Hit", "Hit");
    controller->onClipEnd("Hit", "Spin");
    controller->onTrigger(AnimatorController::AnyState, "End", "End");
    return controller;
}

// Soap bubbles rising from the door while the machine runs.
ParticleSystem* buildBubbles(GameObject* generator) {
    GameObject* holder = BoardTemplateParts::Child(generator, "Bubbles", {0.0f, 0.1f, 0.0f});
    ParticleSystem* bubbles =
        BoardTemplateParts::Burst(holder, "art/generator_bubble.svg", 0, 1.4f, 0.5f, 0.16f, -0.05f, true);
    bubbles->main.loop = true;
    bubbles->emission.rateOverTime = 2.5f;
    bubbles->shape.shape = Ostrel::Platform::ParticleShape::Cone;
    bubbles->shape.angle = 30.0f;
    bubbles->main.simulationSpace = Ostrel::Platform::ParticleSimulationSpace::Local;
    bubbles->setSortingLayerName("Dot");
    return bubbles;
}

Dot* addGenerator(GameObject* root) { return root->AddComponent<Generator>(); }

GameObject* buildGenerator() {
    GameObject* root = BoardTemplateParts::BuildPiece(kGenerator, DotType::Generator, TileKind::Generator,
                                                      "art/generator.svg", false, addGenerator);
    auto* generator = root->GetComponent<Generator>();
    GameObject* body = generator->sprite->gameObject();
    GameObject* door = BoardTemplateParts::Child(body, "Door", {});
    auto* doorPicture = door->AddComponent<SpriteRenderer>();
    doorPicture->setSprite(Sprite::Load("art/generator_door.svg", BoardTemplateParts::kPiecePixels));
    doorPicture->setSortingLayerName("Dot");
    doorPicture->setMaskInteraction(Ostrel::Platform::SpriteMaskInteraction::VisibleOutsideMask);
    // Body under the door at rest; after a hit the door comes forward.
    generator->sprites = {generator->sprite, doorPicture};
    generator->sLayers = {0, 2};
    generator->hitLayers = {1, 4};
    // The door's centre, where a hit is reported from.
    generator->midPoint = BoardTemplateParts::Child(root, "MidPoint", {0.0f, -0.05f, 0.0f})->transform();
    auto* animator = body->AddComponent<Ostrel::Platform::Animator>();
    animator->setController(generatorAnimation());
    animator->setEnabled(false); // the board switches it on when the level starts
    generator->anim = animator;
    generator->loopBubbles = buildBubbles(root);
    return root;
}

} // namespace

const std::vector<std::string>& BoardTemplateParts::EggTemplateNames() {
    static const std::vector<std::string> names{kEgg, kGenerator};
    return names;
}

void BoardTemplates::RegisterEggs() {
    const std::string ghost = std::string(kEgg) + "Ghost";
    if (!ObjectTemplates::Has(ghost))
        ObjectTemplates::Register(ghost, [ghost] { return BoardTemplateParts::BuildGhost(ghost, kEggArt); });
    if (!ObjectTemplates::Has(kEgg)) ObjectTemplates::Register(kEgg, [] { return buildEgg(); });
    if (!ObjectTemplates::Has(kGenerator)) ObjectTemplates::Register(kGenerator, [] { return buildGenerator(); });
}
