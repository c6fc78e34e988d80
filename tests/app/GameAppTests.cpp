// The game's entry refusing what it cannot use before the game starts: input
// scripts that are no regular file or too large, and data folders it cannot
// write to.

#include "app/GameApp.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/DataFolder.h"
#include "support/CaseName.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

namespace Ostrel::Testing {
namespace {

namespace fs = std::filesystem;
using App::CommandLine;
using App::GameApp;

struct Refusal {
    const char* name;
    // Fills the options with what is to be refused, in `folder`.
    std::function<void(const TempFolder& folder, CommandLine& options)> arrange;
    int code;
    std::string message; // a fragment of what stderr says
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class GameAppTest : public ::testing::TestWithParam<Refusal> {
protected:
    ~GameAppTest() override { Platform::DataFolder::Set({}); }
    TempFolder folder{"ostrel-app"};
};

// A path of more than 300 characters to a folder, to see it cut in messages.
fs::path longFolderPath(const TempFolder& folder) {
    fs::path path = folder.path();
    for (int i = 0; i < 6; ++i) path /= std::string(50, char('a' + i));
    fs::create_directories(path);
    return path;
}

const Refusal kRefusals[] = {
    // A folder read as an empty script and the run went on.
    {"InputIsAFolder",
     [](const TempFolder& folder, CommandLine& options) {
         fs::create_directory(folder / "script");
         options.inputFile = (folder / "script").string();
     },
     2, "refused: not a regular file (a folder)"},
    // A device: /dev/zero is the same kind and grew memory without bound;
    // /dev/null is used here since the unmended game would read /dev/zero for ever.
    {"InputIsADevice", [](const TempFolder&, CommandLine& options) { options.inputFile = "/dev/null"; }, 2,
     "input script /dev/null refused: not a regular file (a device)"},
    {"InputIsOverTheLimit",
     [](const TempFolder& folder, CommandLine& options) {
         // Comment lines only: valid, but one byte past the limit.
         std::string text;
         while (text.size() < Platform::ScriptedInput::kMaxFileBytes) text += "# a comment line of a script\n";
         text.resize(Platform::ScriptedInput::kMaxFileBytes + 1, '#');
         options.inputFile = folder.write("large.txt", text).string();
     },
     2, "large.txt refused: larger than 4 MiB"},
    {"InputPathIsCutInTheMessage",
     [](const TempFolder& folder, CommandLine& options) { options.inputFile = longFolderPath(folder).string(); }, 2,
     "...eeeeeeee/" + std::string(50, 'f') + " refused"},
    // A file as the data folder: the game ran, kept nothing and exited 0.
    {"DataFolderIsAFile",
     [](const TempFolder& folder, CommandLine& options) { options.dataDir = folder.write("data", "x").string(); }, 1,
     "data is not a folder"},
};

TEST_P(GameAppTest, RefusesBeforeTheGameStartsWithACodeAndAMessage) {
    CommandLine options;
    options.headless = true;
    options.frames = 1;
    options.dataDir = (folder / "data-ok").string();
    GetParam().arrange(folder, options);
    ::testing::internal::CaptureStderr();
    const int code = GameApp(options).Run();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, GetParam().code) << said;
    EXPECT_NE(said.find(GetParam().message), std::string::npos) << said;
    // Every line readable, however long the refused path.
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 200u) << line;
}

INSTANTIATE_TEST_SUITE_P(Inputs, GameAppTest, ::testing::ValuesIn(kRefusals), CaseNames(&Refusal::name));

TEST(GameAppDataFolder, AFolderWithoutWritePermissionIsRefused) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TempFolder folder{"ostrel-app"};
    fs::create_directory(folder / "data");
    fs::permissions(folder / "data", fs::perms::owner_read | fs::perms::owner_exec);
    CommandLine options;
    options.headless = true;
    options.frames = 1;
    options.dataDir = (folder / "data").string();
    ::testing::internal::CaptureStderr();
    const int code = GameApp(options).Run();
    const std::string said = ::testing::internal::GetCapturedStderr();
    Platform::DataFolder::Set({});
    EXPECT_EQ(code, 1);
    EXPECT_NE(said.find("is not writable"), std::string::npos) << said;
}

} // namespace
} // namespace Ostrel::Testing
