// The level tree's drum: turned by vertical drags read at the fixed steps,
// tapped on its steps, aligned to the player's progress, and drawn with its
// own depth under an orthographic camera.

#include "events/MainMenuEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progression/LevelStep.h"
#include "progression/LevelTreeManager.h"
#include "support/EngineTest.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::MainMenu::MainMenuEvents;
using Ostrel::Testing::EventSpy;

namespace {

// Adjacent steps sit this far apart, so the default five cover 0 to 120 degrees. That puts three
// on the near half, one exactly edge-on at 90 and one behind.
constexpr float kStepDegrees = 30.0f;
constexpr float kRadius = 3.0f;

// A drum of `count` steps 30 degrees apart on a drum of radius 3 in front of
// the camera, its panel open.
class LevelTreeDrum : public Ostrel::Testing::EngineTest {
protected:
    // Builds the whole scene before each test body runs: the camera at z -1, the drum's centre at
    // z 10 and the steps around it. At radius 3 the nearest point of the drum is therefore at z 7
    // and the farthest at z 13.
    explicit LevelTreeDrum(int count = 5) {
        GameObject* camObject = GameObject::Create("Main Camera");
        camObject->setTag("MainCamera");
        camObject->transform()->setPosition({0.0f, 0.0f, -1.0f});
        camera = camObject->AddComponent<Camera>();
        panel = GameObject::Create("LevelTreePanel");

        map = GameObject::Create("LevelTreeMap");
        // The map stays inactive while the manager is added and its references are filled in; it
        // is switched on last, so the manager becomes active with everything already wired.
        map->SetActive(false);
        tree = map->AddComponent<LevelTreeManager>();
        GameObject* view = GameObject::Create("TreeView", map->transform());
        GameObject* holder = GameObject::Create("LevelHolder", view->transform());
        holder->transform()->setPosition({0.0f, 0.0f, 10.0f});
        for (int i = 0; i < count; ++i) {
            const float angle = kStepDegrees * float(i);
            const float r = angle * 3.14159265f / 180.0f;
            GameObject* s = GameObject::Create("Level" + std::to_string(i + 1), holder->transform());
            // Angle 0 puts a step at local z -3, nearest the camera; 90 degrees puts it at y 3 and
            // z 0; 120 degrees puts it at z 1.5, behind the centre.
            s->transform()->setLocalPosition({0.0f, kRadius * std::sin(r), -kRadius * std::cos(r)});
            // Tilting the tile by its own angle points its face outwards along the radius, so the
            // step at the front is seen flat and the one at 90 degrees edge-on.
            s->transform()->setLocalEulerAngles({angle, 0.0f, 0.0f});
            auto* tile = s->AddComponent<SpriteRenderer>();
            tile->setSprite(Sprite::WhiteSquare(100.0f));
            s->AddComponent<BoxCollider2D>()->setSize({1.0f, 1.0f});
            auto* step = s->AddComponent<LevelStep>();
            // These starting numbers lie outside 0 to 4, so a later check for the drum's own
            // numbering cannot pass by accident.
            step->levelNo = 100 + i; // the drum renumbers them
            step->levelText = GameObject::Create("LevelText", s->transform())->AddComponent<TextMesh>();
            step->charPos = GameObject::Create("CharPos", s->transform())->transform();
            // The turn that brings a step to the front is the opposite of its place on the drum:
            // step 2 sits at 60 degrees and needs the holder at -60.
            tree->levelHolderXAxis.push_back(-angle);
            steps.push_back(step);
        }
        GameObject* figure = GameObject::Create("Character", view->transform());
        figure->AddComponent<SpriteRenderer>()->setSprite(Sprite::WhiteSquare(200.0f));
        tree->levelHolder = holder->transform();
        tree->character = figure;
        tree->treeView = view;
        tree->levelTreePanel = panel;
        tree->redMat = std::make_shared<Material>("red", BlendMode::Alpha, Color(1, 0, 0));
        tree->greenMat = std::make_shared<Material>("green", BlendMode::Alpha, Color(0, 1, 0));
        tree->whiteMat = std::make_shared<Material>("white", BlendMode::Alpha);
        map->SetActive(true);
        driver.advance(1);
    }
    // The scripted pointer is driven through static calls, so a press still held when a test ends
    // is released here instead of carrying over into the next one.
    ~LevelTreeDrum() override { ScriptedInput::Release(pointer); }

