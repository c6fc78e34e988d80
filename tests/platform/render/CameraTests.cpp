// Camera conversions and the choice of the main camera.

#include "support/EngineTest.h"

#include "platform/core/Screen.h"
#include "platform/render/Camera.h"

#include <cmath>

using namespace Ostrel::Platform;

// Fixes the screen at the reference size, so the tests can give screen positions as plain numbers,
// and builds cameras on demand; no camera exists until a test makes one.
class CameraTest : public Ostrel::Testing::EngineTest {
protected:
    // The screen size is static and outlives a test, so it is set again for each one.
    CameraTest() { Screen::setSize(Screen::referenceWidth, Screen::referenceHeight); }

    // Puts every camera on an object of its own, so a test can move, deactivate or destroy one
    // without touching the others. The roll turns it about the view axis only.
    Camera* MakeCamera(Vector3 at, float rollDegrees = 0.0f, std::string tag = "Untagged") {
        auto* go = GameObject::Create("camera");
        go->setTag(std::move(tag));
        go->transform()->setPosition(at);
        go->transform()->setEulerAngles({0, 0, rollDegrees});
        return go->AddComponent<Camera>();
    }
};

// Checks the axes separately, so a failure shows which one is off, with the label of the
// conversion that was tried.
static void ExpectNear(Vector3 a, Vector3 b, float tolerance, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST_F(CameraTest, an_orthographic_camera_maps_the_screen_corners_to_its_view_rectangle) {
    Camera* camera = MakeCamera({2, 3, -10});
    camera->setOrthographicSize(5);
    EXPECT_FLOAT_EQ(camera->aspect(), 1080.0f / 1920.0f);
    // The size is half the view's height, so half the width is 5 * 0.5625 = 2.8125 and the left
    // edge lies at 2 - 2.8125 = -0.8125.
    float halfWidth = 5 * 1080.0f / 1920.0f;
    // The z of a screen point is its distance in front of the camera: 10 from z = -10 lands on the
    // plane z = 0.
    ExpectNear(camera->ScreenToWorldPoint({0, 0, 10}), {2 - halfWidth, -2, 0}, 1e-4f, "bottom-left");
    ExpectNear(camera->ScreenToWorldPoint({1080, 1920, 10}), {2 + halfWidth, 8, 0}, 1e-4f, "top-right");
    ExpectNear(camera->ViewportToWorldPoint({0.5f, 0.5f, camera->nearClipPlane()}), {2, 3, -10 + 0.3f}, 1e-5f,
               "the centre at the near plane");
    // The reverse direction: a point straight ahead falls on the middle of 1080 by 1920, and z
    // comes back as the distance 10.
    ExpectNear(camera->WorldToScreenPoint({2, 3, 0}), {540, 960, 10}, 1e-3f, "the camera's own point");
}

TEST_F(CameraTest, conversions_round_trip_for_orthographic_and_perspective_cameras) {
    struct Case {
        bool orthographic;
        float size;
        float fov;
        float roll;
        Vector3 at;
    };
    // Both projections are tried centred, moved and rolled. Every camera stands at a negative z
    // and every point below at z of 0 or more, so the points lie in front and the perspective
    // division is well defined.
    const Case cases[] = {
        {true, 5, 60, 0, {0, 0, -10}}, {true, 9.5f, 60, 0, {3.5f, 4.25f, -1}}, {true, 4.7f, 60, 30, {-2, 1, -5}},
        {false, 5, 60, 0, {0, 0, -10}}, {false, 5, 98.2f, 0, {1, 2, -3}}, {false, 5, 40, -45, {0.5f, -1, -8}},
    };
    const Vector3 points[] = {{0, 0, 0}, {3, -2, 0}, {-4.5f, 7.25f, 0}, {1, 1, 2}};
    for (const Case& c : cases) {
        Camera* camera = MakeCamera(c.at, c.roll);
        camera->setOrthographic(c.orthographic);
        // Size and field of view are both set whatever the projection; the one the projection does
        // not use must not disturb the result.
        camera->setOrthographicSize(c.size);
        camera->setFieldOfView(c.fov);
        for (Vector3 p : points) {
            Vector3 screen = camera->WorldToScreenPoint(p);
            ExpectNear(camera->ScreenToWorldPoint(screen), p, 1e-3f, "screen round trip");
            Vector3 viewport = camera->WorldToViewportPoint(p);
            ExpectNear(camera->ViewportToWorldPoint(viewport), p, 1e-3f, "viewport round trip");
            // The looser tolerance fits the unit: these are pixels, with values in the hundreds
            // and thousands, where a float keeps fewer decimals.
            ExpectNear(camera->ViewportToScreenPoint(camera->ScreenToViewportPoint(screen)), screen, 1e-2f,
                       "screen and viewport");
            // The drawing mapping agrees with the screen mapping (y flipped).
            if (c.orthographic) {
                // Surface rows count down from the top while screen y counts up from the bottom,
                // hence 1920 - screen.y below.
                Vector2 surface = camera->WorldToSurface(p, 1080, 1920);
                EXPECT_NEAR(surface.x, screen.x, 1e-2f);
                EXPECT_NEAR(surface.y, 1920 - screen.y, 1e-2f);
            }
        }
        // The frame that follows lets the destruction take effect, so cameras do not pile up from
        // case to case.
        Object::Destroy(camera->gameObject());
        driver.advance(1);
    }
}

TEST_F(CameraTest, a_perspective_camera_widens_with_distance) {
    Camera* camera = MakeCamera({0, 0, 0});
    camera->setOrthographic(false);
    camera->setFieldOfView(90);
    // Half-height at distance d is d * tan(45 degrees) = d.
    EXPECT_NEAR(camera->ViewportToWorldPoint({0.5f, 1, 4}).y, 4.0f, 1e-4f);
    EXPECT_NEAR(camera->ViewportToWorldPoint({0.5f, 1, 8}).y, 8.0f, 1e-4f);
    // The middle of the top edge, so the ray must climb at 45 degrees. Comparing y / z makes the
    // check independent of the direction's length.
    Ray ray = camera->ScreenPointToRay({540, 1920, 0});
    EXPECT_NEAR(ray.direction.y / ray.direction.z, 1.0f, 1e-4f);
}

TEST_F(CameraTest, the_aspect_follows_the_screen_unless_set) {
    Camera* camera = MakeCamera({0, 0, -10});
    Screen::setSize(1440, 2560);
    // 1440 / 2560 equals the reference aspect, so the second size, 1000 by 2000, is the one that
    // shows the camera following the screen.
    EXPECT_FLOAT_EQ(camera->aspect(), 0.5625f);
    Screen::setSize(1000, 2000);
    EXPECT_FLOAT_EQ(camera->aspect(), 0.5f);
    // Replaces the value derived from the screen until ResetAspect, which goes back to 1000 /
    // 2000.
    camera->setAspect(0.75f);
    EXPECT_FLOAT_EQ(camera->aspect(), 0.75f);
    camera->ResetAspect();
    EXPECT_FLOAT_EQ(camera->aspect(), 0.5f);
    Screen::setSize(Screen::referenceWidth, Screen::referenceHeight);
}

TEST_F(CameraTest, the_main_camera_is_the_first_tagged_one_else_the_first_enabled_one) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* plain = MakeCamera({0, 0, -10});
    driver.advance(1);
    EXPECT_EQ(Camera::main(), plain);
    // Made after the plain camera, yet it wins: the tag goes before age, and age decides only
    // between the two tagged ones.
    Camera* tagged = MakeCamera({0, 0, -10}, 0, "MainCamera");
    Camera* taggedLater = MakeCamera({0, 0, -10}, 0, "MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    // The choice drops a candidate in two ways, a disabled component here and an inactive object
    // below; with both tagged cameras out, the untagged one serves again.
    tagged->setEnabled(false);
    EXPECT_EQ(Camera::main(), taggedLater);
    taggedLater->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), plain);
    Object::Destroy(plain->gameObject());
    driver.advance(1);
    EXPECT_EQ(Camera::main(), nullptr);
}
