/*
 * Checks that only well-formed https addresses are opened, and how the program that opens them is
 * started. The fixture replaces the launcher with one that records each argument list, so the
 * address tests start no real program. An address is first checked, then handed to the launcher,
 * and a refusal or failed start is logged as an error and returned as false. The ProcessLauncher
 * test at the end does start a real process.
 */
#include "platform/device/ExternalUrl.h"
#include "support/LogCapture.h"
#include "platform/device/ProcessLauncher.h"

#include <gtest/gtest.h>

using namespace Ostrel::Platform;
using Ostrel::Testing::LogCapture;

namespace {

class ExternalUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ExternalUrl::SetLauncherForTests([this](const std::vector<std::string>& argv, std::string* error) {
            launches.push_back(argv);
            // The error pointer may be null, so it is checked before the text is written.
            if (!launcherWorks && error) *error = "xdg-open: not found";
            return launcherWorks;
        });
    }
    // The launcher holds a pointer to this fixture, so it must be taken out before the fixture is
    // destroyed.
    void TearDown() override { ExternalUrl::SetLauncherForTests(nullptr); }

    std::vector<std::vector<std::string>> launches;
    // Read at each launch, so a test can change it after SetUp has installed the launcher.
    bool launcherWorks = true;
    LogCapture log;
};

} // namespace

TEST_F(ExternalUrlTest, AnythingButAnHttpsWebAddressIsRefusedAndNothingIsStarted) {
    // Covers other schemes, missing hosts, blanks and control characters, and extra characters
    // before the scheme. A port or a user name alone does not count as a host.
    const char* refused[] = {
        "",
        "http://example.com/store",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.com",
        "https:/example.com",
        "https://",
        "https:///path",
        "https://:443/path",
        "https://user@/path",
        "https://exa mple.com",
        "https://example.com/\n--help",
        "https://example.com/\tx",
        "-https://example.com",
        " https://example.com",
        "httpsx://example.com",
    };
    for (const char* url : refused) {
        EXPECT_FALSE(ExternalUrl::IsAllowed(url)) << url;
        EXPECT_FALSE(ExternalUrl::Open(url)) << url;
    }
    EXPECT_TRUE(launches.empty());
    // Each address goes through both IsAllowed and Open but adds only one error: 16 addresses, 16
    // errors.
    EXPECT_EQ(log.count(LogType::Error), static_cast<int>(std::size(refused)));
}

TEST_F(ExternalUrlTest, AnHttpsAddressGoesToXdgOpenAsItsOneArgument) {
    // The scheme and host may be in capitals, and a port and query are allowed. The text is passed
    // on exactly as given.
    const std::string urls[] = {
        "https://store.example.com/app?id=ostrel&hl=tr",
        "HTTPS://Example.com",
        "https://example.com:8443/a;b&c|d$(e)`f`",
    };
    for (const auto& url : urls) {
        EXPECT_TRUE(ExternalUrl::IsAllowed(url)) << url;
        EXPECT_TRUE(ExternalUrl::Open(url)) << url;
        ASSERT_FALSE(launches.empty());
        // No shell: the address, metacharacters and all, is one argv entry.
        EXPECT_EQ(launches.back(), (std::vector<std::string>{"xdg-open", url}));
    }
    EXPECT_EQ(log.count(LogType::Error), 0);
}

TEST_F(ExternalUrlTest, ALaunchThatFailsIsLoggedAndReported) {
    launcherWorks = false;
    EXPECT_FALSE(ExternalUrl::Open("https://example.com"));
    // The launcher was asked once: a failed start is not tried again.
    EXPECT_EQ(launches.size(), 1u);
    EXPECT_EQ(log.count(LogType::Error), 1);
    EXPECT_TRUE(log.anyContains("xdg-open: not found"));
}

TEST(ProcessLauncher, StartsProgramsFromThePathAndReportsOnesThatCannotStart) {
    std::string error;
    EXPECT_TRUE(ProcessLauncher::IsOnPath("true"));
    EXPECT_TRUE(ProcessLauncher::Spawn({"true"}, &error)) << error;
    EXPECT_FALSE(ProcessLauncher::IsOnPath("ostrel-no-such-program"));
    EXPECT_FALSE(ProcessLauncher::Spawn({"ostrel-no-such-program", "x"}, &error));
    EXPECT_NE(error.find("ostrel-no-such-program"), std::string::npos);
    // An empty argument list names no program, so it is refused.
    EXPECT_FALSE(ProcessLauncher::Spawn({}, &error));
    // A name with a slash is not a PATH lookup.
    EXPECT_FALSE(ProcessLauncher::IsOnPath("/bin/true"));
}
