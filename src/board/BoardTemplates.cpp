#include "board/BoardTemplates.h"
#include "board/BoardTemplateParts.h"

#include "board/Board.h"
#include "board/BoardTemplateParts.h"
#include "board/Border.h"
#include "board/BorderController.h"
#include "board/BoxLayers.h"
#include "board/Tile.h"
#include "pieces/BigBomb.h"
#include "pieces/Bomb.h"
#include "pieces/Dot.h"
#include "pieces/Rocket.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextMesh.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"

#include "platform/core/Log.h"
#include "platform/device/AssetFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <utility>

using Ostrel::Enums::DotType;
using Ostrel::Enums::ItemType;
using Ostrel::Enums::Movement;
using Ostrel::Enums::TileKind;
using Ostrel::Platform::BoxCollider2D;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::ObjectTemplates;
using Ostrel::Platform::Sprite;
using Ostrel::Platform::SpriteRenderer;
using Ostrel::Platform::Transform;
using Ostrel::Platform::Vector2;
using Ostrel::Platform::Vector3;

namespace {

constexpr float kHalf = 0.5f;
constexpr float kEdge = BoardTemplates::kEdge;
// Tile art is 128 pixels a side; edge art 40 pixels thick, drawn at half size.
constexpr float kTilePixels = 128.0f;
constexpr float kCornerPixelsPerUnit = 40.0f / BoardTemplates::kEdge;

using BoardTemplateParts::child;
using BoardTemplateParts::picture;

// An edge picture drawn thinner than its art: the art's own size is replaced
// and its view box stretched to it (pictures keep their aspect otherwise).
std::shared_ptr<Sprite> stretched(const std::string& art, float widthPixels, float heightPixels) {
    std::ifstream in(Ostrel::Platform::AssetFolder::Path(art));
    if (!in) {
        Ostrel::Platform::Log::Error("BoardTemplates: cannot read " + art);
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string svg = text.str();
    const std::string size = "width=\"" + std::to_string(widthPixels) + "\" height=\"" +
                             std::to_string(heightPixels) + "\" preserveAspectRatio=\"none\"";
    svg = std::regex_replace(svg, std::regex(R"(width="[^"]*" height="[^"]*")"), size,
                             std::regex_constants::format_first_only);
    return Sprite::FromSvg(art + "#thin", svg, kTilePixels);
}

// ---- Effects -----------------------------------------------------------------------
// Spawned by the pieces; each removes itself once its particles are gone.

using Ostrel::Platform::ParticleStopAction;
using Ostrel::Platform::ParticleSystem;
using Ostrel::Platform::SpriteMaskInteraction;

// Piece overlays draw above every piece's own picture (orders 10 per row).
constexpr int kLayerOrder = 700;   // box layer pictures before the row order applies
constexpr int kIceOrder = 800;     // breakable covering
constexpr int kLockOrder = 900;    // lock sides
constexpr int kPiecePixels = 150;  // piece art is 128 pixels for 0.85 of a cell

ParticleSystem* burstOf(GameObject* object, const std::string& art, int count, float lifetime, float speed,
                        float size, float gravity, bool playOnAwake) {
    auto* particles = object->AddComponent<ParticleSystem>();
    particles->setSprite(Sprite::Load(art, 128.0f));
    particles->main.loop = false;
    particles->main.playOnAwake = playOnAwake;
    particles->main.duration = lifetime + 0.2f;
    particles->main.startLifetime = {lifetime * 0.7f, lifetime};
    particles->main.startSpeed = {speed * 0.6f, speed};
    particles->main.startSize = {size * 0.6f, size};
    particles->main.startRotation = {0.0f, 360.0f};
    particles->main.gravityModifier = gravity;
    particles->main.simulationSpace = Ostrel::Platform::ParticleSimulationSpace::World;
    particles->emission.rateOverTime = 0.0f;
    if (count > 0) particles->emission.bursts.push_back({0.0f, count, 1, 0.01f});
    particles->shape.shape = Ostrel::Platform::ParticleShape::Circle;
    particles->shape.radius = 0.3f;
    particles->sizeOverLifetime.enabled = true;
    particles->sizeOverLifetime.size.keys = {{0.0f, 1.0f}, {1.0f, 0.3f}};
    particles->colorOverLifetime.enabled = true;
    particles->colorOverLifetime.color.keys = {{0.0f, Ostrel::Platform::Color::white()},
                                               {1.0f, Ostrel::Platform::Color(1, 1, 1, 0)}};
    particles->setSortingLayerName("Effect");
    return particles;
}

// Shards of ice where a breakable layer goes; played by the piece.
GameObject* buildCleaningEffect() {
    GameObject* root = GameObject::Create("CleaningEffect");
    burstOf(root, "art/ice_shard.svg", 8, 0.5f, 3.0f, 0.3f, 0.6f, false)->main.stopAction = ParticleStopAction::Destroy;
    // The crack flashes over the cell as the layer goes.
    GameObject* crack = child(root, "Crack", {});
    auto* flash = burstOf(crack, "art/crack.svg", 1, 0.3f, 0.0f, 0.9f, 0.0f, true);
    flash->main.startRotation = {-20.0f, 20.0f};
    flash->shape.shape = Ostrel::Platform::ParticleShape::Point;
    return root;
}

// Chain links flying off where a lock side opens.
GameObject* buildLockBreakEffect() {
    GameObject* root = GameObject::Create("LockBreakEffect");
    burstOf(root, "art/lock_link.svg", 5, 0.6f, 3.5f, 0.3f, 1.0f, true)->main.stopAction = ParticleStopAction::Destroy;
    return root;
}

std::shared_ptr<Ostrel::Platform::AudioClip> clipIfShipped(const char* name) {
    // Sounds are made by the build; a tree without them plays nothing here.
    if (!std::filesystem::exists(Ostrel::Platform::AudioSystem::SoundFolder() / (std::string(name) + ".wav")))
        return nullptr;
    return Ostrel::Platform::AudioClip::Load(name);
}

// The break of a box with `layersBefore` layers: the piece emits 4 splinters
// from the root, plays the dust of child 2 and one of the voices 0 and 1.
// The final break (0) throws more dust than a layer does.
GameObject* buildBoxBreakEffect(int layersBefore) {
    GameObject* root = GameObject::Create("BoxBreakEffect" + std::to_string(layersBefore));
    // Runs for its duration without emitting, so the emitted splinters live
    // out and the effect removes itself.
    burstOf(root, "art/wood_splinter.svg", 0, 0.6f, 4.5f, 0.35f, 1.2f, true)->main.stopAction =
        ParticleStopAction::Destroy;
    const char* voices[] = {"MobileBreakableHit", "EggHit"};
    for (int i = 0; i < 2; ++i) {
        GameObject* voice = child(root, i == 0 ? "Voice0" : "Voice1", {});
        auto* source = voice->AddComponent<Ostrel::Platform::AudioSource>();
        source->setClip(clipIfShipped(voices[i]));
    }
    GameObject* dust = child(root, "Dust", {});
    burstOf(dust, "art/particle_soft.svg", layersBefore == 0 ? 10 : 5, 0.5f, 1.5f, 0.5f, 0.0f, false);
    return root;
}

// The covering a breakable piece wears: child k (hidden until chosen) is the
// picture for k + 1 layers; each child sparkles while the finger is up.
GameObject* buildBreakableLayers() {
    GameObject* root = GameObject::Create("BreakableLayers");
    for (int layers = 1; layers <= BoardTemplates::kMaxLayers; ++layers) {
        GameObject* layer = child(root, ("Layer" + std::to_string(layers)).c_str(), {});
        auto* sparkle = burstOf(layer, "art/particle_star.svg", 0, 0.8f, 0.3f, 0.18f, 0.0f, true);
        sparkle->main.loop = true;
        sparkle->emission.rateOverTime = 0.5f * static_cast<float>(layers);
        sparkle->main.simulationSpace = Ostrel::Platform::ParticleSimulationSpace::Local;
        sparkle->setSortingLayerName("Dot");
        sparkle->setSortingOrder(kIceOrder + 1);
        sparkle->setMaskInteraction(SpriteMaskInteraction::VisibleOutsideMask);
        GameObject* picture = child(layer, "Picture", {});
        auto* renderer = picture->AddComponent<SpriteRenderer>();
        renderer->setSprite(Sprite::Load("art/ice_layer" + std::to_string(layers) + ".svg", 128.0f));
        renderer->setSortingLayerName("Dot");
        renderer->setSortingOrder(kIceOrder);
        renderer->setMaskInteraction(SpriteMaskInteraction::VisibleOutsideMask);
        layer->SetActive(false);
    }
    return root;
}

// The copy of a piece shown where a sliding run wraps around; the board also
// flies copies of it when groups merge into a special piece and when a big
// bomb draws dots in. Child 0 carries the picture, child 1 a glow the big
// bomb's flights switch on. The copy is built at a fifth of its size with
// pictures drawn five times larger, so the board's flights, which set a
// copy's scale to 0.2 (and a glow's to 0.8), show them at a piece's size.
constexpr float kGhostScale = 0.2f;

GameObject* buildGhost(const std::string& name, const char* art) {
    GameObject* root = GameObject::Create(name);
    root->transform()->setLocalScale(Vector3(kGhostScale, kGhostScale, 1.0f));
    const float pixelsPerUnit = static_cast<float>(kPiecePixels) * kGhostScale;
    GameObject* body = child(root, "Sprite", {});
    auto* renderer = body->AddComponent<SpriteRenderer>();
    renderer->setSprite(Sprite::Load(art, pixelsPerUnit));
    renderer->setSortingLayerName("Dot");
    renderer->setMaskInteraction(SpriteMaskInteraction::VisibleOutsideMask);
    GameObject* glow = child(root, "Glow", {});
    auto* halo = glow->AddComponent<SpriteRenderer>();
    halo->setSprite(Sprite::Load("art/merge_highlight.svg", pixelsPerUnit));
    halo->setSortingLayerName("Dot");
    halo->setSortingOrder(-1);
    glow->SetActive(false);
    return root;
}

// ---- Pieces -----------------------------------------------------------------------

// The component class a piece template carries.
enum class PieceClass { Plain, Bomb, HorRocket, VerRocket, BigBomb };

struct PieceKind {
    const char* name;
    DotType dotType;
    TileKind tileKind;
    const char* art; // none draws nothing
    bool slides;     // wraps around in a sliding run: has a ghost template
    PieceClass pieceClass = PieceClass::Plain;
};

const PieceKind kPieces[] = {
    {"Blue", DotType::Blue, TileKind::Dot, "art/dot_blue.svg", true},
    {"Green", DotType::Green, TileKind::Dot, "art/dot_green.svg", true},
    {"Orange", DotType::Orange, TileKind::Dot, "art/dot_orange.svg", true},
    {"Purple", DotType::Purple, TileKind::Dot, "art/dot_purple.svg", true},
    {"Red", DotType::Red, TileKind::Dot, "art/dot_red.svg", true},
    {"Yellow", DotType::Yellow, TileKind::Dot, "art/dot_yellow.svg", true},
    // A cell that starts empty; also the filler of an unused colour slot.
    {"EmptyDot", DotType::Empty, TileKind::Empty, nullptr, false},
    // The placeholder new dot whose colour the smart drop chooses.
    {"Smart", DotType::Smart, TileKind::Dot, nullptr, false},
    {"Blank", DotType::Blank, TileKind::blank, nullptr, false},
    // A crate: its cell's layers are planks over it; a neighbouring match or
    // a blast takes one, the bare crate goes with the next.
    {"Box", DotType::Box, TileKind::Box, "art/box.svg", false},
    // A strongbox only blasts and the piece itself being hit can open.
    {"SpecialBox", DotType::SpecialBox, TileKind::SpecialBox, "art/special_box.svg", false},
    // Colour boxes: only a match of their own colour next to them hits them.
    {"ColorBoxBlue", DotType::Blue, TileKind::ColorBox, "art/color_box_blue.svg", false},
    {"ColorBoxGreen", DotType::Green, TileKind::ColorBox, "art/color_box_green.svg", false},
    {"ColorBoxOrange", DotType::Orange, TileKind::ColorBox, "art/color_box_orange.svg", false},
    {"ColorBoxPurple", DotType::Purple, TileKind::ColorBox, "art/color_box_purple.svg", false},
    {"ColorBoxRed", DotType::Red, TileKind::ColorBox, "art/color_box_red.svg", false},
    {"ColorBoxYellow", DotType::Yellow, TileKind::ColorBox, "art/color_box_yellow.svg", false},
    // Special pieces that big groups leave; they slide with their run.
    {"Bomb", DotType::Bomb, TileKind::Dot, "art/piece_bomb.svg", true, PieceClass::Bomb},
    {"HorRocket", DotType::HorRocket, TileKind::Dot, "art/piece_rocket_horizontal.svg", true, PieceClass::HorRocket},
    {"VerRocket", DotType::VerRocket, TileKind::Dot, "art/piece_rocket_vertical.svg", true, PieceClass::VerRocket},
    {"BigBomb", DotType::BigBomb, TileKind::Dot, "art/piece_big_bomb.svg", true, PieceClass::BigBomb},
};

// Merge values: the product of two touching special pieces picks their merge.
constexpr int kRocketValue = 2;
constexpr int kBombValue = 3;
constexpr int kBigBombValue = 5;

Dot* addPieceComponent(GameObject* root, PieceClass pieceClass) {
    switch (pieceClass) {
    case PieceClass::Bomb: {
        auto* bomb = root->AddComponent<Bomb>();
        bomb->dotValue = kBombValue;
        return bomb;
    }
    case PieceClass::HorRocket:
    case PieceClass::VerRocket: {
        auto* rocket = root->AddComponent<Rocket>();
        rocket->dotValue = kRocketValue;
        rocket->rocketType = pieceClass == PieceClass::HorRocket ? Ostrel::Enums::RocketType::Horizontal
                                                                 : Ostrel::Enums::RocketType::Vertical;
        return rocket;
    }
    case PieceClass::BigBomb: {
        auto* bigBomb = root->AddComponent<BigBomb>();
        bigBomb->dotValue = kBigBombValue;
        return bigBomb;
    }
    case PieceClass::Plain: break;
    }
    auto* dot = root->AddComponent<Dot>();
    dot->dotValue = 0; // only special pieces merge by value
    return dot;
}

bool isBoxKind(TileKind kind) { return kind == TileKind::Box || kind == TileKind::ColorBox; }

struct LockSide {
    const char* letter;
    const char* art;
};
const LockSide kLockSides[] = {{"T", "art/lock_top.svg"},
                               {"D", "art/lock_down.svg"},
                               {"L", "art/lock_left.svg"},
                               {"R", "art/lock_right.svg"}};

GameObject* buildPiece(const PieceKind& kind, BoardTemplateParts::AddPiece addPiece = nullptr) {
    GameObject* root = GameObject::Create(kind.name);
    root->setLayer(BoardTemplates::kPieceLayer);
    Dot* dot = addPiece ? addPiece(root) : addPieceComponent(root, kind.pieceClass);
    dot->itemType = kind.pieceClass == PieceClass::Plain ? ItemType::Dot : ItemType::SpecialDot;
    dot->dotType = kind.dotType;
    dot->tileKind = kind.tileKind;
    dot->_defaultDotType = kind.dotType;
    dot->_defaultTileType = kind.tileKind;
    // The sprite sits on a child so that layered pictures and shakes can
    // move it without moving the piece's cell.
    GameObject* body = child(root, "Sprite", {});

    auto* renderer = body->AddComponent<SpriteRenderer>();
    if (kind.art) renderer->setSprite(Sprite::Load(kind.art, static_cast<float>(kPiecePixels)));
    renderer->setSortingLayerName("Dot");
    renderer->setMaskInteraction(SpriteMaskInteraction::VisibleOutsideMask);
    dot->sprite = renderer;
    auto* collider = root->AddComponent<BoxCollider2D>();
    collider->setSize(Vector2{0.9f, 0.9f});
    dot->dotCollider = collider;
    auto* body2d = root->AddComponent<Ostrel::Platform::Rigidbody2D>();
    body2d->setIsKinematic(true);
    // Children by position: 0 the sprite, 1 the ghost copies' holder, 2 the
    // empty cell's mask (shown while the cell is empty), 3 the merge frame,
    // 4 the lock's side pictures, 5 the match effect, 6 the debug label.
    GameObject* ghosts = child(root, "Ghosts", {});
    dot->ghostObJHolder = ghosts->transform();
    GameObject* emptyMask = child(root, "EmptyMask", {});
    emptyMask->SetActive(false);
    GameObject* frame = child(root, "BombBorder", {});
    if (kind.pieceClass != PieceClass::Plain) {
        // The glow around a special piece that can merge with a neighbour.
        auto* glow = frame->AddComponent<SpriteRenderer>();
        glow->setSprite(Sprite::Load("art/merge_highlight.svg", static_cast<float>(kPiecePixels)));
        glow->setSortingLayerName("Dot");
        glow->setSortingOrder(-1);
        glow->setMaskInteraction(SpriteMaskInteraction::VisibleOutsideMask);
    }
    frame->SetActive(false);
    dot->bombBorderHolder = frame;

    // One picture per side, named by its letter, shown by MakeLock for the
    // sides the cell locks and removed one by one as they open.
    GameObject* lock = child(root, "Lock", {});
    for (const LockSide& side : kLockSides) {
        GameObject* picture = child(lock, side.letter, {});
        auto* sideRenderer = picture->AddComponent<SpriteRenderer>();
        sideRenderer->setSprite(Sprite::Load(side.art, 128.0f));
        sideRenderer->setSortingLayerName("Dot");
        sideRenderer->setSortingOrder(kLockOrder);
        sideRenderer->setMaskInteraction(SpriteMaskInteraction::VisibleOutsideMask);
        picture->SetActive(false);
    }
    dot->lockHolder = lock;
    dot->lockBreakableVFX = ObjectTemplates::Get("LockBreakEffect");

    GameObject* match = child(root, "MatchEffect", {});
    auto* matchParticles = burstOf(match, "art/particle_star.svg", 8, 0.5f, 3.0f, 0.3f, 0.0f, false);
    if (kind.art) matchParticles->main.startColor = Ostrel::Platform::Color::white();
    dot->dotMatchVFX = matchParticles;

    GameObject* label = child(root, "Label", {});
    auto* text = label->AddComponent<Ostrel::Platform::TextMesh>();
    text->setFontSize(0.3f);
    label->SetActive(false); // a debug aid, shown by hand
    dot->textMesh = text;
    if (kind.pieceClass != PieceClass::Plain) {
        // The last child: sparks the big bomb's merges switch on as they make
        // a piece that is about to go off.
        GameObject* fuse = child(root, "Fuse", {});
        auto* sparks = burstOf(fuse, "art/particle_star.svg", 0, 0.4f, 1.2f, 0.2f, 0.0f, true);
        sparks->main.loop = true;
        sparks->emission.rateOverTime = 12.0f;
        sparks->setSortingLayerName("Dot");
        fuse->SetActive(false);
    }

    dot->defaultMat = Ostrel::Platform::Material::Default();
    dot->glowMat = Ostrel::Platform::Material::Get("glow");
    dot->shineGlowMat = Ostrel::Platform::Material::Get("shine");
    dot->cleaningVFX = ObjectTemplates::Get("CleaningEffect");
    dot->breakableVFX = ObjectTemplates::Get("BreakableLayers");
    if (kind.slides) dot->ghostOBJ = ObjectTemplates::Get(std::string(kind.name) + "Ghost");

    if (isBoxKind(kind.tileKind)) {
        // The planks are children of the sprite, so the row order reaches
        // them; BoxLayers shows as many as the cell gives the piece.
        for (int layers = 1; layers <= BoardTemplates::kMaxLayers; ++layers) {
            GameObject* plank = child(body, ("Layer" + std::to_string(layers)).c_str(), {});
            auto* plankRenderer = plank->AddComponent<SpriteRenderer>();
            plankRenderer->setSprite(Sprite::Load("art/box_layer" + std::to_string(layers) + ".svg",
                                                  static_cast<float>(kPiecePixels)));
            plankRenderer->setSortingLayerName("Dot");
            plankRenderer->setSortingOrder(kLayerOrder + layers);
            plankRenderer->setMaskInteraction(SpriteMaskInteraction::VisibleOutsideMask);
            plank->SetActive(false);
        }
        body->AddComponent<BoxLayers>();
        dot->_breakableVisual = body;
        for (int layers = 0; layers <= BoardTemplates::kMaxLayers; ++layers)
            dot->boxBreakableVFX.push_back(ObjectTemplates::Get("BoxBreakEffect" + std::to_string(layers)));
    }
    return root;
}

// ---- Tiles --------------------------------------------------------------------------

std::shared_ptr<Sprite> bubbleSprite(int layers) {
    const float opacity = 0.25f + 0.15f * static_cast<float>(layers);
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 128 128\">"
        "<rect x=\"6\" y=\"6\" width=\"116\" height=\"116\" rx=\"18\" fill=\"#bfe8ff\" fill-opacity=\"" +
        std::to_string(opacity) + "\" stroke=\"#ffffff\" stroke-width=\"4\"/></svg>";
    return Sprite::FromSvg("bubble" + std::to_string(layers), svg, kTilePixels);
}

// A trigger box at a tile corner point, carrying a Border.
Border* edgeEnd(GameObject* edge, const char* tag, Vector3 local, Movement direction) {
    GameObject* end = child(edge, tag, local);
    end->setTag(tag);
    auto* box = end->AddComponent<BoxCollider2D>();
    box->setIsTrigger(true);
    box->setSize(Vector2{BoardTemplates::kEndBox, BoardTemplates::kEndBox});
    auto* border = end->AddComponent<Border>();
    border->direction = direction;
    return border;
}

GameObject* corner(GameObject* edge, const char* name, Vector3 local, const std::string& art) {
    GameObject* piece = child(edge, name, local);
    picture(piece, art, kCornerPixelsPerUnit, "Default", 1);
    return piece;
}

// A vertical edge: children 0 VT end, 1 VD end, 2 body, 3 top cap, 4 down
// cap, then the four corners. `side` is -1 for the left edge, +1 for the right.
GameObject* verticalEdge(GameObject* tile, BorderController* controller, int side) {
    const bool right = side > 0;
    const float centre = static_cast<float>(side) * (kHalf + kEdge / 2);
    GameObject* edge = child(tile, right ? "Right" : "Left", {centre, 0, 0});
    const float toCorner = -static_cast<float>(side) * kEdge / 2; // from the edge's centre line to the corner point
    const Movement direction = right ? Movement::Right : Movement::Left;
    Border* upper = edgeEnd(edge, "VT", {toCorner, kHalf, 0}, direction);
    Border* lower = edgeEnd(edge, "VD", {toCorner, -kHalf, 0}, direction);
    GameObject* body = child(edge, "Body", {});
    picture(body, "", kTilePixels, "Default", 0)
        ->setSprite(stretched(right ? "art/border_right.svg" : "art/border_left.svg", kEdge * kTilePixels, kTilePixels));
    GameObject* topCap = child(edge, "TopCap", {0, kHalf, 0});
    GameObject* downCap = child(edge, "DownCap", {0, -kHalf, 0});

    // Outer corners sit beyond the tile's corner; the inner ones are placed
    // at the edge's end when two tiles meet (their picture comes from corner01).
    const float outer = kHalf + kEdge / 2;
    GameObject* leftTop = corner(edge, "LeftTop", {0, outer, 0},
                                 right ? "art/border_inner_top_left.svg" : "art/border_corner_top_left.svg");
    GameObject* rightTop = corner(edge, "RightTop", {0, outer, 0},
                                  right ? "art/border_corner_top_right.svg" : "art/border_inner_top_right.svg");
    GameObject* leftDown = corner(edge, "LeftDown", {0, -outer, 0},
                                  right ? "art/border_inner_bottom_left.svg" : "art/border_corner_bottom_left.svg");
    GameObject* rightDown = corner(edge, "RightDown", {0, -outer, 0},
                                   right ? "art/border_corner_bottom_right.svg" : "art/border_inner_bottom_right.svg");
    for (Border* end : {upper, lower}) {
        end->leftTop = leftTop;
        end->rigthtTop = rightTop;
        end->leftDown = leftDown;
        end->rightDown = rightDown;
        end->top = topCap;
        end->down = downCap;
    }
    // The meeting picture of each end: the one inner corner it can form.
    upper->corner01 = Sprite::Load(right ? "art/border_inner_top_left.svg" : "art/border_inner_top_right.svg",
                                   kCornerPixelsPerUnit);
    lower->corner01 = Sprite::Load(right ? "art/border_inner_bottom_left.svg" : "art/border_inner_bottom_right.svg",
                                   kCornerPixelsPerUnit);
    controller->childs.push_back(edge);
    for (GameObject* c : {leftTop, rightTop, leftDown, rightDown}) controller->cornerChilds.push_back(c);
    return edge;
}

// A horizontal edge: children 0 HL end, 1 HR end, 2 body, 3 left cap, 4 right
// cap. `side` is +1 for the top edge, -1 for the bottom.
GameObject* horizontalEdge(GameObject* tile, BorderController* controller, int side) {
    const bool upperEdge = side > 0;
    const float centre = static_cast<float>(side) * (kHalf + kEdge / 2);
    GameObject* edge = child(tile, upperEdge ? "Top" : "Bottom", {0, centre, 0});
    const float toCorner = -static_cast<float>(side) * kEdge / 2;
    const Movement direction = upperEdge ? Movement::Top : Movement::Down;
    edgeEnd(edge, "HL", {-kHalf, toCorner, 0}, direction);
    edgeEnd(edge, "HR", {kHalf, toCorner, 0}, direction);
    GameObject* body = child(edge, "Body", {});
    picture(body, "", kTilePixels, "Default", 0)
        ->setSprite(stretched(upperEdge ? "art/border_top.svg" : "art/border_bottom.svg", kTilePixels, kEdge * kTilePixels));
    child(edge, "LeftCap", {-kHalf, 0, 0});
    child(edge, "RightCap", {kHalf, 0, 0});
    controller->childs.push_back(edge);
    return edge;
}

GameObject* buildTile(const char* name, const char* art) {
    GameObject* root = GameObject::Create(name);
    auto* tile = root->AddComponent<Tile>();
    tile->spriteRenderer = picture(root, art, kTilePixels, "Default", -1);
    auto* controller = root->AddComponent<BorderController>();

    GameObject* bubbleHolder = child(root, "Bubbles", {});
    GameObject* glass = child(bubbleHolder, "Glass", {});
    tile->bubbleGlass = picture(glass, "", kTilePixels, "Dot", 5);
    for (int layers = 1; layers <= BoardTemplates::kMaxBubbles; ++layers) tile->bubbles.push_back(bubbleSprite(layers));
    bubbleHolder->SetActive(false);
    tile->bubbleHolder = bubbleHolder;
    tile->childMask = child(root, "Mask", {});

    verticalEdge(root, controller, -1);
    verticalEdge(root, controller, +1);
    horizontalEdge(root, controller, +1);
    horizontalEdge(root, controller, -1);
    return root;
}

GameObject* buildMask() {
    GameObject* root = GameObject::Create("Mask");
    root->setTag("Mask");
    auto* mask = root->AddComponent<Ostrel::Platform::SpriteMask>();
    mask->setSprite(Sprite::WhiteSquare());
    return root;
}

void registerOnce(const std::string& name, ObjectTemplates::Builder builder) {
    if (!ObjectTemplates::Has(name)) ObjectTemplates::Register(name, std::move(builder));
}

} // namespace

GameObject* BoardTemplateParts::BuildPiece(const char* name, DotType dotType, TileKind tileKind, const char* art,
                                           bool slides, AddPiece addPiece) {
    return buildPiece(PieceKind{name, dotType, tileKind, art, slides}, addPiece);
}

GameObject* BoardTemplateParts::BuildGhost(const std::string& name, const char* art) { return buildGhost(name, art); }

GameObject* BoardTemplateParts::Child(GameObject* parent, const char* name, Vector3 local) {
    return child(parent, name, local);
}

ParticleSystem* BoardTemplateParts::Burst(GameObject* object, const std::string& art, int count, float lifetime,
                                          float speed, float size, float gravity, bool playOnAwake) {
    return burstOf(object, art, count, lifetime, speed, size, gravity, playOnAwake);
}

void BoardTemplateParts::RegisterOnce(const std::string& name, ObjectTemplates::Builder builder) {
    registerOnce(name, std::move(builder));
}

const std::vector<std::string>& BoardTemplates::LevelTemplateNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const auto& kind : kPieces) list.emplace_back(kind.name);
        for (const auto& name : BoardTemplateParts::EggTemplateNames()) list.push_back(name);
        AppendBlockNames(list);
        list.insert(list.end(), MultiCellTemplateNames().begin(), MultiCellTemplateNames().end());
        AppendToyNames(list);
        return list;
    }();
    return names;
}

