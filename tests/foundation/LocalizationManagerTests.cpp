// Locale choice by the device language, the Japanese font swap and its
// developer key, and the text queries of the panels.

#include "foundation/LocalizationManager.h"

#include "platform/core/GameObject.h"
#include "platform/input/ScriptedInput.h"
#include "platform/text/Font.h"
#include "platform/text/LocalizationSettings.h"
#include "platform/ui/Label.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Ostrel::Platform::Font;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::Key;
using Ostrel::Platform::Label;
using Ostrel::Platform::LocalizationSettings;
using Ostrel::Platform::LogType;
using Ostrel::Platform::Ref;
using Ostrel::Platform::ScriptedInput;
using Ostrel::Platform::SystemLanguage;
using Ostrel::Testing::EngineTest;
using Ostrel::Testing::TempFolder;

namespace {

// Builds managers wired to known fonts and labels, so that tests can check both the chosen locale
// and which font each label ended up with.
class LocalizationManagerTest : public EngineTest {
protected:
    LocalizationManagerTest() {
        // The position in this list is the group number. The same order of default, play, header,
        // header back and stable reward is used for the font fields and label groups in
        // makeManager, and expectJapaneseFonts relies on it.
        fonts = {Font::Load("katakana-default.ttf"), Font::Load("katakana-play.ttf"),
                 Font::Load("katakana-header.ttf"), Font::Load("katakana-header-back.ttf"),
                 Font::Load("katakana-stable-reward.ttf")};
    }

    // A manager on a device in `language`, with two labels in each of the
    // five groups, enabled at once; the locale choice begins at its Start.
    LocalizationManager* makeManager(SystemLanguage language) {
        GameObject* holder = GameObject::Create("LocalizationManager");
        // The object stays inactive while the component is set up, so the manager is not enabled
        // before its language source, fonts and labels are in place.
        holder->SetActive(false);
        auto* manager = holder->AddComponent<LocalizationManager>();
        // The language is captured by value because the manager calls this after makeManager has
        // returned.
        manager->setSystemLanguage([language] { return language; });
        manager->katakanaDefaultFont = fonts[0];
        manager->katakanaPlayFont = fonts[1];
        manager->katakanaHeaderFont = fonts[2];
        manager->katakanaHeaderBackFont = fonts[3];
        manager->katakanaStableRewardFont = fonts[4];
        // These point at the manager's own lists, so pushing a label below registers it with the
        // manager directly.
        std::vector<Ref<Label>>* groups[] = {&manager->defaultFonts, &manager->playFonts, &manager->headerFonts,
                                            &manager->headerBackFonts, &manager->stableRewardFonts};
        // A second call forgets the labels of the previous manager without destroying them, so the
        // font checks look only at the newest set.
        labels.assign(5, {});
        for (int g = 0; g < 5; ++g) {
            for (int i = 0; i < 2; ++i) {
                auto* label = GameObject::Create("label")->AddComponent<Label>();
                labels[g].push_back(label);
                groups[g]->push_back(label);
            }
        }
        // Activation attaches the text queries at once, so they can be raised before any frame has
        // run.
        holder->SetActive(true);
        return manager;
    }

    // Every label of every group has its group's Japanese font (or none has).
    void expectJapaneseFonts(bool japanese, const char* what) {
        for (int g = 0; g < 5; ++g) {
            for (Label* label : labels[g]) {
                if (japanese) {
                    EXPECT_EQ(label->font(), fonts[g]) << what << ", group " << g;
                } else {
                    // Labels start with the default font, so any other font here means that a swap
                    // took place.
                    EXPECT_EQ(label->font(), Font::Default()) << what << ", group " << g;
                }
            }
        }
    }

    static std::string selectedCode() {
        // With no locale selected this gives an empty string, so a comparison fails cleanly
        // instead of reading through a null pointer.
        const auto* locale = LocalizationSettings::SelectedLocale();
        return locale ? locale->code : std::string();
    }

