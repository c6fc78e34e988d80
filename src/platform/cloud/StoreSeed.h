#pragma once
// StoreSeed: game-wide configuration documents read from a folder of JSON
// files (the defaults in assets/config/store, or a folder handed to
// `ostrel-store seed`).
//
// Layout: every "*.json" file of the folder (not its sub-folders) holds
// documents of one top-level collection, named by the file name up to its
// first '.': "levels.json" and "levels.021-040.json" both hold "levels"
// documents. A file is a JSON object from document id to document; a document
// is an object of fields in plain JSON (see FieldCodec) and may hold the key
// "__collections": an object from sub-collection name to an object of
// documents of the same form. Only the configuration collections may be
// seeded ("levels", "gameupdates", "userrewards", "activity_score_ranges").
// Files are read in name order; a document defined twice is an error.

#include "platform/cloud/FieldValue.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace Ostrel::Platform {

struct SeedDocument {
    std::string path;
    FieldMap fields;
};

class StoreSeed {
public:
    // Room for tens of thousands of level documents in one file; a larger
    // seed is split over files ("levels.021-040.json"). Files nest no deeper
    // than JsonFile::kMaxDepth.
    static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

    struct Result {
        std::vector<SeedDocument> documents; // in file order, parents before children
        std::string error;                   // empty when every file was read
        bool ok() const { return error.empty(); }
    };

    // Reads the folder; on any problem the error names the file and what is
    // wrong, and no document is answered.
    static Result Load(const std::filesystem::path& folder);
    // Reads one file's text as the documents of `collection`.
    static Result Parse(const std::string& collection, const std::string& text, const std::string& fileName);
};

} // namespace Ostrel::Platform
