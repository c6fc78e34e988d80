/*
 * Breaks styled runs into positioned lines in two stages. Builder first cuts the text into words
 * and pending spaces, and places each word with its separately measured width to decide where
 * lines wrap. finishLine() then joins neighbours of one style, measures them again and fixes the
 * line's final positions and height. finish() comes last, since alignment needs the widest line.
 */
#include "platform/ui/TextLayout.h"

#include "platform/text/Font.h"

#include <algorithm>
#include <cmath>

namespace Ostrel::Platform {
namespace {

// A stretch of text from a single run. A word whose style changes midway is held as several
// fragments, so it still wraps as one word.
struct Fragment {
    std::size_t run;
    std::string text;
};

// Length of a UTF-8 sequence from its first byte: 0xC3 gives 2. A byte that cannot start a
// sequence counts as 1, so the scanning loops still move forward.
std::size_t codePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// Serves a single build, as finish() moves the lines out. It holds references to the font and
// runs, which must outlive it.
class Builder {
public:
    Builder(Font& font, const std::vector<TextRun>& runs, float ppu, int wrap, float spacing)
        : font_(font), runs_(runs), ppu_(ppu), wrap_(wrap), spacing_(spacing) {}

    TextLayout build(TextLayout::Align align) {
        // Words (across runs), spaces and line breaks, in order.
        std::vector<Fragment> word;
        // Spaces wait here until the next word is placed, because only then is it known whether
        // they fall at a break and are dropped.
        std::vector<Fragment> spaces;
        auto flushWord = [&] {
            if (word.empty()) return;
            placeWord(spaces, word);
            spaces.clear();
            word.clear();
        };
        for (std::size_t r = 0; r < runs_.size(); ++r) {
            const std::string& text = runs_[r].text;
            std::size_t i = 0;
            while (i < text.size()) {
                const char c = text[i];
                if (c == '\n') {
                    flushWord();
                    spaces.clear();
                    // Leaves a new line started even if nothing follows, so "a\n" gives two lines,
                    // the second one empty.
                    newLine();
                    ++i;
                } else if (c == ' ' || c == '\t') {
                    flushWord();
                    // A tab is stored as one plain space.
                    if (spaces.empty() || spaces.back().run != r) spaces.push_back({r, ""});
                    spaces.back().text += ' ';
                    ++i;
                } else {
                    // The limit keeps a sequence cut off at the end of the run inside its text.
                    const std::size_t n = std::min(codePointLength(static_cast<unsigned char>(c)), text.size() - i);
                    if (word.empty() || word.back().run != r) word.push_back({r, ""});
                    word.back().text.append(text, i, n);
                    i += n;
                }
            }
        }
        // Spaces still waiting after the last word are never placed; text of spaces alone gives no
        // lines.
        flushWord();
        if (started_) finishLine();
        return finish(align);
    }

private:
    int pixelSize(std::size_t run) const {
        return std::max(1, static_cast<int>(std::lround(runs_[run].size * ppu_)));
    }
    int measure(const Fragment& f) { return font_.measure(f.text, pixelSize(f.run), runs_[f.run].bold); }

    void add(const Fragment& f, int width) {
        started_ = true;
        TextLayout::Piece piece;
        piece.text = f.text;
        piece.x = x_;
        piece.width = width;
        piece.pixelSize = pixelSize(f.run);
        piece.bold = runs_[f.run].bold;
        piece.color = runs_[f.run].color;
        line_.pieces.push_back(std::move(piece));
        x_ += width;
        // An empty line still takes the height of the size it was written in.
        lastRun_ = f.run;
    }

    void placeWord(const std::vector<Fragment>& spaces, const std::vector<Fragment>& word) {
        int wordWidth = 0;
        std::vector<int> widths;
        for (const auto& f : word) {
            widths.push_back(measure(f));
            wordWidth += widths.back();
        }
        int spaceWidth = 0;
        std::vector<int> spaceWidths;
        for (const auto& s : spaces) {
            spaceWidths.push_back(measure(s));
            spaceWidth += spaceWidths.back();
        }
        // With wrap 100, x 70, a space of 5 and a word of 30, the sum 105 exceeds 100, so the word
        // starts the next line and the space is dropped. The check for pieces keeps a wide first
        // word from leaving an empty line above it.
        if (wrap_ > 0 && !line_.pieces.empty() && x_ + spaceWidth + wordWidth > wrap_) {
            newLine();
        } else {
            for (std::size_t i = 0; i < spaces.size(); ++i) add(spaces[i], spaceWidths[i]);
        }
        if (wrap_ > 0 && x_ + wordWidth > wrap_) {
            breakWord(word);
            return;
        }
        for (std::size_t i = 0; i < word.size(); ++i) add(word[i], widths[i]);
    }

