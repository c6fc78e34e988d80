/*
 * Works on bytes: the dots come off the limit first, and both cuts then move outward past split
 * characters, which can only shorten the result.
 */
#include "platform/core/PathText.h"

#include <string_view>

namespace Ostrel::Platform {
namespace {

constexpr std::string_view kEllipsis = "...";

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

} // namespace

std::string PathText::Short(const std::filesystem::path& path, std::size_t limit) {
    const std::string text = path.string();
    if (text.size() <= limit) return text;
    // With no room for path text, the dots themselves are cut: a limit of 2 gives "..".
    if (limit <= kEllipsis.size()) return std::string(kEllipsis.substr(0, limit));
    // A limit of 10 keeps 7 bytes, 3 from the start and 4 from the end.
    const std::size_t keep = limit - kEllipsis.size();
    // The end names the file, so it gets the larger half.
    std::size_t head = keep / 2;
    std::size_t tail = text.size() - (keep - head);
    while (head > 0 && continuationByte(text[head])) --head;
    while (tail < text.size() && continuationByte(text[tail])) ++tail;
    return text.substr(0, head) + std::string(kEllipsis) + text.substr(tail);
}

} // namespace Ostrel::Platform
