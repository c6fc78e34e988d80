// Whole-file reads, crash-safe writes and keeping files aside.

#include "platform/prefs/AtomicFile.h"
#include "FileSizeLimit.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Testing::FileSizeLimit;
using Ostrel::Testing::TempFolder;

namespace {

// Checks AtomicFile against real files in a temporary folder, comparing the returned status, path
// or flag with what the folder then holds. Read carries its error text in its result, while Write,
// MoveAside and CopyAside fill a string the caller passes in. FileSizeLimit cuts a write off
// partway, so the tests can demand that the old target survives and that no half-written file
// stays in the listing.
TEST(AtomicFileTest, ReadTellsAMissingFileFromOneThatCannotBeRead) {
    TempFolder folder{"ostrel-prefs"};
    // The explicit length 3 keeps the NUL byte; built from the bare literal the string would end
    // at "x" and a read that stops at a zero byte would pass.
    TempFolder::WriteFile(folder.path() / "a", std::string("x\0y", 3));
    std::filesystem::create_directory(folder.path() / "dir");
    TempFolder::WriteFile(folder.path() / "plain", "p");

    auto read = AtomicFile::Read(folder.path() / "a");
    EXPECT_EQ(read.status, AtomicFile::ReadStatus::Read);
    EXPECT_EQ(read.bytes, std::string("x\0y", 3));
    EXPECT_EQ(AtomicFile::Read(folder.path() / "none").status, AtomicFile::ReadStatus::Missing);
    // "plain" is a regular file, so nothing can exist below it. The system reports that
    // differently from an absent name, yet it must count as Missing too.
    EXPECT_EQ(AtomicFile::Read(folder.path() / "plain" / "below").status, AtomicFile::ReadStatus::Missing);
    auto dir = AtomicFile::Read(folder.path() / "dir");
    EXPECT_EQ(dir.status, AtomicFile::ReadStatus::Failed);
    EXPECT_NE(dir.error.find((folder.path() / "dir").string()), std::string::npos);
}

TEST(AtomicFileTest, WriteReplacesTheTargetAndLeavesNothingElse) {
    TempFolder folder{"ostrel-prefs"};
    const auto target = folder.path() / "t.json";
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(target, "one", error)) << error;
    ASSERT_TRUE(AtomicFile::Write(target, "two", error)) << error;
    EXPECT_EQ(TempFolder::ReadFile(target), "two");
    // The whole folder is listed, so a temporary file left by either write would show up here.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"t.json"});
}

TEST(AtomicFileTest, AFailedWriteKeepsTheOldBytesAndSaysWhy) {
    TempFolder folder{"ostrel-prefs"};
    const auto target = folder.path() / "t.json";
    TempFolder::WriteFile(target, "old");
    std::string error;
    {
        // 100 bytes against a limit of 16, so the write fails after it may have begun. The block
        // lifts the limit again before the checks.
        FileSizeLimit limit(16);
        EXPECT_FALSE(AtomicFile::Write(target, std::string(100, 'n'), error));
    }
    EXPECT_EQ(TempFolder::ReadFile(target), "old");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"t.json"});
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;

    error.clear();
    EXPECT_FALSE(AtomicFile::Write(folder.path() / "missing" / "t.json", "x", error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST(AtomicFileTest, KeepingAsideNeverReplacesAnEarlierFile) {
    TempFolder folder{"ostrel-prefs"};
    const auto file = folder.path() / "p.json";
    std::string error;
    std::vector<std::string> names;
    // The first round gets the bare tag, the next two find it taken and get -1 and -2.
    for (const char* bytes : {"1", "2", "3"}) {
        TempFolder::WriteFile(file, bytes);
        auto aside = AtomicFile::MoveAside(file, "corrupt-T", error);
        ASSERT_FALSE(aside.empty()) << error;
        names.push_back(aside.filename());
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    // The last move left no file behind, so the bytes of the copy come from the argument. It
    // shares the numbering with the moves and gets -3.
    auto copy = AtomicFile::CopyAside(file, "4", "corrupt-T", error);
    ASSERT_FALSE(copy.empty()) << error;
    names.push_back(copy.filename());

    EXPECT_EQ(names, (std::vector<std::string>{"p.json.corrupt-T", "p.json.corrupt-T-1", "p.json.corrupt-T-2",
                                               "p.json.corrupt-T-3"}));
    EXPECT_EQ(TempFolder::ReadFile(folder.path() / "p.json.corrupt-T"), "1");
    EXPECT_EQ(TempFolder::ReadFile(folder.path() / "p.json.corrupt-T-2"), "3");
    EXPECT_EQ(TempFolder::ReadFile(folder.path() / "p.json.corrupt-T-3"), "4");
}

TEST(AtomicFileTest, KeepingAsideReportsWhatWentWrong) {
    TempFolder folder{"ostrel-prefs"};
    std::string error;
    EXPECT_TRUE(AtomicFile::MoveAside(folder.path() / "none", "tag", error).empty());
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    {
        FileSizeLimit limit(4);
        error.clear();
        EXPECT_TRUE(AtomicFile::CopyAside(folder.path() / "f", "too long", "tag", error).empty());
        EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    }
    EXPECT_TRUE(folder.names().empty()) << "a copy that failed is removed";
}

} // namespace
