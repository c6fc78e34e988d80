// The store's seed files (a collection's documents in plain JSON, with
// sub-collections under "__collections"), as `ostrel-store seed` and the
// shipped defaults are read. The first byte picks the collection the file
// is named for. Every document read must be one the store may hold, and its
// fields must survive the plain form of dumps.

#include "FuzzSupport.h"

#include "platform/cloud/FieldCodec.h"
#include "platform/cloud/StoreSeed.h"

#include <string>

using namespace Ostrel;
using Ostrel::Platform::FieldCodec;
using Ostrel::Platform::FieldValue;
using Ostrel::Platform::StoreSeed;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const char* const kCollections[] = {"levels", "gameupdates", "userrewards", "activity_score_ranges",
                                               "users"};
    const std::string collection = kCollections[data[0] % 5];
    const std::string text = Fuzz::Text(data + 1, size - 1);
    const StoreSeed::Result result = StoreSeed::Parse(collection, text, collection + ".json");
    if (!result.ok()) {
        Fuzz::Expect(result.documents.empty(), "a refused seed file answered documents", text);
        return 0;
    }
    for (const auto& document : result.documents) {
        Fuzz::Expect(!document.path.empty(), "a seeded document without a path", text);
        const std::string fault = FieldCodec::Validate(document.fields);
        Fuzz::Expect(fault.empty(), "a seeded document the store may not hold: " + fault, text);
        for (const auto& [name, value] : document.fields) {
            FieldValue back;
            std::string error;
            Fuzz::Expect(FieldCodec::FromPlainJson(FieldCodec::ToPlainJson(value), back, error),
                         "a seeded field's plain form does not read back: " + error, text);
            Fuzz::Expect(FieldCodec::ToPlainJson(back) == FieldCodec::ToPlainJson(value),
                         "a seeded field reads back otherwise: " + name, text);
        }
    }
    return 0;
}