    float DrumAngle() const { return tree->levelHolder->localEulerAngles().x; }
    Vector2 ScreenOf(Vector3 world) const {
        Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // "GRW..": each step's tint, in drum order.
    std::string Tints() const {
        std::string out;
        // The first letter of the material's name stands for the tint, so the three materials must
        // keep names with different initials.
        for (const auto& level : tree->levels) out += level->material()->name().substr(0, 1);
        return out;
    }
    // The press gets a frame of its own, so that movement made afterwards counts as a drag from
    // this point.
    void Press(Vector2 at) {
        pointer = at;
        ScriptedInput::Press(at);
        driver.advance(1);
    }
    // Moves relative to the last pointer position and runs one frame per call. Ten pixels make one
    // unit of the axis.
    void MoveBy(float dy) {
        pointer.y += dy;
        ScriptedInput::Move(pointer);
        driver.advance(1);
    }

    Camera* camera = nullptr;
    GameObject* panel = nullptr;
    GameObject* map = nullptr;
    LevelTreeManager* tree = nullptr;
    std::vector<LevelStep*> steps;
    Vector2 pointer{100.0f, 100.0f};
};

// ===== Turning =====

TEST_F(LevelTreeDrum, AVerticalDragOfTwoTurnsTheDrumTenDegrees) {
    EXPECT_EQ(tree->rotSpeed, 5.0f);
    Press({50.0f, 300.0f});
    MoveBy(20.0f); // "Mouse Y" reads 2 for this frame
    // The drum turns at fixed steps, which need not fall in the frame that moved the pointer, so a
    // few more frames run before the angle is read. Two units at a speed of 5 give 10 degrees.
    driver.advance(3);
    EXPECT_NEAR(DrumAngle(), 10.0f, 1e-3f);
    // Forty pixels down is -4 units, or -20 degrees, which takes the drum from 10 to -10.
    MoveBy(-40.0f);
    driver.advance(3);
    EXPECT_NEAR(DrumAngle(), -10.0f, 1e-3f);
    // Released, a move turns nothing.
    ScriptedInput::Release(pointer);
    driver.advance(1);
    MoveBy(30.0f);
    driver.advance(3);
    EXPECT_NEAR(DrumAngle(), -10.0f, 1e-3f);
}

// One frame's axis read at the fixed step would miss the frames without a
// fixed step and count twice the frames with two; the drum sums them.
TEST_F(LevelTreeDrum, TheDragIsTheMovementSummedSinceThePreviousFixedStep) {
    struct Case {
        double frameSeconds;
        int frames;
        float pixelsPerFrame;
        float degrees;
    };
    // The expected angle is frames times pixels, divided by 10 and multiplied by the speed of 5: 4
    // frames of 10 pixels give 4 units and 20 degrees. In the second case, applying the same
    // reading at both fixed steps would give 20 degrees instead of 10.
    const Case cases[] = {
        {0.01, 4, 10.0f, 20.0f},  // a fixed step every other frame
        {0.05, 1, 20.0f, 10.0f},  // two fixed steps in one frame
        {1.0 / 60.0, 6, 5.0f, 15.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameSeconds);
        driver.setFrameSeconds(c.frameSeconds);
        tree->levelHolder->setLocalEulerAngles({0.0f, 0.0f, 0.0f});
        Press({50.0f, 300.0f});
        for (int i = 0; i < c.frames; ++i) MoveBy(c.pixelsPerFrame);
        driver.advance(4);
        EXPECT_NEAR(DrumAngle(), c.degrees, 1e-3f);
        ScriptedInput::Release(pointer);
        driver.advance(2);
    }
}

TEST_F(LevelTreeDrum, OneFingerTurnsTheDrumAtTheMouseRateAndTwoFingersTurnNothing) {
    ScriptedInput::FingerDown(1, {200.0f, 300.0f});
    driver.advance(1);
    ScriptedInput::FingerMove(1, {200.0f, 320.0f});
    driver.advance(3);
    EXPECT_NEAR(DrumAngle(), 10.0f, 1e-3f);

    ScriptedInput::FingerDown(2, {400.0f, 300.0f});
    driver.advance(1);
    // If the first finger still counted as a drag, its 40 pixels would add another 20 degrees.
    ScriptedInput::FingerMove(1, {200.0f, 360.0f});
    ScriptedInput::FingerMove(2, {400.0f, 340.0f});
    driver.advance(3);
    EXPECT_NEAR(DrumAngle(), 10.0f, 1e-3f) << "two fingers are no drag";
    // The fixture's destructor releases only the mouse pointer, so the fingers have to be lifted
    // here.
    ScriptedInput::FingerUp(1, {200.0f, 360.0f});
    ScriptedInput::FingerUp(2, {400.0f, 340.0f});
    driver.advance(1);
}

TEST_F(LevelTreeDrum, TheDrumShowsAndTurnsOnlyWhileItsPanelIsOpen) {
    EXPECT_TRUE(tree->IsTreeShown());
    EXPECT_TRUE(tree->treeView->activeSelf());
    // The panel is a separate root object and not a parent of the view, so closing it hides
    // nothing through the hierarchy; the manager has to switch the view off itself.
    panel->SetActive(false);
    driver.advance(1);
    EXPECT_FALSE(tree->treeView->activeSelf());
    Press({50.0f, 300.0f});
    MoveBy(20.0f);
    driver.advance(3);
    EXPECT_NEAR(DrumAngle(), 0.0f, 1e-3f);
}

// ===== Depth =====

TEST_F(LevelTreeDrum, NearerStepsDrawOverFartherAndTheFarHalfIsHidden) {
    // Step 0 faces the camera, step 1 is 30 degrees round, step 4 120 degrees: behind.
    EXPECT_GT(tree->levels[0]->sortingOrder(), tree->levels[1]->sortingOrder());
    EXPECT_GT(tree->levels[1]->sortingOrder(), tree->levels[2]->sortingOrder());
    EXPECT_GT(steps[0]->levelText->sortingOrder(), tree->levels[0]->sortingOrder());
    // Step 3 stands exactly edge-on at 90 degrees and already counts as hidden.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(steps[i]->gameObject()->activeSelf(), i <= 2) << i;
    // A step turned edge-on keeps a collider as thin as it looks.
    EXPECT_NEAR(steps[2]->GetComponent<BoxCollider2D>()->size().y, 0.5f, 1e-3f);

    // Half a turn brings the back round to the front.
    tree->levelHolder->setLocalEulerAngles({-105.0f, 0.0f, 0.0f});
    driver.advance(1);
    // The steps now stand at -105, -75, -45, -15 and 15 degrees from the front, so only step 0 is
    // past the edge. Steps 3 and 4 are equally near, which is why their order is not compared.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(steps[i]->gameObject()->activeSelf(), i >= 1) << i;
    EXPECT_GT(tree->levels[3]->sortingOrder(), tree->levels[2]->sortingOrder());
    EXPECT_GT(tree->levels[2]->sortingOrder(), tree->levels[1]->sortingOrder());
}

// ===== Taps =====

TEST_F(LevelTreeDrum, ATapOnAStepOpensItsLevelAndATapOverTheInterfaceDoesNot) {
    tree->AlignLevelTree(0);
    driver.advance(10);
    EventSpy started(MainMenuEvents::OnLevelTreeStartGame);
    // The position is read after the alignment has settled, because turning the drum moves the
    // steps on screen.
    const Vector2 onStep1 = ScreenOf(steps[1]->transform()->position());
    Press(onStep1);
    ScriptedInput::Release(onStep1);
    driver.advance(1);
    ASSERT_EQ(started.count(), 1u);
    // The event carries the number counted from zero, so the object named Level2 reports 1.
    EXPECT_EQ(std::get<0>(started.last()), 1);
    EXPECT_TRUE(log.anyContains("Tıklanan obje: Level2"));

    // A button of the interface over the same place takes the tap.
    Canvas* canvas = Canvas::Create("Canvas");
    RectTransform* cover = RectTransform::Create("Cover", canvas->transform());
    cover->stretchToParent();
    cover->gameObject()->AddComponent<Image>();
    driver.advance(1);
    Press(onStep1);
    ScriptedInput::Release(onStep1);
    driver.advance(1);
    EXPECT_EQ(started.count(), 1u);
}

TEST_F(LevelTreeDrum, AStepOnTheFarHalfTakesNoTap) {
    tree->AlignLevelTree(0);
    driver.advance(10);
    EventSpy started(MainMenuEvents::OnLevelTreeStartGame);
    // Step 4 stands behind the drum, 120 degrees round from the front.
    const Vector3 behind = steps[4]->transform()->position();
    ASSERT_GT(behind.z, 10.0f);
    Press(ScreenOf(behind));
    ScriptedInput::Release(ScreenOf(behind));
    driver.advance(1);
    // Under an orthographic camera step 2, at 60 degrees, has the same height as step 4, at 120,
    // so this tap may rightly open level 2. The check therefore rules out level 4 and not every
    // call.
    for (const auto& call : started.calls()) EXPECT_NE(std::get<0>(call), 4);
}

// ===== Alignment =====

TEST_F(LevelTreeDrum, AligningNumbersColoursTurnsAndStandsTheCharacter) {
    struct Case {
        int completed;
        const char* tints;
        float angle;
        int characterStep;
    };
    // Steps below the completed count are green, the one equal to it is white and later ones are
    // red. Counts of 5 and 9 pass the last index, so no step is white and the drum and character
    // stay at step 4.
    const Case cases[] = {
        {0, "wrrrr", 0.0f, 0},
        {2, "ggwrr", -60.0f, 2},
        {4, "ggggw", -120.0f, 4},
        {5, "ggggg", -120.0f, 4}, // every level done: the last step
        {9, "ggggg", -120.0f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.completed);
        // An arbitrary starting angle makes the first case prove something, since its target of 0
        // is also the angle the drum is built with.
        tree->levelHolder->setLocalEulerAngles({37.0f, 0.0f, 0.0f});
        tree->AlignLevelTree(c.completed);
        driver.advanceSeconds(0.2);
        EXPECT_EQ(Tints(), c.tints);
        const float angle = tree->levelHolder->localEulerAngles().x;
        // Angles are compared modulo 360, so 240 passes for -120.
        EXPECT_NEAR(std::remainder(angle - c.angle, 360.0f), 0.0f, 1e-2f) << angle;
        EXPECT_EQ(tree->CharacterStep(), c.characterStep);
        EXPECT_EQ(tree->character->transform()->parent(), steps[c.characterStep]->charPos.get());
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(steps[i]->levelNo, i);
            EXPECT_EQ(steps[i]->levelText->text(), std::to_string(i + 1));
        }
    }
}

TEST_F(LevelTreeDrum, TheCharacterTurnsToFaceTheCamera) {
    tree->AlignLevelTree(1);
    driver.advanceSeconds(0.2);
    const Vector3 at = tree->character->transform()->position();
    const Vector3 to = camera->transform()->position() - at;
    const Vector3 face = tree->character->transform()->rotation() * Vector3{0.0f, 0.0f, -1.0f};
    EXPECT_NEAR(face.x, 0.0f, 1e-4f);
    // This is the x part of the cross product, which is zero when the two directions are parallel
    // in the vertical plane. It would also be zero facing directly away, so the sign of z is
    // checked next.
    EXPECT_NEAR(face.y * to.z - face.z * to.y, 0.0f, 1e-3f) << "the face points along the way to the camera";
    EXPECT_LT(face.z, 0.0f);
}

TEST_F(LevelTreeDrum, TheNextStepWalkMovesTheCharacterOnAndLightsTheStep) {
    tree->AlignLevelTree(1);
    driver.advanceSeconds(0.2);
    // Raising the event returns the walk as a coroutine, which runs only once the tree starts it.
    tree->StartCoroutine(LevelTreeManager::OnNextLevelStep.raise(2));
    driver.advanceSeconds(0.5);
    EXPECT_EQ(Tints(), "gwrrr") << "nothing before the first second";
    driver.advanceSeconds(0.7);
    // About 1.2 seconds in, step 1 has turned green and the character already belongs to step 2,
    // which stays red until the later check finds it white.
    EXPECT_EQ(Tints(), "ggrrr");
    EXPECT_EQ(tree->CharacterStep(), 2);
    driver.advanceSeconds(1.2);
    EXPECT_EQ(Tints(), "ggwrr");
    EXPECT_NEAR(tree->character->transform()->localPosition().magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR(std::remainder(DrumAngle() + 60.0f, 360.0f), 0.0f, 1e-2f);
}

} // namespace
