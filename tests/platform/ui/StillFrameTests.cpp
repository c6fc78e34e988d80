// The windowed game skips the draw of a still frame: while nothing that
// draws has changed (no transform, sprite, camera, canvas element, label,
// layout, tween, particle, object or input), the Draw stage builds nothing;
// any such change draws the next frame, and then the screen is still again.
// Screenshots and drawing with skipping off always draw.

#include "UiTestSupport.h"

#include "platform/core/DrawGeneration.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/UiTween.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Ostrel::Platform;

namespace {

class StillFrameTest : public Ostrel::Testing::UiTest {
protected:
    StillFrameTest() {
        backend = std::make_unique<SoftwareRenderBackend>(270, 480);
        render().setBackend(backend.get());
        render().setSkipStillFrames(true);

        auto* eye = GameObject::Create("Main Camera");
        eye->setTag("MainCamera");
        eye->transform()->setPosition({0, 0, -10});
        camera = eye->AddComponent<Camera>();
        auto* go = GameObject::Create("sprite");
        sprite = go->AddComponent<SpriteRenderer>();
        sprite->setSprite(square);

        Canvas* ui = canvas();
        row = element("row", ui, {0, 0}, {600, 100})->gameObject()->AddComponent<HorizontalLayoutGroup>();
        picture = image("picture", row, {0, 0}, {100, 100}, Color::FromBytes(200, 0, 0));
        label = element("label", row, {0, 0}, {300, 100})->gameObject()->AddComponent<Label>();
        label->setText("Level 3");
        driver.advance(3); // woken, laid out and drawn
    }
    ~StillFrameTest() override { render().setBackend(nullptr); }

    RenderSystem& render() { return engine.system<RenderSystem>(); }
    std::int64_t drawn() { return render().framesDrawn(); }

    // The frames after a change: the next one draws, then within a few the
    // screen settles and stays still.
    void expectDrawnThenStill(const char* what) {
        const auto before = drawn();
        driver.advance(1);
        EXPECT_GT(drawn(), before) << what << " draws the next frame";
        driver.advance(3);
        const auto settled = drawn();
        driver.advance(8);
        EXPECT_EQ(drawn(), settled) << "still again after " << what;
    }

    static std::shared_ptr<Sprite> Square(const char* name) {
        return Sprite::FromSvg(name,
                               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                               "<rect width=\"10\" height=\"10\"/></svg>",
                               10);
    }

