/*
 * Checks what the game is told about its build and the machine. The frame rate target is resolved
 * in steps: the value set by the game, else the configured one, else 60. The device model is read
 * from a text file, cleaned and shortened, with "Desktop" when nothing usable is left.
 */
#include "platform/device/AppConfig.h"
#include "platform/device/Application.h"
#include "platform/device/DeviceInfo.h"
#include "support/TempFolder.h"
#include "platform/device/Vibration.h"

#include <gtest/gtest.h>

using namespace Ostrel::Platform;
using Ostrel::Testing::TempFolder;

TEST(Application, ThisBuildIsADesktopWithoutAVibrator) {
    EXPECT_FALSE(Application::IsMobilePlatform());
    EXPECT_EQ(Application::Platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(Vibration::IsSupported());
    Vibration::Vibrate(30);   // harmless
    EXPECT_FALSE(Application::Version().empty());
}

TEST(Application, TheFrameRateTargetIsTheConfiguredOneUntilTheGameSetsIt) {
    AppConfig::SetForTests("app.targetFrameRate", 75);
    EXPECT_EQ(Application::TargetFrameRate(), 75);
    Application::SetTargetFrameRate(120);
    EXPECT_EQ(Application::TargetFrameRate(), 120);
    // Zero withdraws the game's own value, so the configured 75 applies again.
    Application::SetTargetFrameRate(0);
    EXPECT_EQ(Application::TargetFrameRate(), 75);
    // A nonsensical configured value falls back to 60.
    AppConfig::SetForTests("app.targetFrameRate", -5);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    // There is no fixture here to undo the configured value, so the test does it itself.
    AppConfig::ResetForTests();
}

TEST(DeviceInfo, TheModelIsTheFirmwareProductNameOrDesktop) {
    TempFolder folder;
    struct Row {
        const char* fileText;
        const char* model;
    };
    // Outer blanks and line ends are trimmed and control characters are dropped from the middle;
    // inner spaces stay.
    const Row rows[] = {
        {"Precision 5570\n", "Precision 5570"},
        {"  ThinkPad X1 Carbon Gen 9  \n", "ThinkPad X1 Carbon Gen 9"},
        {"\n", "Desktop"},
        {"", "Desktop"},
        {"Bad\x01Name\x7f\n", "BadName"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(DeviceInfo::ModelFrom(folder.write("product_name", row.fileText)), row.model) << row.fileText;
    }
    EXPECT_EQ(DeviceInfo::ModelFrom(folder / "missing"), "Desktop");
    // A name of 500 characters is cut to 128.
    EXPECT_EQ(DeviceInfo::ModelFrom(folder.write("product_name", std::string(500, 'x'))).size(), 128u);
    EXPECT_FALSE(DeviceInfo::Model().empty());
}
