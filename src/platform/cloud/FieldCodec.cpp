/*
 * Converts field values to and from two JSON forms and validates them before they are written. The
 * stored form wraps each value in a one-key object naming its type, so decoding never has to infer
 * the type; the plain form uses ordinary JSON and marks only non-finite doubles. Each direction
 * walks arrays and maps recursively. Decoders report failure by returning false with an error
 * text, while validators return the error text itself, empty when all is well.
 */
#include "platform/cloud/FieldCodec.h"

#include <cmath>
#include <limits>

namespace Ostrel::Platform {
namespace {

using json = nlohmann::json;

// Wraps a value in its type tag at each level: an array holding 5 becomes {"array":[{"int":5}]}.
// The tags must match those decodeValue accepts.
json encodeValue(const FieldValue& value) {
    switch (value.Type()) {
    case FieldType::Null: return json{{"null", nullptr}};
    case FieldType::Bool: return json{{"bool", value.AsBool()}};
    case FieldType::Integer: return json{{"int", value.AsInteger()}};
    case FieldType::Double: {
        double d = value.AsDouble();
        // JSON has no NaN or infinity, and the library would write them as null, which decodeValue
        // refuses under the "double" tag; hence the strings.
        if (std::isnan(d)) return json{{"double", "nan"}};
        if (std::isinf(d)) return json{{"double", d < 0 ? "-inf" : "inf"}};
        return json{{"double", d}};
    }
    case FieldType::Text: return json{{"text", value.AsText()}};
    case FieldType::Array: {
        json items = json::array();
        for (const auto& item : value.AsArray()) items.push_back(encodeValue(item));
        return json{{"array", std::move(items)}};
    }
    case FieldType::Map: {
        json members = json::object();
        for (const auto& [name, item] : value.AsMap()) members[name] = encodeValue(item);
        return json{{"map", std::move(members)}};
    }
    }
    return json{{"null", nullptr}};
}

// Reads one tagged value and recurses into arrays and maps. It assigns out only on success, and
// the first bad element ends the whole decode. A known tag with the wrong kind of body matches no
// branch and falls through to the error at the end.
bool decodeValue(const json& tagged, FieldValue& out, std::string& error, int depth) {
    // The limit is one level looser than in validateValue, so nesting that passed validation also
    // passes here, while a damaged document cannot drive the recursion further.
    if (depth > FieldCodec::MaxDepth + 1) {
        error = "values nested too deep";
        return false;
    }
    // Exactly one key is required; this also makes the begin() below valid, as an empty object has
    // no first member.
    if (!tagged.is_object() || tagged.size() != 1) {
        error = "a stored value is not a one-key tagged object";
        return false;
    }
    auto only = tagged.begin();
    const std::string& tag = only.key();
    const json& body = only.value();
    if (tag == "null" && body.is_null()) {
        out = FieldValue();
        return true;
    }
    if (tag == "bool" && body.is_boolean()) {
        out = FieldValue(body.get<bool>());
        return true;
    }
    if (tag == "int" && body.is_number_integer()) {
        // The parser holds non-negative integers as unsigned, so 9223372036854775808 would pass
        // the type test and then turn negative in the signed conversion.
        if (body.is_number_unsigned() && body.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
            error = "a stored integer is out of range";
            return false;
        }
        out = FieldValue(body.get<std::int64_t>());
        return true;
    }
    if (tag == "double") {
        // Any JSON number will do under this tag, so a body of 2 still decodes as the double 2.0.
        if (body.is_number()) {
            out = FieldValue(body.get<double>());
            return true;
        }
        if (body.is_string()) {
            const auto& s = body.get_ref<const std::string&>();
            if (s == "nan") out = FieldValue(std::numeric_limits<double>::quiet_NaN());
            else if (s == "inf") out = FieldValue(std::numeric_limits<double>::infinity());
            else if (s == "-inf") out = FieldValue(-std::numeric_limits<double>::infinity());
            else {
                error = "a stored double is malformed";
                return false;
            }
            return true;
        }
    }
    if (tag == "text" && body.is_string()) {
        out = FieldValue(body.get<std::string>());
        return true;
    }
    if (tag == "array" && body.is_array()) {
        FieldArray items;
        items.reserve(body.size());
        for (const auto& item : body) {
            FieldValue decoded;
            if (!decodeValue(item, decoded, error, depth + 1)) return false;
            items.push_back(std::move(decoded));
        }
        out = FieldValue(std::move(items));
        return true;
    }
    if (tag == "map" && body.is_object()) {
        FieldMap members;
        for (const auto& [name, item] : body.items()) {
            FieldValue decoded;
            if (!decodeValue(item, decoded, error, depth + 1)) return false;
            members.emplace(name, std::move(decoded));
        }
        out = FieldValue(std::move(members));
        return true;
    }
    error = "a stored value has the unknown tag \"" + tag + "\" or a body of the wrong kind";
    return false;
}

// Returns the first error found, or an empty text. The where argument grows with each map key, so
// a bad text under key "b" of field "a" is reported as "a.b"; array items keep the name of their
// array.
std::string validateValue(const FieldValue& value, const std::string& where, int depth) {
    // Validate starts a top-level field at depth 1, and each array or map adds one, so the
    // innermost value counts as a level too.
    if (depth > FieldCodec::MaxDepth) return "\"" + where + "\" is nested more than 20 deep";
    switch (value.Type()) {
    case FieldType::Text:
        if (!FieldCodec::IsValidUtf8(value.AsText())) return "the text of \"" + where + "\" is not valid UTF-8";
        return {};
    case FieldType::Array:
        for (const auto& item : value.AsArray()) {
            if (auto error = validateValue(item, where, depth + 1); !error.empty()) return error;
        }
        return {};
    case FieldType::Map:
        for (const auto& [name, item] : value.AsMap()) {
            if (!FieldCodec::IsValidUtf8(name)) return "a key inside \"" + where + "\" is not valid UTF-8";
            if (auto error = validateValue(item, where + "." + name, depth + 1); !error.empty()) return error;
        }
        return {};
    default: return {};
    }
}

} // namespace

// Writes the fields as compact JSON without indentation: a field "coin" with the integer 2000
// becomes {"coin":{"int":2000}}. The outer object carries no "map" tag, and DecodeDocument relies
// on that.
std::string FieldCodec::EncodeDocument(const FieldMap& fields) {
    json document = json::object();
    for (const auto& [name, value] : fields) document[name] = encodeValue(value);
    // Validated texts are UTF-8; replacing keeps a stray byte from throwing here.
    return document.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool FieldCodec::DecodeDocument(std::string_view text, FieldMap& fields, std::string& error) {
    // With exceptions turned off, malformed text yields a discarded value, which the next check
    // catches.
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        error = "a stored document is not a JSON object";
        return false;
    }
    // Fields collect in a local map first, so a failure halfway leaves the caller's map as it was.
    FieldMap decoded;
    for (const auto& [name, tagged] : document.items()) {
        FieldValue value;
        if (!decodeValue(tagged, value, error, 1)) return false;
        decoded.emplace(name, std::move(value));
    }
    fields = std::move(decoded);
    return true;
}

// Drops the type tags, leaving the JSON kind to carry the type. Only NaN and the infinities need
// the one-key "__double" object, which FromPlainJson recognises.
json FieldCodec::ToPlainJson(const FieldValue& value) {
    switch (value.Type()) {
    case FieldType::Null: return nullptr;
    case FieldType::Bool: return value.AsBool();
    case FieldType::Integer: return value.AsInteger();
    case FieldType::Double: {
        double d = value.AsDouble();
        if (std::isfinite(d)) return d;
        return json{{"__double", std::isnan(d) ? "nan" : (d < 0 ? "-inf" : "inf")}};
    }
    case FieldType::Text: return value.AsText();
    case FieldType::Array: {
        json items = json::array();
        for (const auto& item : value.AsArray()) items.push_back(ToPlainJson(item));
        return items;
    }
    case FieldType::Map: return ToPlainJson(value.AsMap());
    }
    return nullptr;
}

json FieldCodec::ToPlainJson(const FieldMap& fields) {
    json members = json::object();
    for (const auto& [name, item] : fields) members[name] = ToPlainJson(item);
    return members;
}

// The type follows how the number is held: a parsed 2000 becomes an integer field and 2000.0 a
// double. As in decodeValue, the output is assigned only once the whole value has converted.
bool FieldCodec::FromPlainJson(const json& plain, FieldValue& value, std::string& error) {
    switch (plain.type()) {
    case json::value_t::null: value = FieldValue(); return true;
    case json::value_t::boolean: value = FieldValue(plain.get<bool>()); return true;
    case json::value_t::number_integer: value = FieldValue(plain.get<std::int64_t>()); return true;
    case json::value_t::number_unsigned:
        // Past this check the signed conversion cannot wrap: 9223372036854775807 is the largest
        // value let through.
        if (plain.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
            error = "the integer " + plain.dump() + " does not fit 64 signed bits";
            return false;
        }
        value = FieldValue(plain.get<std::int64_t>());
        return true;
    case json::value_t::number_float: value = FieldValue(plain.get<double>()); return true;
    case json::value_t::string: value = FieldValue(plain.get<std::string>()); return true;
    case json::value_t::array: {
        FieldArray items;
        for (const auto& item : plain) {
            FieldValue decoded;
            if (!FromPlainJson(item, decoded, error)) return false;
            items.push_back(std::move(decoded));
        }
        value = FieldValue(std::move(items));
        return true;
    }
    case json::value_t::object: {
        // Only a lone "__double" key with a string body is the marker; {"__double":1.5} or an
        // object with further keys is read as an ordinary map.
        if (plain.size() == 1 && plain.contains("__double") && plain["__double"].is_string()) {
            const auto& s = plain["__double"].get_ref<const std::string&>();
            if (s == "nan") value = FieldValue(std::numeric_limits<double>::quiet_NaN());
            else if (s == "inf") value = FieldValue(std::numeric_limits<double>::infinity());
            else if (s == "-inf") value = FieldValue(-std::numeric_limits<double>::infinity());
            else {
                error = "\"__double\" must be \"nan\", \"inf\" or \"-inf\"";
                return false;
            }
            return true;
        }
        FieldMap members;
        for (const auto& [name, item] : plain.items()) {
            FieldValue decoded;
            if (!FromPlainJson(item, decoded, error)) return false;
            members.emplace(name, std::move(decoded));
        }
        value = FieldValue(std::move(members));
        return true;
    }
    default: error = "a value of unsupported JSON type"; return false;
    }
}

std::string FieldCodec::ValidateFieldName(std::string_view name) {
    if (name.empty()) return "a field name is empty";
    // The limit counts bytes, not characters, so a name in a non-Latin script reaches it sooner.
    if (name.size() > MaxNameBytes) return "a field name is longer than 1500 bytes";
    if (!IsValidUtf8(name)) return "a field name is not valid UTF-8";
    if (name.starts_with("__")) return "the field name \"" + std::string(name) + "\" begins with \"__\", which is reserved";
    return {};
}

// Checks each name before its value, because the value's error text quotes the name. An empty
// result means that everything passed.
std::string FieldCodec::Validate(const FieldMap& fields) {
    for (const auto& [name, value] : fields) {
        if (auto error = ValidateFieldName(name); !error.empty()) return error;
        if (auto error = validateValue(value, name, 1); !error.empty()) return error;
    }
    return {};
}

// Decodes each sequence to its code point, since the byte patterns alone cannot reveal overlong
// forms or surrogates. Empty text is valid.
bool FieldCodec::IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length;
        std::uint32_t code;
        // The lead byte gives the length and the top bits of the code point; a continuation byte
        // such as 0x80 in this position matches no pattern and is refused.
        if ((c & 0xE0) == 0xC0) length = 2, code = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) length = 3, code = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) length = 4, code = c & 0x07;
        else return false;
        // A sequence cut off by the end of the text fails here, before the loop could read past
        // it: E2 82 needs three bytes but has two.
        if (i + length > n) return false;
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: C3 A9 starts with 3 and gives (3 << 6) | 0x29
            // = 0xE9. C0 80 gives 0, which the range check below refuses as overlong.
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((length == 2 && code < 0x80) || (length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
            (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            return false;
        }
        i += length;
    }
    return true;
}

} // namespace Ostrel::Platform
