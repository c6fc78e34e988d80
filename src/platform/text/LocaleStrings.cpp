/*
 * Turns the JSON text of one locale into nested ordered maps, from table name to key to text, and
 * answers queries on them. Load reads the file and hands its bytes to Parse, which either builds
 * the whole object or returns nullopt with the reason in error. A fault in the outer structure
 * stops the load, while a bad table or entry costs only itself and a warning.
 */
#include "platform/text/LocaleStrings.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace Ostrel::Platform {

std::optional<LocaleStrings> LocaleStrings::Load(const std::filesystem::path& file, std::string& error,
                                                 std::vector<std::string>* warnings) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto strings = Parse(file.stem().string(), text.str(), error, warnings);
    // Parse knows only the text, so the file name is put in front here, as in: tr.json: the top
    // level is not an object.
    if (!strings) error = file.filename().string() + ": " + error;
    return strings;
}

std::optional<LocaleStrings> LocaleStrings::Parse(std::string code, std::string_view json, std::string& error,
                                                  std::vector<std::string>* warnings) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& e) {
        error = std::string("not valid JSON (") + e.what() + ")";
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = "the top level is not an object";
        return std::nullopt;
    }
    auto tables = root.find("tables");
    if (tables == root.end() || !tables->is_object()) {
        error = "no \"tables\" object";
        return std::nullopt;
    }

    LocaleStrings strings;
    strings.locale_.code = std::move(code);
    // A missing key and a value that is not a string both give an empty string, so the defaults
    // below cover them as well as a plain "".
    auto text = [&root](const char* key) -> std::string {
        auto it = root.find(key);
        return it != root.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    strings.locale_.name = text("name");
    if (strings.locale_.name.empty()) strings.locale_.name = strings.locale_.code;
    strings.locale_.nativeName = text("nativeName");
    // The name must have its default by now: with neither key given, tr.json ends up with "tr" for
    // both.
    if (strings.locale_.nativeName.empty()) strings.locale_.nativeName = strings.locale_.name;

    for (auto& [tableName, entries] : tables->items()) {
        if (!entries.is_object()) {
            if (warnings) warnings->push_back("table \"" + tableName + "\" is not an object; skipped");
            continue;
        }
        // This creates the table even when none of its entries is usable, so tableNames still
        // lists it.
        auto& table = strings.tables_[tableName];
        for (auto& [key, value] : entries.items()) {
            if (!value.is_string()) {
                if (warnings) warnings->push_back("entry \"" + tableName + "/" + key + "\" is not text; skipped");
                continue;
            }
            table.emplace(key, value.get<std::string>());
        }
    }
    return strings;
}

// The result points into tables_ and must not outlive it. An entry whose text is empty is found,
// not null; callers decide what that means.
const std::string* LocaleStrings::find(std::string_view table, std::string_view entry) const {
    auto t = tables_.find(table);
    if (t == tables_.end()) return nullptr;
    auto e = t->second.find(entry);
    return e == t->second.end() ? nullptr : &e->second;
}

std::size_t LocaleStrings::entryCount() const {
    std::size_t n = 0;
    for (const auto& [name, table] : tables_) n += table.size();
    return n;
}

std::vector<std::string> LocaleStrings::tableNames() const {
    std::vector<std::string> names;
    for (const auto& [name, table] : tables_) names.push_back(name);
    return names;
}

std::vector<std::string> LocaleStrings::entryNames(std::string_view table) const {
    std::vector<std::string> names;
    auto t = tables_.find(table);
    if (t == tables_.end()) return names;
    for (const auto& [key, text] : t->second) names.push_back(key);
    return names;
}

} // namespace Ostrel::Platform
