/*
 * Implements the checked accessors, the text form and the equality of a field value. They decide
 * by Type(), which is the index of the variant's active alternative. An accessor throws when the
 * value holds another type, so ToText and operator== look at the type first and then read the
 * alternative that is there. Arrays and maps compare element by element through the same operator,
 * and their text comes from FieldCodec.
 */
#include "platform/cloud/FieldValue.h"

#include "platform/cloud/FieldCodec.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace Ostrel::Platform {
namespace {

// Asking for the wrong type is a caller's mistake, hence logic_error: AsText on an integer throws
// "field value is integer, not text".
[[noreturn]] void wrongType(FieldType wanted, FieldType actual) {
    throw std::logic_error(std::string("field value is ") + ToString(actual) + ", not " + ToString(wanted));
}

} // namespace

// The order of the texts is kept, and an empty list gives an empty array, not null.
FieldValue::FieldValue(const std::vector<std::string>& texts) {
    FieldArray values;
    values.reserve(texts.size());
    for (const auto& text : texts) values.emplace_back(text);
    value_ = std::move(values);
}

// checkedInteger comes here for unsigned values above 9223372036854775807, which the cast to
// std::int64_t would otherwise turn negative.
void FieldValue::throwOutOfRange() {
    throw std::out_of_range("integer does not fit a 64-bit signed field value");
}

bool FieldValue::AsBool() const {
    if (!IsBool()) wrongType(FieldType::Bool, Type());
    return std::get<bool>(value_);
}

std::int64_t FieldValue::AsInteger() const {
    if (!IsInteger()) wrongType(FieldType::Integer, Type());
    return std::get<std::int64_t>(value_);
}

double FieldValue::AsDouble() const {
    if (!IsDouble()) wrongType(FieldType::Double, Type());
    return std::get<double>(value_);
}

const std::string& FieldValue::AsText() const {
    if (!IsText()) wrongType(FieldType::Text, Type());
    return std::get<std::string>(value_);
}

const FieldArray& FieldValue::AsArray() const {
    if (!IsArray()) wrongType(FieldType::Array, Type());
    return std::get<FieldArray>(value_);
}

const FieldMap& FieldValue::AsMap() const {
    if (!IsMap()) wrongType(FieldType::Map, Type());
    return std::get<FieldMap>(value_);
}

std::string FieldValue::ToText() const {
    switch (Type()) {
    case FieldType::Null: return {};
    case FieldType::Bool: return AsBool() ? "true" : "false";
    case FieldType::Integer: return std::to_string(AsInteger());
    case FieldType::Double: {
        double d = AsDouble();
        if (std::isnan(d)) return "nan";
        if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
        char buffer[64];
        // Without a format, to_chars writes the shortest digits that read back as the same double,
        // at most 24 characters, so the buffer is large enough. 2.0 becomes "2", the same text as
        // the integer 2.
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
        return std::string(buffer, end);
    }
    case FieldType::Text: return AsText();
    case FieldType::Array:
    case FieldType::Map: return FieldCodec::ToPlainJson(*this).dump();
    }
    return {};
}

bool operator==(const FieldValue& a, const FieldValue& b) {
    if (a.Type() != b.Type()) return false;
    switch (a.Type()) {
    case FieldType::Null: return true;
    case FieldType::Bool: return a.AsBool() == b.AsBool();
    case FieldType::Integer: return a.AsInteger() == b.AsInteger();
    case FieldType::Double: {
        double x = a.AsDouble(), y = b.AsDouble();
        // NaN is unequal to itself under ==, so without the second test an array union would add
        // another NaN each time.
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    case FieldType::Text: return a.AsText() == b.AsText();
    case FieldType::Array: return a.AsArray() == b.AsArray();
    case FieldType::Map: return a.AsMap() == b.AsMap();
    }
    return false;
}

const char* ToString(FieldType type) {
    switch (type) {
    case FieldType::Null: return "null";
    case FieldType::Bool: return "bool";
    case FieldType::Integer: return "integer";
    case FieldType::Double: return "double";
    case FieldType::Text: return "text";
    case FieldType::Array: return "array";
    case FieldType::Map: return "map";
    }
    return "null";
}

} // namespace Ostrel::Platform
