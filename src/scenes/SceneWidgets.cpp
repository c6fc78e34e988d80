/*
 * Builds interface pieces as new child objects under a given parent and returns raw pointers to
 * them, keeping no state of its own. The simple builders create a rectangle, place it and add an
 * image, label or button; Card, TitleBar and Popup are put together from those. Later siblings
 * draw over earlier ones, so shades and panels are made before their contents. Labels and plain
 * pictures ignore raycasts, which lets a press reach the button beneath them.
 */
#include "scenes/SceneWidgets.h"

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizeStringEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"

namespace Ostrel::Scenes {
using namespace Platform;

namespace {
constexpr Vector2 kCentre{0.5f, 0.5f};

std::shared_ptr<Sprite> Art(const std::string& name) { return Sprite::Load("art/" + name + ".svg", 100.0f); }

// Adds the image to a rectangle the caller has already placed. Slicing keeps the 30-unit corners
// unstretched at any panel size, and the colour tints the art, so white leaves it unchanged.
Image* SlicedImage(RectTransform* rect, const std::string& art, Color color) {
    auto* image = rect->gameObject()->AddComponent<Image>();
    image->setSprite(Art(art));
    image->setType(Image::Type::Sliced);
    image->setBorder({30, 30, 30, 30});
    image->setColor(color);
    return image;
}
} // namespace

Color SceneWidgets::PanelColor() { return Color::FromBytes(250, 252, 255); }
Color SceneWidgets::TextColor() { return Color::FromBytes(54, 66, 102); }
Color SceneWidgets::ButtonColor() { return Color::FromBytes(94, 196, 96); }
// The alpha of 0.72 dims the screen behind a popup but leaves it visible.
Color SceneWidgets::ShadeColor() { return Color(0.04f, 0.06f, 0.16f, 0.72f); }

RectTransform* SceneWidgets::Shade(const std::string& name, Transform* parent) {
    auto* rect = RectTransform::Create(name, parent);
    rect->stretchToParent();
    // Raycasts are left on here, unlike in Picture, since the shade has to catch presses.
    rect->gameObject()->AddComponent<Image>()->setColor(ShadeColor());
    return rect;
}

Image* SceneWidgets::Panel(const std::string& name, Transform* parent, Vector2 at, Vector2 size, Color color) {
    auto* rect = RectTransform::Create(name, parent);
    rect->place(kCentre, at, size);
    return SlicedImage(rect, "ui_panel", color);
}

// The new object is named after its art, so two pictures of the same art under one parent share a
// name.
Image* SceneWidgets::Picture(const std::string& art, Transform* parent, Vector2 at, Vector2 size) {
    auto* rect = RectTransform::Create(art, parent);
    rect->place(kCentre, at, size);
    auto* image = rect->gameObject()->AddComponent<Image>();
    image->setSprite(Art(art));
    image->setPreserveAspect(true);
    image->setRaycastTarget(false);
    return image;
}

Label* SceneWidgets::Text(const std::string& name, Transform* parent, const std::string& table,
                          const std::string& entry, Vector2 at, Vector2 size, float fontSize, bool bold) {
    auto* rect = RectTransform::Create(name, parent);
    rect->place(kCentre, at, size);
    auto* label = rect->gameObject()->AddComponent<Label>();
    label->setFontSize(fontSize);
    label->setBold(bold);
    label->setWrapping(true);
    label->setAlignment(TextAnchor::MiddleCenter);
    label->setColor(TextColor());
    label->setRaycastTarget(false);
    // The binding supplies the text, so the label gets none here. Text set by hand could be
    // replaced when the binding refreshes; use Caption for values set by code.
    auto* binding = rect->gameObject()->AddComponent<LocalizeStringEvent>();
    binding->setStringReference(table, entry);
    binding->bindLabel(label);
    return label;
}

Button* SceneWidgets::TextButton(const std::string& name, Transform* parent, const std::string& table,
                                 const std::string& entry, Vector2 at, Vector2 size, std::function<void()> onClick) {
    auto* rect = RectTransform::Create(name, parent);
    rect->place(kCentre, at, size);
    SlicedImage(rect, "ui_button", ButtonColor());
    auto* button = rect->gameObject()->AddComponent<Button>();
    // An empty function is not added, as calling one would throw.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    // The font follows the button's height: 100 high gives size 42.
    Label* caption = Text("Text", rect->transform(), table, entry, {0, 4}, size, size.y * 0.42f, true);
    caption->setColor(Color::white());
    return button;
}

// Contents are placed down from the panel's top edge, so extra height only adds room at the
// bottom. With height 1000, top is 500 and the picture, title and body are centred at 370, 230 and
// 80. The body's box ends 520 below the top edge, so a smaller height lets it run out of the
// panel.
GameObject* SceneWidgets::Card(const std::string& name, Transform* parent, const std::string& art,
                               const std::string& title, const std::string& body, float height) {
    RectTransform* root = RectTransform::Create(name, parent);
    root->stretchToParent();
    Shade("Shade", root->transform());
    Image* panel = Panel("Panel", root->transform(), {0, 0}, {900, height}, PanelColor());
    Transform* p = panel->transform();
    float top = height * 0.5f;
    Picture(art, p, {0, top - 130}, {170, 170});
    Text("Title", p, "UI", title, {0, top - 270}, {800, 90}, 64, true);
    Text("Text", p, "UI", body, {0, top - 420}, {780, 200}, 42);
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

Image* SceneWidgets::Sliced(const std::string& name, Transform* parent, const std::string& art, Vector2 at,
                           Vector2 size) {
    auto* rect = RectTransform::Create(name, parent);
    rect->place(kCentre, at, size);
    Image* image = SlicedImage(rect, art, Color::white());
    image->setRaycastTarget(false);
    return image;
}

SceneWidgets::TitleBarParts SceneWidgets::TitleBar(const std::string& name, Transform* parent,
                                                   const std::string& entry, float fromTop,
                                                   std::function<void()> onClose) {
    TitleBarParts parts;
    parts.bar = Sliced(name, parent, "panel_header", {0, 0}, {720, 150});
    RectTransform* rect = parts.bar->rectTransform();
    // Sliced centres the ribbon in its parent; this moves both anchors to the middle of the top
    // edge. The anchors are equal, so the 720 x 150 size holds, and the offset is negative because
    // y points up.
    rect->setAnchors({0.5f, 1}, {0.5f, 1});
    rect->setAnchoredPosition({0, -fromTop});
    parts.title = Text("Title", rect->transform(), "UI", entry, {0, 6}, {640, 110}, 62, true);
    parts.title->setColor(Color::white());
    parts.title->gameObject()->AddComponent<Shadow>()->setOffset({0, -4});
    // The ribbon's right end is 360 from its middle, while the button covers 370 to 490, just
    // outside it. Closing is left entirely to onClose.
    parts.close = IconButton("CloseButton", rect->transform(), "icon_close", {430, 0}, {120, 120}, std::move(onClose));
    return parts;
}

// Unlike Text, this has no string table binding, so the text stays until code changes it.
Label* SceneWidgets::Caption(const std::string& name, Transform* parent, const std::string& text, Vector2 at,
                             Vector2 size, float fontSize) {
    auto* rect = RectTransform::Create(name, parent);
    rect->place(kCentre, at, size);
    auto* label = rect->gameObject()->AddComponent<Label>();
    label->setFontSize(fontSize);
    label->setBold(true);
    label->setAlignment(TextAnchor::MiddleCenter);
    label->setColor(Color::white());
    label->setRaycastTarget(false);
    label->setText(text);
    rect->gameObject()->AddComponent<Shadow>()->setOffset({0, -4});
    return label;
}

Button* SceneWidgets::IconButton(const std::string& name, Transform* parent, const std::string& art, Vector2 at,
                                 Vector2 size, std::function<void()> onClick) {
    auto* rect = RectTransform::Create(name, parent);
    rect->place(kCentre, at, size);
    // Raycasts stay on, since this picture is what receives the press.
    auto* image = rect->gameObject()->AddComponent<Image>();
    image->setSprite(Art(art));
    image->setPreserveAspect(true);
    auto* button = rect->gameObject()->AddComponent<Button>();
    if (onClick) button->onClick.AddListener(std::move(onClick));
    return button;
}

Button* SceneWidgets::ArtButton(const std::string& name, Transform* parent, const std::string& art,
                                const std::string& entry, Vector2 at, Vector2 size, std::function<void()> onClick) {
    auto* rect = RectTransform::Create(name, parent);
    rect->place(kCentre, at, size);
    SlicedImage(rect, art, Color::white());
    auto* button = rect->gameObject()->AddComponent<Button>();
    if (onClick) button->onClick.AddListener(std::move(onClick));
    // An empty entry makes a button with art alone. Otherwise a 460 x 160 button gets a caption
    // 420 wide at font size 57.6.
    if (!entry.empty()) {
        Label* caption = Text("Text", rect->transform(), "UI", entry, {0, 6}, {size.x - 40, size.y}, size.y * 0.36f, true);
        caption->setColor(Color::white());
        caption->gameObject()->AddComponent<Shadow>()->setOffset({0, -4});
    }
    return button;
}

// Has no image, so it draws nothing and serves purely as a container.
RectTransform* SceneWidgets::Fill(const std::string& name, Transform* parent) {
    auto* rect = RectTransform::Create(name, parent);
    rect->stretchToParent();
    return rect;
}

RectTransform* SceneWidgets::Strip(const std::string& name, Transform* parent, float edge, float height,
                                   float offset) {
    auto* rect = RectTransform::Create(name, parent);
    // The edge value sets both anchors and pivot, so the strip grows inwards from its edge. The
    // anchors span the width, hence the width delta of 0. An offset of 20 becomes y = -20 at the
    // top and +20 at the bottom.
    rect->setAnchors({0, edge}, {1, edge});
    rect->setPivot({0.5f, edge});
    rect->setSizeDelta({0, height});
    rect->setAnchoredPosition({0, edge > 0.5f ? -offset : offset});
    return rect;
}

RectTransform* SceneWidgets::Anchored(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                                      Vector2 size) {
    auto* rect = RectTransform::Create(name, parent);
    rect->setAnchors(anchor, anchor);
    rect->setPivot(kCentre);
    // With both anchors on one point, the size delta is the actual size, whatever the parent's
    // size.
    rect->setSizeDelta(size);
    rect->setAnchoredPosition(position);
    return rect;
}

// Positions follow from the size: at 900 x 1200 the header is 740 wide at y = 590 and the close
// button sits at x = 410. The caller must activate root to show the popup, and onClose has to hide
// it again.
SceneWidgets::PopupParts SceneWidgets::Popup(const std::string& name, Transform* parent, const std::string& titleEntry,
                                             Vector2 size, std::function<void()> onClose) {
    PopupParts p;
    p.root = Fill(name, parent);
    Shade("Shade", p.root->transform());
    p.panel = Panel("Panel", p.root->transform(), {0, -20}, size, PanelColor());
    Transform* panel = p.panel->transform();
    const float top = size.y * 0.5f;
    Sliced("Header", panel, "panel_header", {0, top - 10}, {size.x - 160, 150});
    p.title = Text("Title", panel, "UI", titleEntry, {0, top - 4}, {size.x - 240, 110}, 62, true);
    // One line: longer titles (and longer languages) shrink instead.
    p.title->setWrapping(false);
    p.title->setFontSizeMin(34);
    p.title->setFontSizeMax(62);
    p.title->setAutoSize(true);
    p.title->setColor(Color::white());
    p.title->gameObject()->AddComponent<Shadow>()->setOffset({0, -4});
    p.close = IconButton("CloseButton", panel, "icon_close", {size.x * 0.5f - 40, top - 10}, {120, 120},
                         std::move(onClose));
    p.root->gameObject()->SetActive(false);
    return p;
}

ParticleSystem* SceneWidgets::Burst(GameObject* object, const std::string& art, const BurstShape& shape) {
    auto* particles = object->AddComponent<ParticleSystem>();
    // Here art is the full path with folder and extension, not the bare name the other builders
    // take.
    particles->setSprite(Sprite::Load(art, 128.0f));
    particles->main.loop = false;
    particles->main.playOnAwake = false;
    particles->main.duration = shape.duration;
    particles->main.startLifetime = shape.lifetime;
    particles->main.startSpeed = shape.speed;
    particles->main.startSize = shape.size;
    particles->main.startRotation = {0.0f, 360.0f};
    // Particles already in flight stay on their course if the object moves.
    particles->main.simulationSpace = ParticleSimulationSpace::World;
    // No steady emission: the single burst at time 0 supplies all the particles.
    particles->emission.rateOverTime = 0.0f;
    particles->emission.bursts = {{0.0f, shape.count, 1, 0.01f}};
    particles->shape.shape = ParticleShape::Circle;
    particles->shape.radius = shape.radius;
    particles->colorOverLifetime.enabled = true;
    // White from full to zero alpha fades each picture over its own lifetime without changing its
    // colour.
    particles->colorOverLifetime.color.keys = {{0.0f, Color::white()}, {1.0f, Color(1, 1, 1, 0)}};
    return particles;
}

} // namespace Ostrel::Scenes
