#pragma once
// FieldValue: one value of a stored document.
//
// The store knows seven types: null, bool, 64-bit integer, double, text,
// array and map. Every whole number is held as 64 bits, so a value written
// from an int comes back as std::int64_t; a double stays a double even when
// it is integral (2.0 is never read back as 2). Text is UTF-8.
//
// Two values are equal when their types and contents are: 1 and 1.0 differ,
// NaN equals NaN. Array union compares this way.
//
// The As... accessors expect the type they name and throw std::logic_error
// otherwise; check with Is... (or Type) first.

#include <compare>
#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Ostrel::Platform {

class FieldValue;
using FieldArray = std::vector<FieldValue>;
using FieldMap = std::map<std::string, FieldValue, std::less<>>;

enum class FieldType { Null, Bool, Integer, Double, Text, Array, Map };

class FieldValue {
public:
    // ---- Construction ------------------------------------------------------
    FieldValue() = default; // null
    FieldValue(std::nullptr_t) {}
    FieldValue(bool value) : value_(value) {}
    // Any integer type becomes a 64-bit integer. An unsigned value above the
    // 64-bit signed range throws std::out_of_range.
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    FieldValue(I value) : value_(checkedInteger(value)) {}
    FieldValue(double value) : value_(value) {}
    FieldValue(float value) : value_(static_cast<double>(value)) {}
    FieldValue(const char* text) : value_(std::string(text)) {}
    FieldValue(std::string text) : value_(std::move(text)) {}
    FieldValue(std::string_view text) : value_(std::string(text)) {}
    FieldValue(FieldArray values) : value_(std::move(values)) {}
    FieldValue(FieldMap fields) : value_(std::move(fields)) {}
    // A list of texts is stored as an array of texts.
    FieldValue(const std::vector<std::string>& texts);

    // ---- Type --------------------------------------------------------------
    FieldType Type() const { return static_cast<FieldType>(value_.index()); }
    bool IsNull() const { return Type() == FieldType::Null; }
    bool IsBool() const { return Type() == FieldType::Bool; }
    bool IsInteger() const { return Type() == FieldType::Integer; }
    bool IsDouble() const { return Type() == FieldType::Double; }
    bool IsText() const { return Type() == FieldType::Text; }
    bool IsArray() const { return Type() == FieldType::Array; }
    bool IsMap() const { return Type() == FieldType::Map; }

    // ---- Contents ----------------------------------------------------------
    bool AsBool() const;
    std::int64_t AsInteger() const;
    double AsDouble() const;
    const std::string& AsText() const;
    const FieldArray& AsArray() const;
    const FieldMap& AsMap() const;

    // The value's text form: "" for null, "true"/"false", decimal digits for
    // integers, the shortest round-trip form for doubles ("1.5", "2", "nan",
    // "inf"), the text itself, and JSON for arrays and maps.
    std::string ToText() const;

    friend bool operator==(const FieldValue& a, const FieldValue& b);

private:
    template <class I>
    static std::int64_t checkedInteger(I value) {
        if constexpr (std::is_unsigned_v<I> && sizeof(I) >= sizeof(std::int64_t)) {
            if (value > static_cast<I>(INT64_MAX)) throwOutOfRange();
        }
        return static_cast<std::int64_t>(value);
    }
    [[noreturn]] static void throwOutOfRange();

    std::variant<std::monostate, bool, std::int64_t, double, std::string, FieldArray, FieldMap> value_;
};

const char* ToString(FieldType type);

} // namespace Ostrel::Platform
