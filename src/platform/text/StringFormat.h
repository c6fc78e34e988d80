#pragma once
// StringFormat: positional arguments in localised texts: "Level {0}",
// "{0} of {1}".
//
// "{n}" is replaced by argument n; "{{" and "}}" stand for literal braces.
// A width or format part after the index ("{0,5}", "{0:N0}") is accepted
// and ignored: the argument is written as it is. A placeholder without an
// argument, or one that is not a number, stays in the text as written and
// logs a warning, so a table entry with a typo shows up instead of
// throwing away the whole text.
//
// Arguments are turned into text the way the game writes numbers: integers
// in plain decimal with a minus sign, floating-point numbers in their
// shortest round-trip form ("0.5", "2", "0.333333343"), booleans as "True"
// or "False".

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Ostrel::Platform {

class StringFormat {
public:
    static std::string Format(std::string_view pattern, const std::vector<std::string>& arguments);

    template <class... A>
    static std::string FormatWith(std::string_view pattern, const A&... arguments) {
        return Format(pattern, {ToText(arguments)...});
    }

    // ---- Arguments as text ---------------------------------------------------
    static std::string ToText(const std::string& text) { return text; }
    static std::string ToText(std::string_view text) { return std::string(text); }
    static std::string ToText(const char* text) { return text ? std::string(text) : std::string(); }
    static std::string ToText(bool value) { return value ? "True" : "False"; }
    static std::string ToText(char value) { return std::string(1, value); }
    static std::string ToText(float value);
    static std::string ToText(double value);
    template <std::integral I>
        requires(!std::is_same_v<I, bool> && !std::is_same_v<I, char>)
    static std::string ToText(I value) {
        return std::to_string(value);
    }
};

} // namespace Ostrel::Platform
