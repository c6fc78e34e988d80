// A localised string hands its text to its listeners when the text may have changed.

#include "platform/text/LocalizationSettings.h"
#include "platform/text/LocalizedString.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Testing::EngineTest;

namespace {

// Drives a localised string through the static LocalizationSettings, whose selected locale is
// shared by the whole process, so the fixture sets it to "en" before each test body runs. A string
// holding listeners has one handler on SelectedLocaleChanged. A locale change reaches the string
// through that handler and the string passes its new text on to its listeners. The tests read the
// text the listeners collected and count the handlers to see when the string attaches and
// detaches.
class LocalizedStringTest : public EngineTest {
protected:
    LocalizedStringTest() { LocalizationSettings::SetSelectedLocale("en"); }
};

TEST_F(LocalizedStringTest, AListenerHearsTheTextAtOnceAndAtEveryChange) {
    LocalizedString level("UI", "level");
    level.SetArguments(3);
    std::vector<std::string> heard;
    const auto id = level.AddStringChanged([&](const std::string& text) { heard.push_back(text); });
    EXPECT_EQ(heard, (std::vector<std::string>{"Level 3"}));

    LocalizationSettings::SetSelectedLocale("tr");
    level.SetArguments(4);
    // A refresh calls the listeners even when the text is the same, which is why "Seviye 4" stands
    // twice in the expected list.
    level.RefreshString();
    level.SetReference("UI", "play");
    EXPECT_EQ(heard, (std::vector<std::string>{"Level 3", "Seviye 3", "Seviye 4", "Seviye 4", "Oyna"}));

    level.RemoveStringChanged(id);
    LocalizationSettings::SetSelectedLocale("en");
    EXPECT_EQ(heard.size(), 5u);
    // Without listeners the string still resolves its text when asked, here in the locale chosen
    // after the removal.
    EXPECT_EQ(level.GetLocalizedString(), "Play");
}

TEST_F(LocalizedStringTest, ACopyKeepsTheReferenceButNotTheListeners) {
    LocalizedString original("UI", "level");
    original.SetArguments(9);
    int heard = 0;
    original.AddStringChanged([&](const std::string&) { ++heard; });
    // Counted after the original attached its handler, so a copy that attached one of its own
    // would show as one more.
    const std::size_t attached = LocalizationSettings::SelectedLocaleChanged.handlerCount();

    LocalizedString copy(original);
    EXPECT_EQ(copy.GetLocalizedString(), "Level 9");
    EXPECT_FALSE(copy.hasStringChanged());
    EXPECT_EQ(LocalizationSettings::SelectedLocaleChanged.handlerCount(), attached);
    copy.SetArguments(10);
    // The single call is the one made when the listener was added.
    EXPECT_EQ(heard, 1) << "the copy's change must not reach the original's listener";
}

TEST_F(LocalizedStringTest, AStringThatGoesAwayStopsListeningToLocaleChanges) {
    // Compared as a difference, so handlers attached elsewhere do not disturb the test.
    const std::size_t before = LocalizationSettings::SelectedLocaleChanged.handlerCount();
    {
        auto text = std::make_unique<LocalizedString>("UI", "play");
        text->AddStringChanged([](const std::string&) {});
        EXPECT_EQ(LocalizationSettings::SelectedLocaleChanged.handlerCount(), before + 1);
    }
    EXPECT_EQ(LocalizationSettings::SelectedLocaleChanged.handlerCount(), before);
    LocalizationSettings::SetSelectedLocale("tr"); // must not reach the destroyed string
}

TEST_F(LocalizedStringTest, AListenerMayRemoveItselfWhileBeingCalled) {
    LocalizedString text("UI", "play");
    std::vector<std::string> first, second;
    // Declared ahead of the listener and captured by reference: the first call comes from inside
    // AddStringChanged, before the id is assigned. The removal therefore waits for the second
    // call.
    std::uint64_t firstId = 0;
    firstId = text.AddStringChanged([&](const std::string& t) {
        first.push_back(t);
        if (first.size() == 2) text.RemoveStringChanged(firstId);
    });
    text.AddStringChanged([&](const std::string& t) { second.push_back(t); });
    LocalizationSettings::SetSelectedLocale("tr");
    LocalizationSettings::SetSelectedLocale("en");
    EXPECT_EQ(first, (std::vector<std::string>{"Play", "Oyna"}));
    // The second listener still gets "Oyna" in the round in which the first one removes itself, so
    // the removal must not make the loop skip a neighbour.
    EXPECT_EQ(second, (std::vector<std::string>{"Play", "Oyna", "Play"}));
}

} // namespace