    std::vector<std::shared_ptr<Font>> fonts;
    std::vector<std::vector<Label*>> labels;
};

TEST_F(LocalizationManagerTest, EverySystemLanguageMapsToItsLocaleCode) {
    struct Case {
        SystemLanguage language;
        const char* code;
    };
    // Eight languages have a code of their own, and the others tested here, Unknown included, fall
    // back to "en". The mapping ignores which locales are shipped: French still gives "fr", and
    // its availability is judged later, when the locale is selected.
    const Case cases[] = {
        {SystemLanguage::French, "fr"},   {SystemLanguage::German, "de"},    {SystemLanguage::Italian, "it"},
        {SystemLanguage::Japanese, "ja"}, {SystemLanguage::Polish, "pl"},    {SystemLanguage::Portuguese, "pt"},
        {SystemLanguage::Spanish, "es"},  {SystemLanguage::Turkish, "tr"},   {SystemLanguage::English, "en"},
        {SystemLanguage::Dutch, "en"},    {SystemLanguage::Chinese, "en"},   {SystemLanguage::Russian, "en"},
        {SystemLanguage::Korean, "en"},   {SystemLanguage::Arabic, "en"},    {SystemLanguage::Unknown, "en"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocalizationManager::LocaleCodeOf(c.language), c.code) << ToString(c.language);
    }
}

// Only English and Turkish are shipped: the other languages of the table
// take the "not available" path and leave the current locale alone.
TEST_F(LocalizationManagerTest, TheDeviceLanguageSelectsAShippedLocaleOrKeepsTheCurrentOne) {
    struct Case {
        SystemLanguage language;
        const char* startCode;
        const char* expectedCode;
        bool available;
        const char* selectedName;
    };
    // Rows with an available locale start from the other one, so a manager that did nothing would
    // fail them. Several unavailable rows start from "tr" to show that the current locale is kept,
    // not replaced by English.
    const Case cases[] = {
        {SystemLanguage::Turkish, "en", "tr", true, "Turkish"},
        {SystemLanguage::English, "tr", "en", true, "English"},
        {SystemLanguage::Dutch, "tr", "en", true, "English"},
        {SystemLanguage::Chinese, "tr", "en", true, "English"},
        {SystemLanguage::Unknown, "tr", "en", true, "English"},
        {SystemLanguage::French, "tr", "tr", false, nullptr},
        {SystemLanguage::German, "en", "en", false, nullptr},
        {SystemLanguage::Italian, "tr", "tr", false, nullptr},
        {SystemLanguage::Polish, "en", "en", false, nullptr},
        {SystemLanguage::Portuguese, "tr", "tr", false, nullptr},
        {SystemLanguage::Spanish, "en", "en", false, nullptr},
        {SystemLanguage::Japanese, "tr", "tr", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.language));
        LocalizationSettings::SetSelectedLocale(c.startCode);
        ASSERT_EQ(selectedCode(), c.startCode);
        // Lines from the previous case are dropped, so each count below belongs to this case
        // alone.
        log.clear();

        LocalizationManager* manager = makeManager(c.language);
        driver.advance(5);

        EXPECT_EQ(selectedCode(), c.expectedCode);
        if (c.available) {
            EXPECT_EQ(log.count(LogType::Info, std::string("Selected Locale: ") + c.selectedName), 1);
            EXPECT_EQ(log.count(LogType::Warning, "Selected locale is not available."), 0);
        } else {
            EXPECT_EQ(log.count(LogType::Warning, "Selected locale is not available."), 1);
            // Only the common beginning of the message is given, so a selection of any locale
            // would be counted.
            EXPECT_EQ(log.count(LogType::Info, "Selected Locale: "), 0);
        }
        // The Japanese row has no shipped locale and keeps "tr", yet its labels still get the
        // Japanese fonts: the swap depends on the device language and not on the locale being
        // available.
        expectJapaneseFonts(c.language == SystemLanguage::Japanese, "after the choice");
        // The manager is removed and a frame run before the next case, so two managers never
        // answer or choose side by side.
        GameObject::Destroy(manager->gameObject());
        driver.advance(1);
    }
}

