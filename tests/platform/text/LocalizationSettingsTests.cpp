// The string tables, the locale selection, lookups with fallback and the
// system language.

#include "platform/core/Routine.h"
#include "platform/device/AssetFolder.h"
#include "platform/text/LocaleStrings.h"
#include "platform/text/LocalizationSettings.h"
#include "support/EngineTest.h"
#include "support/EventSpy.h"
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Testing::EngineTest;
using Ostrel::Testing::EventSpy;
using Ostrel::Testing::Environment;
using Ostrel::Testing::ScopedEnvironment;
using Ostrel::Testing::TableFolder;

namespace {

// Checks how string tables are loaded, how a locale is selected and how a lookup finds its text.
// Most tests write small tables to a folder and load them into the shared LocalizationSettings,
// then select a locale and look up entries: the selected locale is tried first, then English, then
// the key itself is the answer. Others use the shipped tables or follow initialisation over
// frames. Tests of the engine's start set the environment first and build the Engine afterwards,
// because the starting locale is chosen then.
const char* englishTable = R"({
  "name": "English",
  "tables": {
    "UI": { "play": "Play", "level": "Level {0}", "score": "{0} of {1}", "onlyEnglish": "Only English" }
  }
})";
// The empty "onlyEnglish" has to count as missing, and "score" names its arguments in reverse
// order to show that they are placed by number.
const char* turkishTable = R"({
  "name": "Turkish", "nativeName": "Türkçe",
  "tables": {
    "UI": { "play": "Oyna", "level": "Seviye {0}", "score": "{1} içinde {0}", "onlyEnglish": "" }
  }
})";
// Has a single entry, so other lookups in German must fall back.
const char* germanTable = R"({ "name": "German", "tables": { "UI": { "play": "Spielen" } } })";

// Every test starts from an environment that names no language, so the
// machine's own locale does not choose for it.
class LocalizationTest : public EngineTest {
protected:
    ScopedEnvironment environment{{{"LANGUAGE", std::nullopt},
                                   {"LC_ALL", std::nullopt},
                                   {"LC_MESSAGES", std::nullopt},
                                   {"LANG", std::nullopt}}};

    // Writes the files before loading them. It selects no locale, so each test picks its own.
    void useFixtureTables() {
        folder.write("en.json", englishTable);
        folder.write("tr.json", turkishTable);
        folder.write("de.json", germanTable);
        LocalizationSettings::Instance().loadFrom(folder.path());
    }

    TableFolder folder;
};

// Its coroutine waits for initialisation and then sets the flag, which shows the test whether
// waiters are woken.
struct Waiter : Component {
    bool resumed = false;
    Routine WaitForTables() {
        co_await LocalizationSettings::InitializationOperation();
        resumed = true;
    }
};

TEST_F(LocalizationTest, TheShippedTablesLoadAndEveryEntryHasAnEnglishFallback) {
    const auto& locales = LocalizationSettings::AvailableLocales();
    ASSERT_NE(locales.GetLocale("en"), nullptr);
    ASSERT_NE(locales.GetLocale("tr"), nullptr);
    EXPECT_EQ(locales.GetLocale("tr")->name, "Turkish");
    EXPECT_EQ(locales.GetLocale("tr")->nativeName, "Türkçe");
    EXPECT_EQ(log.count(LogType::Error), 0);

    // An entry only some locale has would show its key to English players.
    std::string error;
    // English is read directly from its file, because a normal lookup would hide a missing entry
    // behind its fallback.
    auto english = LocaleStrings::Load(AssetFolder::Path("strings/en.json"), error);
    ASSERT_TRUE(english) << error;
    // The check goes one way: an entry that only English has is fine, since other locales fall
    // back to it.
    for (const Locale& locale : locales) {
        auto strings = LocaleStrings::Load(AssetFolder::Path("strings/" + locale.code + ".json"), error);
        ASSERT_TRUE(strings) << error;
        for (const auto& table : strings->tableNames()) {
            for (const auto& entry : strings->entryNames(table)) {
                EXPECT_NE(english->find(table, entry), nullptr) << locale.code << ": " << table << "/" << entry;
            }
        }
    }
}

TEST_F(LocalizationTest, InitialisationCompletesOnALaterFrameAndWaitersResume) {
    Task<void> init = LocalizationSettings::InitializationOperation();
    EXPECT_FALSE(init.IsCompleted());
    EXPECT_FALSE(LocalizationSettings::IsInitialized());
    auto* waiter = GameObject::Create("waiter")->AddComponent<Waiter>();
    // The coroutine runs up to its co_await and suspends there, as no frame has completed the
    // initialisation yet.
    waiter->StartCoroutine(waiter->WaitForTables());
    EXPECT_FALSE(waiter->resumed);

    driver.advance(1);
    EXPECT_TRUE(init.IsSucceeded());
    EXPECT_TRUE(LocalizationSettings::IsInitialized());
    // Gives the waiter one more frame; the test does not fix on which of the two it resumes.
    driver.advance(1);
    EXPECT_TRUE(waiter->resumed);
}

