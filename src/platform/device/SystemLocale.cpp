/*
 * Turns a POSIX locale name into a language, a display name and a short locale name. The public
 * methods without arguments take the name from the environment on each call, so nothing is cached.
 * Everything passes through parse, which splits the name and settles its letter case, so the two
 * tables can be searched by plain comparison. An empty language after parsing stands for "C", and
 * each method gives that its own answer.
 */
#include "platform/device/SystemLocale.h"

#include <cstdlib>

namespace Ostrel::Platform {
namespace {

struct LanguageRow {
    std::string_view code;
    SystemLanguage language;
};

// Codes are lower case to match what parse produces. The whole code must match, so a three-letter
// code such as "fil" is Unknown.
constexpr LanguageRow languages[] = {
    {"en", SystemLanguage::English},  {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
    {"it", SystemLanguage::Italian},  {"ja", SystemLanguage::Japanese},   {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese}, {"es", SystemLanguage::Spanish},  {"tr", SystemLanguage::Turkish},
    {"nl", SystemLanguage::Dutch},    {"ru", SystemLanguage::Russian},    {"zh", SystemLanguage::Chinese},
    {"ko", SystemLanguage::Korean},   {"ar", SystemLanguage::Arabic},
};

struct RegionRow {
    std::string_view code;
    std::string_view name;
};

constexpr RegionRow regions[] = {
    {"US", "United States"}, {"GB", "United Kingdom"}, {"IE", "Ireland"},     {"CA", "Canada"},
    {"AU", "Australia"},     {"NZ", "New Zealand"},    {"IN", "India"},       {"ZA", "South Africa"},
    {"FR", "France"},        {"BE", "Belgium"},        {"CH", "Switzerland"}, {"LU", "Luxembourg"},
    {"DE", "Germany"},       {"AT", "Austria"},        {"IT", "Italy"},       {"JP", "Japan"},
    {"PL", "Poland"},        {"PT", "Portugal"},       {"BR", "Brazil"},      {"ES", "Spain"},
    {"MX", "Mexico"},        {"AR", "Argentina"},      {"CO", "Colombia"},    {"CL", "Chile"},
    {"TR", "Türkiye"},       {"CY", "Cyprus"},         {"NL", "Netherlands"}, {"RU", "Russia"},
    {"CN", "China"},         {"TW", "Taiwan"},         {"HK", "Hong Kong"},   {"SG", "Singapore"},
    {"KR", "South Korea"},   {"SA", "Saudi Arabia"},   {"EG", "Egypt"},       {"AE", "United Arab Emirates"},
};

struct Parsed {
    std::string language;   // lower case, "" for C/POSIX
    std::string region;     // upper case, may be empty
};

// For "pt_BR.UTF-8@euro" the cut at the first '.' leaves "pt_BR", which gives "pt" and "BR".
Parsed parse(std::string_view name) {
    // language[_territory][.codeset][@modifier]
    auto cut = name.find_first_of(".@");
    if (cut != std::string_view::npos) name = name.substr(0, cut);
    // Tested after the cut, so "C.UTF-8" counts as "C" too.
    if (name.empty() || name == "C" || name == "POSIX") return {};
    Parsed parsed;
    auto underscore = name.find_first_of("_-");
    // Without a separator the position is npos, and substr then takes the whole name.
    std::string_view language = name.substr(0, underscore);
    // Converts ASCII letters by hand, so the result does not depend on the C library's current
    // locale, as tolower would.
    for (char c : language) parsed.language += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (underscore != std::string_view::npos) {
        for (char c : name.substr(underscore + 1)) {
            parsed.region += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        }
    }
    return parsed;
}

// The view points into the environment's own storage, so it is parsed at once and must not be kept
// across a change to the environment.
std::string_view environmentLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return value;
    }
    return "C";
}

} // namespace

SystemLanguage SystemLocale::LanguageOf(std::string_view localeName) {
    Parsed parsed = parse(localeName);
    // Catches "C", "POSIX" and an empty name, which mean English, before the search could call
    // them Unknown.
    if (parsed.language.empty()) return SystemLanguage::English;
    for (const auto& row : languages) {
        if (row.code == parsed.language) return row.language;
    }
    return SystemLanguage::Unknown;
}

std::string SystemLocale::DisplayNameOf(std::string_view localeName) {
    Parsed parsed = parse(localeName);
    if (parsed.language.empty()) return {};
    SystemLanguage language = LanguageOf(localeName);
    // A language outside the table gives an empty name even if its region is known: "sv_SE" yields
    // nothing, not "Sweden".
    if (language == SystemLanguage::Unknown) return {};
    std::string name = ToString(language);
    if (parsed.region.empty()) return name;
    for (const auto& row : regions) {
        if (row.code == parsed.region) return name + " (" + std::string(row.name) + ")";
    }
    // A region outside the table is shown by its code rather than dropped.
    bool plainCode = parsed.region.size() <= 3;
    // Accepts short codes of capitals and digits: "es_419" becomes "Spanish (419)". For
    // "zh_Hant_TW" the region is "HANT_TW", too long and with an underscore, so the name is just
    // "Chinese".
    for (char c : parsed.region) plainCode = plainCode && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
    return plainCode ? name + " (" + parsed.region + ")" : name;
}

SystemLanguage SystemLocale::Language() { return LanguageOf(environmentLocale()); }

std::string SystemLocale::CultureDisplayName() { return DisplayNameOf(environmentLocale()); }

// Rebuilt from the parsed parts, so "en-us.UTF-8" comes out as "en_US". The language table is not
// consulted: "sv_SE" is returned although Language answers Unknown.
std::string SystemLocale::LocaleName() {
    Parsed parsed = parse(environmentLocale());
    if (parsed.language.empty()) return "C";
    return parsed.region.empty() ? parsed.language : parsed.language + "_" + parsed.region;
}

const char* ToString(SystemLanguage language) {
    switch (language) {
    case SystemLanguage::Unknown: return "Unknown";
    case SystemLanguage::English: return "English";
    case SystemLanguage::French: return "French";
    case SystemLanguage::German: return "German";
    case SystemLanguage::Italian: return "Italian";
    case SystemLanguage::Japanese: return "Japanese";
    case SystemLanguage::Polish: return "Polish";
    case SystemLanguage::Portuguese: return "Portuguese";
    case SystemLanguage::Spanish: return "Spanish";
    case SystemLanguage::Turkish: return "Turkish";
    case SystemLanguage::Dutch: return "Dutch";
    case SystemLanguage::Russian: return "Russian";
    case SystemLanguage::Chinese: return "Chinese";
    case SystemLanguage::Korean: return "Korean";
    case SystemLanguage::Arabic: return "Arabic";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Unknown";
}

} // namespace Ostrel::Platform