TEST_F(LocalizationManagerTest, TheChoiceWaitsForTheLibraryToFinishItsInitialisation) {
    // Nothing has touched the library yet: the manager's start creates it,
    // and its initialisation completes only at a later frame.
    makeManager(SystemLanguage::Turkish);
    driver.advance(1);
    // This guards the test itself: had the library already finished, the missing log line below
    // would prove nothing about waiting.
    ASSERT_FALSE(LocalizationSettings::IsInitialized());
    EXPECT_EQ(log.count(LogType::Info, "Selected Locale: "), 0) << "chosen before the tables were ready";

    // The choice must complete by itself in later frames, with no further call to the manager.
    driver.advance(3);
    ASSERT_TRUE(LocalizationSettings::IsInitialized());
    EXPECT_EQ(selectedCode(), "tr");
    EXPECT_EQ(log.count(LogType::Info, "Selected Locale: Turkish"), 1);
}

TEST_F(LocalizationManagerTest, AJapaneseDeviceGetsTheFontsFirstAndTheJapaneseLocaleWhenShipped) {
    // The temporary tables stand in for the shipped ones, because only here is a Japanese locale
    // needed.
    TempFolder folder("ostrel-strings");
    folder.write("en.json", R"({ "name": "English", "tables": { "Items": { "bomb": "Bomb" } } })");
    folder.write("ja.json", R"({ "name": "Japanese", "tables": { "Items": { "bomb": "ボム" } } })");
    LocalizationSettings::Instance().loadFrom(folder.path());
    // Starting from English means that "ja" below can only be the manager's own choice.
    LocalizationSettings::SetSelectedLocale("en");

    makeManager(SystemLanguage::Japanese);
    driver.advance(5);

    EXPECT_EQ(selectedCode(), "ja");
    expectJapaneseFonts(true, "Japanese device");
    EXPECT_EQ(LocalizationManager::OnGetTitleText.raise("bomb"), "ボム");
    // The swap runs before the locale is looked up.
    std::vector<std::string> lines;
    // The swap is logged as a warning and the selection as information, so their order can be seen
    // only by walking all messages together. Unrelated lines are filtered out.
    for (const auto& m : log.messages()) {
        if (m.text == "Change Font To Japanese" || m.text.starts_with("Selected Locale: ")) lines.push_back(m.text);
    }
    // Comparing the whole list checks the count as well as the order: one swap, then one
    // selection.
    EXPECT_EQ(lines, (std::vector<std::string>{"Change Font To Japanese", "Selected Locale: Japanese"}));
}

TEST_F(LocalizationManagerTest, TheDeveloperKeySwapsTheFontsOnAnyDeviceOnlyWhenDeveloperKeysAreOn) {
    LocalizationManager* manager = makeManager(SystemLanguage::English);
    driver.advance(5);
    // An English device leaves the fonts alone, which makes any later swap the work of the key.
    expectJapaneseFonts(false, "English device");

    // A release build: the key is ignored.
    manager->developerKeys = false;
    ScriptedInput::KeyDown(Key::U);
    driver.advance(1);
    // The key goes up and a frame passes, so the next KeyDown counts as a new press rather than a
    // continued hold.
    ScriptedInput::KeyUp(Key::U);
    driver.advance(1);
    expectJapaneseFonts(false, "U without developer keys");
    EXPECT_EQ(log.count(LogType::Warning, "Change Font To Japanese"), 0);

    manager->developerKeys = true;
    ScriptedInput::KeyDown(Key::U);
    driver.advance(1);
    expectJapaneseFonts(true, "U with developer keys");
    // Held, the key does not swap again.
    driver.advance(3);
    // The count covers four frames with the key down, and a check for a held key instead of a
    // fresh press would log one swap for each of them.
    EXPECT_EQ(log.count(LogType::Warning, "Change Font To Japanese"), 1);
    ScriptedInput::KeyUp(Key::U);
    driver.advance(1);
}