TEST_F(LocalizationTest, LookupFallsBackToEnglishAndThenToTheKey) {
    useFixtureTables();
    struct Row {
        const char* locale;
        const char* table;
        const char* entry;
        std::vector<std::string> arguments;
        const char* expected;
    };
    // With arguments 3 and 10, the Turkish "{1} içinde {0}" gives "10 içinde 3" and the English
    // "{0} of {1}" gives "3 of 10". A missing table behaves like a missing entry: the key comes
    // back without the table's name.
    const Row rows[] = {
        {"tr", "UI", "play", {}, "Oyna"},
        {"tr", "UI", "onlyEnglish", {}, "Only English"}, // empty in Turkish
        {"tr", "UI", "missing", {}, "missing"},
        {"tr", "Nowhere", "play", {}, "play"},
        {"tr", "UI", "score", {"3", "10"}, "10 içinde 3"},
        {"de", "UI", "play", {}, "Spielen"},
        {"de", "UI", "level", {"7"}, "Level 7"}, // English wording, German arguments
        {"en", "UI", "score", {"3", "10"}, "3 of 10"},
    };
    for (const Row& row : rows) {
        LocalizationSettings::SetSelectedLocale(row.locale);
        EXPECT_EQ(LocalizationSettings::GetLocalizedString(row.table, row.entry, row.arguments), row.expected)
            << row.locale << " " << row.table << "/" << row.entry;
    }
}

TEST_F(LocalizationTest, AMissingEntryIsReportedOncePerLocale) {
    useFixtureTables();
    LocalizationSettings::SetSelectedLocale("tr");
    // Three lookups of the same key give one warning, so a text looked up every frame does not
    // flood the log.
    for (int i = 0; i < 3; ++i) LocalizationSettings::GetLocalizedString("UI", "missing");
    EXPECT_EQ(log.count(LogType::Warning, "'missing'"), 1);
    // The missing key is remembered per locale, so German reports it anew and the total becomes 2.
    LocalizationSettings::SetSelectedLocale("de");
    LocalizationSettings::GetLocalizedString("UI", "missing");
    EXPECT_EQ(log.count(LogType::Warning, "'missing'"), 2);
}

TEST_F(LocalizationTest, SelectingALocaleRaisesTheChangedEventOncePerChange) {
    useFixtureTables();
    // Selected before the spy exists, so this change is not counted and the starting point is
    // known.
    LocalizationSettings::SetSelectedLocale("en");
    EventSpy spy(LocalizationSettings::SelectedLocaleChanged);

    LocalizationSettings::SetSelectedLocale("tr");
    ASSERT_EQ(spy.count(), 1u);
    EXPECT_EQ(std::get<0>(spy.last()).code, "tr");
    LocalizationSettings::SetSelectedLocale("tr");
    EXPECT_EQ(spy.count(), 1u) << "the same locale again is no change";

    LocalizationSettings::SetSelectedLocale("xx");
    // The cast selects the pointer overload, as a bare nullptr could also match one that takes
    // text.
    LocalizationSettings::SetSelectedLocale(static_cast<const Locale*>(nullptr));
    // A well-formed Locale that is not among the available ones is refused just like an unknown
    // code.
    const Locale stranger{"zz", "Nowhere", "Nowhere"};
    LocalizationSettings::SetSelectedLocale(&stranger);
    EXPECT_EQ(spy.count(), 1u);
    EXPECT_EQ(LocalizationSettings::SelectedLocale()->code, "tr");
    // Three selections were refused, but only two of them log this warning.
    EXPECT_EQ(log.count(LogType::Warning, "not available"), 2);

    LocalizationSettings::SetSelectedLocale(LocalizationSettings::AvailableLocales().GetLocale("en"));
    EXPECT_EQ(spy.count(), 2u);
    EXPECT_EQ(LocalizationSettings::SelectedLocale()->name, "English");
}

TEST_F(LocalizationTest, TheSystemLanguageComesFromTheEnvironmentInItsOrder) {
    struct Row {
        Environment environment;
        const char* expected;
    };
    // LANGUAGE comes before LC_ALL, and both LC_ALL and LC_MESSAGES come before LANG. Of a list
    // such as "tr:de" the first code is taken, and whatever follows "_", "." or "@" is cut off:
    // "pt_BR.UTF-8" gives "pt". An empty LANGUAGE is passed over, "ES" is lowered to "es", and "C"
    // or "POSIX" names no language.
    const Row rows[] = {
        {{{"LANGUAGE", "tr:de"}, {"LC_ALL", "fr_FR.UTF-8"}}, "tr"},
        {{{"LC_ALL", "de_DE.UTF-8"}, {"LANG", "fr_FR"}}, "de"},
        {{{"LC_MESSAGES", "pt_BR.UTF-8"}, {"LANG", "fr_FR"}}, "pt"},
        {{{"LANG", "ja_JP.eucJP"}}, "ja"},
        {{{"LANG", "it_IT@euro"}, {"LANGUAGE", ""}}, "it"},
        {{{"LANG", "ES"}}, "es"},
        {{{"LANG", "C"}}, ""},
        {{{"LC_ALL", "POSIX"}, {"LANG", "tr_TR"}}, ""}, // the first that is set decides
        {{}, ""},
    };
    for (const Row& row : rows) {
        // Scoped to one pass of the loop, so a row's variables do not carry over into the next.
        ScopedEnvironment env(row.environment);
        EXPECT_EQ(LocalizationSettings::SystemLanguageCode(), row.expected);
    }
}

