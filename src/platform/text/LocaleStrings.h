#pragma once
// LocaleStrings: the string tables of one locale, read from its JSON file.
//
// File format (assets/strings/<code>.json, UTF-8):
//     {
//       "name": "Turkish",
//       "nativeName": "Türkçe",
//       "tables": {
//         "UI": { "level": "Seviye {0}", "play": "Oyna" },
//         "Items": { "bigBomb": "Büyük Bomba" }
//       }
//     }
// The locale code is the file name without ".json". "name" defaults to the
// code and "nativeName" to the name. An entry that is not a string is
// skipped with an error naming it; the rest of the file still loads. A file
// that is not valid JSON, or has no "tables" object, does not load at all
// and the reason is reported to the caller.

#include "platform/text/Locale.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrel::Platform {

class LocaleStrings {
public:
    // Problems that did not stop the load (skipped entries) go to `warnings`.
    static std::optional<LocaleStrings> Load(const std::filesystem::path& file, std::string& error,
                                             std::vector<std::string>* warnings = nullptr);
    static std::optional<LocaleStrings> Parse(std::string code, std::string_view json, std::string& error,
                                              std::vector<std::string>* warnings = nullptr);

    const Locale& locale() const { return locale_; }
    // Null when the table or the entry is missing.
    const std::string* find(std::string_view table, std::string_view entry) const;
    std::size_t entryCount() const;
    std::vector<std::string> tableNames() const;
    std::vector<std::string> entryNames(std::string_view table) const;

private:
    Locale locale_;
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> tables_;
};

} // namespace Ostrel::Platform