TEST_F(LocalizationManagerTest, DeveloperKeysFollowTheBuild) {
    LocalizationManager* manager = makeManager(SystemLanguage::English);
    // A new manager takes its switch from the build constant; tests that need a certain setting
    // assign it themselves, as the key test does.
    EXPECT_EQ(manager->developerKeys, LocalizationManager::developmentBuild);
#ifdef NDEBUG
    // NDEBUG decides the build kind: with it defined the developer keys start off, without it they
    // start on.
    EXPECT_FALSE(LocalizationManager::developmentBuild);
#else
    EXPECT_TRUE(LocalizationManager::developmentBuild);
#endif
}

TEST_F(LocalizationManagerTest, ADestroyedLabelIsSkippedByTheSwap) {
    LocalizationManager* manager = makeManager(SystemLanguage::English);
    // This label is the first of the play group, so the swap meets the gap early and must still
    // reach the label after it and the three groups that follow.
    GameObject::Destroy(labels[1][0]->gameObject());
    driver.advance(1);
    // The test's own pointer now refers to a destroyed label and has to go before
    // expectJapaneseFonts reads through the list. The manager's list is left as it is, since
    // skipping that entry is what is being tested.
    labels[1].erase(labels[1].begin());
    // The swap is called directly, so neither the device language nor the developer key plays a
    // part.
    manager->ChangeFontToJapanese();
    expectJapaneseFonts(true, "the remaining labels");
}

// ---- Text queries ----------------------------------------------------------------------

TEST_F(LocalizationManagerTest, TheQueriesAnswerThePanelsKeysInTheSelectedLocale) {
    makeManager(SystemLanguage::English);
    driver.advance(5);
    struct Case {
        const char* key;
        const char* english;
        const char* turkish;
    };
    const Case cases[] = {
        {"bigBomb", "Big Bomb", "Büyük Bomba"},
        {"bigBombInfo", "Clears a large area around it.", "Çevresinde geniş bir alanı temizler."},
        {"bubbleHammer", "Bubble Hammer", "Köpük Çekici"},
        {"veryHard", "Very Hard", "Çok Zor"},
    };
    for (const Case& c : cases) {
        // Both queries look the key up in the same way; whether a text serves as a title or a
        // description depends only on the key, such as "bigBomb" or "bigBombInfo".
        EXPECT_EQ(LocalizationManager::OnGetTitleText.raise(c.key), c.english) << c.key;
        EXPECT_EQ(LocalizationManager::OnGetDescriptionText.raise(c.key), c.english) << c.key;
    }
    // The locale changes under a running manager, and the next raise answers in Turkish, so texts
    // are looked up at each query and not stored at the start.
    LocalizationSettings::SetSelectedLocale("tr");
    for (const Case& c : cases) {
        EXPECT_EQ(LocalizationManager::OnGetTitleText.raise(c.key), c.turkish) << c.key;
        EXPECT_EQ(LocalizationManager::OnGetDescriptionText.raise(c.key), c.turkish) << c.key;
    }
}

TEST_F(LocalizationManagerTest, TheShippedTablesHoldEveryKeyThePanelsAskFor) {
    const char* keys[] = {"bigBomb",          "bigBombInfo",          "bomb",         "bombInfo",
                          "rocket",           "rocketInfo",           "bubbleHammer", "bubbleHammerInfo",
                          "bubbleShower",     "bubbleShowerInfo",     "bubbleToothbrush",
                          "bubbleToothbrushInfo", "bubbleMixer",      "bubbleMixerInfo", "bubbleGlove",
                          "bubbleGloveInfo",  "hard",                 "veryHard",     "superHard"};
    // The table name comes from the manager itself, so the check follows a change of its default.
    const std::string table = makeManager(SystemLanguage::English)->tableName;
    for (const char* code : {"en", "tr"}) {
        for (const char* key : keys) {
            // The entries are read directly for each locale because the queries would hide a gap:
            // a key missing in Turkish comes back as the English text, and one missing in both
            // comes back as the key.
            const std::string* text = LocalizationSettings::FindEntry(code, table, key);
            // This has to be fatal, since the next line reads through the pointer.
            ASSERT_NE(text, nullptr) << code << " " << key;
            EXPECT_FALSE(text->empty()) << code << " " << key;
        }
    }
}

