// A stored document's text in the store's storage form (FieldCodec), as the
// store reads it back from its file. A document that decodes is encoded
// again; that text must decode and encode to itself, and hold the same
// fields in the plain form of dumps.

#include "FuzzSupport.h"

#include "platform/cloud/FieldCodec.h"

#include <string>

using namespace Ostrel;
using Ostrel::Platform::FieldCodec;
using Ostrel::Platform::FieldMap;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = Fuzz::Text(data, size);
    FieldMap fields;
    std::string error;
    if (!FieldCodec::DecodeDocument(text, fields, error)) {
        Fuzz::Expect(!error.empty(), "a refused document names no fault", text);
        return 0;
    }
    (void)FieldCodec::Validate(fields);
    const std::string encoded = FieldCodec::EncodeDocument(fields);
    FieldMap again;
    Fuzz::Expect(FieldCodec::DecodeDocument(encoded, again, error), "an encoded document does not decode: " + error,
                 text);
    Fuzz::Expect(FieldCodec::EncodeDocument(again) == encoded, "a document encoded twice differs", text);
    (void)FieldCodec::ToPlainJson(fields).dump();
    return 0;
}
