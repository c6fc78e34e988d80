#include "board/BoardTemplates.h"

#include "board/Board.h"
#include "board/Border.h"
#include "board/BorderController.h"
#include "board/Tile.h"
#include "pieces/Dot.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"

#include "platform/core/Log.h"
#include "platform/device/AssetFolder.h"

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

GameObject* child(GameObject* parent, const char* name, Vector3 local) {
    GameObject* object = GameObject::Create(name, parent->transform());
    object->transform()->setLocalPosition(local);
    return object;
}

SpriteRenderer* picture(GameObject* object, const std::string& art, float pixelsPerUnit, const char* layer,
                        int order) {
    auto* renderer = object->AddComponent<SpriteRenderer>();
    if (!art.empty()) renderer->setSprite(Sprite::Load(art, pixelsPerUnit));
    renderer->setSortingLayerName(layer);
    renderer->setSortingOrder(order);
    return renderer;
}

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

// ---- Pieces -----------------------------------------------------------------------

struct PieceKind {
    const char* name;
    DotType dotType;
    TileKind tileKind;
    const char* art; // none draws nothing
};

const PieceKind kPieces[] = {
    {"Blue", DotType::Blue, TileKind::Dot, "art/dot_blue.svg"},
    {"Green", DotType::Green, TileKind::Dot, "art/dot_green.svg"},
    {"Orange", DotType::Orange, TileKind::Dot, "art/dot_orange.svg"},
    {"Purple", DotType::Purple, TileKind::Dot, "art/dot_purple.svg"},
    {"Red", DotType::Red, TileKind::Dot, "art/dot_red.svg"},
    {"Yellow", DotType::Yellow, TileKind::Dot, "art/dot_yellow.svg"},
    // A cell that starts empty; also the filler of an unused colour slot.
    {"EmptyDot", DotType::Empty, TileKind::Empty, nullptr},
    // The placeholder new dot whose colour the smart drop chooses.
    {"Smart", DotType::Smart, TileKind::Dot, nullptr},
    {"Blank", DotType::Blank, TileKind::blank, nullptr},
};

GameObject* buildPiece(const PieceKind& kind) {
    GameObject* root = GameObject::Create(kind.name);
    auto* dot = root->AddComponent<Dot>();
    dot->itemType = ItemType::Dot;
    dot->dotType = kind.dotType;
    dot->tileKind = kind.tileKind;
    dot->_defaultDotType = kind.dotType;
    dot->_defaultTileType = kind.tileKind;
    // The sprite sits on a child so that layered pictures and shakes can
    // move it without moving the piece's cell.
    GameObject* body = child(root, "Sprite", {});

    auto* renderer = body->AddComponent<SpriteRenderer>();
    if (kind.art) renderer->setSprite(Sprite::Load(kind.art, 150.0f));
    renderer->setSortingLayerName("Dot");
    renderer->setMaskInteraction(Ostrel::Platform::SpriteMaskInteraction::VisibleOutsideMask);
    dot->sprite = renderer;
    auto* collider = root->AddComponent<BoxCollider2D>();
    collider->setSize(Vector2{0.9f, 0.9f});
    dot->dotCollider = collider;
    auto* body2d = root->AddComponent<Ostrel::Platform::Rigidbody2D>();
    body2d->setIsKinematic(true);
    // Children by position: 0 the sprite, 1 the ghost copies' holder, 2 the
    // empty cell's mask (shown while the cell is empty), 3 the merge frame,
    // 4 the lock's side pictures.
    GameObject* ghosts = child(root, "Ghosts", {});
    dot->ghostObJHolder = ghosts->transform();
    GameObject* emptyMask = child(root, "EmptyMask", {});
    emptyMask->SetActive(false);
    GameObject* frame = child(root, "BombBorder", {});
    frame->SetActive(false);
    dot->bombBorderHolder = frame;
    dot->lockHolder = child(root, "Lock", {});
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
    for (int layers = 1; layers <= 3; ++layers) tile->bubbles.push_back(bubbleSprite(layers));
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

const std::vector<std::string>& BoardTemplates::LevelTemplateNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const auto& kind : kPieces) list.emplace_back(kind.name);
        return list;
    }();
    return names;
}

void BoardTemplates::Register() {
    for (const auto& kind : kPieces) registerOnce(kind.name, [&kind] { return buildPiece(kind); });
    registerOnce("SquareTile1", [] { return buildTile("SquareTile1", "art/tile_light.svg"); });
    registerOnce("SquareTile2", [] { return buildTile("SquareTile2", "art/tile_dark.svg"); });
    registerOnce("Mask", [] { return buildMask(); });
}

void BoardTemplates::Assign(Ostrel::Board::Board& board) {
    board.squareTile1 = ObjectTemplates::Get("SquareTile1");
    board.squareTile2 = ObjectTemplates::Get("SquareTile2");
    board.randomDot = ObjectTemplates::Get("Smart");
    board.emptyDotPrefab = ObjectTemplates::Get("EmptyDot");
    board.mask = ObjectTemplates::Get("Mask");
}
