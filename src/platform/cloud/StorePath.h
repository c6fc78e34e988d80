#pragma once
// StorePath: the slash-separated address of a collection or a document.
//
// "users" and "users/<uid>/general" name collections (an odd number of
// segments), "users/<uid>" and "users/<uid>/general/general" documents (an
// even number). A segment is 1 to 1500 bytes of UTF-8 without '/', and is
// neither "." nor ".." nor a name wrapped in double underscores; at most 100
// segments. A path that breaks these rules parses as invalid, with the reason.
// Paths are only ever handed to SQL as bound values.

#include <string>
#include <string_view>
#include <vector>

namespace Ostrel::Platform {

class StorePath {
public:
    // ---- Parsing -----------------------------------------------------------
    // An empty path (the root) is valid and names neither kind.
    static StorePath Parse(std::string_view text);
    bool IsValid() const { return error_.empty(); }
    // Why the text is not a path; empty for a valid one.
    const std::string& Error() const { return error_; }

    // ---- Shape -------------------------------------------------------------
    const std::string& Text() const { return text_; }
    const std::vector<std::string>& Segments() const { return segments_; }
    bool IsRoot() const { return IsValid() && segments_.empty(); }
    bool IsDocument() const { return IsValid() && !segments_.empty() && segments_.size() % 2 == 0; }
    bool IsCollection() const { return IsValid() && segments_.size() % 2 == 1; }
    // The last segment: a document's or a collection's id.
    std::string Id() const;
    // The collection holding a document, the document holding a
    // sub-collection; the root above a top-level collection.
    StorePath Parent() const;
    // A path below this one ("users" / "u1" -> "users/u1"); the relative part
    // may hold several segments.
    StorePath Child(std::string_view relative) const;

    friend bool operator==(const StorePath& a, const StorePath& b) { return a.text_ == b.text_ && a.error_ == b.error_; }

private:
    std::string text_;
    std::vector<std::string> segments_;
    std::string error_;
};

} // namespace Ostrel::Platform
