#pragma once
// StoreSalvage: reads what can still be read out of a damaged store file, so
// that one garbled page costs only the documents that stood on it.
//
// The file is opened read-only and never changed. The documents' keys are
// walked in key order from a point, forwards and backwards, until a damaged
// page stops the walk; the stretch of keys no walk reached is then probed at
// its middle (a lookup descends the tree on its own path, around the damaged
// page) and halved again, breadth first, within a fixed number of probes.
// Each key found is then read on its own: a document whose contents fail is
// named as unreadable and the others are answered as they were stored.
//
// Worker thread of the store only (it opens a connection of its own).

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Ostrel::Platform {

class StoreSalvage {
public:
    // The parts of a document's key in the file: its collection's path and id.
    struct Key {
        std::string collection;
        std::string id;
        auto operator<=>(const Key&) const = default;
        std::string Path() const { return collection + "/" + id; }
    };
    struct Document {
        Key key;
        std::string fields; // in the storage form, undecoded
    };
    struct Result {
        std::vector<Document> documents;      // in key order
        std::vector<std::string> unreadable;  // paths whose key was read but not their contents
        // Stretches of keys that stood on pages no walk could read, each as
        // the last key read before it and the first read after it ("" at the
        // start or end of the file).
        std::vector<std::pair<std::string, std::string>> damagedStretches;
        std::string refusal; // why nothing was taken (not one of our stores); empty otherwise
    };

    // Lookups tried in the stretches no walk reached, in all.
    static constexpr int MaxProbes = 4096;

    static Result Read(const std::filesystem::path& file, int applicationId, int formatVersion);
};

} // namespace Ostrel::Platform
