/*
 * Checks how SystemLocale turns a locale name into a language and a display name, and which
 * environment variable supplies that name. The first test passes names in directly. The second
 * rewrites the process environment, so it saves the three variables first and restores them at the
 * end.
 */
#include "platform/device/SystemLocale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace Ostrel::Platform;

TEST(SystemLocale, LocaleNamesGiveTheLanguageAndTheCultureDisplayName) {
    struct Row {
        const char* locale;
        SystemLanguage language;
        const char* displayName;
    };
    // The encoding after the dot and the modifier after the at sign have no effect, and a hyphen
    // works like an underscore. A region without a known name is shown by its code, as in "German
    // (LI)", while an unknown language gives no display name.
    const Row rows[] = {
        {"en_US.UTF-8", SystemLanguage::English, "English (United States)"},
        {"en_GB", SystemLanguage::English, "English (United Kingdom)"},
        {"de_DE.UTF-8", SystemLanguage::German, "German (Germany)"},
        {"de_AT.ISO-8859-1@euro", SystemLanguage::German, "German (Austria)"},
        {"fr_FR.UTF-8", SystemLanguage::French, "French (France)"},
        {"it_IT", SystemLanguage::Italian, "Italian (Italy)"},
        {"ja_JP.UTF-8", SystemLanguage::Japanese, "Japanese (Japan)"},
        {"pl_PL.UTF-8", SystemLanguage::Polish, "Polish (Poland)"},
        {"pt_BR.UTF-8", SystemLanguage::Portuguese, "Portuguese (Brazil)"},
        {"es_MX", SystemLanguage::Spanish, "Spanish (Mexico)"},
        {"tr_TR.UTF-8", SystemLanguage::Turkish, "Turkish (Türkiye)"},
        {"nl_NL.UTF-8", SystemLanguage::Dutch, "Dutch (Netherlands)"},
        {"zh_CN.GB2312", SystemLanguage::Chinese, "Chinese (China)"},
        {"fr", SystemLanguage::French, "French"},
        {"en-US", SystemLanguage::English, "English (United States)"},
        {"de_LI", SystemLanguage::German, "German (LI)"},
        {"C", SystemLanguage::English, ""},
        {"C.UTF-8", SystemLanguage::English, ""},
        {"POSIX", SystemLanguage::English, ""},
        {"", SystemLanguage::English, ""},
        {"xx_YY.UTF-8", SystemLanguage::Unknown, ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(SystemLocale::LanguageOf(row.locale), row.language) << row.locale;
        EXPECT_EQ(SystemLocale::DisplayNameOf(row.locale), row.displayName) << row.locale;
    }
}

TEST(SystemLocale, LcAllThenLcMessagesThenLangDecide) {
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The text is copied because setenv may invalidate the pointer from getenv. An empty
        // optional means the variable was not set, which differs from set but empty.
        saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }
    // All three are overwritten each time, so the locale of the machine running the test cannot
    // leak into a case.
    auto set = [](const char* all, const char* messages, const char* lang) {
        setenv("LC_ALL", all, 1);
        setenv("LC_MESSAGES", messages, 1);
        setenv("LANG", lang, 1);
    };

    set("", "", "de_DE.UTF-8");
    EXPECT_EQ(SystemLocale::Language(), SystemLanguage::German);
    EXPECT_EQ(SystemLocale::CultureDisplayName(), "German (Germany)");
    // The encoding is cut off: de_DE.UTF-8 gives de_DE.
    EXPECT_EQ(SystemLocale::LocaleName(), "de_DE");

    set("", "ja_JP.UTF-8", "de_DE.UTF-8");
    EXPECT_EQ(SystemLocale::Language(), SystemLanguage::Japanese);

    set("tr_TR.UTF-8", "ja_JP.UTF-8", "de_DE.UTF-8");
    EXPECT_EQ(SystemLocale::Language(), SystemLanguage::Turkish);

    set("", "", "");
    EXPECT_EQ(SystemLocale::Language(), SystemLanguage::English);
    EXPECT_EQ(SystemLocale::CultureDisplayName(), "");
    EXPECT_EQ(SystemLocale::LocaleName(), "C");

    for (const auto& s : saved) {
        // A variable that was absent before is removed again, not left behind as an empty one.
        if (s.value) setenv(s.name, s.value->c_str(), 1);
        else unsetenv(s.name);
    }
}
