/*
 * Turns JSON configuration text into a flat list of documents, each with its full path and decoded
 * fields. Load lists a folder, reads the files one by one in name order and hands each text to
 * Parse, which checks the collection name and lets addCollection walk the JSON tree recursively.
 * The first problem ends the work: its message travels up through the error text, and the
 * documents gathered so far are dropped, so a caller gets either the whole seed or none of it.
 */
#include "platform/cloud/StoreSeed.h"

#include "platform/cloud/AccessRules.h"
#include "platform/cloud/FieldCodec.h"
#include "platform/cloud/StorePath.h"
#include "platform/core/BoundedFile.h"
#include "platform/core/PathText.h"
#include "platform/prefs/JsonFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <set>

namespace Ostrel::Platform {
namespace {

using json = nlohmann::json;

// Adds the documents of one collection object; false with an error text.
bool addCollection(const StorePath& collection, const json& documents, const std::string& file,
                   std::vector<SeedDocument>& out, std::string& error) {
    if (!documents.is_object()) {
        error = file + ": the collection \"" + collection.Text() + "\" is not a JSON object of documents";
        return false;
    }
    for (const auto& [id, body] : documents.items()) {
        StorePath path = collection.Child(id);
        // Child accepts several segments, so an id containing a slash can change the kind of path:
        // "a/b" under "levels" gives three segments, which is a collection and is refused here.
        if (!path.IsDocument()) {
            error = file + ": the document id \"" + id + "\" in \"" + collection.Text() + "\" is not usable: " +
                    (path.IsValid() ? "it names a collection" : path.Error());
            return false;
        }
        if (!body.is_object()) {
            error = file + ": the document \"" + path.Text() + "\" is not a JSON object of fields";
            return false;
        }
        SeedDocument document{path.Text(), {}};
        // Points into body, which outlives this pass of the loop. The nested collections wait
        // until the document itself is stored, wherever the key stands in the object.
        const json* subCollections = nullptr;
        for (const auto& [name, value] : body.items()) {
            if (name == "__collections") {
                subCollections = &value;
                continue;
            }
            if (auto problem = FieldCodec::ValidateFieldName(name); !problem.empty()) {
                error = file + ": in \"" + path.Text() + "\": " + problem;
                return false;
            }
            FieldValue field;
            std::string problem;
            if (!FieldCodec::FromPlainJson(value, field, problem)) {
                error = file + ": the field \"" + name + "\" of \"" + path.Text() + "\": " + problem;
                return false;
            }
            document.fields.emplace(name, std::move(field));
        }
        // The loop above judges each name and value alone; this check sees the finished field map
        // as a whole.
        if (auto problem = FieldCodec::Validate(document.fields); !problem.empty()) {
            error = file + ": in \"" + path.Text() + "\": " + problem;
            return false;
        }
        // Stored before the recursion below, so a parent precedes its children in the list. From
        // here on only path may be used, as document has been moved from.
        out.push_back(std::move(document));
        if (subCollections) {
            if (!subCollections->is_object()) {
                error = file + ": \"__collections\" of \"" + path.Text() + "\" is not a JSON object";
                return false;
            }
            for (const auto& [name, nested] : subCollections->items()) {
                StorePath sub = path.Child(name);
                if (!sub.IsCollection()) {
                    error = file + ": the sub-collection name \"" + name + "\" under \"" + path.Text() + "\" is not usable";
                    return false;
                }
                // Each level adds two segments: "levels/1" with a sub-collection "parts" recurses
                // with "levels/1/parts". The same out and error are passed down, so a failure at
                // depth ends every level at once.
                if (!addCollection(sub, nested, file, out, error)) return false;
            }
        }
    }
    return true;
}

} // namespace

StoreSeed::Result StoreSeed::Parse(const std::string& collection, const std::string& text, const std::string& fileName) {
    Result result;
    StorePath path = StorePath::Parse(collection);
    // An odd number of segments is not enough: "levels/1/parts" is a collection too, but a file
    // may only fill a top-level one.
    if (!path.IsCollection() || path.Segments().size() != 1) {
        result.error = fileName + ": \"" + collection + "\" is not a collection name";
        return result;
    }
    if (!AccessRules::IsConfigurationCollection(collection)) {
        result.error = fileName + ": \"" + collection +
                       "\" is not a configuration collection (levels, gameupdates, userrewards, activity_score_ranges)";
        return result;
    }
    std::string problem;
    std::optional<json> root = JsonFile::Parse(text, kMaxFileBytes, problem);
    if (!root) {
        result.error = fileName + ": " + problem;
        return result;
    }
    // addCollection may have appended documents before it met the problem, so they are cleared
    // here.
    if (!addCollection(path, *root, fileName, result.documents, result.error)) result.documents.clear();
    return result;
}

StoreSeed::Result StoreSeed::Load(const std::filesystem::path& folder) {
    Result result;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        result.error = PathText::Short(folder) + ": not a folder";
        return result;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        auto name = entry.path().filename().string();
        if (entry.is_regular_file() && entry.path().extension() == ".json" && !name.starts_with(".")) {
            files.push_back(entry.path());
        }
    }
    // When the folder cannot be opened the iterator equals the end and the loop is skipped;
    // without this check that would look like an empty folder.
    if (ec) {
        result.error = PathText::Short(folder) + ": cannot be listed: " + ec.message();
        return result;
    }
    // Directory order is unspecified. Sorting fixes the order of the documents and which file a
    // duplicate is blamed on: "levels.021-040.json" comes before "levels.json", as '0' sorts
    // before 'j'.
    std::sort(files.begin(), files.end());
    // Shared by all files, since several of them may fill the same collection.
    std::set<std::string> seen;
    for (const auto& file : files) {
        std::string name = file.filename().string();
        BoundedFile::Result read = BoundedFile::Read(file, kMaxFileBytes);
        if (read.status != BoundedFile::Status::Read) {
            // A Missing result carries no error text, so the wording is supplied here.
            result.error = name + ": " + (read.status == BoundedFile::Status::Missing ? "cannot be read" : read.error);
            result.documents.clear();
            return result;
        }
        const std::string& text = read.bytes;
        Result part = Parse(name.substr(0, name.find('.')), text, name);
        if (!part.ok()) {
            // Parse has already put the file name in front of its message.
            result.error = part.error;
            result.documents.clear();
            return result;
        }
        for (auto& document : part.documents) {
            if (!seen.insert(document.path).second) {
                result.error = name + ": the document \"" + document.path + "\" is defined twice";
                result.documents.clear();
                return result;
            }
            result.documents.push_back(std::move(document));
        }
    }
    return result;
}

} // namespace Ostrel::Platform
