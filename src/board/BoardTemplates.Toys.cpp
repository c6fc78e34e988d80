// The goal pieces that go into baskets: the toy and its basket, the letter
// and its letter basket, with the ghost copies of the two that slide.

#include "board/BoardTemplateParts.h"
#include "board/BoardTemplates.h"

#include "pieces/Basket.h"
#include "pieces/Letter.h"
#include "pieces/LetterBasket.h"
#include "pieces/Toy.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

#include <string>
#include <vector>

using Ostrel::Enums::DotType;
using Ostrel::Enums::TileKind;
using Ostrel::Platform::Color;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::ObjectTemplates;
using Ostrel::Platform::Sprite;
using Ostrel::Platform::SpriteMaskInteraction;
using Ostrel::Platform::SpriteRenderer;
using Ostrel::Platform::TextMesh;
using Ostrel::Platform::Vector3;

namespace {

constexpr const char* kToyArt = "art/toy.svg";
constexpr const char* kLetterArt = "art/letter.svg";
// The letters draw above every row's pieces but under locks and layers.
constexpr int kLetterOrder = 650;
// Where a letter basket's plate sits, below the basket's middle.
constexpr float kPlateDrop = -0.11f;

// A world label for one character, in the letters' ink.
TextMesh* letterLabel(GameObject* parent, Vector3 local, float size, const char* layer, int order) {
    GameObject* label = BoardTemplateParts::Child(parent, "Letter", local);
    auto* text = label->AddComponent<TextMesh>();
    text->setFontSize(size);
    text->setBold(true);
    text->setColor(Color::FromBytes(47, 127, 214));
    text->setSortingLayerName(layer);
    text->setSortingOrder(order);
    return text;
}

GameObject* buildToy() {
    GameObject* root = BoardTemplateParts::BuildPiece("Toy", DotType::Toy, TileKind::Toy, kToyArt, true,
                                                      [](GameObject* o) -> Dot* { return o->AddComponent<Toy>(); });
    // The glow behind the toy: the sprite's first child, one order below it.
    auto* toy = root->GetComponent<Toy>();
    GameObject* glow = BoardTemplateParts::Child(toy->sprite->gameObject(), "Glow", {});
    auto* renderer = glow->AddComponent<SpriteRenderer>();
    renderer->setSprite(Sprite::Load("art/toy_back.svg", 128.0f));
    renderer->setSortingLayerName("Dot");
    renderer->setSortingOrder(-1);
    renderer->setMaskInteraction(SpriteMaskInteraction::VisibleOutsideMask);
    return root;
}

GameObject* buildLetter() {
    GameObject* root = BoardTemplateParts::BuildPiece("Letter", DotType::Letter, TileKind::Letter, kLetterArt, true,
                                                      [](GameObject* o) -> Dot* { return o->AddComponent<Letter>(); });
    root->GetComponent<Letter>()->letterText = letterLabel(root, {0.0f, 0.03f, 0.0f}, 0.5f, "Dot", kLetterOrder);
    return root;
}

// A letter's ghost copy: its label is the second child, as the letter writes it.
GameObject* buildLetterGhost() {
    GameObject* root = BoardTemplateParts::BuildGhost("LetterGhost", kLetterArt);
    // Drawn five times larger, like the ghost's picture (the copy is a fifth of a piece).
    TextMesh* text = letterLabel(root, {0.0f, 0.15f, 0.0f}, 2.5f, "Dot", 1);
    text->transform()->SetSiblingIndex(1);
    return root;
}

GameObject* buildBasket() {
    return BoardTemplateParts::BuildPiece("Basket", DotType::Basket, TileKind::Basket, "art/basket.svg", false,
                                          [](GameObject* o) -> Dot* { return o->AddComponent<Basket>(); });
}

GameObject* buildLetterBasket() {
    GameObject* root =
        BoardTemplateParts::BuildPiece("LetterBasket", DotType::LetterBasket, TileKind::LetterBasket,
                                       "art/letter_basket.svg", false,
                                       [](GameObject* o) -> Dot* { return o->AddComponent<LetterBasket>(); });
    root->GetComponent<LetterBasket>()->letterText =
        letterLabel(root, {0.0f, kPlateDrop, 0.0f}, 0.38f, "Dot", kLetterOrder);
    return root;
}

void registerOnce(const std::string& name, ObjectTemplates::Builder builder) {
    if (!ObjectTemplates::Has(name)) ObjectTemplates::Register(name, std::move(builder));
}

} // namespace

void BoardTemplates::RegisterToys() {
    registerOnce("ToyGhost", [] { return BoardTemplateParts::BuildGhost("ToyGhost", kToyArt); });
    registerOnce("LetterGhost", [] { return buildLetterGhost(); });
    registerOnce("Toy", [] { return buildToy(); });
    registerOnce("Letter", [] { return buildLetter(); });
    registerOnce("Basket", [] { return buildBasket(); });
    registerOnce("LetterBasket", [] { return buildLetterBasket(); });
}

void BoardTemplates::AppendToyNames(std::vector<std::string>& names) {
    for (const char* name : {"Toy", "Basket", "Letter", "LetterBasket"}) names.emplace_back(name);
}
