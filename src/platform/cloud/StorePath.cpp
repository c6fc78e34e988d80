/*
 * Splits a slash-separated path into checked segments, and builds parents and children by parsing
 * the new text again. Bad input is reported inside the returned path: error_ is set, segments_ is
 * emptied and text_ keeps the input. Parent and Child return such a path unchanged, so the first
 * error survives a chain of calls.
 */
#include "platform/cloud/StorePath.h"

#include "platform/cloud/FieldCodec.h"

namespace Ostrel::Platform {
namespace {

constexpr std::size_t maxSegments = 100;
constexpr std::size_t maxSegmentBytes = 1500;

std::string checkSegment(std::string_view segment) {
    if (segment.empty()) return "a path segment is empty";
    if (segment.size() > maxSegmentBytes) return "a path segment is longer than 1500 bytes";
    if (segment == "." || segment == "..") return "\".\" and \"..\" are not path segments";
    // The size test keeps "__" and "___" allowed, where prefix and suffix would overlap.
    if (segment.size() >= 4 && segment.starts_with("__") && segment.ends_with("__")) {
        return "the path segment \"" + std::string(segment) + "\" is reserved";
    }
    if (!FieldCodec::IsValidUtf8(segment)) return "a path segment is not valid UTF-8";
    return {};
}

} // namespace

StorePath StorePath::Parse(std::string_view text) {
    StorePath path;
    path.text_ = std::string(text);
    // Without this return, the loop would reject empty text as an empty segment.
    if (text.empty()) return path;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = text.find('/', start);
        std::string_view segment = text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (auto error = checkSegment(segment); !error.empty()) {
            path.error_ = "invalid path \"" + std::string(text) + "\": " + error;
            path.segments_.clear();
            return path;
        }
        path.segments_.emplace_back(segment);
        // Checked after appending, so 100 segments pass and the 101st fails.
        if (path.segments_.size() > maxSegments) {
            path.error_ = "invalid path: more than 100 segments";
            path.segments_.clear();
            return path;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return path;
}

std::string StorePath::Id() const {
    return segments_.empty() ? std::string() : segments_.back();
}

StorePath StorePath::Parent() const {
    if (!IsValid() || segments_.empty()) return *this;
    // "a/b/c" is cut to "a/b"; "a" has no slash and gives the empty path.
    std::size_t cut = text_.rfind('/');
    return Parse(cut == std::string::npos ? std::string_view() : std::string_view(text_).substr(0, cut));
}

StorePath StorePath::Child(std::string_view relative) const {
    if (!IsValid()) return *this;
    if (text_.empty()) return Parse(relative);
    // An empty relative turns "a" into "a/", which Parse rejects.
    return Parse(text_ + "/" + std::string(relative));
}

} // namespace Ostrel::Platform
