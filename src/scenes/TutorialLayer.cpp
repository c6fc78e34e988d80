/*
 * Builds the lesson overlays of the game scene and the menu scene as hidden templates and hands
 * them to a new TutorialManager, together with the cells and finger ends from the design table.
 * Board steps are laid out on a canvas scaled to a hundredth, so a place is its cell number times
 * a hundred; joker-choosing and menu steps are laid out in screen space instead. Both kinds of
 * overlay keep the same child order, marker first and finger holder last. Both builders copy the
 * whole design table, but each fills only its own scene's templates. The buttons are wired apart
 * from this, and their listeners look up the current manager at each click.
 */
#include "scenes/TutorialLayer.h"

#include "board/Board.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Transform.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/SceneWidgets.h"
#include "scenes/TutorialDesign.h"
#include "shared/Constans.h"
#include "ui/TutorialManager.h"
#include "ui/TutorialMaskFollowDot.h"
#include "ui/TutorialMaskUtilities.h"
#include "ui/UIManager.h"

#include <string>

namespace Ostrel::Scenes {
using namespace Platform;
using Enums::TutorialType;
using UserInterface::TutorialManager;
using W = SceneWidgets;

namespace {
constexpr Vector2 kCentre{0.5f, 0.5f};
// The board layer: a hundred interface units a cell.
constexpr float kCell = 100.0f;
// The scale of a world layer. It cancels kCell: 100 layer units times 0.01 is one world unit,
// which is one cell.
constexpr float kWorldUnit = 1.0f / kCell;
// Lower than the board layer's order, so the shade darkens the board without covering the lesson
// overlays.
constexpr int kShadeOrder = -20; // world layers sort among themselves
constexpr int kBoardLayerOrder = -10;
constexpr int kMarkerOrder = 2000; // over every piece of the board
const Color kShade{0.03f, 0.04f, 0.12f, 0.55f};
constexpr Vector2 kFingerSize{110, 138};
constexpr Vector2 kFingerTip{-18, -60}; // the fingertip from the picture's centre

// Where the menu steps point, from the screen's centre in interface units:
// the first room's first item to build and the prize wheel's turn button.
constexpr Vector2 kFirstItemAt{-240, 200};
constexpr Vector2 kWheelTurnAt{0, -520};

// Turns a world point into units of the board layer, despite the name: cell (3, 6) becomes (300,
// 600). The layer's own scale brings it back to world size.
Vector2 World(Vector2 at) { return {at.x * kCell, at.y * kCell}; }
Vector2 World(Vector2Int cell) { return World(Vector2{static_cast<float>(cell.x), static_cast<float>(cell.y)}); }
// The design table marks "no cell" with (-1, -1), so one negative coordinate is enough to reject
// it.
bool IsCell(Vector2Int cell) { return cell.x >= 0 && cell.y >= 0; }

// The finger's four moves: a tap for "Press", a lift, the slide held down
// and the press at the end.
std::shared_ptr<AnimatorController> FingerMoves() {
    // The clips of the slide meet at these sizes: Up ends lifted, where Slide begins, and Slide
    // ends pressed, where Down begins. Change a size here and not in a single clip, or the finger
    // jumps between them.
    const Vector3 rest = Vector3::one();
    const Vector3 lifted{1.15f, 1.15f, 1};
    const Vector3 pressed{0.88f, 0.88f, 1};
    auto press = std::make_shared<AnimationClip>("Press", 0.9f, true);
    // Shrinks to 0.88 by 0.3 s, holds until 0.45 s, then takes the slower half to grow back. It
    // ends at the size it began with.
    press->scale("", {{0.0f, rest}, {0.3f, pressed}, {0.45f, pressed}, {0.9f, rest}});
    auto up = std::make_shared<AnimationClip>("Up", 0.3f);
    up->scale("", {{0.0f, pressed}, {0.3f, lifted}});
    auto slide = std::make_shared<AnimationClip>("Slide", 0.2f);
    slide->scale("", {{0.0f, lifted}, {0.2f, pressed}});
    auto down = std::make_shared<AnimationClip>("Down", 0.3f);
    down->scale("", {{0.0f, pressed}, {0.3f, rest}});
    auto controller = std::make_shared<AnimatorController>();
    // Has no clip: the finger rests here until the first trigger, and no transition leads back to
    // it.
    controller->addState("Still", nullptr);
    for (const char* name : {"Press", "Up", "Slide", "Down"}) {
        // The comparison goes through std::string because comparing two plain character pointers
        // would compare addresses, not the text.
        controller->addState(name, name == std::string("Press") ? press
                                   : name == std::string("Up")  ? up
                                   : name == std::string("Slide") ? slide
                                                                 : down);
        // Each name serves as both state and trigger, so the transitions below can use the same
        // word for the two.
        controller->addTrigger(name);
    }
    // Press and the slide are separate branches out of Still. The slide runs Up, Slide, Down and
    // then Up again, one trigger for each move; Press has no way out, so a finger that has pressed
    // cannot start sliding.
    controller->onTrigger("Still", "Press", "Press");
    controller->onTrigger("Still", "Up", "Up");
    controller->onTrigger("Down", "Up", "Up");
    controller->onTrigger("Up", "Slide", "Slide");
    controller->onTrigger("Slide", "Down", "Down");
    return controller;
}

// The finger holder at `at` (the overlay's space), the finger as its child 0.
void FingerHolder(Transform* overlay, Vector2 at, float scale) {
    // The holder has no size and its origin is the point shown, so whoever moves it works with the
    // fingertip and not with the picture's centre.
    RectTransform* holder = W::Anchored("FingerHolder", overlay, kCentre, at, {0, 0});
    // Shifts the picture by the opposite of the tip's offset, so the tip lands on the holder's
    // origin. At scale 1.4 the shift is (25.2, 84).
    RectTransform* finger = W::Anchored("Finger", holder->transform(), kCentre, kFingerTip * -scale,
                                        kFingerSize * scale);
    auto* image = finger->gameObject()->AddComponent<Image>();
    image->setSprite(Sprite::Load("art/tutorial_finger.svg", 100.0f));
    image->setPreserveAspect(true);
    image->setRaycastTarget(false);
    // Presses look through the finger to the board.
    finger->gameObject()->setTag(std::string(Constans::TutorialFinger));
    auto* animator = finger->gameObject()->AddComponent<Animator>();
    animator->setController(FingerMoves());
    // Both start switched off: showing the overlay alone brings up neither the finger nor its
    // moves.
    animator->setEnabled(false);
    holder->gameObject()->SetActive(false);
}

// A speech bubble with a lesson text.
void Bubble(Transform* overlay, const std::string& text, Vector2 at, Vector2 size, float fontSize) {
    Image* panel = W::Panel("Bubble", overlay, at, size, W::PanelColor());
    panel->setRaycastTarget(false);
    // The text box is narrower than the panel by a quarter of its height: a 760 by 150 bubble
    // leaves 722.5 by 135 for the words.
    W::Text("Text", panel->transform(), "UI", text, {0, 0}, {size.x - size.y * 0.25f, size.y * 0.9f}, fontSize, true);
}

// A highlight frame round a picked place.
void Ring(Transform* overlay, Vector2 at, Vector2 size) {
    Image* ring = W::Picture("tutorial_ring", overlay, at, size);
    // Lets the ring stretch to the place it frames, such as the 500 by 200 one of the wheel's turn
    // button.
    ring->setPreserveAspect(false);
}

// The marker: a world picture that goes under the pressed dot and so moves with it.
void Marker(Transform* overlay, Vector2 at) {
    GameObject* marker = GameObject::Create("Marker", overlay);
    marker->transform()->setLocalPosition({at.x, at.y, 0});
    // Undoes the layer's scale, so the sprite has its normal world size: 100 times 0.01 is 1.
    marker->transform()->setLocalScale({kCell, kCell, 1});
    auto* sprite = marker->AddComponent<SpriteRenderer>();
    sprite->setSprite(Sprite::Load("art/tutorial_ring.svg", 128.0f));
    sprite->setSortingLayerName("Dot");
    sprite->setSortingOrder(kMarkerOrder);
}

// A hidden overlay template of the board layer for one step.
GameObject* BoardStep(Transform* layer, TutorialType type, const std::string& text) {
    const TutorialStepDesign& step = TutorialDesign::Step(type);
    // Sits at the layer's centre without a size, so the children's positions count from the
    // world's origin, as the cells do.
    RectTransform* root = W::Anchored("Step" + std::to_string(static_cast<int>(type)), layer, kCentre, {0, 0}, {0, 0});
    // A step without a cell of its own is marked where its finger ends.
    const Vector2 first = IsCell(step.selected) ? World(step.selected) : World(step.fingerEnd);
    Marker(root->transform(), first);
    if (IsCell(step.selected)) Ring(root->transform(), first, {kCell * 1.1f, kCell * 1.1f});
    if (IsCell(step.secSelected)) Ring(root->transform(), World(step.secSelected), {kCell * 1.1f, kCell * 1.1f});
    // The text stands over the board's top rows.
    Bubble(root->transform(), text, {World(Vector2{3.5f, 0}).x, World(Vector2{0, 8.6f}).y}, {760, 150}, 38);
    // A slide's finger starts as far above its cell as it ends above its
    // target, so it moves straight along the line.
    const Vector2Int target = TutorialDesign::FingerCell(step);
    // What is left of the finger's end once its cell is taken away. For Beginning the end (6, 6.5)
    // gives cell (6, 6) and a lift of (0, 0.5), so the finger starts at (300, 650) over cell (3,
    // 6) and ends level with it at (600, 650).
    const Vector2 lift{step.fingerEnd.x - static_cast<float>(target.x), step.fingerEnd.y - static_cast<float>(target.y)};
    // A press starts where it ends, on the cell itself; only a slide needs a separate start.
    FingerHolder(root->transform(), step.press ? World(step.fingerEnd) : first + World(lift), 1.0f);
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

// A hidden overlay template of a screen layer: a bubble over a place, and
// the ring and finger on it.
GameObject* ScreenStep(Transform* layer, TutorialType type, const std::string& text, Vector2 at, Vector2 bubbleAt,
                       Vector2 ringSize) {
    // Everything below is placed relative to `at`, so moving this root onto a button carries ring,
    // bubble and finger along.
    RectTransform* root = W::Anchored("Step" + std::to_string(static_cast<int>(type)), layer, kCentre, at, {0, 0});
    // An empty object without a picture: it keeps the marker's place as first child, as in a board
    // step.
    W::Anchored("Marker", root->transform(), kCentre, {0, 0}, {0, 0});
    Ring(root->transform(), {0, 0}, ringSize);
    Bubble(root->transform(), text, bubbleAt, {720, 150}, 40);
    FingerHolder(root->transform(), {0, 0}, 1.4f);
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

// A hidden dark sheet. It takes no raycasts, so it dims what lies under it without swallowing
// presses.
GameObject* Shade(Transform* layer, Vector2 size) {
    RectTransform* shade = W::Anchored("Shade", layer, kCentre, {0, 0}, size);
    auto* image = shade->gameObject()->AddComponent<Image>();
    image->setColor(kShade);
    image->setRaycastTarget(false);
    shade->gameObject()->SetActive(false);
    return shade->gameObject();
}

// A root canvas standing in the board's world, centred on the world's origin.
Canvas* WorldLayer(const std::string& name, int order) {
    Canvas* canvas = Canvas::Create(name);
    canvas->setRenderMode(Canvas::RenderMode::WorldSpace);
    canvas->setSortingLayerName("Dot");
    canvas->setSortingOrder(order);
    canvas->transform()->setPosition({0, 0, 0});
    canvas->transform()->setLocalScale({kWorldUnit, kWorldUnit, 1});
    // With no size, any anchor falls on the same point, the world's origin.
    canvas->rectTransform()->setSizeDelta({0, 0});
    return canvas;
}

Canvas* ScreenLayer(const std::string& name, int order) {
    Canvas* canvas = Canvas::Create(name);
    canvas->setSortingLayerName("Dot");
    canvas->setSortingOrder(order);
    return canvas;
}

// Copies the design table into the manager. The finger values go into arrays by step number, the
// cells into one named field per step.
void FillFromDesign(TutorialManager& manager) {
    for (const TutorialStepDesign& step : TutorialDesign::Steps()) {
        // Step numbers start at 1 because 0 is Null: Beginning goes to slot 0 and TutorialSpinSec
        // to slot 23.
        const int index = static_cast<int>(step.type) - 1;
        // Keeps a row typed Null, or one beyond the manager's arrays, from writing outside them.
        if (index < 0 || index >= TutorialManager::kStepCount) continue;
        manager.fingerEnds[static_cast<std::size_t>(index)] = step.fingerEnd;
        manager.fingerPress[static_cast<std::size_t>(index)] = step.press;
    }
    using T = TutorialType;
    const auto cell = [](T type) { return TutorialDesign::Step(type).selected; };
    // Asked only for the four steps whose rows have a second cell; a new row with one needs its
    // own line below.
    const auto second = [](T type) { return TutorialDesign::Step(type).secSelected; };
    manager.moveStepOneSelected = cell(T::Beginning);
    manager.moveStepSecSelected = cell(T::BeginningSec);
    manager.moveStepThirdySelected = cell(T::BeginningThirdy);
    manager.moveStepThirdySelectedSecond = second(T::BeginningThirdy);
    manager.rocketTutorialOneSelected = cell(T::RocketTutorial);
    manager.rocketTutorialSecSelected = cell(T::RocketFinger);
    manager.bombTutorialOneSelected = cell(T::BombTutorial);
    manager.bombTutorialOneSelectedSecond = second(T::BombTutorial);
    manager.bombTutorialSecSelected = cell(T::bombFinger);
    manager.bigBombTutorialOneSelected = cell(T::BigBombTutorial);
    manager.bigBombTutorialOneSelectedSecond = second(T::BigBombTutorial);
    manager.bigBombTutorialSecSelected = cell(T::BigBombFinger);
    manager.specialBombTutorialSecSelected = cell(T::SpecialBombTutorial);
    manager.specialBombTutorialSecSelectedSecond = second(T::SpecialBombTutorial);
    // The area, wheel and joker-choosing steps have no cell in the table, so their fields receive
    // (-1, -1).
    manager.areaTutorialSelected = cell(T::AreaTutorial);
    manager.areaStarTutorialSelected = cell(T::AreaStarTutorial);
    manager.hammerTutorialSelected = cell(T::JokerHammmer);
    manager.hammerSecTutorialSelected = cell(T::JokerHammerSec);
    manager.showerTutorialSelected = cell(T::JokerShower);
    manager.showerSecTutorialSelected = cell(T::JokerShowerSec);
    manager.brashTutorialSelected = cell(T::JokerBrash);
    manager.brashSecTutorialSelected = cell(T::JokerBrashSec);
    manager.shuffleTutorialSelected = cell(T::JokerShuffle);
    manager.shuffleSecTutorialSelected = cell(T::JokerShuffleSec);
    manager.slideTutorialSelected = cell(T::JokerSlide);
    manager.slideSecTutorialSelected = cell(T::JokerSlideSec);
    manager.spinTutorialSelected = cell(T::TutorialSpin);
    manager.spinSecTutorialSelected = cell(T::TutorialSpinSec);
}
} // namespace

// Works without a board too: the overlays are still built, and only the water and mask components
// are left out.
TutorialManager* TutorialLayer::BuildGame(Board::Board* board) {
    using T = TutorialType;
    // The shade over the board's world, under the lessons' layer.
    Canvas* shadeLayer = WorldLayer("TutorialShadeCanvas", kShadeOrder);
    // 6000 units at a hundredth are 60 world units, so the shade reaches 30 cells from the origin
    // on every side.
    GameObject* shade = Shade(shadeLayer->transform(), {6000, 6000});

    Canvas* boardLayer = WorldLayer("TutorialCanvas", kBoardLayerOrder);
    Transform* board_ = boardLayer->transform();
    // The joker bar's steps stand over the game's interface, near the bar.
    Canvas* jokerLayer = ScreenLayer("TutorialJokerCanvas", kJokerLayerOrder);
    RectTransform* jokerHolder = W::Fill("TutorialJokerHolder", jokerLayer->transform());
    const auto jokerStep = [&](T type, const char* text) {
        // Pins the step to the middle of the screen's lower edge, so the bubble stands 420 units
        // above that edge whatever the screen's height. The ring is given no size here.
        RectTransform* bottom = W::Anchored("Bottom", jokerHolder->transform(), {0.5f, 0}, {0, 0}, {0, 0});
        return ScreenStep(bottom->transform(), type, text, {0, 0}, {0, 420}, {0, 0});
    };

    GameObject* object = GameObject::Create("TutorialManager");
    auto* manager = object->AddComponent<TutorialManager>();
    manager->canvasTutorialHolder = boardLayer->gameObject();
    manager->shadowTemplate = shade;
    FillFromDesign(*manager);
    // The step type picks the cells, the finger and the object's name, so it must match the field
    // it is stored in, here and in FillFromDesign; a mismatch would point the overlay at another
    // step's cell.
    manager->moveStepOne = BoardStep(board_, T::Beginning, "lessonFirstSlide");
    manager->moveStepSec = BoardStep(board_, T::BeginningSec, "lessonSecondSlide");
    manager->moveStepThirdy = BoardStep(board_, T::BeginningThirdy, "lessonThirdSlide");
    manager->rocketTutorialStepOne = BoardStep(board_, T::RocketTutorial, "lessonRocket");
    manager->rocketTutorialStepSec = BoardStep(board_, T::RocketFinger, "lessonRocketTap");
    manager->bombTutorialStepOne = BoardStep(board_, T::BombTutorial, "lessonBomb");
    manager->bombTutorialStepSec = BoardStep(board_, T::bombFinger, "lessonBombTap");
    manager->bigBombTutorialStepOne = BoardStep(board_, T::BigBombTutorial, "lessonBigBomb");
    manager->bigBombTutorialStepSec = BoardStep(board_, T::BigBombFinger, "lessonBigBombTap");
    manager->specialBombTutorial = BoardStep(board_, T::SpecialBombTutorial, "lessonCombo");
    // Each joker lesson has two halves: the choosing step on the screen layer by the bar, then the
    // using step on the board layer.
    manager->hammerTutorial = jokerStep(T::JokerHammmer, "lessonHammerPick");
    manager->hammerSecTutorial = BoardStep(board_, T::JokerHammerSec, "lessonHammerUse");
    manager->showerTutorial = jokerStep(T::JokerShower, "lessonShowerPick");
    manager->showerSecTutorial = BoardStep(board_, T::JokerShowerSec, "lessonShowerUse");
    manager->brashTutorial = jokerStep(T::JokerBrash, "lessonBrushPick");
    manager->brashSecTutorial = BoardStep(board_, T::JokerBrashSec, "lessonBrushUse");
    manager->shuffleTutorial = jokerStep(T::JokerShuffle, "lessonShufflePick");
    manager->shuffleSecTutorial = BoardStep(board_, T::JokerShuffleSec, "lessonShuffleUse");
    manager->slideTutorial = jokerStep(T::JokerSlide, "lessonGlovePick");
    manager->slideSecTutorial = BoardStep(board_, T::JokerSlideSec, "lessonGloveUse");
    // Hides the whole board layer once its steps are built. A step left under it shows only when
    // both the layer and the step are active; the joker layer stays active and relies on its steps
    // being hidden.
    boardLayer->gameObject()->SetActive(false);

    // The scripted new dots are the board's own colour dots.
    manager->blueDot = ObjectTemplates::Get("Blue");
    manager->redDot = ObjectTemplates::Get("Red");
    manager->greenDot = ObjectTemplates::Get("Green");
    manager->orangeDot = ObjectTemplates::Get("Orange");
    manager->purpleDot = ObjectTemplates::Get("Purple");
    manager->yellowDot = ObjectTemplates::Get("Yellow");

    // The board's lesson masks and water follow the dot they are set on,
    // and go when the glove lesson starts over.
    if (board && board->waterEffect) {
        board->waterEffect->AddComponent<UserInterface::TutorialMaskFollowDot>();
        board->waterEffect->AddComponent<UserInterface::TutorialMaskUtilities>();
    }
    // The holder gets only this component; following a dot is added to the water alone.
    if (board && board->maskHolder) board->maskHolder->AddComponent<UserInterface::TutorialMaskUtilities>();
    return manager;
}

// Fills only the shade, the design values and the four menu steps; the board and joker templates
// are not set on this manager.
TutorialManager* TutorialLayer::BuildMenu() {
    using T = TutorialType;
    Canvas* layer = ScreenLayer("TutorialMenuCanvas", kMenuLayerOrder);
    RectTransform* holder = W::Fill("TutorialMenuHolder", layer->transform());
    // Created before the steps, so it is the holder's first child and lies beneath them.
    GameObject* shade = Shade(holder->transform(), {4000, 4000});

    GameObject* object = GameObject::Create("TutorialManager");
    auto* manager = object->AddComponent<TutorialManager>();
    manager->shadowTemplate = shade;
    FillFromDesign(*manager);
    // The area and wheel buttons' steps are moved onto their buttons.
    manager->areaTutorial = ScreenStep(holder->transform(), T::AreaTutorial, "lessonArea", {0, 0}, {330, 250}, {240, 240});
    // The bubble's offset counts from the item: (-240, 200) plus (240, 220) puts it at (0, 420),
    // centred across the screen.
    manager->areaStarTutorial =
        ScreenStep(holder->transform(), T::AreaStarTutorial, "lessonAreaStar", kFirstItemAt, {240, 220}, {190, 190});
    manager->spinTutorial = ScreenStep(holder->transform(), T::TutorialSpin, "lessonWheel", {0, 0}, {260, -200}, {220, 220});
    // Here the bubble hangs below the button, at (0, -710) from the screen's centre.
    manager->spinSecTutorial =
        ScreenStep(holder->transform(), T::TutorialSpinSec, "lessonWheelTurn", kWheelTurnAt, {0, -190}, {500, 200});
    // Without an interface the two button rects stay unset; the overlays are built all the same.
    if (auto* ui = Object::FindObjectOfType<UserInterface::UIManager>(true)) {
        manager->areaButtonRect = ui->areaRect;
        if (ui->spinButton) manager->spinRect = ui->spinButton->gameObject()->GetComponent<RectTransform>();
    }
    return manager;
}

// Call it once per interface: a second call would add the listeners again, and one click would
// then move the lesson on twice.
void TutorialLayer::WireButtons(UserInterface::UIManager* ui) {
    if (!ui) return;
    // The manager of whichever scene is up.
    if (ui->areaButton) {
        // The lambda captures nothing and finds the manager at the click, because each scene
        // builds its own and a kept pointer could outlive its scene. Without a manager the click
        // does nothing here.
        ui->areaButton->onClick.AddListener([] {
            if (auto* lesson = Object::FindObjectOfType<TutorialManager>()) lesson->SetStarAreaTutorial();
        });
    }
    if (ui->spinButton) {
        // Same pattern for the wheel, leading to its second step.
        ui->spinButton->onClick.AddListener([] {
            if (auto* lesson = Object::FindObjectOfType<TutorialManager>()) lesson->SetEventSecTutorial();
        });
    }
}

} // namespace Ostrel::Scenes
