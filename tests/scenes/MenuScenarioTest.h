#pragma once
// MenuScenarioTest: the real menu scene with its store, for a returning
// player past the first levels, pressed through the input layer.

#include "SceneStoreTest.h"
#include "foundation/GameManager.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/CloudStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "scenes/GameScenes.h"

#include <functional>
#include <string>

namespace Ostrel::Testing {

class MenuScenarioTest : public SceneStoreTest {
protected:
    bool waitFor(const std::function<bool()>& done, double maxSeconds) {
        for (int i = 0; i < int(maxSeconds * 60) && !done(); ++i) frames(1);
        return done();
    }
    static bool menuOpen() {
        GameManager::GameManager* gm = GameManager::GameManager::instance.get();
        return gm && !gm->mainMenuItems.empty() && gm->mainMenuItems.front() &&
               gm->mainMenuItems.front()->activeInHierarchy();
    }
    // The element named `name` under `root`, at any depth.
    static Platform::GameObject* Under(Platform::Transform* root, const std::string& name) {
        for (int i = 0; i < root->childCount(); ++i) {
            Platform::Transform* child = root->GetChild(i);
            if (child->gameObject()->name() == name) return child->gameObject();
            if (Platform::GameObject* found = Under(child, name)) return found;
        }
        return nullptr;
    }
    // A returning player past the first levels (which start by themselves)
    // with 2000 coins and the given fields of "general", on the main menu.
    static std::string generalPath() {
        return "users/" + Platform::CloudAuth::DefaultInstance().CurrentUserId() + "/general/general";
    }
    void startAsReturningPlayer(Platform::FieldMap general = {}) {
        Platform::PlayerPrefs::SetInt("gameCount", 1);
        signIn();
        general.emplace("uml", Platform::FieldValue(10));
        general.emplace("coin", Platform::FieldValue(2000));
        auto write = Platform::CloudStore::DefaultInstance().Document(generalPath()).SetAsync(general);
        settle();
        ASSERT_TRUE(write.IsSucceeded()) << write.Error();
        Platform::SceneManager::LoadScene(Scenes::GameScenes::First());
        ASSERT_TRUE(waitFor(menuOpen, 10));
        seconds(1.0);
    }
    // A press and release at the centre of an element.
    void press(Platform::GameObject* target) {
        ASSERT_NE(target, nullptr);
        const Platform::Vector3 at = Platform::RectTransform::Of(target)->position();
        Platform::ScriptedInput::Press({at.x, at.y});
        frames(2);
        Platform::ScriptedInput::Release({at.x, at.y});
        frames(2);
    }
};

} // namespace Ostrel::Testing
