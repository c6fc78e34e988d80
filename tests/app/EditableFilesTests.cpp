// The JSON files a player or a designer can edit, as the game reads them at
// start: each kind past the nesting limit or its size limit is refused with
// the file named, and the game goes on as it does for any corrupt file of
// that kind.

#include "board/LevelSO.h"
#include "platform/cloud/StoreSeed.h"
#include "platform/device/AppConfig.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/CaseName.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

namespace Ostrel::Testing {
namespace {

using namespace Platform;

// 80 KB of brackets: this in config.json crashed every start (the stack of
// the recursive document code overflowed).
std::string deeplyNested() { return std::string(40000, '[') + std::string(40000, ']'); }

// A valid JSON object one byte over `limit`.
std::string oversized(std::size_t limit) {
    const std::string frame = "{\"pad\":\"\"}";
    return "{\"pad\":\"" + std::string(limit + 1 - frame.size(), 'x') + "\"}";
}

// What reading a file of one kind told and left behind.
struct Outcome {
    std::string message;  // the error naming the file
    bool defaultsApply;   // the game goes on as without the file
    bool handledAsCorrupt; // the file kept as that kind keeps a corrupt one
};

struct FileKind {
    const char* name;
    const char* fileName;
    std::size_t limit;
    // Writes `text` as the file in `folder` and reads it as the game does.
    std::function<Outcome(const TempFolder& folder, const std::string& text)> read;
};

void PrintTo(const FileKind& kind, std::ostream* out) { *out << kind.name; }

const FileKind kKinds[] = {
    {"ConfigurationOverride", "config.json", AppConfig::kMaxFileBytes,
     [](const TempFolder& folder, const std::string& text) {
         LogCapture log;
         auto defaults = folder.write("game.json", R"({"net": {"totalTimeoutMs": 30000}})");
         auto overrides = folder.write("config.json", text);
         AppConfig::UseFilesForTests(defaults, overrides);
         Outcome outcome{};
         for (const auto& message : log.messages())
             if (message.type == LogType::Error) outcome.message += message.text;
         outcome.defaultsApply = AppConfig::Int("net.totalTimeoutMs") == 30000;
         // A broken override is left on disk as it is.
         outcome.handledAsCorrupt = TempFolder::ReadFile(overrides) == text;
         AppConfig::ResetForTests();
         return outcome;
     }},
    {"Preferences", "prefs.json", PlayerPrefs::kMaxFileBytes,
     [](const TempFolder& folder, const std::string& text) {
         LogCapture log;
         DataFolder::Set(folder.path());
         folder.write("prefs.json", text);
         PlayerPrefs::Reset();
         Outcome outcome{};
         outcome.defaultsApply = PlayerPrefs::GetInt("gameCount", -1) == -1;
         for (const auto& message : log.messages())
             if (message.type == LogType::Error) outcome.message += message.text;
         // A corrupt preferences file is moved aside whole.
         const auto aside = folder.names("prefs.json.corrupt-");
         outcome.handledAsCorrupt = aside.size() == 1 && !std::filesystem::exists(folder / "prefs.json") &&
                                    TempFolder::ReadFile(folder / aside[0]) == text;
         PlayerPrefs::Reset();
         DataFolder::Set({});
         return outcome;
     }},
    {"StoreSeed", "levels.json", StoreSeed::kMaxFileBytes,
     [](const TempFolder& folder, const std::string& text) {
         folder.write("levels.json", text);
         StoreSeed::Result result = StoreSeed::Load(folder.path());
         // A broken seed folder seeds nothing at all.
         return Outcome{result.error, result.documents.empty(), !result.ok()};
     }},
    {"LevelFile", "level001.json", LevelSO::kMaxFileBytes,
     [](const TempFolder& folder, const std::string& text) {
         std::string error;
         auto level = LevelSO::Load(folder.write("level001.json", text), &error);
         // A broken level file is left out.
         return Outcome{error, level == nullptr, level == nullptr};
     }},
};

class EditableFileTest : public ::testing::TestWithParam<FileKind> {};

TEST_P(EditableFileTest, NestedTooDeepOrOverItsSizeIsRefusedWithTheFileNamed) {
    const FileKind& kind = GetParam();
    struct Attack {
        const char* what;
        std::string text;
        const char* reason;
    };
    const Attack attacks[] = {
        {"deeply nested", deeplyNested(), "nested deeper than 64 levels"},
        {"one byte over the limit", oversized(kind.limit), "larger than"},
    };
    for (const Attack& attack : attacks) {
        SCOPED_TRACE(attack.what);
        TempFolder folder{"ostrel-editable"};
        Outcome outcome = kind.read(folder, attack.text);
        EXPECT_NE(outcome.message.find(kind.fileName), std::string::npos) << outcome.message;
        EXPECT_NE(outcome.message.find(attack.reason), std::string::npos) << outcome.message;
        EXPECT_TRUE(outcome.defaultsApply);
        EXPECT_TRUE(outcome.handledAsCorrupt);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EditableFileTest, ::testing::ValuesIn(kKinds), CaseNames(&FileKind::name));

} // namespace
} // namespace Ostrel::Testing
