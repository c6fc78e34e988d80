/*
 * Builds one merged JSON document from up to three layers (defaults, overrides, test values) and
 * answers typed lookups from it. A lookup takes the current document through current(), which
 * loads it on first use, then walks the dotted key with find. A reload builds a fresh document
 * aside and swaps it in under the mutex; published documents are const, so readers need the lock
 * only to copy the pointer. The test hooks change the inputs in the shared state and then reload.
 */
#include "platform/device/AppConfig.h"

#include "platform/core/Log.h"
#include "platform/core/PathText.h"
#include "platform/device/AssetFolder.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/JsonFile.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Ostrel::Platform {
namespace {

using nlohmann::json;

// The mutex guards the other members. The document stays null until the first load and is never
// set back to null.
struct ConfigState {
    std::mutex mutex;
    std::shared_ptr<const json> document;
    // Documents replaced by a reload, kept so that references handed out by
    // Json never dangle. Reloads are rare, so this stays small.
    std::vector<std::shared_ptr<const json>> retired;
    // Kept apart from the document so that it can be merged again on top after each reload.
    json testValues = json::object();
    // Unset means the usual file; set but empty means that the layer is absent, because readLayer
    // skips an empty path.
    std::optional<std::filesystem::path> defaultsForTests;
    std::optional<std::filesystem::path> overridesForTests;
};

ConfigState& state() {
    static ConfigState s;
    return s;
}

// A static object, so that Json can return a reference to it that outlives the call.
const json& nullJson() {
    static const json null;
    return null;
}

// Objects merge member by member; any other value replaces what was there.
void mergeInto(json& base, const json& over) {
    if (base.is_object() && over.is_object()) {
        for (auto it = over.begin(); it != over.end(); ++it) {
            auto existing = base.find(it.key());
            // Merging {"net":{"b":3}} into {"net":{"a":1,"b":2}} recurses into "net" and gives
            // {"net":{"a":1,"b":3}}. A null in the upper layer also replaces: the member stays,
            // holding null.
            if (existing == base.end()) base[it.key()] = it.value();
            else mergeInto(*existing, it.value());
        }
    } else {
        base = over;
    }
}

// "net.connectTimeoutMs" gives "net" and "connectTimeoutMs"; an empty key gives no parts. An empty
// part in the middle is kept ("a..b" has three parts), while a single trailing dot adds none. The
// parts point into the caller's text and must not outlive it.
std::vector<std::string_view> splitKey(std::string_view key) {
    std::vector<std::string_view> parts;
    while (!key.empty()) {
        auto dot = key.find('.');
        parts.push_back(key.substr(0, dot));
        if (dot == std::string_view::npos) break;
        key.remove_prefix(dot + 1);
    }
    return parts;
}

// Returns a pointer into root, valid only as long as root is, or null when a step does not exist.
// An object is entered by member name and an array by decimal index, so "items.1" is the second
// element; a scalar cannot be entered. With no parts the answer is root itself.
const json* find(const json& root, std::string_view dottedKey) {
    const json* node = &root;
    for (auto part : splitKey(dottedKey)) {
        if (node->is_object()) {
            auto it = node->find(part);
            if (it == node->end()) return nullptr;
            node = &*it;
        } else if (node->is_array()) {
            std::size_t index = 0;
            if (part.empty()) return nullptr;
            for (char c : part) {
                if (c < '0' || c > '9') return nullptr;
                index = index * 10 + static_cast<std::size_t>(c - '0');
                // Stopping as soon as the index passes the size keeps a long run of digits from
                // overflowing it. An index equal to the size gets through here and is refused
                // after the loop.
                if (index > node->size()) return nullptr;
            }
            if (index >= node->size()) return nullptr;
            node = &(*node)[index];
        } else {
            return nullptr;
        }
    }
    return node;
}

// Errors are collected here rather than logged at once, so that reload can report them after the
// swap.
struct LoadResult {
    json document = json::object();
    std::vector<std::string> errors;
};

// Reads one layer. A missing override is normal; a missing defaults file is
// not. A layer that cannot be used is reported and left as it is on disk:
// the other layer (or the code's fallbacks) applies.
void readLayer(const std::filesystem::path& path, bool required, LoadResult& result) {
    if (path.empty()) return;
    JsonFile::Result read = JsonFile::Read(path, AppConfig::kMaxFileBytes);
    const std::string shown = PathText::Short(path);
    switch (read.status) {
    case JsonFile::Status::Missing:
        if (required) result.errors.push_back("configuration defaults not found: " + shown);
        return;
    case JsonFile::Status::Unreadable:
    case JsonFile::Status::Malformed:
        result.errors.push_back("configuration file " + shown + " is refused (" + read.error +
                                "); it is ignored and left as it is");
        return;
    case JsonFile::Status::Parsed: break;
    }
    if (!read.value.is_object()) {
        result.errors.push_back("configuration file " + shown +
                                " does not hold a JSON object; it is ignored and left as it is");
        return;
    }
    // Merges onto what earlier layers left, so the order of the readLayer calls decides which
    // layer wins.
    mergeInto(result.document, read.value);
}

// The caller must hold s.mutex, here and in overridePathLocked: the test paths may be changed by
// another thread.
std::filesystem::path defaultsPathLocked(const ConfigState& s) {
    return s.defaultsForTests ? *s.defaultsForTests : AssetFolder::Path("config/game.json");
}

std::filesystem::path overridePathLocked(const ConfigState& s) {
    return s.overridesForTests ? *s.overridesForTests : DataFolder::Get() / "config.json";
}

// Takes the lock twice, briefly: once to copy the paths and once to publish. The files are read
// and parsed in between, so readers keep using the old document meanwhile.
void reload() {
    auto& s = state();
    std::filesystem::path defaults, overrides;
    {
        std::lock_guard lock(s.mutex);
        defaults = defaultsPathLocked(s);
        overrides = overridePathLocked(s);
    }
    LoadResult result;
    readLayer(defaults, true, result);
    readLayer(overrides, false, result);
    {
        std::lock_guard lock(s.mutex);
        // Test values go in last and so win over both files. They are read under the lock because
        // SetForTests changes them.
        mergeInto(result.document, s.testValues);
        if (s.document) s.retired.push_back(s.document);
        s.document = std::make_shared<const json>(std::move(result.document));
    }
    // Logged outside the lock: a log hook may read the configuration.
    for (auto& error : result.errors) Log::Error(error);
}

std::shared_ptr<const json> current() {
    auto& s = state();
    {
        std::lock_guard lock(s.mutex);
        if (s.document) return s.document;
    }
    // Must run with the mutex released, since reload locks it again and std::mutex is not
    // recursive. Two threads arriving together may both load; the later one publishes over the
    // earlier.
    reload();
    std::lock_guard lock(s.mutex);
    return s.document;
}

bool isSecretName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

} // namespace