void BoardTemplates::Register() {
    // Ghost copies draw above the board while a run slides.
    if (!Ostrel::Platform::SortingLayers::IsDeclared("GhostDot")) {
        std::vector<std::string> layers = Ostrel::Platform::SortingLayers::Names();
        auto at = std::find(layers.begin(), layers.end(), "Dot");
        layers.insert(at == layers.end() ? layers.end() : at + 1, "GhostDot");
        Ostrel::Platform::SortingLayers::Declare(std::move(layers));
    }
    registerOnce("CleaningEffect", [] { return buildCleaningEffect(); });
    registerOnce("LockBreakEffect", [] { return buildLockBreakEffect(); });
    registerOnce("BreakableLayers", [] { return buildBreakableLayers(); });
    for (int layers = 0; layers <= kMaxLayers; ++layers) {
        registerOnce("BoxBreakEffect" + std::to_string(layers), [layers] { return buildBoxBreakEffect(layers); });
    }
    for (const auto& kind : kPieces) {
        if (kind.slides) {
            const std::string ghost = std::string(kind.name) + "Ghost";
            registerOnce(ghost, [ghost, &kind] { return buildGhost(ghost, kind.art); });
        }
        registerOnce(kind.name, [&kind] { return buildPiece(kind); });
    }
    RegisterToys();
    registerOnce("SquareTile1", [] { return buildTile("SquareTile1", "art/tile_light.svg"); });
    registerOnce("SquareTile2", [] { return buildTile("SquareTile2", "art/tile_dark.svg"); });
    registerOnce("Mask", [] { return buildMask(); });
    RegisterEggs();
    RegisterBlocks();
    RegisterMultiCell();
}

void BoardTemplates::Assign(Ostrel::Board::Board& board) {
    board.squareTile1 = ObjectTemplates::Get("SquareTile1");
    board.squareTile2 = ObjectTemplates::Get("SquareTile2");
    board.randomDot = ObjectTemplates::Get("Smart");
    board.emptyDotPrefab = ObjectTemplates::Get("EmptyDot");
    board.mask = ObjectTemplates::Get("Mask");
    board.bombs = ObjectTemplates::Get("Bomb");
    board.horRockets = ObjectTemplates::Get("HorRocket");
    board.verRockets = ObjectTemplates::Get("VerRocket");
    board.bigBombs = ObjectTemplates::Get("BigBomb");
    board.dotMergeMat = Ostrel::Platform::Material::Get("glow");
    board.layerM = 1 << kPieceLayer;
}
