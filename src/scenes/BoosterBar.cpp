/*
 * Builds the rows of booster buttons and supplies the booster manager with the art and templates
 * it works with. Build makes three buttons through MakeButton, then hands their parts to the
 * manager, which a press reaches again through a stored Ref. Assign is separate: it registers the
 * basket template and fills the manager's fields from the template registry and the art folder, so
 * the board's piece templates have to be registered before it runs.
 */
#include "scenes/BoosterBar.h"

#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "progression/BoosterManager.h"
#include "scenes/SceneWidgets.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Ostrel::Scenes {
using namespace Platform;
using Booster::BoosterManager;
using Enums::BoosterType;
using W = SceneWidgets;

namespace {
constexpr Vector2 kCentre{0.5f, 0.5f};
// The basket and its pictures fly above the pieces.
constexpr const char* kLayer = "Effect";
// The icon is drawn this much larger than the button and scaled down by the
// booster manager (0.45, the lock 0.4).
constexpr float kIconSpan = 1.5f;
constexpr float kIconScale = 0.45f;
// A flying picture is five cells wide at scale 1; the manager scales it to
// 0.2 (one cell) as it lands.
constexpr float kPictureCells = 5.0f;
// In the basket a picture shows at 5 times 0.15, or 0.75 units wide, a little under one cell.
constexpr float kPictureScale = 0.15f;

std::shared_ptr<Sprite> Art(const std::string& name, float pixelsPerUnit = 100.0f) {
    return Sprite::Load("art/" + name + ".svg", pixelsPerUnit);
}

// Names the object by its role instead of its art, so the icon is called "Icon" in each button
// whatever picture it holds.
Image* Picture(const std::string& name, Transform* parent, const std::string& art, Vector2 at, Vector2 size) {
    Image* image = W::Picture(art, parent, at, size);
    image->gameObject()->setName(name);
    return image;
}

// The parts of one button the manager is given.
struct Parts {
    Button* button = nullptr;
    Image* background = nullptr;
    Label* count = nullptr;
    GameObject* plus = nullptr;
    GameObject* tick = nullptr;
};

// Creation order fixes the child indices: shine 0, icon 1, badge 2, tick 3. Inserting a picture
// between them would shift the later ones. Sizes and offsets are mostly fractions of `size`, so
// the button scales as a whole.
Parts MakeButton(const std::string& name, Transform* parent, Vector2 at, float size, const std::string& icon,
                 std::function<void()> onClick) {
    Parts p;
    auto* rect = RectTransform::Create(name, parent);
    rect->place(kCentre, at, {size, size});
    p.background = rect->gameObject()->AddComponent<Image>();
    p.background->setSprite(Art("booster_slot"));
    p.button = rect->gameObject()->AddComponent<Button>();
    p.button->setTargetGraphic(p.background);
    // An empty function adds no listener, since calling an empty std::function throws.
    if (onClick) p.button->onClick.AddListener(std::move(onClick));

    Picture("Shine", rect->transform(), "booster_shine", {0, size * 0.18f}, {size * 0.8f, size * 0.42f});
    // On a 200 unit button the icon's rect is 300 wide and the scale of 0.45 shows it at 135.
    Image* iconImage = Picture("Icon", rect->transform(), icon, {0, 4}, {size * kIconSpan, size * kIconSpan});
    iconImage->transform()->setLocalScale({kIconScale, kIconScale, 1});

    const float badgeSize = size * 0.42f;
    // Lower right corner. At size 200 the badge is 84 wide and centred at (72, -72), so it reaches
    // 114, 14 past the button's edge.
    const Vector2 corner{size * 0.36f, -size * 0.36f};
    Image* badge = Picture("Badge", rect->transform(), "booster_badge", corner, {badgeSize, badgeSize});
    p.count = W::Caption("Count", badge->transform(), "3", {0, 2}, {badgeSize, badgeSize * 0.8f}, badgeSize * 0.55f);
    p.plus = Picture("Plus", badge->transform(), "booster_plus", {0, 0}, {badgeSize * 0.9f, badgeSize * 0.9f})
                 ->gameObject();
    p.plus->SetActive(false);
    // Shares the badge's corner but is a tenth larger and created later, so it covers the badge
    // while shown.
    p.tick = Picture("Tick", rect->transform(), "booster_tick", corner, {badgeSize * 1.1f, badgeSize * 1.1f})
                 ->gameObject();
    p.tick->SetActive(false);
    return p;
}

// The order ranks a picture only against others in the same layer. The basket uses 9 for the
// ground shadow, 10 for the back, 11 for picture shadows, 12 for pictures and 14 for the front
// rim.
SpriteRenderer* Show(GameObject* object, const std::string& art, float pixelsPerUnit, int order) {
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->setSprite(Art(art, pixelsPerUnit));
    renderer->setSortingLayerName(kLayer);
    renderer->setSortingOrder(order);
    return renderer;
}

GameObject* Part(GameObject* parent, const std::string& name, Vector3 local) {
    GameObject* part = GameObject::Create(name, parent->transform());
    part->transform()->setLocalPosition(local);
    return part;
}

// The basket: its back as the root, the ground shadow (child 0), the front
// rim drawn over the pictures (child 1) and the pictures peeking out of it
// (child 2: bomb, rocket, big bomb), each with its shadow as child 0.
GameObject* BuildBasket() {
    GameObject* root = GameObject::Create(BoosterBar::kBasket);
    Show(root, "booster_basket_back", 100.0f, 10);
    Show(Part(root, "Shadow", {0, -1.05f, 0}), "booster_shadow", 90.0f, 9);
    Show(Part(root, "Front", {0, 0, 0}), "booster_basket", 100.0f, 14);
    GameObject* pictures = Part(root, "Boosters", {0, 0.25f, 0});
    const char* arts[] = {"piece_bomb", "piece_rocket_horizontal", "piece_big_bomb"};
    const float xs[] = {-0.62f, 0.0f, 0.62f};
    for (int i = 0; i < 3; ++i) {
        // The middle picture, the rocket, stands 0.12 higher than the two bombs.
        GameObject* picture = Part(pictures, arts[i], {xs[i], i == 1 ? 0.12f : 0.0f, 0});
        // Piece art is 128 pixels across.
        Show(picture, arts[i], 128.0f / kPictureCells, 12);
        picture->transform()->setLocalScale({kPictureScale, kPictureScale, 1});
        // This offset is in the picture's own space, so the 0.15 scale shrinks it to about (0.09,
        // -0.33) units.
        GameObject* shadow = Part(picture, "Shadow", {0.6f, -2.2f, 0});
        Show(shadow, "booster_shadow", 40.0f, 11);
        shadow->SetActive(false);
    }
    return root;
}

} // namespace

