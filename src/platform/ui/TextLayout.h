#pragma once
// TextLayout: rich-text runs broken into lines of pieces, in pixels.
//
// Lines break at '\n' and, with a wrap width, before a word that would not
// fit (the spaces at the break are dropped); a word wider than the whole
// line is broken between characters. Each line is as tall as its tallest
// piece's line skip times lineSpacing, and lines are aligned left, centre or
// right within the widest line. Pieces of one style next to each other on a
// line are measured and drawn together.

#include "platform/ui/RichText.h"

#include <string>
#include <vector>

namespace Ostrel::Platform {

class Font;

class TextLayout {
public:
    enum class Align { Left = 0, Center = 1, Right = 2 };

    struct Piece {
        std::string text;
        int x = 0; // from the line's left edge
        int width = 0;
        int pixelSize = 0;
        bool bold = false;
        std::optional<Color> color;
    };
    struct Line {
        std::vector<Piece> pieces;
        int x = 0;   // from the block's left edge
        int top = 0; // from the block's top
        int width = 0;
        int height = 0;
        int ascent = 0;
    };

    std::vector<Line> lines;
    int width = 0;
    int height = 0;
    bool empty() const { return lines.empty(); }

    // Run sizes are interface units; pixelsPerUnit turns them into pixel sizes.
    static TextLayout Build(Font& font, const std::vector<TextRun>& runs, float pixelsPerUnit, int wrapWidth,
                            float lineSpacing, Align align);
};

} // namespace Ostrel::Platform
