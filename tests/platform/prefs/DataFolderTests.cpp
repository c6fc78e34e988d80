// Where the player's data folder is, and its creation.

#include "platform/prefs/DataFolder.h"
#include "support/EngineTest.h"
#include "FileSizeLimit.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>

using namespace Ostrel::Platform;
using Ostrel::Testing::LogCapture;
using Ostrel::Testing::TempFolder;

namespace {

// Sets an environment variable (or unsets it, for nullopt) for one test.
class EnvVar {
public:
    // Keeps the old value first and then changes the variable, so that the destructor can put back
    // exactly what was there.
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string at once, because the pointer from getenv may no longer be valid
        // after the setenv or unsetenv below.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~EnvVar() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    // Empty when the variable was not set at all, which is not the same as set to an empty string:
    // the destructor then unsets it.
    std::optional<std::string> old_;
};

// The chosen data folder is shared by the whole process, so the destructor clears it; otherwise a
// later test would inherit a path inside this test's temporary folder.
class DataFolderTest : public ::testing::Test {
protected:
    DataFolderTest() { Log::SetEcho(false); }
    ~DataFolderTest() override {
        DataFolder::Set({});
        Log::SetEcho(true);
    }
    TempFolder folder{"ostrel-prefs"};
    LogCapture log;
};

TEST_F(DataFolderTest, TheDefaultFollowsTheXdgDataHomeAndIsCreated) {
    const auto home = folder.path() / "home";
    const auto xdg = folder.path() / "xdg";
    struct Case {
        const char* what;
        std::optional<std::string> xdgDataHome;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME set", xdg.string(), xdg / "ostrel"},
        {"XDG_DATA_HOME unset", std::nullopt, home / ".local/share/ostrel"},
        {"XDG_DATA_HOME empty", "", home / ".local/share/ostrel"},
        {"XDG_DATA_HOME relative", "relative/data", home / ".local/share/ostrel"},
    };
    // HOME points into the temporary folder too, so the rows that fall back to it create nothing
    // in the real home folder.
    EnvVar homeVar("HOME", home.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both roots go before each round, so a folder found afterwards was made by this round's
        // Get and not by an earlier one.
        std::filesystem::remove_all(home);
        std::filesystem::remove_all(xdg);
        EnvVar xdgVar("XDG_DATA_HOME", c.xdgDataHome);
        // Set comes after the variable has changed and clears the choice, so Get must work out the
        // default afresh instead of repeating the last round's answer.
        DataFolder::Set({});
        EXPECT_EQ(DataFolder::Get(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
    }
    EXPECT_EQ(log.count(LogType::Warning), 0);
}

TEST_F(DataFolderTest, AChosenFolderReplacesTheDefaultAndIsCreatedOnFirstGet) {
    const auto chosen = folder.path() / "a" / "b";
    DataFolder::Set(chosen);
    EXPECT_FALSE(std::filesystem::exists(chosen)) << "nothing happens before the first Get";
    EXPECT_EQ(DataFolder::Get(), chosen);
    EXPECT_TRUE(std::filesystem::is_directory(chosen));
}

// `--data-dir data` from the working folder: a bare name has no parent to
// make first, and the folder itself is still made.
TEST_F(DataFolderTest, AFolderNamedWithoutAParentIsMadeInTheWorkingFolder) {
    const auto before = std::filesystem::current_path();
    // The working folder belongs to the whole process. The results go into locals while it is
    // changed, and the old one is back before the checks run.
    std::filesystem::current_path(folder.path());
    DataFolder::Set("data");
    const std::optional<std::string> problem = DataFolder::Check();
    const bool made = std::filesystem::is_directory(folder.path() / "data");
    std::filesystem::current_path(before);
    EXPECT_FALSE(problem) << *problem;
    EXPECT_TRUE(made);
}

TEST_F(DataFolderTest, AFolderThatCannotBeCreatedIsLoggedOnceAndStillAnswered) {
    TempFolder::WriteFile(folder.path() / "file", "x");
    // A path below a regular file cannot be created even by root, so this test needs no check of
    // the user.
    const auto impossible = folder.path() / "file" / "data";
    DataFolder::Set(impossible);
    EXPECT_EQ(DataFolder::Get(), impossible);
    // The second Get must give the same answer without trying and logging again, which is why the
    // count below is 1 and not 2.
    EXPECT_EQ(DataFolder::Get(), impossible);
    EXPECT_EQ(log.count(LogType::Error, impossible.string()), 1);
}

// Pins a run that went on with a data folder it could never write to and
// kept nothing, exiting 0: the start-up check names the folder instead.
TEST_F(DataFolderTest, TheCheckAcceptsAUsableFolderAndNamesOneThatCannotHoldFiles) {
    TempFolder::WriteFile(folder.path() / "file", "x");
    std::filesystem::create_directory(folder.path() / "readonly");
    std::filesystem::permissions(folder.path() / "readonly",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    struct Case {
        const char* what;
        std::filesystem::path folder;
        const char* problem; // nothing for a usable folder
        bool needsNonRoot = false;
    };
    const Case cases[] = {
        {"a new folder", folder.path() / "new" / "data", nullptr},
        {"a file", folder.path() / "file", "is not a folder"},
        {"below a file", folder.path() / "file" / "data", "cannot create the data folder"},
        {"a folder without write permission", folder.path() / "readonly", "is not writable", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsNonRoot && ::geteuid() == 0) continue; // root writes into read-only folders
        // Check is called without a Get before it, so for the new folder it has to do the creating
        // itself.
        DataFolder::Set(c.folder);
        std::optional<std::string> problem = DataFolder::Check();
        if (!c.problem) {
            EXPECT_FALSE(problem) << *problem;
            EXPECT_TRUE(std::filesystem::is_directory(c.folder));
            EXPECT_TRUE(std::filesystem::is_empty(c.folder)) << "the probe file is removed again";
            continue;
        }
        // An ASSERT, since the lines below dereference the optional.
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
        EXPECT_NE(problem->find(c.folder.string()), std::string::npos) << *problem;
    }
}

} // namespace
