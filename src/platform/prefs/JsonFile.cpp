#include "platform/prefs/JsonFile.h"

#include "platform/core/BoundedFile.h"

namespace Ostrel::Platform {
namespace {

using nlohmann::json;

// Thrown from the parser's callback to stop at the first level too deep.
struct TooDeep {};

} // namespace

std::optional<json> JsonFile::Parse(std::string_view text, std::size_t maxBytes, std::string& error) {
    if (text.size() > maxBytes) {
        error = "larger than " + BoundedFile::SizeText(maxBytes) + " (" + std::to_string(text.size()) + " bytes)";
        return std::nullopt;
    }
    // The callback sees each array or object open at the depth of its parent
    // (the outermost at 0), before anything inside it is parsed.
    const json::parser_callback_t limitDepth = [](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= kMaxDepth)
            throw TooDeep{};
        return true;
    };
    try {
        json value = json::parse(text.begin(), text.end(), limitDepth);
        error.clear();
        return value;
    } catch (const TooDeep&) {
        error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    } catch (const json::exception& e) {
        error = std::string("not valid JSON (") + e.what() + ")";
    }
    return std::nullopt;
}

JsonFile::Result JsonFile::Read(const std::filesystem::path& file, std::size_t maxBytes) {
    BoundedFile::Result read = BoundedFile::Read(file, maxBytes);
    switch (read.status) {
    case BoundedFile::Status::Read: break;
    case BoundedFile::Status::Missing: return {};
    default: return {Status::Unreadable, {}, {}, std::move(read.error)};
    }
    Result result;
    std::optional<json> value = Parse(read.bytes, maxBytes, result.error);
    result.status = value ? Status::Parsed : Status::Malformed;
    if (value) result.value = std::move(*value);
    result.bytes = std::move(read.bytes);
    return result;
}

} // namespace Ostrel::Platform