void BoosterBar::Register() {
    // The check makes repeated calls harmless: the first registration stays.
    if (!ObjectTemplates::Has(kBasket)) ObjectTemplates::Register(kBasket, [] { return BuildBasket(); });
}

void BoosterBar::Build(Transform* parent, Vector2 centre, float spacing, float size, bool gameBar,
                       BoosterManager* boosters) {
    // The listeners hold this Ref and look the manager up at each press, so a press that finds
    // none does nothing.
    const Ref<BoosterManager> manager = boosters;
    auto press = [manager](void (BoosterManager::*select)()) {
        return [manager, select] {
            if (BoosterManager* m = manager.get()) (m->*select)();
        };
    };
    // Keeps the object names of the two bars apart, as in "GameBombButton" and "BombButton".
    const std::string prefix = gameBar ? "Game" : "";
    Parts bigBomb = MakeButton(prefix + "BigBombButton", parent, {centre.x - spacing, centre.y}, size, "big_bomb",
                               press(&BoosterManager::SelectBigBombBooster));
    Parts bomb = MakeButton(prefix + "BombButton", parent, centre, size, "bomb", press(&BoosterManager::SelectBombBooster));
    Parts rocket = MakeButton(prefix + "RocketButton", parent, {centre.x + spacing, centre.y}, size,
                              "rocket_horizontal", press(&BoosterManager::SelectRocketBooster));
    // Without a manager the buttons still exist, but they are not assigned and their presses do
    // nothing.
    if (!boosters) return;
    const std::pair<BoosterType, const Parts*> wiring[] = {
        {BoosterType::BigBomb, &bigBomb}, {BoosterType::Bomb, &bomb}, {BoosterType::Rocket, &rocket}};
    for (const auto& [type, parts] : wiring) {
        boosters->AssignButton(type, gameBar, parts->button, parts->background, parts->count, parts->tick, parts->plus);
    }
}

void BoosterBar::Assign(BoosterManager& boosters) {
    // Has to come before the basket is fetched by name below.
    Register();
    boosters.bigBomb = ObjectTemplates::Get("BigBomb");
    boosters.bomb = ObjectTemplates::Get("Bomb");
    boosters.HorRocket = ObjectTemplates::Get("HorRocket");
    boosters.VerRocket = ObjectTemplates::Get("VerRocket");
    boosters.boosterBasket = ObjectTemplates::Get(kBasket);
    boosters.bigBombSprite = Art("big_bomb");
    boosters.bombSprite = Art("bomb");
    boosters.rocketSprite = Art("rocket_horizontal");
    // The same art MakeButton puts on a new button's background.
    boosters.defSprite = Art("booster_slot");
    boosters.greenSprite = Art("booster_slot_chosen");
    boosters.lockSprite = Art("booster_lock");
    boosters.elasticOverShot = 1.2f;
    boosters.backOverShot = 1.6f;
}

} // namespace Ostrel::Scenes
