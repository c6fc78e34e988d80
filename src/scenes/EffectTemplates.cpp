#include "scenes/EffectTemplates.h"

#include "pieces/AnimationController.h"
#include "pieces/PopUpManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ostrel::Scenes {
using namespace Platform;

namespace {

// Effects draw above the pieces, in the "Effect" sorting layer.
constexpr const char* kLayer = "Effect";
// Piece art is drawn at 150 pixels a cell, as the board's pieces are.
constexpr float kPiecePixels = 150.0f;

GameObject* Part(GameObject* parent, const std::string& name, Vector3 local = {}) {
    GameObject* part = GameObject::Create(name, parent->transform());
    part->transform()->setLocalPosition(local);
    return part;
}

SpriteRenderer* Show(GameObject* object, const std::string& art, float pixelsPerUnit, int order = 0) {
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->setSprite(Sprite::Load("art/" + art, pixelsPerUnit));
    renderer->setSortingLayerName(kLayer);
    renderer->setSortingOrder(order);
    return renderer;
}

void EndAfter(GameObject* root, float seconds) { root->AddComponent<AnimationController>()->timerT = seconds; }

// A one-off spray of particles that fade and shrink as they fly.
struct Spray {
    const char* art = "particle_star.svg";
    int count = 12;
    float life = 0.6f;
    float speed = 3.0f;
    float size = 0.3f;
    float radius = 0.2f;
    bool playOnAwake = true;
};

ParticleSystem* Emit(GameObject* object, const Spray& spray) {
    auto* particles = object->AddComponent<ParticleSystem>();
    particles->setSprite(Sprite::Load(std::string("art/") + spray.art, 128.0f));
    particles->setSortingLayerName(kLayer);
    particles->setSortingOrder(1);
    particles->main.loop = false;
    particles->main.playOnAwake = spray.playOnAwake;
    particles->main.duration = spray.life;
    particles->main.startLifetime = {spray.life * 0.6f, spray.life};
    particles->main.startSpeed = {spray.speed * 0.5f, spray.speed};
    particles->main.startSize = {spray.size * 0.5f, spray.size};
    particles->main.startRotation = {0.0f, 360.0f};
    particles->main.simulationSpace = ParticleSimulationSpace::World;
    particles->emission.rateOverTime = 0.0f;
    particles->emission.bursts = {{0.0f, spray.count, 1, 0.01f}};
    particles->shape.shape = ParticleShape::Circle;
    particles->shape.radius = spray.radius;
    particles->sizeOverLifetime.enabled = true;
    particles->sizeOverLifetime.size.keys = {{0.0f, 1.0f}, {1.0f, 0.2f}};
    particles->colorOverLifetime.enabled = true;
    particles->colorOverLifetime.color.keys = {{0.0f, Color::white()}, {1.0f, Color(1, 1, 1, 0)}};
    return particles;
}

// ---- Animators -------------------------------------------------------------------------

// A picture that swells from `from` to `to` and fades out over `seconds`.
void Flash(GameObject* object, Vector3 from, Vector3 to, float seconds) {
    auto clip = std::make_shared<AnimationClip>("Flash", seconds);
    clip->scale("", {{0.0f, from}, {seconds * 0.3f, to}, {seconds, to}});
    clip->color("", {{0.0f, Color::white()}, {seconds * 0.5f, Color::white()}, {seconds, Color(1, 1, 1, 0)}});
    auto controller = std::make_shared<AnimatorController>();
    controller->addState("Flash", clip);
    object->AddComponent<Animator>()->setController(controller);
}

// States entered by triggers from a still entry state: each (trigger, clip)
// pair goes from the entry state, or from the previous pair's state when
// `chained`.
std::shared_ptr<AnimatorController> Triggered(
    const std::vector<std::pair<std::string, std::shared_ptr<AnimationClip>>>& states, bool chained) {
    auto controller = std::make_shared<AnimatorController>();
    controller->addState("Still", nullptr);
    std::string from = "Still";
    for (const auto& [trigger, clip] : states) {
        controller->addState(trigger, clip);
        controller->addTrigger(trigger);
        controller->onTrigger(chained ? from : "Still", trigger, trigger);
        from = trigger;
    }
    return controller;
}

std::shared_ptr<AnimationClip> Spin(const std::string& name, const std::string& path, float seconds, float degrees,
                                    bool loop) {
    auto clip = std::make_shared<AnimationClip>(name, seconds, loop);
    clip->rotation(path, {{0.0f, 0.0f}, {seconds, degrees}});
    return clip;
}

// ---- Blasts ----------------------------------------------------------------------------------

// A flash picture, then sparks and smoke: the two parts a thinned blast loses.
GameObject* BuildBlast(const std::string& name, const std::string& art, float pixelsPerUnit, float seconds,
                       float reach) {
    GameObject* root = GameObject::Create(name);
    EndAfter(root, seconds);
    GameObject* flash = Part(root, "Flash");
    Show(flash, art, pixelsPerUnit);
    Flash(flash, Vector3(0.4f, 0.4f, 1.0f), Vector3::one(), seconds);
    Emit(Part(root, "Sparks"), {.count = 16, .life = seconds * 0.6f, .speed = 4.0f * reach, .size = 0.3f});
    Emit(Part(root, "Smoke"),
         {.art = "particle_soft.svg", .count = 8, .life = seconds * 0.8f, .speed = 1.5f * reach, .size = 0.8f,
          .radius = 0.4f * reach});
    return root;
}

// A trail along the rocket's row or column, then sparks and a glow.
GameObject* BuildRocketBlast(const std::string& name, const std::string& art, Vector3 from) {
    GameObject* root = GameObject::Create(name);
    EndAfter(root, 1.3f); // just past its three turns
    GameObject* trail = Part(root, "Trail");
    Show(trail, art, 32.0f);
    Flash(trail, from, Vector3::one(), 1.2f);
    Emit(Part(root, "Sparks"), {.count = 20, .life = 0.7f, .speed = 5.0f, .size = 0.25f});
    Emit(Part(root, "Glow"), {.art = "particle_soft.svg", .count = 6, .life = 0.9f, .speed = 1.0f, .size = 1.0f});
    return root;
}

GameObject* BuildWaterJet() {
    GameObject* root = GameObject::Create("RocketWaterJet");
    EndAfter(root, 1.0f);
    // The jet leaves from the cell and points up; 256 pixels at 96 a unit.
    GameObject* jet = Part(root, "Jet", {0.0f, 1.33f, 0.0f});
    Show(jet, "fx_water_jet.svg", 96.0f);
    Flash(jet, Vector3(1.0f, 0.2f, 1.0f), Vector3::one(), 1.0f);
    Emit(Part(root, "Spray", {0.0f, 2.4f, 0.0f}),
         {.art = "particle_soft.svg", .count = 6, .life = 0.6f, .speed = 1.5f, .size = 0.4f});
    return root;
}

// Its first part, the cross, is punched by the service and switched off after a second.
GameObject* BuildRocketPlusBlast() {
    GameObject* root = GameObject::Create("RocketPlusBlast");
    EndAfter(root, 1.5f);
    Show(Part(root, "Cross"), "fx_rocket_cross.svg", 40.0f);
    Emit(Part(root, "Sparks"), {.count = 24, .life = 0.8f, .speed = 6.0f, .size = 0.3f});
    return root;
}

// ---- Merges ------------------------------------------------------------------------------------

// The swirl a big bomb draws the pieces into: the board parents them under it.
GameObject* BuildBigBombAnim() {
    GameObject* root = GameObject::Create("BigBombAnim");
    Show(Part(root, "Swirl"), "fx_big_bomb_swirl.svg", 100.0f);
    auto grow = std::make_shared<AnimationClip>("BigBombMerge", 0.2f);
    grow->scale("Swirl", {{0.0f, Vector3(0.3f, 0.3f, 1.0f)}, {0.2f, Vector3::one()}});
    grow->rotation("Swirl", {{0.0f, 0.0f}, {0.2f, -90.0f}});
    auto loop = Spin("BigBombMergeLoop", "Swirl", 0.6f, -360.0f, true);
    root->AddComponent<Animator>()->setController(
        Triggered({{"BigBombMerge", grow}, {"BigBombMergeLoop", loop}}, true));
    return root;
}

// The bomb (child 0) and the rockets (under child 1) of the rocket + bomb
// merge; the service swaps the rocket pictures for a vertical partner.
GameObject* BuildSpecialBombMerge() {
    GameObject* root = GameObject::Create("SpecialBombMerge");
    Show(Part(root, "Bomb"), "fx_merge_bomb.svg", 128.0f);
    GameObject* rockets = Part(root, "Rockets");
    Show(Part(rockets, "Rocket0"), "piece_rocket_horizontal.svg", kPiecePixels, 1);
    Show(Part(rockets, "Rocket1"), "piece_rocket_horizontal.svg", kPiecePixels, 1);
    // The rockets close in on the bomb along the pair's axis.
    auto along = [](const char* name, Vector3 apart) {
        auto clip = std::make_shared<AnimationClip>(name, 0.3f);
        clip->position("Rockets/Rocket0", {{0.0f, apart * -1.0f}, {0.3f, Vector3()}});
        clip->position("Rockets/Rocket1", {{0.0f, apart}, {0.3f, Vector3()}});
        clip->scale("Bomb", {{0.0f, Vector3::one()}, {0.15f, Vector3(1.2f, 1.2f, 1.0f)}, {0.3f, Vector3::one()}});
        return clip;
    };
    root->AddComponent<Animator>()->setController(
        Triggered({{"Horizontal", along("Horizontal", {0.5f, 0.0f, 0.0f})},
                   {"Vertical", along("Vertical", {0.0f, 0.5f, 0.0f})}},
                  false));
    return root;
}

GameObject* BuildBigBombPlusMerge() {
    GameObject* root = GameObject::Create("BigBombPlusMerge");
    Show(Part(root, "Swirl"), "fx_merge_big_bomb.svg", 100.0f);
    root->AddComponent<Animator>()->setController(
        Triggered({{"BigBombBigBomb", Spin("BigBombBigBomb", "Swirl", 0.8f, 360.0f, true)}}, false));
    return root;
}

// ---- Basket copies and the win ----------------------------------------------------------------

// Removed by the service when it reaches its basket.
GameObject* BuildSnapToy() {
    GameObject* root = GameObject::Create("SnapToy");
    Show(root, "copy_toy.svg", 80.0f, 5);
    return root;
}

// Child 1 is the letter's label, written by the service.
GameObject* BuildSnapLetter() {
    GameObject* root = GameObject::Create("SnapLetter");
    EndAfter(root, 1.2f); // lands after a second, then goes
    Show(Part(root, "Tile"), "copy_letter.svg", 80.0f, 5);
    auto* label = Part(root, "Label")->AddComponent<TextMesh>();
    label->setFontSize(0.5f);
    label->setBold(true);
    label->setColor(Color::FromBytes(70, 40, 20));
    label->setAnchor(TextAnchor::MiddleCenter);
    label->setSortingLayerName(kLayer);
    label->setSortingOrder(6);
    return root;
}

// Each child's particles are played by the service, which removes the whole after 6 s.
GameObject* BuildWinCelebration() {
    GameObject* root = GameObject::Create("WinCelebration");
    Show(root, "fx_win_celebration.svg", 42.0f);
    Emit(Part(root, "Confetti"),
         {.count = 60, .life = 2.5f, .speed = 6.0f, .size = 0.4f, .radius = 1.0f, .playOnAwake = false});
    Emit(Part(root, "Glow"), {.art = "particle_soft.svg", .count = 12, .life = 2.0f, .speed = 1.5f, .size = 1.5f,
                              .radius = 1.5f, .playOnAwake = false});
    return root;
}

// ---- Jokers ----------------------------------------------------------------------------------

// An animator that plays `clip` from the start.
void PlayFromStart(GameObject* object, const std::shared_ptr<AnimationClip>& clip) {
    auto controller = std::make_shared<AnimatorController>();
    controller->addState(clip->name(), clip);
    object->AddComponent<Animator>()->setController(controller);
}

// A stream of particles for as long as its system plays; the service starts it.
ParticleSystem* Stream(GameObject* object, const Spray& spray, float rate) {
    ParticleSystem* particles = Emit(object, spray);
    particles->main.loop = true;
    particles->emission.rateOverTime = rate;
    particles->emission.bursts.clear();
    return particles;
}

// The row joker: foam and sparkles trail behind the toothbrush, its last
// child. The brush's body (child 0) scrubs under an animator; its bristles
// (the body's child 3) are the part that swings out when the brush leaves.
GameObject* BuildToothBrushTrail() {
    GameObject* root = GameObject::Create("JokerToothBrushTrail");
    Stream(Part(root, "Foam", {0.0f, -0.1f, 0.0f}),
           {.art = "particle_foam.svg", .life = 1.2f, .speed = 0.6f, .size = 0.45f, .radius = 0.35f,
            .playOnAwake = false},
           40.0f);
    Stream(Part(root, "Sparkles"), {.life = 0.8f, .speed = 1.2f, .size = 0.25f, .radius = 0.3f, .playOnAwake = false},
           12.0f);
    GameObject* brush = Part(root, "ToothBrush", {0.0f, 0.35f, 0.0f});
    GameObject* body = Part(brush, "Body");
    Show(Part(body, "Handle", {-1.2f, 0.15f, 0.0f}), "fx_joker_toothbrush.svg", 100.0f, 5);
    Show(Part(body, "FoamBack", {0.2f, -0.25f, 0.0f}), "particle_foam.svg", 120.0f, 7);
    Show(Part(body, "FoamFront", {0.55f, -0.3f, 0.0f}), "particle_foam.svg", 150.0f, 7);
    Show(Part(body, "Bristles", {0.35f, -0.1f, 0.0f}), "joker_toothbrush_bristles.svg", 100.0f, 6);
    auto scrub = std::make_shared<AnimationClip>("Scrub", 0.2f, true);
    scrub->rotation("", {{0.0f, -6.0f}, {0.1f, 6.0f}, {0.2f, -6.0f}});
    PlayFromStart(body, scrub);
    return root;
}

// The hit along a swept line: every child's particles, played by the service.
GameObject* BuildTrailHit() {
    GameObject* root = GameObject::Create("JokerTrailHit");
    EndAfter(root, 1.5f);
    auto along = [](ParticleSystem* particles) {
        particles->shape.shape = ParticleShape::Box;
        particles->shape.boxSize = Vector3(9.0f, 0.8f, 0.0f);
    };
    along(Emit(Part(root, "Foam"), {.art = "particle_foam.svg", .count = 40, .life = 1.0f, .speed = 1.5f,
                                    .size = 0.6f, .playOnAwake = false}));
    along(Emit(Part(root, "Drops"), {.art = "particle_drop.svg", .count = 30, .life = 0.8f, .speed = 3.0f,
                                     .size = 0.3f, .playOnAwake = false}));
    along(Emit(Part(root, "Sparkles"), {.count = 24, .life = 0.7f, .speed = 2.5f, .size = 0.3f, .playOnAwake = false}));
    return root;
}

// The hammer (the root's picture) and its shadow (child 0), above the pieces.
GameObject* BuildHammer() {
    GameObject* root = GameObject::Create("JokerHammer");
    Show(root, "fx_joker_hammer.svg", 80.0f, 20);
    Show(Part(root, "Shadow"), "joker_hammer_shadow.svg", 80.0f, 19);
    return root;
}

// The strike: a splash on the root and foam on child 0, played by the service.
GameObject* BuildHammerStrike() {
    GameObject* root = GameObject::Create("JokerHammerStrike");
    Emit(root, {.art = "particle_drop.svg", .count = 18, .life = 0.7f, .speed = 4.0f, .size = 0.35f,
                .playOnAwake = false});
    Emit(Part(root, "Foam"), {.art = "particle_foam.svg", .count = 12, .life = 1.0f, .speed = 1.8f, .size = 0.7f,
                              .radius = 0.3f, .playOnAwake = false});
    GameObject* flash = Part(root, "Flash");
    Show(flash, "fx_joker_splash.svg", 160.0f, 2);
    Flash(flash, Vector3(0.3f, 0.3f, 1.0f), Vector3(1.2f, 1.2f, 1.0f), 0.5f);
    return root;
}

// The column joker: mist on the trail itself, drops down the column and a
// steam ring that plays from the start; the shower head is the last child.
// The trail stands a quarter turn round, so its parts that aim are turned
// back to point down.
GameObject* BuildShowerTrail() {
    GameObject* root = GameObject::Create("JokerShowerTrail");
    Emit(root, {.art = "particle_soft.svg", .count = 10, .life = 1.2f, .speed = 0.8f, .size = 0.9f, .radius = 0.4f,
                .playOnAwake = false});
    ParticleSystem* drops = Stream(Part(root, "Drops"),
                                   {.art = "particle_drop.svg", .life = 1.3f, .speed = 7.0f, .size = 0.4f,
                                    .playOnAwake = false},
                                   90.0f);
    drops->transform()->setLocalRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
    drops->shape.shape = ParticleShape::Box;
    drops->shape.boxSize = Vector3(0.7f, 0.1f, 0.0f);
    drops->main.startRotation = {0.0f, 0.0f};
    drops->main.duration = 2.5f;
    drops->main.loop = false;
    Stream(Part(root, "Steam", {0.0f, 0.0f, 0.0f}),
           {.art = "particle_soft.svg", .life = 1.0f, .speed = 0.4f, .size = 0.6f, .radius = 0.5f}, 6.0f)
        ->main.duration = 4.0f;
    Show(Part(root, "Shower"), "fx_joker_shower.svg", 110.0f, 20);
    return root;
}

// The shuffle: a swirl of bath water (child 0) behind the duck (child 1),
// whose light (the duck's child 1) the service fades and turns green.
GameObject* BuildShuffleDuck() {
    GameObject* root = GameObject::Create("JokerShuffleDuck");
    GameObject* swirl = Part(root, "Swirl");
    Show(swirl, "fx_joker_mixer.svg", 80.0f, 20);
    PlayFromStart(swirl, Spin("Spin", "", 1.2f, -360.0f, true));
    GameObject* duck = Part(root, "Duck", {0.0f, 0.2f, 0.0f});
    Show(Part(duck, "Body"), "joker_mixer_duck.svg", 90.0f, 23);
    SpriteRenderer* light = Show(Part(duck, "Light", {0.0f, 0.1f, 0.0f}), "joker_duck_light.svg", 45.0f, 22);
    light->setColor(Color(1, 1, 1, 0));
    return root;
}

GameObject* BuildGlove() {
    GameObject* root = GameObject::Create("JokerGlove");
    Show(root, "fx_joker_glove.svg", 256.0f, 25);
    return root;
}

// The pin drops in when its animator gets "Hit".
GameObject* BuildGlovePin() {
    GameObject* root = GameObject::Create("JokerGlovePin");
    GameObject* pin = Part(root, "Pin");
    Show(pin, "joker_pin.svg", 128.0f, 24);
    auto hit = std::make_shared<AnimationClip>("Hit", 0.25f);
    hit->position("Pin", {{0.0f, Vector3(0.0f, 0.4f, 0.0f)}, {0.12f, Vector3(0.0f, -0.1f, 0.0f)},
                          {0.25f, Vector3()}});
    hit->scale("Pin", {{0.0f, Vector3::one()}, {0.12f, Vector3(1.25f, 0.75f, 1.0f)}, {0.25f, Vector3::one()}});
    root->AddComponent<Animator>()->setController(Triggered({{"Hit", hit}}, false));
    return root;
}

// Sparks along the slid line; the service stretches its box along it.
GameObject* BuildGloveHit() {
    GameObject* root = GameObject::Create("JokerGloveHit");
    EndAfter(root, 1.2f);
    ParticleSystem* sparks = Emit(root, {.count = 30, .life = 0.8f, .speed = 1.5f, .size = 0.3f});
    sparks->shape.shape = ParticleShape::Box;
    sparks->shape.boxSize = Vector3(1.0f, 1.0f, 0.0f);
    return root;
}

void RegisterOnce(const std::string& name, ObjectTemplates::Builder builder) {
    if (!ObjectTemplates::Has(name)) ObjectTemplates::Register(name, std::move(builder));
}

} // namespace

