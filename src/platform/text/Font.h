#pragma once
// Font: a typeface that labels measure and draw their text with.
//
// A font is a TrueType file (and optionally a bold companion file; without
// one, bold is synthesised). Sizes are pixel sizes: the font's point size
// at 72 dpi, about the height of a line. Faces are opened once per (file,
// size) and kept for the run, since auto-sized labels try several sizes.
//
// Fonts are shared by pointer and live for the process, like the font
// assets they stand for. Default() is DejaVu Sans with DejaVu Sans Bold.
// A file that cannot be opened logs one error and measures with rough
// metrics (0.55 of the size per character), so layout still works; it
// rasterises nothing.
//
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace Ostrel::Platform {

class Font {
public:
    struct Metrics {
        int ascent = 0;   // pixels above the baseline
        int descent = 0;  // pixels below it (positive)
        int lineSkip = 0; // baseline to baseline
    };
    // Coverage of rasterised text: one byte per pixel, rows top to bottom.
    struct Bitmap {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> alpha;
        bool empty() const { return width <= 0 || height <= 0; }
    };

    static std::shared_ptr<Font> Default();
    // The same file asked twice answers the same font.
    static std::shared_ptr<Font> Load(const std::string& path, const std::string& boldPath = {});

    Font(std::string path, std::string boldPath);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return path_; }
    // The file's base name without extension ("DejaVuSans").
    std::string name() const;
    // False once the file has failed to open.
    bool usable();

    // ---- Measuring ------------------------------------------------------------
    Metrics metrics(int pixelSize, bool bold);
    // Advance width of a run of UTF-8 text on one line, in pixels.
    int measure(std::string_view utf8, int pixelSize, bool bold);

    // ---- Rasterising ------------------------------------------------------------
    // One line of text, as wide as measure() and lineSkip tall (at least the
    // font's height), the baseline at `ascent` from the top.
    Bitmap rasterise(std::string_view utf8, int pixelSize, bool bold);

private:
    TTF_Font* face(int pixelSize, bool bold);

    std::string path_;
    std::string boldPath_;
    std::map<std::pair<int, bool>, TTF_Font*> faces_;
    bool failed_ = false;
};

} // namespace Ostrel::Platform
