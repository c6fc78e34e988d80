#pragma once
// LocalizationSettings: the game's languages: which locales exist, which one
// is selected, and the localised text of a string table entry.
//
// An engine system, created on first use (the static members reach the
// current engine's). Creating it reads every string table under
// assets/strings (AssetFolder) at once; a broken file logs an error naming
// it and that locale is left out, the others load. The initialisation
// operation still completes only at the start of a later frame, as on a
// device where the tables arrive asynchronously: start-up code waits for it
// (`co_await LocalizationSettings::InitializationOperation()`) before it
// chooses a locale. It fails only when no table at all could be read.
//
// The starting locale is the system language's (SystemLanguageCode) when
// that locale exists, else English ("en"), else the first locale by code.
//
// Lookup: the selected locale's entry; when it is missing (or empty), the
// English entry; when that is missing too, the key itself (and one warning
// per missing entry and locale). Lookups are synchronous and work as soon
// as the system exists. Arguments fill "{0}", "{1}" (StringFormat); without
// arguments the entry is answered as written.
//
// Selecting a locale raises SelectedLocaleChanged synchronously, once per
// actual change; bound strings (LocalizedString) refresh on it.

#include "platform/core/Task.h"
#include "platform/event/Event.h"
#include "platform/text/Locale.h"
#include "platform/text/LocaleStrings.h"

#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace Ostrel::Platform {

class Engine;

class LocalizationSettings {
public:
    // ---- Events ----------------------------------------------------------------
    using GameSelectedLocaleChanged = Event<void(const Locale&)>;
    static inline GameSelectedLocaleChanged SelectedLocaleChanged;

    // The locales by code, in code order. Pointers stay valid for the
    // system's life (until the tables are loaded again).
    class Locales {
    public:
        // Null when no locale has that code (exact match).
        const Locale* GetLocale(std::string_view code) const;
        std::size_t size() const { return locales_.size(); }
        bool empty() const { return locales_.empty(); }
        const Locale& operator[](std::size_t i) const { return locales_[i]; }
        auto begin() const { return locales_.begin(); }
        auto end() const { return locales_.end(); }

    private:
        friend class LocalizationSettings;
        std::deque<Locale> locales_;
    };

    static constexpr const char* fallbackCode = "en";

    explicit LocalizationSettings(Engine& engine);
    LocalizationSettings(const LocalizationSettings&) = delete;
    LocalizationSettings& operator=(const LocalizationSettings&) = delete;

    static LocalizationSettings& Instance();

    // ---- Initialisation ------------------------------------------------------------
    static Task<void> InitializationOperation();
    static bool IsInitialized();

    // ---- Locales ---------------------------------------------------------------------
    static const Locales& AvailableLocales();
    // Never null once a locale exists.
    static const Locale* SelectedLocale();
    // A locale of AvailableLocales (or one with the same code); anything
    // else logs a warning and keeps the current one.
    static void SetSelectedLocale(const Locale* locale);
    static void SetSelectedLocale(std::string_view code);
    // The language of the player's session: the first of LANGUAGE (its
    // first entry), LC_ALL, LC_MESSAGES and LANG that is set and not empty
    // decides: "tr" for "tr_TR.UTF-8". Empty when that is "C" or "POSIX", or
    // when nothing is set.
    static std::string SystemLanguageCode();

    // ---- Strings ---------------------------------------------------------------------
    static std::string GetLocalizedString(std::string_view table, std::string_view entry,
                                          const std::vector<std::string>& arguments = {});
    // The raw entry of one locale, with no fallback; null when missing.
    static const std::string* FindEntry(std::string_view localeCode, std::string_view table,
                                        std::string_view entry);

    // ---- Tables ------------------------------------------------------------------------
    // Reads the tables again from `folder` (tests, tools). The selected
    // locale stays when its code still exists; otherwise the starting rule
    // picks one and SelectedLocaleChanged is raised.
    void loadFrom(const std::filesystem::path& folder);
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::string lookup(std::string_view table, std::string_view entry);
    const LocaleStrings* stringsOf(std::string_view code) const;
    const Locale* startingLocale() const;
    void select(const Locale* locale);

    std::filesystem::path folder_;
    Locales locales_;
    std::vector<LocaleStrings> strings_; // same order as locales_
    const Locale* selected_ = nullptr;
    Task<void> initialization_;
    bool initialized_ = false;
    std::set<std::tuple<std::string, std::string, std::string>, std::less<>> reportedMissing_;
};

} // namespace Ostrel::Platform
