// The game-services start: begun when the object is created, reported in
// the log, waited for by nobody.

#include "foundation/GameInitializer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Task.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

using Ostrel::Platform::GameObject;
using Ostrel::Platform::LogType;
using Ostrel::Platform::Task;
using Ostrel::Platform::TaskSource;
using Ostrel::Testing::EngineTest;

namespace {

using GameInitializerTest = EngineTest;

TEST_F(GameInitializerTest, TheStandInStartsAtCreationAndReportsSuccessLater) {
    GameObject::Create("GameInitializer")->AddComponent<GameInitializer>();
    EXPECT_EQ(log.count(LogType::Info, "local stand-in"), 1);
    EXPECT_EQ(log.count(LogType::Info, "initialized successfully"), 0);

    driver.advance(3);
    EXPECT_EQ(log.count(LogType::Info, "Game services initialized successfully."), 1);
    EXPECT_EQ(log.count(LogType::Error), 0);
}

TEST_F(GameInitializerTest, AFailureIsLoggedWithItsMessageAndNothingElseHappens) {
    TaskSource<void> source;
    int starts = 0;
    GameObject* holder = GameObject::Create("GameInitializer");
    holder->SetActive(false);
    holder->AddComponent<GameInitializer>()->setInitialize([&] {
        ++starts;
        return source.GetTask();
    });
    holder->SetActive(true);
    EXPECT_EQ(starts, 1);

    // Still pending: frames go on without it.
    driver.advance(5);
    EXPECT_EQ(log.count(LogType::Info, "Game services"), 0);
    EXPECT_EQ(log.count(LogType::Error), 0);

    source.SetError("service unreachable");
    driver.advance(3);
    EXPECT_EQ(log.count(LogType::Error, "Game services initialization failed: service unreachable"), 1);
    EXPECT_EQ(log.count(LogType::Info, "initialized successfully"), 0);
    // Deactivating and activating again does not start it a second time.
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_EQ(starts, 1);
}

} // namespace
