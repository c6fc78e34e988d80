// Camera framing: the anchor's constant width, the manager's framing tables
// for tall and wide screens, the menu framing and the two queries.

#include "foundation/CameraManager.h"

#include "foundation/CameraAnchor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

using Ostrel::Cam::CameraManager;
using Ostrel::Cam::LevelCamera;
using Ostrel::Platform::Camera;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::LogType;
using Ostrel::Platform::Object;
using Ostrel::Platform::Screen;
using Ostrel::Platform::Vector3;
using Ostrel::Testing::EngineTest;

namespace {

// The game scene's camera object: camera, anchor and manager together, as the
// scene wires them.
class CameraManagerTest : public EngineTest {
protected:
    // The screen size is static state, so each test starts from the same 1080 x 1920, an aspect of
    // 0.5625, and the destructor puts the reference size back for whatever runs next. Tests that
    // need another size set it themselves.
    CameraManagerTest() { Screen::setSize(1080, 1920); }
    ~CameraManagerTest() override { Screen::setSize(Screen::referenceWidth, Screen::referenceHeight); }

    // A camera object tagged as the main camera, its aspect pinned.
    GameObject* makeCamera(float aspect, const char* name = "Main Camera") {
        // The tag is how a manager with no camera wired finds this one. Pinning the aspect cuts
        // the camera loose from the screen, so a later Screen::setSize changes the width the
        // manager reads but not the shape of the picture.
        GameObject* go = GameObject::Create(name);
        go->setTag("MainCamera");
        Camera* camera = go->AddComponent<Camera>();
        camera->setAspect(aspect);
        return go;
    }

    // The whole rig; `wire` false leaves the manager's fields as a scene that
    // forgot them would.
    void makeRig(float aspect, bool wire = true) {
        // The camera goes on before the anchor, because an anchor on an object without a camera
        // adds one of its own. A second call overwrites the four pointers and leaves the earlier
        // rig in the scene, so a test that loops has to destroy the old rig first.
        rig = makeCamera(aspect);
        camera = rig->GetComponent<Camera>();
        anchor = rig->AddComponent<CameraAnchor>();
        manager = rig->AddComponent<CameraManager>();
        if (wire) {
            manager->cam = camera;
            manager->cameraAnchor = anchor;
        }
    }

    // The two sets of three values differ in each position, so an assertion shows which set was
    // applied: 4.6, 4.0, 5.2 is the framing for tall screens and 5.1, 3.5, 6.0 the starting point
    // for wide ones.
    static LevelCamera levelOfHeight(int height) {
        LevelCamera level;
        level.height = height;
        level.camAnchor = 4.6f;
        level.camX = 4.0f;
        level.camY = 5.2f;
        level.swCamAnchor = 5.1f;
        level.swCamX = 3.5f;
        level.swCamY = 6.0f;
        return level;
    }

