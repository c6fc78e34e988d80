// BoardTemplates: the block and the wall. The block is three stacked stones,
// each its own picture drawn in its row's order plus its offset, so a block
// in a higher row draws over the one below; the wall is one brick picture
// and slides with its run while a wall is pressed, so it has a ghost copy.

#include "board/BoardTemplateParts.h"
#include "board/BoardTemplates.h"

#include "pieces/Block.h"
#include "pieces/Wall.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

using Ostrel::Enums::DotType;
using Ostrel::Enums::TileKind;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::Sprite;
using Ostrel::Platform::SpriteRenderer;

namespace {

constexpr const char* kBlockName = "Block";
constexpr const char* kWallName = "Wall";
constexpr const char* kWallArt = "art/wall.svg";

struct BlockStone {
    const char* art;
    int order; // added to the row's drawing order
};
// Bottom to top: the upper stones overlap the lower ones.
const BlockStone kStones[] = {{"art/block_base.svg", 1}, {"art/block_middle.svg", 3}, {"art/block_top.svg", 5}};

Dot* addBlock(GameObject* root) { return root->AddComponent<Block>(); }
Dot* addWall(GameObject* root) { return root->AddComponent<Wall>(); }

GameObject* buildBlock() {
    GameObject* root =
        BoardTemplateParts::BuildPiece(kBlockName, DotType::Block, TileKind::Block, kStones[0].art, false, addBlock);
    auto* block = root->GetComponent<Block>();
    // The first stone is the piece's own picture; the others sit on it, so
    // a shake of the picture moves the whole stack.
    GameObject* body = block->sprite->gameObject();
    block->sprites.push_back(block->sprite);
    block->sLayers.push_back(kStones[0].order);
    for (std::size_t i = 1; i < std::size(kStones); ++i) {
        GameObject* stone = GameObject::Create("Stone" + std::to_string(i), body->transform());
        auto* renderer = stone->AddComponent<SpriteRenderer>();
        renderer->setSprite(Sprite::Load(kStones[i].art, BoardTemplateParts::kPiecePixels));
        renderer->setSortingLayerName("Dot");
        renderer->setSortingOrder(kStones[i].order);
        renderer->setMaskInteraction(Ostrel::Platform::SpriteMaskInteraction::VisibleOutsideMask);
        block->sprites.push_back(renderer);
        block->sLayers.push_back(kStones[i].order);
    }
    block->sprite->setSortingOrder(kStones[0].order);
    return root;
}

GameObject* buildWall() {
    return BoardTemplateParts::BuildPiece(kWallName, DotType::Wall, TileKind::Wall, kWallArt, true, addWall);
}

} // namespace

void BoardTemplates::RegisterBlocks() {
    const std::string ghost = std::string(kWallName) + "Ghost";
    BoardTemplateParts::RegisterOnce(ghost, [ghost] { return BoardTemplateParts::BuildGhost(ghost, kWallArt); });
    BoardTemplateParts::RegisterOnce(kBlockName, [] { return buildBlock(); });
    BoardTemplateParts::RegisterOnce(kWallName, [] { return buildWall(); });
}

void BoardTemplates::AppendBlockNames(std::vector<std::string>& names) {
    names.emplace_back(kBlockName);
    names.emplace_back(kWallName);
}
