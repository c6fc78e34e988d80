#pragma once
// RichText: the tags a label understands, and the runs of text they make.
//
//   <color=#RRGGBB> ... </color>   also #RRGGBBAA, #RGB, and the names
//                                  white, black, red, green, blue, yellow,
//                                  orange, grey/gray
//   <b> ... </b>                   bold
//   <size=N> ... </size>           N interface units; also N% of the
//                                  surrounding size and +N / -N units
// Tags nest; a closing tag ends the innermost open tag of its kind, and a
// stray one is ignored. Anything else in angle brackets, or a tag with a
// value it cannot read, is shown as written (so "<3" stays). Without rich
// text the whole text is one run.
//
// Sizes come out in interface units at the label's nominal font size; an
// auto-sized label scales them with its own size.

#include "platform/core/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrel::Platform {

struct TextRun {
    std::string text;
    std::optional<Color> color; // none: the label's colour
    bool bold = false;
    float size = 0.0f;          // interface units at the nominal font size
    bool operator==(const TextRun&) const = default;
};

class RichText {
public:
    static std::vector<TextRun> Parse(std::string_view text, float fontSize, bool bold, bool richText = true);
    // The text as shown, tags removed.
    static std::string Strip(std::string_view text);
    // "#RRGGBB", "#RRGGBBAA", "#RGB" or a colour name; none when unreadable.
    static std::optional<Color> ParseColor(std::string_view value);
};

} // namespace Ostrel::Platform
