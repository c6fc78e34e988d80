#pragma once
// Locale: one language the game's texts are translated into.
//
// `code` is the string table's file name ("en", "tr", "pt-BR"); `name` is
// the display name in English ("Turkish"), `nativeName` the name in the
// language itself ("Türkçe"), for a language menu.

#include <string>

namespace Ostrel::Platform {

struct Locale {
    std::string code;
    std::string name;
    std::string nativeName;

    bool operator==(const Locale&) const = default;
};

} // namespace Ostrel::Platform
