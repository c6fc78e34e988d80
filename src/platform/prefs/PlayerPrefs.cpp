/*
 * Keeps typed settings in one in-memory map and moves them to and from a JSON file. Every getter
 * and setter first makes sure Load has run, then works on the shared State; setters mark it dirty
 * only on a real change, and Save turns the map back into JSON. Load checks the file in stages,
 * from readable to well-formed to each single entry, and anything it rejects leads to keepAside.
 * While that has not succeeded, asidePending blocks Save, so the order in Save is aside first,
 * write second.
 */
#include "platform/prefs/PlayerPrefs.h"

#include "platform/core/Log.h"
#include "platform/core/PathText.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/JsonFile.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

namespace Ostrel::Platform {
namespace {

using Json = nlohmann::json;
using Value = std::variant<int, float, std::string>;

constexpr const char* fileName = "prefs.json";

// All the state of the store. Load and Reset replace it as a whole, so a new field needs a default
// that means "nothing loaded".
struct State {
    bool loaded = false;
    bool dirty = false;
    std::filesystem::path file;
    std::map<std::string, Value, std::less<>> values;
    // A corrupt file that could not be kept aside yet: it must not be replaced.
    bool asidePending = false;
    bool asideByCopy = false;  // the file stays in place; a copy of asideBytes goes beside it
    std::string asideBytes;
};

State& state() {
    static State s;
    return s;
}

// Load marks the state loaded even when the file turns out unusable, so a bad file is handled once
// and not on each access.
void ensureLoaded() {
    if (!state().loaded) PlayerPrefs::Load();
}

// Floats compare by their bits, so NaN equals itself and -0 differs from 0.
bool sameValue(const Value& a, const Value& b) {
    // A different type is a change even for an equal number: int 1 over float 1.0 must be written
    // again.
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

bool isAscii(std::string_view text) {
    // The bytes are read as unsigned because plain char may be signed: 0xC3 would then be -61 and
    // pass for ASCII.
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

// The text as it will be written: the JSON writer refuses invalid UTF-8.
std::string asUtf8(std::string_view text, bool& replaced) {
    replaced = false;
    // ASCII is valid UTF-8 already, so ordinary keys skip the trial dump below.
    if (isAscii(text)) return std::string(text);
    Json asJson = std::string(text);
    try {
        (void)asJson.dump();
        return std::string(text);
    } catch (const Json::type_error&) {
        replaced = true;
        // Writing with replacement and parsing the result back gives the repaired text itself: the
        // bytes 'a', 0xFF, 'b' come back as 'a', U+FFFD, 'b'.
        return Json::parse(asJson.dump(-1, ' ', false, Json::error_handler_t::replace)).get<std::string>();
    }
}

// Lookups repair a key the same way set does, but without a warning; otherwise a value stored
// under a repaired key could not be found by the key the caller passed.
std::string keyOf(std::string_view key) {
    bool replaced;
    return asUtf8(key, replaced);
}

// Loading comes first: a value stored before it would be wiped when Load resets the state. An
// equal value returns early and leaves dirty as it was, so an earlier unsaved change still counts.
void set(std::string_view key, Value value) {
    ensureLoaded();
    bool replaced;
    std::string name = asUtf8(key, replaced);
    if (replaced) Log::Warning("PlayerPrefs: key \"" + name + "\" is not valid UTF-8; its invalid bytes are replaced by U+FFFD");
    State& s = state();
    auto found = s.values.find(name);
    if (found != s.values.end() && sameValue(found->second, value)) return;
    s.values.insert_or_assign(std::move(name), std::move(value));
    s.dirty = true;
}

// The stored type must be exactly T; nothing is converted. With {"int": 1} stored, GetFloat
// answers its default, not 1.0.
template <class T>
T get(std::string_view key, T defaultValue) {
    ensureLoaded();
    const State& s = state();
    auto found = s.values.find(keyOf(key));
    if (found == s.values.end()) return defaultValue;
    if (const T* value = std::get_if<T>(&found->second)) return *value;
    return defaultValue;
}

// ----- the file format -----

// The shortest decimal that reads back as `value`, held in a double for the
// JSON writer; the exact double when that decimal would not come back.
double floatForJson(float value) {
    // For 0.8f the exact double is about 0.800000012, but to_chars gives "0.8"; the double 0.8
    // narrows to the same float bits, so the file shows 0.8. The bit comparison also keeps the
    // sign of -0.
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = 0.0;
    auto read = std::from_chars(text, written.ptr, shortest);
    if (written.ec == std::errc() && read.ec == std::errc() &&
        std::bit_cast<std::uint32_t>(static_cast<float>(shortest)) == std::bit_cast<std::uint32_t>(value))
        return shortest;
    return static_cast<double>(value);
}

Json encode(const Value& value) {
    if (const int* i = std::get_if<int>(&value)) return {{"int", *i}};
    if (const float* f = std::get_if<float>(&value)) {
        // JSON has no number for NaN or infinity and the writer would put null, which decode
        // rejects, so these go out as strings.
        if (std::isnan(*f)) return {{"float", "nan"}};
        if (std::isinf(*f)) return {{"float", *f > 0 ? "inf" : "-inf"}};
        return {{"float", floatForJson(*f)}};
    }
    return {{"string", std::get<std::string>(value)}};
}

// Checks one entry and answers nothing, with the reason in `why`, when it does not fit. Exactly
// one member is required, so an entry with two types is refused rather than resolved by order.
std::optional<Value> decode(const Json& entry, std::string& why) {
    if (!entry.is_object() || entry.size() != 1) {
        why = "expected one typed value such as {\"int\": 1}, found " + entry.dump();
        return std::nullopt;
    }
    const std::string& type = entry.begin().key();
    const Json& value = entry.begin().value();
    if (type == "int") {
        // The unsigned case must come first, since is_number_integer is true for it too.
        // 18446744073709551615 read as int64 would wrap to -1 and pass the range check; here it is
        // compared unsigned and refused, as is 2147483648. A number such as 1.0 is neither kind
        // and is refused as well.
        if (value.is_number_unsigned()) {
            if (value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return Value(static_cast<int>(value.get<std::uint64_t>()));
        } else if (value.is_number_integer()) {
            auto i = value.get<std::int64_t>();
            if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
                return Value(static_cast<int>(i));
        }
        why = "\"int\" needs a 32-bit integer, found " + value.dump();
        return std::nullopt;
    }
    if (type == "float") {
        if (value.is_number()) {
            // Whole numbers are accepted too, so {"float": 1} reads as 1.0. A number too large for
            // a float, such as 1e39, turns infinite when narrowed and is refused; infinity has to
            // be spelled "inf".
            double d = value.get<double>();
            float f = static_cast<float>(d);
            if (!std::isinf(f)) return Value(f);
        } else if (value.is_string()) {
            const auto& text = value.get_ref<const std::string&>();
            if (text == "nan") return Value(std::numeric_limits<float>::quiet_NaN());
            if (text == "inf") return Value(std::numeric_limits<float>::infinity());
            if (text == "-inf") return Value(-std::numeric_limits<float>::infinity());
        }
        why = "\"float\" needs a number within 32-bit float range (or \"inf\", \"-inf\", \"nan\"), found " +
              value.dump();
        return std::nullopt;
    }
    if (type == "string") {
        if (value.is_string()) return Value(value.get<std::string>());
        why = "\"string\" needs a string, found " + value.dump();
        return std::nullopt;
    }
    why = "unknown type \"" + type + "\" (expected \"int\", \"float\" or \"string\")";
    return std::nullopt;
}

// ----- keeping a corrupt file -----

std::string asideTag() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &utc);
    return std::string("corrupt-") + stamp;
}

// Keeps the pending corrupt file aside; answers its new name, or empty with `error`.
std::filesystem::path keepAside(State& s, std::string& error) {
    // A copy is written from the bytes Load read, while a move takes the file itself away. The
    // pending mark is cleared only on success, so after a failure the next Save tries again.
    std::filesystem::path aside = s.asideByCopy ? AtomicFile::CopyAside(s.file, s.asideBytes, asideTag(), error)
                                                : AtomicFile::MoveAside(s.file, asideTag(), error);
    if (!aside.empty()) {
        s.asidePending = false;
        s.asideBytes.clear();
    }
    return aside;
}

// The whole file is unusable: keep it aside and start from defaults.
void setAsideWhole(State& s, const std::string& problem) {
    // Called while the map is still empty and dirty is false. After a successful move there is no
    // prefs.json until a value is set and saved.
    s.asidePending = true;
    s.asideByCopy = false;
    std::string error;
    std::filesystem::path aside = keepAside(s, error);
    if (!aside.empty())
        Log::Error("PlayerPrefs: " + PathText::Short(s.file) + " " + problem + "; kept aside as " + PathText::Short(aside) +
                   "; starting from defaults");
    else
        Log::Error("PlayerPrefs: " + PathText::Short(s.file) + " " + problem + "; could not keep it aside (" + error +
                   "); starting from defaults, and it will not be replaced until it can be kept aside");
}

} // namespace

// ===== Values =====

bool PlayerPrefs::HasKey(std::string_view key) {
    // True for a value of any type, so a Get of another type can still answer its default.
    ensureLoaded();
    return state().values.contains(keyOf(key));
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return get<int>(key, defaultValue); }
void PlayerPrefs::SetInt(std::string_view key, int value) { set(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return get<float>(key, defaultValue); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { set(key, value); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return get<std::string>(key, std::string(defaultValue));
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    bool replaced;
    // Repaired before the comparison in set, so storing the same invalid text twice is no change
    // the second time, though it warns again.
    std::string text = asUtf8(value, replaced);
    if (replaced)
        Log::Warning("PlayerPrefs: the value of \"" + keyOf(key) +
                     "\" is not valid UTF-8; its invalid bytes are replaced by U+FFFD");
    set(key, std::move(text));
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    ensureLoaded();
    State& s = state();
    auto found = s.values.find(keyOf(key));
    if (found == s.values.end()) return;
    s.values.erase(found);
    s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    ensureLoaded();
    State& s = state();
    if (s.values.empty()) return;
    s.values.clear();
    s.dirty = true;
}

// ===== The file =====

bool PlayerPrefs::Save() {
    State& s = state();
    // Nothing was loaded, so nothing can have changed; Save does not trigger a load.
    if (!s.loaded) return true;
    // This comes before the dirty check, so a corrupt file is retried even when no value changed,
    // and before the write, which would replace the only copy.
    if (s.asidePending) {
        std::string error;
        std::filesystem::path aside = keepAside(s, error);
        if (aside.empty()) {
            Log::Error("PlayerPrefs: not saved: " + s.file.string() +
                       " is corrupt and could not be kept aside (" + error + ")");
            return false;
        }
        Log::Info("PlayerPrefs: kept the corrupt " + s.file.string() + " aside as " + aside.string());
    }
    if (!s.dirty) return true;

    Json document = Json::object();
    for (const auto& [key, value] : s.values) document[key] = encode(value);

    std::string error;
    // Tried again here because Get attempts it just once per choice, and the folder may have been
    // removed since.
    DataFolder::Create(s.file.parent_path(), error);  // a missing folder shows up as the write's own error
    // The dump does not throw on bad UTF-8: keys and strings came through asUtf8 or through the
    // parser, which refuses it.
    if (!AtomicFile::Write(s.file, document.dump(2) + "\n", error)) {
        Log::Error("PlayerPrefs: cannot save " + s.file.string() + ": " + error);
        return false;
    }
    s.dirty = false;
    return true;
}

void PlayerPrefs::Load() {
    State& s = state();
    s = State{};
    s.loaded = true;
    // The path is fixed here, so a later DataFolder::Set does not redirect Save until the next
    // Load.
    s.file = DataFolder::Get() / fileName;

    JsonFile::Result read = JsonFile::Read(s.file, PlayerPrefs::kMaxFileBytes);
    if (read.status == JsonFile::Status::Missing) return;
    if (read.status == JsonFile::Status::Unreadable) {
        setAsideWhole(s, "cannot be read (" + read.error + ")");
        return;
    }
    if (read.status == JsonFile::Status::Malformed) {
        setAsideWhole(s, "is " + read.error); // "is not valid JSON (...)", "is nested deeper than ..."
        return;
    }
    const Json& document = read.value;
    if (!document.is_object()) {
        setAsideWhole(s, "is not an object of keys (found " + std::string(document.type_name()) + ")");
        return;
    }

    std::vector<std::string> dropped;
    for (const auto& [key, entry] : document.items()) {
        std::string why;
        if (std::optional<Value> value = decode(entry, why))
            s.values.emplace(key, std::move(*value));
        else
            dropped.push_back("\"" + key + "\": " + why);
    }
    if (dropped.empty()) return;

    // The file stays in place with its good entries until Save replaces it, so ending the run
    // before then loses none of them. The copy uses the original text, since the parsed document
    // would not keep its layout.
    s.dirty = true;  // the next Save writes the cleaned file
    s.asidePending = true;
    s.asideByCopy = true;
    s.asideBytes = read.bytes;
    std::string error;
    std::filesystem::path aside = keepAside(s, error);
    std::string kept = aside.empty() ? "could not keep a copy of the file (" + error +
                                           "); it will not be replaced until a copy is kept"
                                     : "a copy of the file is kept as " + aside.string();
    for (const std::string& entry : dropped)
        Log::Error("PlayerPrefs: " + s.file.string() + ": dropped malformed entry " + entry + "; " + kept);
}

// A pending corrupt file is forgotten too, but it is still on disk, so the next load finds it
// again.
void PlayerPrefs::Reset() { state() = State{}; }

} // namespace Ostrel::Platform