    // Plain pointers into the scene, null until makeRig has run and stale once the rig is
    // destroyed.
    GameObject* rig = nullptr;
    Camera* camera = nullptr;
    CameraAnchor* anchor = nullptr;
    CameraManager* manager = nullptr;
};

// Compares axis by axis, so a failure names the axis as well as the label in `what`. The tolerance
// absorbs float rounding in tweened and computed positions.
void expectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// ---- CameraAnchor ---------------------------------------------------------------

TEST_F(CameraManagerTest, TheAnchorKeepsTheHalfWidthAndHorizontalAngleForEveryAspect) {
    struct Case {
        float aspect;
        float orthographicSize; // half-height
        float verticalFieldOfView;
    };
    // The expected sizes are 5 / aspect, for example 5 / 0.5625 = 8.8889 and 5 / 2 = 2.5. The
    // angles are 2 x atan(tan 30 deg / aspect), which gives back 60 degrees at aspect 1, where
    // width and height agree.
    const Case cases[] = {
        {0.5f, 10.0f, 98.2132f}, // 2 x atan(2 x tan 30 deg)
        {0.5625f, 8.8889f, 91.4928f},
        {1.0f, 5.0f, 60.0f},
        {2.0f, 2.5f, 32.2042f},
    };
    makeRig(1.0f);
    for (const Case& c : cases) {
        camera->setAspect(c.aspect);
        // The anchor notices a changed aspect during a frame, so the camera still has the old size
        // until this step.
        driver.advance();
        EXPECT_NEAR(camera->orthographicSize(), c.orthographicSize, 1e-3f) << "aspect " << c.aspect;
        EXPECT_NEAR(camera->fieldOfView(), c.verticalFieldOfView, 1e-3f) << "aspect " << c.aspect;
        EXPECT_FLOAT_EQ(anchor->lastAspect, c.aspect);
        // The visible half-width is the anchor's, whatever the aspect.
        EXPECT_NEAR(camera->orthographicSize() * camera->aspect(), 5.0f, 1e-4f);
    }
}

TEST_F(CameraManagerTest, TheAnchorAdjustsWhenEnabledAndFollowsTheScreenWhenItChanges) {
    GameObject* go = GameObject::Create("Main Camera");
    // Adding the components to an inactive object holds back their enabling, so the activation
    // below is the first time the anchor is enabled.
    go->SetActive(false);
    Camera* cam = go->AddComponent<Camera>(); // follows the screen's aspect
    auto* anchorOnly = go->AddComponent<CameraAnchor>();
    go->SetActive(true);
    EXPECT_EQ(anchorOnly->m_camera.get(), cam);
    // No frame has run yet, so the size of 5 / 0.5625 = 8.8889 comes from the enabling itself.
    EXPECT_NEAR(cam->orthographicSize(), 5.0f / (1080.0f / 1920.0f), 1e-4f);

    Screen::setSize(1080, 2160); // aspect 0.5
    driver.advance();
    EXPECT_NEAR(cam->orthographicSize(), 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(anchorOnly->lastAspect, 0.5f);
}

TEST_F(CameraManagerTest, TheAnchorAddsTheCameraItNeedsWhenItsObjectHasNone) {
    GameObject* go = GameObject::Create("Bare");
    auto* bare = go->AddComponent<CameraAnchor>();
    // Asserted rather than expected, because comparing two null pointers below would pass without
    // proving anything.
    ASSERT_NE(go->GetComponent<Camera>(), nullptr);
    EXPECT_EQ(bare->m_camera.get(), go->GetComponent<Camera>());
}

TEST_F(CameraManagerTest, SettingAnAnchorPropertyRefreshesTheCameraOnlyWhenTheValueChanges) {
    makeRig(0.5f);
    // Someone else's change to the camera shows whether the anchor touched it.
    camera->setOrthographicSize(123.0f);
    camera->setFieldOfView(77.0f);
    // 5 and 60 are the values the anchor already holds, so these calls must leave the two odd
    // camera values alone.
    anchor->OrthographicSize(5.0f);
    anchor->FieldOfView(60.0f);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 123.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 77.0f);

    anchor->OrthographicSize(4.7f);
    EXPECT_FLOAT_EQ(anchor->OrthographicSize(), 4.7f);
    // The anchor keeps the value it was given and the camera receives it divided by the aspect:
    // 4.7 / 0.5 = 9.4.
    EXPECT_NEAR(camera->orthographicSize(), 9.4f, 1e-4f);

    anchor->FieldOfView(90.0f);
    EXPECT_FLOAT_EQ(anchor->FieldOfView(), 90.0f);
    EXPECT_NEAR(camera->fieldOfView(), 126.8699f, 1e-3f); // 2 x atan(2 x tan 45 deg)
}

// ---- Aspect ratio query -----------------------------------------------------------

TEST_F(CameraManagerTest, TheAspectRatioIsRoundedToThreeDecimalsWithHalvesToEven) {
    struct Case {
        float aspect;
        float answer;
    };
    // 0.5625 x 1000 is exactly 562.5, and the even neighbour is 562; rounding halves upwards would
    // answer 0.563. 0.50049 gives 500.49 and so 0.5, which decides how the framing treats a screen
    // just over 1:2.
    const Case cases[] = {
        {0.5625f, 0.562f},             // 9:16, a half going down to the even neighbour
        {0.4615f, 0.462f},             // a half going up to the even neighbour
        {1080.0f / 2340.0f, 0.462f},   // 0.46154
        {0.5f, 0.5f},
        {0.50049f, 0.5f},
        {0.75f, 0.75f},
    };
    makeRig(1.0f);
    for (const Case& c : cases) {
        camera->setAspect(c.aspect);
        // The query reads the camera at the moment it is raised, so no frame is needed after the
        // aspect changes. The raise hands back the manager's answer.
        EXPECT_FLOAT_EQ(CameraManager::OnAspectRatio.raise(), c.answer) << "aspect " << c.aspect;
    }
}

// Regression: the camera was only taken by the centre query, so an aspect
// query or a framing that came first read a camera that was never set.
TEST_F(CameraManagerTest, TheManagerFindsTheMainCameraBeforeItsFirstUse) {
    makeRig(0.5f, /*wire=*/false);
    // The screen is 9:16; the camera is pinned at 1:2, so the answer tells
    // which one was read.
    EXPECT_FLOAT_EQ(CameraManager::OnAspectRatio.raise(), 0.5f);
    EXPECT_EQ(manager->cam.get(), camera);
    EXPECT_EQ(log.count(LogType::Warning), 0);

    // The level is passed by address and stays alive on the stack during the raise. At aspect 0.5
    // the tall set applies, hence 4.6.
    LevelCamera level = levelOfHeight(9);
    CameraManager::OnSetGameSceneCamera.raise(&level);
    EXPECT_FLOAT_EQ(anchor->OrthographicSize(), 4.6f); // found the anchor on its object too
}

TEST_F(CameraManagerTest, AManagerMadeBeforeTheCameraTakesTheCameraAtItsFirstUse) {
    GameObject* holder = GameObject::Create("Camera Holder");
    auto* early = holder->AddComponent<CameraManager>();
    // Checks the starting point: the manager was enabled with no camera in the scene, so what
    // follows is a real late lookup.
    ASSERT_FALSE(early->cam);
    Camera* late = makeCamera(0.5f)->GetComponent<Camera>();
    // The screen is still 9:16 and would answer 0.562, so 0.5 proves that the new camera was read.
    EXPECT_FLOAT_EQ(CameraManager::OnAspectRatio.raise(), 0.5f);
    EXPECT_EQ(early->cam.get(), late);
}

TEST_F(CameraManagerTest, WithoutAnyCameraTheAspectIsTheScreensAndTheCentreIsTheManagersPosition) {
    GameObject* holder = GameObject::Create("Camera Holder");
    holder->transform()->setPosition({1.0f, 2.0f, -1.0f});
    holder->AddComponent<CameraManager>();
    Screen::setSize(1440, 2560);
    // 1440 / 2560 = 0.5625, rounded to 0.562 by the same rule as a camera's aspect.
    EXPECT_FLOAT_EQ(CameraManager::OnAspectRatio.raise(), 0.562f);
    expectNear(CameraManager::OnCamereCenterPos.raise(), {1.0f, 2.0f, -1.0f}, "no camera");
}

// ---- Framing ----------------------------------------------------------------------------

TEST_F(CameraManagerTest, TheGameSceneFramingFollowsTheAspectTheScreenWidthAndTheLevelHeight) {
    struct Case {
        float aspect;
        int screenWidth;
        int levelHeight;
        float size;
        float x;
        float y;
        const char* what;
    };
    // Wide rows start from 5.1 and y 6.0. A width above 1500 adds 1 to the size and takes 0.5 off
    // y; the 10 and 12 row levels add 1 to the size and 0.25 to y. Both together give 5.1 + 1 + 1
    // = 7.1 and 6.0 - 0.5 + 0.25 = 5.75. x stays at 3.5 throughout.
    const Case cases[] = {
        {0.5f, 1600, 12, 4.6f, 4.0f, 5.2f, "exactly 1:2 is still tall"},
        {0.50049f, 1600, 12, 4.6f, 4.0f, 5.2f, "rounds to 0.5: tall"},
        {0.4615f, 1600, 12, 4.6f, 4.0f, 5.2f, "tall screens take no extras"},
        {0.5625f, 1440, 9, 5.1f, 3.5f, 6.0f, "wide, 1440 px, 9 rows"},
        {0.5625f, 1600, 9, 6.1f, 3.5f, 5.5f, "wide, 1600 px, 9 rows"},
        {0.5625f, 1600, 10, 7.1f, 3.5f, 5.75f, "wide, 1600 px, 10 rows"},
        {0.5625f, 1440, 12, 6.1f, 3.5f, 6.25f, "wide, 1440 px, 12 rows"},
        {0.5625f, 1500, 9, 5.1f, 3.5f, 6.0f, "1500 px is not above 1500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen::setSize(c.screenWidth, 2560);
        makeRig(c.aspect);
        driver.advance(); // the manager starts and reads the screen width
        // A tilt is set first, since a rotation that was zero from the start would make the later
        // check meaningless.
        rig->transform()->setLocalEulerAngles({0.0f, 0.0f, 15.0f});

        LevelCamera level = levelOfHeight(c.levelHeight);
        CameraManager::OnSetGameSceneCamera.raise(&level);
        EXPECT_NEAR(anchor->OrthographicSize(), c.size, 1e-5f);
        expectNear(rig->transform()->position(), {-10.0f, c.y, -1.0f}, "placed left of the board at once");

        // The slide is still under way after 0.25 s and must be over after 0.55 s, so the test
        // brackets its length without fixing the easing curve.
        driver.advanceSeconds(0.25);
        const float midX = rig->transform()->position().x;
        EXPECT_GT(midX, -10.0f);
        EXPECT_LT(midX, c.x);

        driver.advanceSeconds(0.3);
        expectNear(rig->transform()->position(), {c.x, c.y, -1.0f}, "slid in");
        expectNear(rig->transform()->localEulerAngles(), Vector3::zero(), "rotation back to zero");

        // The events are static, so a manager left over from this case would also hear the next
        // one. The frame after it lets the destruction take effect before another rig is built.
        Object::Destroy(rig);
        driver.advance();
    }
}

TEST_F(CameraManagerTest, TheScreenWidthIsReadOnceWhenTheManagerStarts) {
    Screen::setSize(1440, 2560);
    makeRig(0.5625f);
    driver.advance();
    // Despite its name, screenY holds the screen's width in pixels.
    EXPECT_FLOAT_EQ(manager->screenY, 1440.0f);

    Screen::setSize(1600, 2844);
    LevelCamera level = levelOfHeight(9);
    CameraManager::OnSetGameSceneCamera.raise(&level);
    EXPECT_FLOAT_EQ(manager->screenY, 1440.0f);
    // The new width of 1600 would give 6.1; 5.1 shows that the stored 1440 was used.
    EXPECT_NEAR(anchor->OrthographicSize(), 5.1f, 1e-5f);
}

// Regression: a board that frames its level in its own start, before the
// manager's start, got the framing of a zero-width screen.
TEST_F(CameraManagerTest, AFramingBeforeTheManagerStartsReadsTheScreenWidthFirst) {
    Screen::setSize(1600, 2844);
    makeRig(0.5625f);
    LevelCamera level = levelOfHeight(9);
    // No frame has run since makeRig, so the manager has not started. A width of zero would give
    // 5.1, while the real 1600 gives 6.1.
    CameraManager::OnSetGameSceneCamera.raise(&level);
    EXPECT_NEAR(anchor->OrthographicSize(), 6.1f, 1e-5f);

    Screen::setSize(1080, 1920);
    driver.advance(); // the start reads nothing more
    EXPECT_FLOAT_EQ(manager->screenY, 1600.0f);
}

TEST_F(CameraManagerTest, TheMainMenuFramingIsFixedAndStopsAGameSceneSlide) {
    makeRig(0.5625f);
    driver.advance();
    LevelCamera level = levelOfHeight(9);
    CameraManager::OnSetGameSceneCamera.raise(&level);
    // Stops partway through the slide, so the menu framing has a running movement to cancel.
    driver.advanceSeconds(0.1);

    CameraManager::OnSetMainSceneCamera.raise();
    EXPECT_FLOAT_EQ(anchor->OrthographicSize(), 4.7f);
    EXPECT_NEAR(camera->orthographicSize(), 4.7f / 0.5625f, 1e-4f);
    expectNear(rig->transform()->position(), {0.0f, 0.0f, -1.0f}, "at once");
    // Long enough for the old slide to have reached its end had it still been running.
    driver.advanceSeconds(0.5);
    expectNear(rig->transform()->position(), {0.0f, 0.0f, -1.0f}, "the old slide does not move it");
}

TEST_F(CameraManagerTest, AFramingWithoutALevelLeavesTheCameraAndSaysSo) {
    makeRig(0.5625f);
    rig->transform()->setPosition({1.0f, 2.0f, -1.0f});
    CameraManager::OnSetGameSceneCamera.raise(nullptr);
    expectNear(rig->transform()->position(), {1.0f, 2.0f, -1.0f}, "unchanged");
    // 5 is the anchor's untouched starting value.
    EXPECT_FLOAT_EQ(anchor->OrthographicSize(), 5.0f);
    EXPECT_EQ(log.count(LogType::Warning, "no level"), 1);
}

// ---- Centre query and events -----------------------------------------------------------

TEST_F(CameraManagerTest, TheCentreIsOnTheMainCamerasNearPlaneAndTakesThatCamera) {
    makeRig(0.5625f);
    GameObject* other = GameObject::Create("Other Camera");
    other->AddComponent<Camera>();
    other->transform()->setPosition({50.0f, 50.0f, 0.0f});
    // The manager is wired on purpose to a camera far away, so a query that trusted the stored
    // field would answer near (50, 50).
    manager->cam = other->GetComponent<Camera>();

    rig->transform()->setPosition({3.0f, 4.0f, -1.0f});
    camera->setNearClipPlane(0.3f);
    // The camera looks along positive z, so the near plane lies at -1 + 0.3 = -0.7.
    expectNear(CameraManager::OnCamereCenterPos.raise(), {3.0f, 4.0f, -0.7f}, "centre");
    EXPECT_EQ(manager->cam.get(), camera);
}

TEST_F(CameraManagerTest, TheManagerListensOnlyWhileEnabled) {
    makeRig(0.5f);
    EXPECT_TRUE(CameraManager::OnSetGameSceneCamera.hasHandlers());
    EXPECT_TRUE(CameraManager::OnSetMainSceneCamera.hasHandlers());
    EXPECT_TRUE(CameraManager::OnCamereCenterPos.hasHandlers());
    EXPECT_TRUE(CameraManager::OnAspectRatio.hasHandlers());

    manager->setEnabled(false);
    EXPECT_FALSE(CameraManager::OnSetGameSceneCamera.hasHandlers());
    EXPECT_FALSE(CameraManager::OnSetMainSceneCamera.hasHandlers());
    EXPECT_FALSE(CameraManager::OnCamereCenterPos.hasHandlers());
    EXPECT_FALSE(CameraManager::OnAspectRatio.hasHandlers());
    CameraManager::OnSetMainSceneCamera.raise();
    // With no handler attached the raise does nothing, and the anchor keeps its starting 5 instead
    // of the menu's 4.7.
    EXPECT_FLOAT_EQ(anchor->OrthographicSize(), 5.0f);

    manager->setEnabled(true);
    CameraManager::OnSetMainSceneCamera.raise();
    EXPECT_FLOAT_EQ(anchor->OrthographicSize(), 4.7f);
}

} // namespace
