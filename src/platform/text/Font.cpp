/*
 * Loads, measures and rasterises fonts through SDL_ttf. Load shares one Font per pair of paths,
 * and each Font opens its faces on demand, one per clamped size and weight. Measuring and
 * rasterising both go through face, which starts SDL_ttf if needed and remembers a file that would
 * not open. When there is no face, metrics and measure fall back to estimates and rasterise
 * returns an empty bitmap.
 */
#include "platform/text/Font.h"

#include "platform/core/Log.h"
#include "platform/render/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

namespace Ostrel::Platform {
namespace {

bool ensureTtf() {
    // The initialiser runs once, so a failed start is logged once and not retried. SDL_ttf already
    // started elsewhere is accepted as it is.
    static bool ready = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        Log::Error(std::string("Font: SDL_ttf could not start: ") + TTF_GetError());
        return false;
    }();
    return ready;
}

// Built on first use. The map holds a reference to each loaded font, so fonts stay alive after
// callers drop theirs.
std::map<std::string, std::shared_ptr<Font>>& loaded() {
    static std::map<std::string, std::shared_ptr<Font>> fonts;
    return fonts;
}

int clampSize(int pixelSize) { return std::clamp(pixelSize, 1, 1000); }

// Counts UTF-8 code points (continuation bytes skipped), for rough metrics.
int codePoints(std::string_view utf8) {
    int n = 0;
    for (unsigned char c : utf8) {
        // Continuation bytes have the form 10xxxxxx. A two-byte letter such as C3 A9 therefore
        // counts once.
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

} // namespace

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font = Load(Fonts::Path(false), Fonts::Path(true));
    return font;
}

std::shared_ptr<Font> Font::Load(const std::string& path, const std::string& boldPath) {
    auto& fonts = loaded();
    // The newline keeps the two paths apart, so "a" with "b" does not share a key with "ab" and no
    // bold file.
    const std::string key = path + "\n" + boldPath;
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    auto font = std::make_shared<Font>(path, boldPath);
    fonts.emplace(key, font);
    return font;
}

Font::Font(std::string path, std::string boldPath) : path_(std::move(path)), boldPath_(std::move(boldPath)) {}

Font::~Font() {
    // Faces are closed only while SDL_ttf still runs (a font may outlive it
    // at process exit).
    if (TTF_WasInit()) {
        for (auto& [key, face] : faces_) {
            if (face) TTF_CloseFont(face);
        }
    }
}

std::string Font::name() const { return std::filesystem::path(path_).stem().string(); }

bool Font::usable() {
    face(16, false);
    return !failed_;
}

// The returned face belongs to faces_ and is closed by the destructor, so callers must not close
// it. Clamping comes before the lookup, so sizes 0 and 1 share one face.
TTF_Font* Font::face(int pixelSize, bool bold) {
    if (failed_ || !ensureTtf()) return nullptr;
    pixelSize = clampSize(pixelSize);
    auto key = std::make_pair(pixelSize, bold);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second;

    const bool ownBoldFile = bold && !boldPath_.empty();
    const std::string& file = ownBoldFile ? boldPath_ : path_;
    TTF_Font* opened = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
    if (!opened) {
        if (ownBoldFile) {
            // A broken bold companion falls back to synthesised bold.
            Log::Error("Font: cannot open '" + boldPath_ + "': " + TTF_GetError());
            boldPath_.clear();
            // With boldPath_ now empty, the second call takes the regular file, so this recurses
            // only once.
            return face(pixelSize, bold);
        }
        Log::Error("Font: cannot open '" + (file.empty() ? std::string("(no font file found)") : file) +
                   "': " + TTF_GetError());
        // From here on every request returns null, even for sizes opened earlier, because the flag
        // is checked before the map.
        failed_ = true;
        return nullptr;
    }
    // The style is set on the face itself. Regular text is unaffected because bold is part of the
    // key and has its own face.
    if (bold && !ownBoldFile) TTF_SetFontStyle(opened, TTF_STYLE_BOLD);
    faces_.emplace(key, opened);
    return opened;
}

Font::Metrics Font::metrics(int pixelSize, bool bold) {
    pixelSize = clampSize(pixelSize);
    if (TTF_Font* f = face(pixelSize, bold)) {
        // SDL_ttf reports descent as negative below the baseline, hence the sign change. The
        // larger of line skip and height keeps lines from overlapping.
        return {TTF_FontAscent(f), -TTF_FontDescent(f), std::max(TTF_FontLineSkip(f), TTF_FontHeight(f))};
    }
    // Size 16 gives ascent 14, descent 3 and line skip 17.
    const int ascent = pixelSize * 93 / 100;
    const int descent = pixelSize * 24 / 100;
    return {ascent, descent, ascent + descent};
}

int Font::measure(std::string_view utf8, int pixelSize, bool bold) {
    if (utf8.empty()) return 0;
    if (TTF_Font* f = face(pixelSize, bold)) {
        // A string_view need not end in a null character, which SDL_ttf expects, so the text is
        // copied.
        std::string text(utf8);
        int w = 0;
        int h = 0;
        if (TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0) return w;
    }
    // Ten characters at size 20 come to 110 pixels. This is also reached when SDL_ttf fails to
    // size the text.
    return codePoints(utf8) * clampSize(pixelSize) * 55 / 100;
}

Font::Bitmap Font::rasterise(std::string_view utf8, int pixelSize, bool bold) {
    Bitmap bitmap;
    if (utf8.empty()) return bitmap;
    TTF_Font* f = face(pixelSize, bold);
    if (!f) return bitmap;
    std::string text(utf8);
    // Drawn in white because only the alpha channel is kept; colour is left to whoever uses the
    // coverage.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return bitmap;
    SDL_Surface* argb = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!argb) return bitmap;
    }
    SDL_LockSurface(argb);
    bitmap.width = argb->w;
    bitmap.height = argb->h;
    bitmap.alpha.resize(std::size_t(argb->w) * std::size_t(argb->h));
    for (int y = 0; y < argb->h; ++y) {
        // Rows are stepped by pitch, since a surface row may be padded beyond its width, while the
        // output is packed with no gaps. In ARGB8888 the alpha is the top byte of each 32-bit
        // pixel.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 std::size_t(y) * std::size_t(argb->pitch));
        std::uint8_t* out = bitmap.alpha.data() + std::size_t(y) * std::size_t(argb->w);
        for (int x = 0; x < argb->w; ++x) out[x] = std::uint8_t(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return bitmap;
}

} // namespace Ostrel::Platform
