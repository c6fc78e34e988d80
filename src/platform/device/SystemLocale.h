#pragma once
// SystemLocale: the language and culture the player's session runs in.
//
// Read from the environment as the C library does for messages: LC_ALL, then
// LC_MESSAGES, then LANG, the first that is set and not empty. "de_DE.UTF-8"
// is German in Germany. "C" and "POSIX" (and nothing set) mean English with no
// culture. Languages outside the table below are Unknown, which the game
// treats like any language it does not localise.

#include <string>
#include <string_view>

namespace Ostrel::Platform {

enum class SystemLanguage {
    Unknown,
    English,
    French,
    German,
    Italian,
    Japanese,
    Polish,
    Portuguese,
    Spanish,
    Turkish,
    Dutch,
    Russian,
    Chinese,
    Korean,
    Arabic,
};

class SystemLocale {
public:
    static SystemLanguage Language();
    // The culture's display name in English, e.g. "English (United States)";
    // the bare language name when the locale names no region, and empty for
    // "C"/"POSIX" or an unknown language.
    static std::string CultureDisplayName();
    // The locale name in use, without encoding or modifier ("en_US"), or "C".
    static std::string LocaleName();

    // The same answers for a given locale name ("pt_BR.UTF-8@euro").
    static SystemLanguage LanguageOf(std::string_view localeName);
    static std::string DisplayNameOf(std::string_view localeName);
};

// "English", "German", ...; "Unknown".
const char* ToString(SystemLanguage language);

} // namespace Ostrel::Platform