TEST_F(LocalizationManagerTest, AMissingEntryGetsTheLibrarysFallback) {
    TempFolder folder("ostrel-strings");
    // The entries are uneven on purpose: "bomb" is in both languages, "onlyEnglish" is missing in
    // Turkish, "emptyInTurkish" is there but blank and has no English entry, and "play" sits in
    // another table.
    folder.write("en.json", R"({ "name": "English", "tables": {
        "Items": { "bomb": "Bomb", "onlyEnglish": "Only English" },
        "UI": { "play": "Play" } } })");
    folder.write("tr.json", R"({ "name": "Turkish", "tables": {
        "Items": { "bomb": "Bomba", "emptyInTurkish": "" } } })");
    LocalizationSettings::Instance().loadFrom(folder.path());
    // The Turkish locale is selected only after the temporary tables are loaded, and the Turkish
    // device then makes the manager choose it as well.
    LocalizationSettings::SetSelectedLocale("tr");
    LocalizationManager* manager = makeManager(SystemLanguage::Turkish);
    driver.advance(5);
    ASSERT_EQ(selectedCode(), "tr");

    // Missing in Turkish: the English entry; missing everywhere: the key.
    EXPECT_EQ(LocalizationManager::OnGetTitleText.raise("bomb"), "Bomba");
    EXPECT_EQ(LocalizationManager::OnGetTitleText.raise("onlyEnglish"), "Only English");
    EXPECT_EQ(LocalizationManager::OnGetDescriptionText.raise("onlyEnglish"), "Only English");
    // A blank text counts as missing. The lookup goes on to English, finds no entry there either,
    // and ends with the key.
    EXPECT_EQ(LocalizationManager::OnGetDescriptionText.raise("emptyInTurkish"), "emptyInTurkish");
    EXPECT_EQ(LocalizationManager::OnGetDescriptionText.raise("nowhere"), "nowhere");
    // Only the manager's table is read.
    EXPECT_EQ(LocalizationManager::OnGetTitleText.raise("play"), "play");
    // The new name applies from the next query, without a restart. Turkish has no "UI" table, so
    // the answer is the English entry, and its capital P tells it apart from the bare key returned
    // above.
    manager->tableName = "UI";
    EXPECT_EQ(LocalizationManager::OnGetTitleText.raise("play"), "Play");
}

TEST_F(LocalizationManagerTest, WithoutAnEnabledManagerTheQueriesAnswerNoText) {
    // With a locale already selected, the empty answers below are due to the missing handler and
    // not to missing tables.
    LocalizationSettings::SetSelectedLocale("en");
    EXPECT_FALSE(LocalizationManager::OnGetTitleText.hasHandlers());
    // An unanswered query gives an empty string, unlike an unknown key with a manager present,
    // which gives the key back.
    EXPECT_EQ(LocalizationManager::OnGetTitleText.raise("bigBomb"), "");

    LocalizationManager* manager = makeManager(SystemLanguage::English);
    // No frame has run since the manager was made, so the answer shows that the queries are
    // attached on enabling and do not wait for the locale choice.
    EXPECT_EQ(LocalizationManager::OnGetTitleText.raise("bigBomb"), "Big Bomb");

    // Disabling has to detach both queries; afterwards they answer as if there had never been a
    // manager.
    manager->setEnabled(false);
    EXPECT_FALSE(LocalizationManager::OnGetTitleText.hasHandlers());
    EXPECT_FALSE(LocalizationManager::OnGetDescriptionText.hasHandlers());
    EXPECT_EQ(LocalizationManager::OnGetDescriptionText.raise("bigBombInfo"), "");
}

} // namespace