    std::shared_ptr<Sprite> square = Square("still-square");
    std::unique_ptr<SoftwareRenderBackend> backend;
    Camera* camera = nullptr;
    SpriteRenderer* sprite = nullptr;
    HorizontalLayoutGroup* row = nullptr;
    Image* picture = nullptr;
    Label* label = nullptr;
};

TEST_F(StillFrameTest, AStillScreenSkipsItsDrawAndTheLayoutPass) {
    const auto before = drawn();
    const auto generation = DrawGeneration::current();
    driver.advance(30);
    EXPECT_EQ(drawn(), before) << "nothing changed: no frame built";
    EXPECT_GE(render().framesSkipped(), 30);
    EXPECT_EQ(DrawGeneration::current(), generation) << "the layout pass and the frame loop change nothing";
}

TEST_F(StillFrameTest, SettingWhatIsAlreadyThereKeepsTheScreenStill) {
    const auto before = drawn();
    for (int i = 0; i < 10; ++i) {
        sprite->transform()->setPosition(sprite->transform()->position());
        sprite->transform()->setLocalEulerAngles(sprite->transform()->localEulerAngles());
        sprite->setColor(sprite->color());
        picture->setColor(picture->color());
        picture->rectTransform()->setSizeDelta(picture->rectTransform()->sizeDelta());
        label->setText("Level 3");
        driver.advance(1);
    }
    EXPECT_EQ(drawn(), before);
}

TEST_F(StillFrameTest, EveryKindOfChangeThatShowsDrawsTheNextFrame) {
    ParticleSystem* sparks = nullptr;
    GameObject* spare = nullptr;
    GameObject* made = nullptr;
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"a move", [&] { sprite->transform()->setPosition({0.5f, 0, 0}); }},
        {"a turn", [&] { sprite->transform()->setLocalEulerAngles({0, 0, 20}); }},
        {"a scale", [&] { sprite->transform()->setLocalScale({2, 2, 1}); }},
        {"a parent's move", [&] {
             spare = GameObject::Create("holder");
             sprite->transform()->SetParent(spare->transform());
             driver.advance(4);
             spare->transform()->setPosition({-1, 0, 0});
         }},
        {"a sprite's colour", [&] { sprite->setColor(Color::FromBytes(0, 0, 255)); }},
        {"a sprite's picture", [&] { sprite->setSprite(Square("still-other")); }},
        {"a sprite's flip", [&] { sprite->setFlipX(true); }},
        {"a sprite's order", [&] { sprite->setSortingOrder(3); }},
        {"a sprite switched off", [&] { sprite->setEnabled(false); }},
        {"a sprite switched on", [&] { sprite->setEnabled(true); }},
        {"an object hidden", [&] { sprite->gameObject()->SetActive(false); }},
        {"an object shown", [&] { sprite->gameObject()->SetActive(true); }},
        {"a new object", [&] {
             made = GameObject::Create("new");
             made->AddComponent<SpriteRenderer>()->setSprite(square);
         }},
        // Not the sprite's holder: the sprite would go with it.
        {"an object destroyed", [&] { Object::Destroy(made); }},
        {"a mask", [&] { GameObject::Create("mask")->AddComponent<SpriteMask>()->setSprite(square); }},
        {"the camera's size", [&] { camera->setOrthographicSize(3.0f); }},
        {"the background", [&] { camera->setBackgroundColor(Color::FromBytes(10, 20, 30)); }},
        {"an image's colour", [&] { picture->setColor(Color::FromBytes(0, 200, 0)); }},
        {"an image's fill", [&] {
             picture->setType(Image::Type::Filled);
             driver.advance(4);
             picture->setFillAmount(0.5f);
         }},
        {"a label's text", [&] { label->setText("Level 4"); }},
        {"a label's size", [&] { label->setFontSize(50.0f); }},
        {"an element's size", [&] { picture->rectTransform()->setSizeDelta({80, 80}); }},
        {"a layout's spacing", [&] { row->setSpacing(30.0f); }},
        {"a layout element", [&] { picture->gameObject()->AddComponent<LayoutElement>()->setPreferredWidth(150.0f); }},
        {"the canvas's order", [&] { picture->canvas()->setSortingOrder(5); }},
        {"a colour fading", [&] { picture->CrossFadeColor(Color::FromBytes(0, 0, 0), 0.01f); }},
        {"a tween", [&] { Tween::LocalMoveX(sprite->transform(), 1.0f, 0.02f); }},
        {"a ui tween", [&] { UiTween::Fade(picture, 0.5f, 0.02f); }},
        {"particles", [&] {
             sparks = GameObject::Create("sparks")->AddComponent<ParticleSystem>();
             sparks->main.loop = false;
             sparks->main.duration = 0.05f;
             sparks->main.startLifetime = 0.02f;
             sparks->emission.rateOverTime = 0.0f;
             sparks->emission.bursts = {{0.0f, 3, 1, 0.01f}};
             sparks->Play();
         }},
        {"the pointer", [&] { Ostrel::Platform::ScriptedInput::Move({10, 10}); }},
        {"the screen's size", [&] { Screen::setSize(1080, 1900); }},
        {"an overlay",
         [&] { render().addOverlay(0, [](RenderBackend& b) { b.fillRect({0, 0, 8, 8}, Color::white()); }); }},
    };
    for (const Change& change : changes) {
        change.apply();
        expectDrawnThenStill(change.name);
    }
}

TEST_F(StillFrameTest, SomethingThatChangesEveryFrameDrawsEveryFrame) {
    Tween::LocalMoveX(sprite->transform(), 3.0f, 1.0f);
    driver.advance(1);
    const auto before = drawn();
    driver.advance(20);
    EXPECT_EQ(drawn(), before + 20) << "a tween moves the sprite each frame";
}

TEST_F(StillFrameTest, AStillScreenStillDrawsNowAndThenAsASafetyNet) {
    const auto before = drawn();
    driver.advance(RenderSystem::stillRedrawFrames * 3);
    EXPECT_EQ(drawn(), before + 3);
}

TEST_F(StillFrameTest, ScreenshotsAndFramesWithoutSkippingAlwaysDraw) {
    SoftwareRenderBackend shot(270, 480);
    const auto before = drawn();
    render().drawFrame(shot);
    render().drawFrame(shot);
    EXPECT_EQ(drawn(), before + 2) << "a screenshot draws whatever the window keeps";

    render().setSkipStillFrames(false);
    driver.advance(5);
    EXPECT_EQ(drawn(), before + 7) << "headless and test frames draw every frame";
}

} // namespace
