/*
 * Builds shared sprites from SVG text, of which only the opening tag is examined, to find the
 * picture's size; the text itself is kept whole in the sprite. Load looks in its cache first, then
 * reads the file and hands the text to FromSvg, which refuses a document without a usable size
 * before a sprite is constructed.
 */
#include "platform/render/Sprite.h"

#include "platform/core/Log.h"
#include "platform/device/AssetFolder.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <tuple>

namespace Ostrel::Platform {
namespace {
// Counting starts at 1, so 0 is not given to the first sprite; the atomic increment keeps ids
// distinct when several threads create sprites.
std::atomic<std::uint64_t> nextSpriteId{1};

// The value of attribute `name` inside the opening <svg ...> tag.
bool attribute(const std::string& tag, const std::string& name, std::string& value) {
    std::size_t at = 0;
    while ((at = tag.find(name, at)) != std::string::npos) {
        // Whitespace must come before the name, otherwise a search for "width" would stop at
        // "stroke-width".
        bool boundary = at == 0 || tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t' ||
                        tag[at - 1] == '\r';
        std::size_t p = at + name.size();
        while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t')) ++p;
        if (boundary && p < tag.size() && tag[p] == '=') {
            ++p;
            while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t')) ++p;
            if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
                char quote = tag[p];
                std::size_t end = tag.find(quote, p + 1);
                if (end == std::string::npos) return false;
                value = tag.substr(p + 1, end - p - 1);
                return true;
            }
        }
        // Resumes past the rejected match; p is beyond the name by now, so the search moves
        // forward each time.
        at = p;
    }
    return false;
}

// A length in pixels ("120", "120px"); other units are not ours to guess.
bool pixels(const std::string& text, float& out) {
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
    if (end == text.c_str() || !(out > 0.0f)) return false;
    std::string unit(end);
    return unit.empty() || unit == "px";
}

// Width and height of an SVG document in pixels.
bool svgSize(const std::string& svg, float& width, float& height) {
    std::size_t open = svg.find("<svg");
    if (open == std::string::npos) return false;
    std::size_t close = svg.find('>', open);
    if (close == std::string::npos) return false;
    // The leading space stands in for whatever followed "<svg", so the first attribute also passes
    // the boundary test.
    std::string tag = " " + svg.substr(open + 4, close - open - 4);
    std::string w, h, box;
    // Both lengths must be usable. With width="100%" the unit is refused, and the viewBox below
    // supplies both values instead.
    if (attribute(tag, "width", w) && attribute(tag, "height", h) && pixels(w, width) && pixels(h, height)) {
        return true;
    }
    if (attribute(tag, "viewBox", box)) {
        // Commas become spaces so the stream can read either form: "0,0,200,100" gives width 200
        // and height 100, the first two numbers being read only to get past them.
        for (char& c : box) {
            if (c == ',') c = ' ';
        }
        std::istringstream in(box);
        float x = 0, y = 0;
        if (in >> x >> y >> width >> height && width > 0 && height > 0) return true;
    }
    return false;
}
} // namespace

// A pixelsPerUnit of zero or less becomes 100, which keeps the division in size() valid.
Sprite::Sprite(std::string name, std::string svg, float pixelWidth, float pixelHeight, float pixelsPerUnit,
               Vector2 pivot)
    : name_(std::move(name)), svg_(std::move(svg)), id_(nextSpriteId++), pixelWidth_(pixelWidth),
      pixelHeight_(pixelHeight), pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f), pivot_(pivot) {}

std::shared_ptr<Sprite> Sprite::FromSvg(std::string name, std::string svgText, float pixelsPerUnit, Vector2 pivot) {
    float w = 0, h = 0;
    if (!svgSize(svgText, w, h)) {
        Log::Error("sprite '" + name + "': not an SVG document with a width and height in pixels");
        return nullptr;
    }
    return std::make_shared<Sprite>(std::move(name), std::move(svgText), w, h, pixelsPerUnit, pivot);
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& assetPath, float pixelsPerUnit, Vector2 pivot) {
    static std::mutex lock;
    static std::map<std::tuple<std::string, float, float, float>, std::shared_ptr<Sprite>> loaded;
    auto key = std::make_tuple(assetPath, pixelsPerUnit, pivot.x, pivot.y);
    {
        // The lock covers only the lookup here and the insertion below, so reading a file does not
        // hold up other callers.
        std::lock_guard guard(lock);
        auto it = loaded.find(key);
        if (it != loaded.end()) return it->second;
    }
    auto path = AssetFolder::Path(assetPath);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("sprite: cannot open " + path.string());
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto sprite = FromSvg(assetPath, text.str(), pixelsPerUnit, pivot);
    // Failures are not cached, so a later call tries the file again.
    if (!sprite) return nullptr;
    std::lock_guard guard(lock);
    loaded[key] = sprite;
    return sprite;
}

// Not cached: each call makes a new sprite with its own id.
std::shared_ptr<Sprite> Sprite::WhiteSquare(float pixelsPerUnit) {
    return FromSvg("white-square",
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                   "<rect width=\"100\" height=\"100\" fill=\"#ffffff\"/></svg>",
                   pixelsPerUnit);
}

} // namespace Ostrel::Platform
