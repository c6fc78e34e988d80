/*
 * Fills numbered placeholders in a text and writes floating-point numbers as text. Format goes
 * through the pattern once from left to right, copying plain characters, halving doubled braces
 * and replacing placeholders. Inserted arguments are not scanned again, so braces inside them stay
 * as they are.
 */
#include "platform/text/StringFormat.h"

#include "platform/core/Log.h"

#include <charconv>
#include <cmath>

namespace Ostrel::Platform {
namespace {

template <class F>
std::string shortest(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0"; // no "-0"
    char buffer[64];
    // Without a precision this writes the fewest digits that read back to the same value of type
    // F. That is why float is not widened first: 0.1f gives "0.1", while as a double it would give
    // "0.10000000149011612".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

std::string StringFormat::ToText(float value) { return shortest(value); }
std::string StringFormat::ToText(double value) { return shortest(value); }

std::string StringFormat::Format(std::string_view pattern, const std::vector<std::string>& arguments) {
    std::string out;
    out.reserve(pattern.size() + 16);
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '}') {
            out += '}';
            // A single '}' outside a placeholder is kept as it is, without a warning.
            i += (i + 1 < pattern.size() && pattern[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        // This test comes before the search for a placeholder, so "{{0}}" becomes "{0}" and takes
        // no argument.
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        const std::size_t close = pattern.find('}', i + 1);
        if (close == std::string_view::npos) {
            Log::Warning("StringFormat: an unclosed '{' in \"" + std::string(pattern) + "\"");
            out.append(pattern.substr(i));
            break;
        }
        std::string_view inside = pattern.substr(i + 1, close - i - 1);
        // Only the part before ',' or ':' is the index, so "{0,5:N0}" leaves "0".
        std::string_view number = inside.substr(0, inside.find_first_of(",:"));
        while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
        while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
        std::size_t index = 0;
        auto parsed = std::from_chars(number.data(), number.data() + number.size(), index);
        // The digits must fill the whole part: "{1x}" stops at the x and is refused, as are "{}",
        // "{-1}" and a number too large for size_t.
        const bool isIndex = !number.empty() && parsed.ec == std::errc() && parsed.ptr == number.data() + number.size();
        if (isIndex && index < arguments.size()) {
            out += arguments[index];
        } else {
            Log::Warning("StringFormat: no argument for {" + std::string(inside) + "} in \"" + std::string(pattern) +
                         "\"");
            out.append(pattern.substr(i, close - i + 1));
        }
        i = close + 1;
    }
    return out;
}

} // namespace Ostrel::Platform
