#pragma once
// FieldCodec: documents to JSON text and back.
//
// Two forms:
// - The storage form, one JSON object per document whose every value carries
//   its type as the only key of a small object:
//     {"coin":{"int":2000},"tda":{"text":"0-0"},"dS":{"double":50.5},
//      "Spendings":{"array":[{"text":"12--hammer 3"}]},"x":{"null":null},
//      "ok":{"bool":true},"m":{"map":{"k":{"int":1}}}}
//   Integers are JSON integers (exact in 64 bits); doubles are JSON numbers,
//   or "nan", "inf", "-inf" as text. The tag keeps 2.0 a double and 2 an
//   integer whatever a JSON reader makes of the number.
// - The plain form of seed files and dumps: ordinary JSON, where a number
//   written without fraction or exponent is an integer and any other number a
//   double ({"__double":"nan"} stands for a non-finite double).
//
// Values that go into the store are checked first (Validate): field names not
// empty, at most 1500 bytes and not beginning with "__" (reserved for the seed
// files' "__collections"), texts valid UTF-8, maps and arrays nested at most
// 20 deep, a document at most 1 MiB in storage form.

#include "platform/cloud/FieldValue.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace Ostrel::Platform {

class FieldCodec {
public:
    static constexpr int MaxDepth = 20;
    static constexpr std::size_t MaxDocumentBytes = 1 << 20;
    static constexpr std::size_t MaxNameBytes = 1500;

    // ---- Storage form ------------------------------------------------------
    static std::string EncodeDocument(const FieldMap& fields);
    // False (with the reason) for text that is not a document in storage form.
    static bool DecodeDocument(std::string_view text, FieldMap& fields, std::string& error);

    // ---- Plain form --------------------------------------------------------
    static nlohmann::json ToPlainJson(const FieldValue& value);
    static nlohmann::json ToPlainJson(const FieldMap& fields);
    static bool FromPlainJson(const nlohmann::json& json, FieldValue& value, std::string& error);

    // ---- Checks ------------------------------------------------------------
    // Empty when the fields may be stored; otherwise what is wrong.
    static std::string Validate(const FieldMap& fields);
    static std::string ValidateFieldName(std::string_view name);
    static bool IsValidUtf8(std::string_view text);
};

} // namespace Ostrel::Platform