void EffectTemplates::Register() {
    RegisterOnce("BombBlast", [] { return BuildBlast("BombBlast", "fx_bomb_blast.svg", 100.0f, 1.0f, 1.0f); });
    RegisterOnce("BombPlusBlast",
                 [] { return BuildBlast("BombPlusBlast", "fx_bomb_blast.svg", 55.0f, 1.2f, 1.8f); });
    RegisterOnce("RocketWaterJet", [] { return BuildWaterJet(); });
    RegisterOnce("HorRocketBlast", [] {
        return BuildRocketBlast("HorRocketBlast", "fx_rocket_trail_horizontal.svg", Vector3(0.2f, 1.0f, 1.0f));
    });
    RegisterOnce("VerRocketBlast", [] {
        return BuildRocketBlast("VerRocketBlast", "fx_rocket_trail_vertical.svg", Vector3(1.0f, 0.2f, 1.0f));
    });
    RegisterOnce("RocketPlusBlast", [] { return BuildRocketPlusBlast(); });
    RegisterOnce("BigBombAnim", [] { return BuildBigBombAnim(); });
    RegisterOnce("BigBombBlast",
                 [] { return BuildBlast("BigBombBlast", "fx_big_bomb_blast.svg", 50.0f, 1.5f, 2.5f); });
    RegisterOnce("SpecialBombMerge", [] { return BuildSpecialBombMerge(); });
    RegisterOnce("BigBombPlusMerge", [] { return BuildBigBombPlusMerge(); });
    RegisterOnce("SnapToy", [] { return BuildSnapToy(); });
    RegisterOnce("SnapLetter", [] { return BuildSnapLetter(); });
    RegisterOnce("WinCelebration", [] { return BuildWinCelebration(); });
    RegisterOnce("JokerToothBrushTrail", [] { return BuildToothBrushTrail(); });
    RegisterOnce("JokerTrailHit", [] { return BuildTrailHit(); });
    RegisterOnce("JokerHammer", [] { return BuildHammer(); });
    RegisterOnce("JokerHammerStrike", [] { return BuildHammerStrike(); });
    RegisterOnce("JokerShowerTrail", [] { return BuildShowerTrail(); });
    RegisterOnce("JokerShuffleDuck", [] { return BuildShuffleDuck(); });
    RegisterOnce("JokerGlove", [] { return BuildGlove(); });
    RegisterOnce("JokerGlovePin", [] { return BuildGlovePin(); });
    RegisterOnce("JokerGloveHit", [] { return BuildGloveHit(); });
}

