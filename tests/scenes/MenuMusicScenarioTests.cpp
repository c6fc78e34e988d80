// The music at a cold start: the menu music plays once the main menu has
// opened; a start straight on a level plays the game music instead.

#include "MenuScenarioTest.h"
#include "foundation/SoundManager.h"
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

namespace Ostrel::Testing {
namespace {

class MenuMusicScenario : public MenuScenarioTest {
protected:
    static bool Playing(int track) {
        auto* sound = Platform::Object::FindObjectOfType<Sound::SoundManager>(true);
        return sound && track < int(sound->musicSound.size()) && sound->musicSound[track].audioClip &&
               sound->musicSound[track].audioClip->isPlaying();
    }
};

TEST_F(MenuMusicScenario, TheMenuMusicPlaysOnceTheMainMenuFirstOpens) {
    ASSERT_NO_FATAL_FAILURE(startAsReturningPlayer());
    EXPECT_TRUE(Playing(1)) << "the menu music";
    EXPECT_FALSE(Playing(0)) << "the game music";
    // Later openings of the menu (each server-time fetch) leave it playing.
    GameManager::GameManager::OnStartMenu.raise();
    seconds(1.0);
    EXPECT_TRUE(Playing(1));
}

TEST_F(MenuMusicScenario, AStartStraightOnALevelPlaysTheGameMusicOnly) {
    Platform::PlayerPrefs::SetInt("gameCount", 1);
    signIn();
    ASSERT_NE(startOnLevel(3), nullptr);
    seconds(1.0);
    EXPECT_TRUE(Playing(0)) << "the game music";
    EXPECT_FALSE(Playing(1)) << "the menu music";
}

} // namespace
} // namespace Ostrel::Testing
