/*
 * Loads a folder of locale files, keeps one locale selected and resolves texts with a fallback.
 * loadFrom fills strings_ and locales_ side by side and then sets selected_, which points into
 * locales_ and so has to be chosen again on each load. Selecting goes through select, which raises
 * the change event, while lookup finds the tables by the selected code through stringsOf. The
 * static functions mostly forward to the current engine's instance.
 */
#include "platform/text/LocalizationSettings.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/AssetFolder.h"
#include "platform/text/StringFormat.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace Ostrel::Platform {
namespace {

// Reduces a session locale to a lower-case language code: "tr_TR.UTF-8" is cut to "tr_TR" and then
// to "tr". The encoding has to go before the test for "C", so that "C.UTF-8" also gives an empty
// result.
std::string languageOf(std::string_view value) {
    value = value.substr(0, value.find_first_of(".@"));
    if (value.empty() || value == "C" || value == "POSIX") return {};
    value = value.substr(0, value.find_first_of("_-"));
    std::string code;
    for (char c : value) code += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return code;
}

} // namespace

// ---- Locales -----------------------------------------------------------------------

const Locale* LocalizationSettings::Locales::GetLocale(std::string_view code) const {
    for (const Locale& locale : locales_) {
        if (locale.code == code) return &locale;
    }
    return nullptr;
}

// ---- The system --------------------------------------------------------------------

LocalizationSettings::LocalizationSettings(Engine&) {
    // The tables are read before the task is made, because the task's outcome depends on whether
    // strings_ is empty.
    loadFrom(AssetFolder::Path("strings"));
    TaskSource<void> source;
    initialization_ = source.GetTask();
    if (strings_.empty()) {
        source.SetError("no string tables could be read from " + folder_.string());
    } else {
        source.SetResult();
    }
    initialization_.ContinueWithOnMainThread([this](const Task<void>& task) {
        // This is set on failure too: it means that initialisation has finished, not that there
        // are tables.
        initialized_ = true;
        if (task.IsFaulted()) Log::Error("Localization: " + task.Error());
    });
}

LocalizationSettings& LocalizationSettings::Instance() { return Engine::current().system<LocalizationSettings>(); }

void LocalizationSettings::loadFrom(const std::filesystem::path& folder) {
    folder_ = folder;
    // The code is copied because selected_ points into locales_, which is cleared further down.
    const std::string previous = selected_ ? selected_->code : std::string();

    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // The error_code forms make a missing or unreadable folder end the loop instead of throwing;
    // the error is logged after it.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json") files.push_back(it->path());
    }
    if (ec) Log::Error("Localization: cannot list " + folder.string() + ": " + ec.message());
    // Directory order is unspecified. Sorting by path makes the order of the locales, and with it
    // the last-resort choice locales_[0], the same on each run.
    std::sort(files.begin(), files.end());

    std::vector<LocaleStrings> loaded;
    for (const auto& file : files) {
        std::string error;
        std::vector<std::string> warnings;
        auto strings = LocaleStrings::Load(file, error, &warnings);
        for (const auto& w : warnings) Log::Error("Localization: " + file.filename().string() + ": " + w);
        if (!strings) {
            Log::Error("Localization: " + error + "; that locale is left out");
            continue;
        }
        loaded.push_back(std::move(*strings));
    }

    // The old tables are replaced only after all files have been tried. If none could be read,
    // both lists end up empty and selected_ null.
    strings_ = std::move(loaded);
    locales_.locales_.clear();
    // Appending to a deque does not move its elements, so pointers to these locales hold until the
    // next load clears it.
    for (const auto& s : strings_) locales_.locales_.push_back(s.locale());
    reportedMissing_.clear();

    selected_ = nullptr;
    const Locale* keep = previous.empty() ? nullptr : locales_.GetLocale(previous);
    selected_ = keep ? keep : startingLocale();
    // The first load raises nothing, since previous is empty, and neither does a reload that still
    // has the selected code.
    if (!keep && !previous.empty() && selected_) SelectedLocaleChanged.raise(*selected_);
}

// With files for en and tr, a system language of "de" gives en; with only fr and tr it gives fr,
// the first in the list.
const Locale* LocalizationSettings::startingLocale() const {
    if (const Locale* system = locales_.GetLocale(SystemLanguageCode())) return system;
    if (const Locale* english = locales_.GetLocale(fallbackCode)) return english;
    return locales_.empty() ? nullptr : &locales_[0];
}

