#pragma once
// MenuScenarioTest: the real menu scene with its store, for a returning
// player past the first levels, pressed through the input layer (the
// waiting and pressing helpers are SceneStoreTest's).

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
};

} // namespace Ostrel::Testing
