// AnimationController: an effect object goes timerT seconds after it is made,
// each copy of a template counting from its own creation.

#include "pieces/AnimationController.h"

#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Ref.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

using Ostrel::Platform::GameObject;
using Ostrel::Platform::Object;
using Ostrel::Platform::ObjectTemplates;
using Ostrel::Platform::Ref;
using Ostrel::Testing::EngineTest;

namespace {

// Registers a template whose effect object carries a 0.5 s timer, makes two copies 0.3 s apart and
// steps the engine's clock, checking after each step which objects are left. The template is
// looked up again at the end.
class AnimationControllerTest : public EngineTest {};

TEST_F(AnimationControllerTest, each_copy_of_an_effect_template_goes_after_its_own_timer_and_the_template_stays) {
    ObjectTemplates::Register("TestTimedBlast", [] {
        GameObject* root = GameObject::Create("TestTimedBlast");
        root->AddComponent<AnimationController>()->timerT = 0.5f;
        return root;
    });
    GameObject* blast = ObjectTemplates::Get("TestTimedBlast");
    ASSERT_NE(blast, nullptr);

    Ref<GameObject> first = Object::Instantiate(blast);
    // The steps add up to 0.3, 0.4, 0.55 and 0.85 s. The second copy is made at 0.3, so it is only
    // 0.25 s old when the first is gone, and 0.55 s old at the last step.
    driver.advanceSeconds(0.3);
    Ref<GameObject> second = Object::Instantiate(blast);
    driver.advanceSeconds(0.1);
    EXPECT_TRUE(first) << "0.4 s after it was made the first copy is still there";
    driver.advanceSeconds(0.15);
    EXPECT_FALSE(first) << "0.55 s after it was made the first copy is gone";
    EXPECT_TRUE(second) << "the second copy counts from its own creation";
    driver.advanceSeconds(0.3);
    EXPECT_FALSE(second);
    EXPECT_NE(ObjectTemplates::Get("TestTimedBlast"), nullptr) << "the template itself never counts down";
}

} // namespace
