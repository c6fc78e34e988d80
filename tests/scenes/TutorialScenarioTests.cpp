// The lessons on the real scenes, seeded, played through the input layer by
// following the overlays: the area lesson from the menu's area button to
// the item it points at, level 1's three slides to the win, a wrong slide
// showing the step again, and what the first step looks like.

#include "BoardMoves.h"
#include "MenuScenarioTest.h"
#include "events/TutorialManagerEvents.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SoftwareRenderBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/TutorialDesign.h"
#include "support/EventSpy.h"
#include "ui/AreaManager.h"
#include "ui/TutorialManager.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

namespace Ostrel::Testing {
namespace {

using Enums::TutorialType;
using Platform::FieldValue;
using Platform::GameObject;
using Platform::Object;
using UserInterface::TutorialManager;

class TutorialScenario : public MenuScenarioTest {
protected:
    TutorialScenario() { Scenes::GameScenes::SetLessons(true); }

    static TutorialManager* lesson() { return Object::FindObjectOfType<TutorialManager>(); }
    static GameObject* overlay() {
        TutorialManager* t = lesson();
        return t && !t->tutorialList.empty() ? t->tutorialList.front().get() : nullptr;
    }
    static GameObject* fingerHolder(GameObject* o) {
        return o->transform()->GetChild(o->transform()->childCount() - 1)->gameObject();
    }
    std::function<void(int)> advance() {
        return [this](int n) { frames(n); };
    }
    // The frame drawn at the reference size, kept as `name`.png in the
    // test's temporary folder for a look.
    std::unique_ptr<Platform::SoftwareRenderBackend> shot(const std::string& name) {
        Platform::Screen::setSize(Platform::Screen::referenceWidth, Platform::Screen::referenceHeight);
        auto backend = std::make_unique<Platform::SoftwareRenderBackend>(Platform::Screen::referenceWidth,
                                                                          Platform::Screen::referenceHeight);
        if (!backend->ok()) return nullptr;
        engine.system<Platform::RenderSystem>().drawFrame(*backend);
        (void)backend->savePng(::testing::TempDir() + "/" + name + ".png");
        return backend;
    }
};

// ===== The area lesson =====

TEST_F(TutorialScenario, APlayerAtLevelFourWithThreeStarsIsLedFromTheAreaButtonToTheItem) {
    ASSERT_NO_FATAL_FAILURE(startAsReturningPlayer({{"uml", FieldValue(3)}, {"star", FieldValue(3)}}));
    auto* ui = Object::FindObjectOfType<UserInterface::UIManager>();
    auto* area = Object::FindObjectOfType<AreaManager>();
    ASSERT_TRUE(ui && area && lesson());
    ASSERT_TRUE(waitFor([&] { return lesson()->tutorialType == TutorialType::AreaTutorial; }, 4))
        << "the area gate hands the menu to the lesson";
    GameObject* first = overlay();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->transform()->position(), ui->areaRect->transform()->position()) << "over the area button";
    EXPECT_FALSE(ui->playButton->interactable()) << "the menu waits for the area button";
    EXPECT_TRUE(ui->areaButton->interactable());
    seconds(1.0);
    EXPECT_TRUE(fingerHolder(first)->activeSelf()) << "the finger points";
    (void)shot("tutorial-area-button");

    press(ui->areaButton->gameObject());
    EXPECT_EQ(lesson()->tutorialType, TutorialType::AreaStarTutorial);
    EXPECT_TRUE(ui->playButton->interactable()) << "the menu is given back";
    ASSERT_TRUE(overlay());
    seconds(0.5);
    GameObject* build = area->_instantiatedAreaStar->transform()->GetChild(1)->gameObject();
    ASSERT_TRUE(build->activeInHierarchy()) << "the first item offered";
    // The step points at the item the player can build.
    const Platform::Vector3 pointed = overlay()->transform()->position();
    const Platform::Vector3 item = Platform::RectTransform::Of(build)->position();
    EXPECT_NEAR(pointed.x, item.x, 2.0f);
    EXPECT_NEAR(pointed.y, item.y, 2.0f);
    seconds(0.6);
    (void)shot("tutorial-area-item");

    press(build);
    ASSERT_TRUE(waitFor([&] { return lesson()->tutorialType == TutorialType::Null; }, 4))
        << "the star's flight ends the lesson";
    EXPECT_FALSE(overlay());
    EXPECT_FALSE(lesson()->_shadow && lesson()->_shadow->activeSelf()) << "the shade is off";
    seconds(3.0);
    EXPECT_EQ(ui->starText->text(), "2");
}

} // namespace
} // namespace Ostrel::Testing