TEST_F(LocalizationTest, ABrokenTableIsLeftOutWithAnErrorAndTheOthersLoad) {
    folder.write("en.json", englishTable);
    // The JSON breaks off, so the whole locale is left out.
    folder.write("tr.json", "{ \"tables\": { \"UI\": ");
    // This file is valid JSON with one number where text belongs: only "play" is dropped, with an
    // error naming it, and "ok" stays usable.
    folder.write("de.json", R"({ "tables": { "UI": { "play": 5, "ok": "Gut" } } })");
    // Not a .json file, so it adds neither a locale nor an error; the size of 2 below is English
    // and German.
    folder.write("notes.txt", "not a table");
    LocalizationSettings::Instance().loadFrom(folder.path());

    const auto& locales = LocalizationSettings::AvailableLocales();
    EXPECT_EQ(locales.size(), 2u);
    EXPECT_EQ(locales.GetLocale("tr"), nullptr);
    EXPECT_EQ(log.count(LogType::Error, "tr.json"), 1);
    EXPECT_EQ(log.count(LogType::Error, "UI/play"), 1);
    LocalizationSettings::SetSelectedLocale("de");
    EXPECT_EQ(LocalizationSettings::GetLocalizedString("UI", "ok"), "Gut");
    // The dropped German entry is treated as missing, so the English text answers.
    EXPECT_EQ(LocalizationSettings::GetLocalizedString("UI", "play"), "Play");
    EXPECT_EQ(locales.GetLocale("de")->name, "de") << "a table without a name is named by its code";
}

// The engine's own start-up reads the environment: these tests make their engine themselves.
class LocalizationStartTest : public ::testing::Test {
protected:
    // Some of these tests provoke errors on purpose, so the console echo is off until the
    // destructor turns it on again.
    LocalizationStartTest() { Log::SetEcho(false); }
    ~LocalizationStartTest() override { Log::SetEcho(true); }

    // Cleared before a test body builds its Engine, so only the variables a test sets can choose
    // the language.
    ScopedEnvironment environment{{{"LANGUAGE", std::nullopt},
                                   {"LC_ALL", std::nullopt},
                                   {"LC_MESSAGES", std::nullopt},
                                   {"LANG", std::nullopt}}};
    Ostrel::Testing::LogCapture log;
};

TEST_F(LocalizationStartTest, TheStartingLocaleIsTheSystemLanguageWhenItExists) {
    struct Row {
        const char* lang;
        const char* expected;
    };
    // Swedish has no table and "C" names no language, so both start in English.
    for (const Row& row : {Row{"tr_TR.UTF-8", "tr"}, Row{"sv_SE.UTF-8", "en"}, Row{"C", "en"}}) {
        ScopedEnvironment env(Environment{{"LANG", row.lang}});
        // Built inside the loop and after the environment is set, since each row needs a fresh
        // start-up.
        Engine engine({.seed = 1});
        ASSERT_NE(LocalizationSettings::SelectedLocale(), nullptr);
        EXPECT_EQ(LocalizationSettings::SelectedLocale()->code, row.expected) << row.lang;
    }
}

TEST_F(LocalizationStartTest, WithNoTablesAtAllInitialisationFailsAndLookupsAnswerTheKey) {
    TableFolder assets; // no strings folder inside
    // Has to be in place before the Engine is built, so that start-up looks in the empty folder.
    ScopedEnvironment env(Environment{{"OSTREL_ASSET_DIR", assets.path().string()}});
    Engine engine({.seed = 1});
    FrameDriver frames(engine);
    Task<void> init = LocalizationSettings::InitializationOperation();
    frames.advance(1);
    // The failure arrives through the task after a frame, as success does.
    EXPECT_TRUE(init.IsFaulted());
    EXPECT_NE(init.Error().find("no string tables"), std::string::npos);
    // Initialised means that the attempt is over, not that it succeeded, so code that waits for it
    // does not hang.
    EXPECT_TRUE(LocalizationSettings::IsInitialized());
    // Without tables there is no locale at all, so callers of SelectedLocale must be ready for
    // null, while lookups still work and give the key.
    EXPECT_EQ(LocalizationSettings::SelectedLocale(), nullptr);
    EXPECT_EQ(LocalizationSettings::GetLocalizedString("UI", "play"), "play");
    EXPECT_GE(log.count(LogType::Error, "no string tables"), 1);
}

} // namespace