void EffectTemplates::Assign(PopUp::PopUpManager& manager) {
    manager.winVFX = ObjectTemplates::Get("WinCelebration");
    manager.bombVFX = ObjectTemplates::Get("BombBlast");
    manager.bombPlusVFX = ObjectTemplates::Get("BombPlusBlast");
    manager.rocketWaterVFX = ObjectTemplates::Get("RocketWaterJet");
    manager.horRocketVFX = ObjectTemplates::Get("HorRocketBlast");
    manager.verhorRocketVFX = ObjectTemplates::Get("VerRocketBlast");
    manager.rocketPlusVFX = ObjectTemplates::Get("RocketPlusBlast");
    manager.bigBombAnim = ObjectTemplates::Get("BigBombAnim");
    manager.bigBombAnimVFX = ObjectTemplates::Get("BigBombBlast");
    manager.specialBombAnim = ObjectTemplates::Get("SpecialBombMerge");
    manager.verticalRocketSprite = Sprite::Load("art/piece_rocket_vertical.svg", kPiecePixels);
    manager.bigBombPlusMergeAnim = ObjectTemplates::Get("BigBombPlusMerge");
    manager.snapToy = ObjectTemplates::Get("SnapToy");
    manager.snapLetter = ObjectTemplates::Get("SnapLetter");
    // The joker effects; the hammer's plain template is not read, and the
    // shuffle's duck stands at the view's centre without an interface element.
    manager.jokerToothBrashTrailVFX = ObjectTemplates::Get("JokerToothBrushTrail");
    manager.jokerTrailHitVFX = ObjectTemplates::Get("JokerTrailHit");
    manager.jokerHammerHitVFX = ObjectTemplates::Get("JokerHammerStrike");
    manager.jokerHammerHitAnimation = ObjectTemplates::Get("JokerHammer");
    manager.jokerShowerTrailVFX = ObjectTemplates::Get("JokerShowerTrail");
    manager.jokerShuffleAnimation = ObjectTemplates::Get("JokerShuffleDuck");
    manager.greenDuck = Sprite::Load("art/joker_duck_light_green.svg", 45.0f);
    manager.jokerGlove = ObjectTemplates::Get("JokerGlove");
    manager.glovePin = ObjectTemplates::Get("JokerGlovePin");
    manager.gloveHitVFX = ObjectTemplates::Get("JokerGloveHit");
}

} // namespace Ostrel::Scenes