const LocaleStrings* LocalizationSettings::stringsOf(std::string_view code) const {
    for (const auto& s : strings_) {
        if (s.locale().code == code) return &s;
    }
    return nullptr;
}

void LocalizationSettings::select(const Locale* locale) {
    if (!locale) {
        Log::Warning("Localization: no locale given; the selection stays");
        return;
    }
    // The match is by code, so a caller may pass its own copy of a Locale. What is stored is the
    // pointer into locales_, never the caller's.
    const Locale* own = locales_.GetLocale(locale->code);
    if (!own) {
        Log::Warning("Localization: locale '" + locale->code + "' is not available; the selection stays");
        return;
    }
    if (own == selected_) return;
    // The selection must change before the event is raised, because listeners fetch their texts
    // during the call and would otherwise get the old language.
    selected_ = own;
    SelectedLocaleChanged.raise(*own);
}

std::string LocalizationSettings::lookup(std::string_view table, std::string_view entry) {
    const std::string selectedCode = selected_ ? selected_->code : std::string();
    if (const LocaleStrings* s = stringsOf(selectedCode)) {
        // An empty text counts as missing, so a key left as "" in a translation shows the English
        // text.
        if (const std::string* text = s->find(table, entry); text && !text->empty()) return *text;
    }
    // Inserting into the set succeeds only the first time, so a text looked up every frame warns
    // once per code, table and entry until the tables are loaded again.
    auto report = [&](const std::string& code) {
        auto key = std::make_tuple(code, std::string(table), std::string(entry));
        if (reportedMissing_.insert(key).second) {
            Log::Warning("Localization: no entry '" + std::string(entry) + "' in table '" + std::string(table) +
                         "' for '" + code + "'");
        }
    };
    // When English itself is selected its table has just been searched, so the second search is
    // skipped.
    if (selectedCode != fallbackCode) {
        if (const LocaleStrings* english = stringsOf(fallbackCode)) {
            if (const std::string* text = english->find(table, entry); text && !text->empty()) {
                // The English text is used, but the gap is still reported against the selected
                // locale.
                report(selectedCode);
                return *text;
            }
        }
    }
    report(selectedCode.empty() ? std::string(fallbackCode) : selectedCode);
    return std::string(entry);
}

// ---- The static face ----------------------------------------------------------------

Task<void> LocalizationSettings::InitializationOperation() { return Instance().initialization_; }

bool LocalizationSettings::IsInitialized() { return Instance().initialized_; }

const LocalizationSettings::Locales& LocalizationSettings::AvailableLocales() { return Instance().locales_; }

const Locale* LocalizationSettings::SelectedLocale() { return Instance().selected_; }

void LocalizationSettings::SetSelectedLocale(const Locale* locale) { Instance().select(locale); }

void LocalizationSettings::SetSelectedLocale(std::string_view code) {
    LocalizationSettings& self = Instance();
    const Locale* locale = self.locales_.GetLocale(code);
    if (!locale) {
        // The code is checked here so that the warning can name it; select would receive a null
        // pointer and could not.
        Log::Warning("Localization: locale '" + std::string(code) + "' is not available; the selection stays");
        return;
    }
    self.select(locale);
}

// The first variable that is set decides, even if it yields nothing: LANGUAGE "tr:en" gives "tr",
// and LANGUAGE "C" gives an empty code without a look at LANG.
std::string LocalizationSettings::SystemLanguageCode() {
    if (const char* language = std::getenv("LANGUAGE"); language && *language) {
        std::string_view list(language);
        return languageOf(list.substr(0, list.find(':')));
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value && *value) return languageOf(value);
    }
    return {};
}

std::string LocalizationSettings::GetLocalizedString(std::string_view table, std::string_view entry,
                                                     const std::vector<std::string>& arguments) {
    std::string text = Instance().lookup(table, entry);
    // Without arguments Format is not run, so "{{" stays doubled and placeholders stay in place
    // with no warning.
    return arguments.empty() ? text : StringFormat::Format(text, arguments);
}

// The pointer leads into the loaded tables and is good until the next loadFrom. An empty text is
// returned as found, unlike in lookup.
const std::string* LocalizationSettings::FindEntry(std::string_view localeCode, std::string_view table,
                                                   std::string_view entry) {
    const LocaleStrings* s = Instance().stringsOf(localeCode);
    return s ? s->find(table, entry) : nullptr;
}

} // namespace Ostrel::Platform