    // A word wider than the line, broken between characters.
    void breakWord(const std::vector<Fragment>& word) {
        for (const auto& f : word) {
            std::size_t i = 0;
            while (i < f.text.size()) {
                const std::size_t n = std::min(codePointLength(static_cast<unsigned char>(f.text[i])), f.text.size() - i);
                Fragment ch{f.run, f.text.substr(i, n)};
                const int w = measure(ch);
                // A character wider than the wrap width is still placed, alone on its line, so
                // every pass uses up text.
                if (!line_.pieces.empty() && x_ + w > wrap_) newLine();
                add(ch, w);
                i += n;
            }
        }
    }

    void newLine() {
        finishLine();
        // Must follow finishLine(), which clears the flag.
        started_ = true;
    }

    // The positions set by add() are provisional: they sum separate widths, while joined text can
    // measure differently. Everything is therefore placed again from 0 here.
    void finishLine() {
        // Merge pieces of one style: measured together they keep their kerning.
        std::vector<TextLayout::Piece> merged;
        std::vector<bool> joined;
        for (auto& p : line_.pieces) {
            if (!merged.empty() && merged.back().pixelSize == p.pixelSize && merged.back().bold == p.bold &&
                merged.back().color == p.color) {
                merged.back().text += p.text;
                joined.back() = true;
            } else {
                merged.push_back(std::move(p));
                joined.push_back(false);
            }
        }
        int x = 0;
        int ascent = 0;
        int skip = 0;
        for (std::size_t i = 0; i < merged.size(); ++i) {
            auto& p = merged[i];
            p.x = x;
            // Pieces that were not joined keep the width measured when they were placed.
            if (joined[i]) p.width = font_.measure(p.text, p.pixelSize, p.bold);
            x += p.width;
            const Font::Metrics m = font_.metrics(p.pixelSize, p.bold);
            ascent = std::max(ascent, m.ascent);
            skip = std::max(skip, m.lineSkip);
        }
        // Trailing spaces do not count for alignment.
        while (!merged.empty()) {
            // A piece of spaces alone is removed whole and the one before it is looked at next;
            // otherwise only the tail is cut. A piece going from 50 to 44 pixels takes 6 off the
            // line's width. The height was taken before this, so removed spaces still count
            // towards it.
            auto& last = merged.back();
            const std::size_t end = last.text.find_last_not_of(' ');
            if (end == std::string::npos) {
                x -= last.width;
                merged.pop_back();
                continue;
            }
            if (end + 1 < last.text.size()) {
                last.text.erase(end + 1);
                const int w = font_.measure(last.text, last.pixelSize, last.bold);
                x -= last.width - w;
                last.width = w;
            }
            break;
        }
        // Nothing gave a height, as on a blank line, so the run of the last placed piece supplies
        // it, or the first run if none was placed yet.
        if (skip == 0) {
            const Font::Metrics m = font_.metrics(pixelSize(lastRun_), runs_.empty() ? false : runs_[lastRun_].bold);
            ascent = m.ascent;
            skip = m.lineSkip;
        }
        TextLayout::Line line;
        line.pieces = std::move(merged);
        line.width = x;
        line.ascent = ascent;
        // A line skip of 40 with spacing 1.25 gives 50; the floor of 1 makes each line advance the
        // next one's top.
        line.height = std::max(1, static_cast<int>(std::lround(skip * spacing_)));
        lines_.push_back(std::move(line));
        line_ = {};
        x_ = 0;
        started_ = false;
    }

    TextLayout finish(TextLayout::Align align) {
        TextLayout layout;
        int top = 0;
        for (auto& line : lines_) layout.width = std::max(layout.width, line.width);
        for (auto& line : lines_) {
            line.top = top;
            top += line.height;
            // Relies on the numeric values of Align: with 30 pixels free, 0, 1 and 2 give an x of
            // 0, 15 and 30.
            line.x = (layout.width - line.width) * static_cast<int>(align) / 2;
        }
        layout.height = top;
        layout.lines = std::move(lines_);
        return layout;
    }

    Font& font_;
    const std::vector<TextRun>& runs_;
    float ppu_;
    int wrap_;
    float spacing_;
    TextLayout::Line line_;
    std::vector<TextLayout::Line> lines_;
    int x_ = 0;
    bool started_ = false;
    std::size_t lastRun_ = 0;
};

} // namespace

TextLayout TextLayout::Build(Font& font, const std::vector<TextRun>& runs, float pixelsPerUnit, int wrapWidth,
                             float lineSpacing, Align align) {
    // Builder needs at least one run, because a blank line looks up run 0 for its size.
    if (runs.empty()) return {};
    return Builder(font, runs, pixelsPerUnit, wrapWidth, lineSpacing).build(align);
}

} // namespace Ostrel::Platform