std::string AppConfig::String(std::string_view dottedKey, std::string fallback) {
    auto doc = current();
    // The local doc keeps the document alive while value points into it, even if a reload swaps in
    // another one.
    const json* value = find(*doc, dottedKey);
    if (!value || !value->is_string()) return fallback;
    return value->get<std::string>();
}

std::int64_t AppConfig::Int(std::string_view dottedKey, std::int64_t fallback) {
    auto doc = current();
    const json* value = find(*doc, dottedKey);
    if (!value) return fallback;
    if (value->is_number_integer()) return value->get<std::int64_t>();
    if (value->is_number_unsigned()) {
        auto u = value->get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(INT64_MAX) ? fallback : static_cast<std::int64_t>(u);
    }
    return fallback;
}

double AppConfig::Double(std::string_view dottedKey, double fallback) {
    auto doc = current();
    const json* value = find(*doc, dottedKey);
    // Whole numbers count too: a stored 5 is answered as 5.0.
    if (!value || !value->is_number()) return fallback;
    return value->get<double>();
}

bool AppConfig::Bool(std::string_view dottedKey, bool fallback) {
    auto doc = current();
    const json* value = find(*doc, dottedKey);
    if (!value || !value->is_boolean()) return fallback;
    return value->get<bool>();
}

const nlohmann::json& AppConfig::Json(std::string_view dottedKey) {
    // The document stays alive (current or retired) for the process's life.
    auto doc = current();
    const json* value = find(*doc, dottedKey);
    return value ? *value : nullJson();
}

std::string AppConfig::Secret(std::string_view envVar) {
    // A refused name gives the same empty text as an unset variable.
    if (!isSecretName(envVar)) return {};
    // The copy supplies the terminating zero that getenv needs and a string_view does not promise.
    const char* value = std::getenv(std::string(envVar).c_str());
    return value ? std::string(value) : std::string();
}

void AppConfig::Reload() { reload(); }

std::filesystem::path AppConfig::DefaultsPath() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return defaultsPathLocked(s);
}

std::filesystem::path AppConfig::OverridePath() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return overridePathLocked(s);
}

// Test values set earlier stay in force over the new files.
void AppConfig::UseFilesForTests(std::filesystem::path defaults, std::filesystem::path overrides) {
    auto& s = state();
    {
        std::lock_guard lock(s.mutex);
        s.defaultsForTests = std::move(defaults);
        s.overridesForTests = std::move(overrides);
    }
    reload();
}

void AppConfig::SetForTests(std::string_view dottedKey, nlohmann::json value) {
    auto& s = state();
    {
        std::lock_guard lock(s.mutex);
        json* node = &s.testValues;
        auto parts = splitKey(dottedKey);
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            json& child = (*node)[std::string(parts[i])];
            // Turns a missing or scalar step into an object so that the path can go on:
            // "net.connectTimeoutMs" makes "net" an object and leaves the loop with node on it. A
            // numeric part becomes a member name here, not an array index.
            if (!child.is_object()) child = json::object();
            node = &child;
        }
        // An empty key has no last part, so nothing is stored, though the reload still runs.
        if (!parts.empty()) (*node)[std::string(parts.back())] = std::move(value);
    }
    reload();
}

void AppConfig::ResetForTests() {
    auto& s = state();
    {
        std::lock_guard lock(s.mutex);
        s.testValues = json::object();
        s.defaultsForTests.reset();
        s.overridesForTests.reset();
    }
    reload();
}

} // namespace Ostrel::Platform
