/*
 * Turns a tagged label string into runs of equally styled text in one left-to-right pass. Parse
 * collects characters in pending and, at a tag it understands, flushes them as a run in the
 * current style before changing that style. Each tag kind has its own stack of saved styles, which
 * its closing tag pops. A tag that cannot be read falls back to plain characters. Strip joins the
 * text of the runs Parse returns, and ParseColor reads the colour values.
 */
#include "platform/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

namespace Ostrel::Platform {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string lower(std::string_view s) {
    std::string out;
    // A negative char passed to tolower is undefined behaviour, so bytes of non-ASCII text go
    // through unsigned char first.
    for (char c : s) out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<float> number(std::string_view s) {
    if (s.empty()) return std::nullopt;
    // strtof needs a terminating zero, which a string_view does not promise, hence the copy.
    std::string text(s);
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // The number must use up the whole text: "12" passes, "12px" does not.
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

struct Style {
    std::optional<Color> color;
    bool bold;
    float size;
};

} // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    // Strips one pair of matching quotes; the size test keeps a lone quote from counting as both
    // ends.
    if (!value.empty() && (value.front() == '"' || value.front() == '\'') && value.size() >= 2 &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        for (char c : hex) {
            if (hexDigit(c) < 0) return std::nullopt;
        }
        // Joins two digits, so "80" gives 8 * 16 + 0 = 128. The loop above has ruled out -1 from
        // hexDigit, and the size checks below keep i + 1 in range.
        auto byte = [&](std::size_t i) { return hexDigit(hex[i]) * 16 + hexDigit(hex[i + 1]); };
        if (hex.size() == 6) return Color::FromBytes(byte(0), byte(2), byte(4));
        if (hex.size() == 8) return Color::FromBytes(byte(0), byte(2), byte(4), byte(6));
        if (hex.size() == 3) {
            // Times 17 doubles the digit: F becomes 15 * 17 = 255, the same as FF.
            return Color::FromBytes(hexDigit(hex[0]) * 17, hexDigit(hex[1]) * 17, hexDigit(hex[2]) * 17);
        }
        return std::nullopt;
    }
    const std::string name = lower(value);
    if (name == "white") return Color::white();
    if (name == "black") return Color::black();
    if (name == "red") return Color::red();
    if (name == "green") return Color::green();
    if (name == "blue") return Color::blue();
    if (name == "yellow") return Color::yellow();
    if (name == "orange") return Color::FromBytes(255, 128, 0);
    if (name == "grey" || name == "gray") return Color::FromBytes(128, 128, 128);
    return std::nullopt;
}

std::vector<TextRun> RichText::Parse(std::string_view text, float fontSize, bool bold, bool richText) {
    std::vector<TextRun> runs;
    const Style base{std::nullopt, bold, fontSize};
    if (!richText) {
        if (!text.empty()) runs.push_back({std::string(text), std::nullopt, bold, fontSize});
        return runs;
    }
    std::vector<Style> colorStack, boldStack, sizeStack;
    Style style = base;
    std::string pending;
    // Must run before style changes, since pending belongs to the old style. Equal neighbours are
    // merged, so an empty bold pair between "a" and "c" still yields the single run "ac".
    auto flush = [&] {
        if (pending.empty()) return;
        if (!runs.empty() && runs.back().color == style.color && runs.back().bold == style.bold &&
            runs.back().size == style.size) {
            runs.back().text += pending;
        } else {
            runs.push_back({pending, style.color, style.bold, style.size});
        }
        pending.clear();
    };

    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            pending += text[i++];
            continue;
        }
        const std::size_t close = text.find('>', i + 1);
        if (close == std::string_view::npos) {
            pending += text[i++];
            continue;
        }
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        const std::size_t eq = tag.find('=');
        const std::string name = lower(tag.substr(0, eq));
        const std::string_view value = eq == std::string_view::npos ? std::string_view() : tag.substr(eq + 1);
        bool understood = true;
        if (name == "color" && eq != std::string_view::npos) {
            if (auto c = ParseColor(value)) {
                flush();
                // The whole style is saved, but the closing tag restores its own field alone, so
                // closing a colour leaves a bold opened inside it switched on.
                colorStack.push_back(style);
                style.color = c;
            } else {
                understood = false;
            }
        } else if (name == "/color" && eq == std::string_view::npos) {
            flush();
            if (!colorStack.empty()) {
                style.color = colorStack.back().color;
                colorStack.pop_back();
            }
        } else if (name == "b" && eq == std::string_view::npos) {
            flush();
            boldStack.push_back(style);
            style.bold = true;
        } else if (name == "/b" && eq == std::string_view::npos) {
            flush();
            if (!boldStack.empty()) {
                style.bold = boldStack.back().bold;
                boldStack.pop_back();
            }
        } else if (name == "size" && eq != std::string_view::npos) {
            std::optional<float> size;
            if (!value.empty() && value.back() == '%') {
                // Relative to the current size, so 50% inside 50% of 20 gives 5.
                if (auto pct = number(value.substr(0, value.size() - 1))) size = style.size * *pct / 100.0f;
            } else if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
                if (auto delta = number(value)) size = style.size + *delta;
            } else if (auto n = number(value)) {
                size = *n;
            }
            // Also turns away NaN, zero and negative results, such as -30 at size 20.
            if (size && *size > 0.0f) {
                flush();
                sizeStack.push_back(style);
                style.size = *size;
            } else {
                understood = false;
            }
        } else if (name == "/size" && eq == std::string_view::npos) {
            flush();
            if (!sizeStack.empty()) {
                style.size = sizeStack.back().size;
                sizeStack.pop_back();
            }
        } else {
            understood = false;
        }
        if (understood) {
            i = close + 1;
        } else {
            // Consumes just the less-than sign and resumes inside the brackets. In "<3" followed
            // by a bold tag, the first search runs to the end of the bold tag and is not
            // understood; scanning on from the 3 still finds the bold tag.
            pending += text[i++];
        }
    }
    flush();
    return runs;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    for (const TextRun& run : Parse(text, 1.0f, false, true)) out += run.text;
    return out;
}

} // namespace Ostrel::Platform
