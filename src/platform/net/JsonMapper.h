#pragma once
// JsonMapper: turns a JSON reply into a plain record, all or nothing.
//
// A record declares its mapping with nlohmann's from_json, naming each
// member as required or optional:
//
//   struct Timestamp { std::int64_t _seconds = 0; std::int32_t _nanoseconds = 0; };
//   void from_json(const nlohmann::json& j, Timestamp& t) {
//       JsonMapper::Required(j, "_seconds", t._seconds);
//       JsonMapper::Optional(j, "_nanoseconds", t._nanoseconds);
//   }
//   std::string error;
//   auto time = JsonMapper::FromJson<ServerTimeData>(reply.body, &error);
//
// FromJson answers the record only when the text parsed and every required
// member was there with the right type; otherwise it answers nothing and the
// error names the first member at fault ("timestamp._seconds: missing").
// Conversions are strict: a number where text is expected, a fraction or an
// out-of-range value for an integer member, are errors, never silently
// converted. Members the record does not name are ignored.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Ostrel::Platform {

// Thrown while mapping; FromJson turns it into its error text.
class JsonMappingError : public std::runtime_error {
public:
    JsonMappingError(std::string path, std::string problem)
        : std::runtime_error(path.empty() ? problem : path + ": " + problem),
          path_(std::move(path)),
          problem_(std::move(problem)) {}

    const std::string& path() const { return path_; }
    const std::string& problem() const { return problem_; }

    // The same error seen from the enclosing member or element.
    JsonMappingError within(std::string_view step) const {
        std::string path(step);
        if (!path_.empty()) path += (path_.front() == '[' ? "" : ".") + path_;
        return JsonMappingError(std::move(path), problem_);
    }

private:
    std::string path_;
    std::string problem_;
};

class JsonMapper {
public:
    // ---- Whole replies -----------------------------------------------------
    template <class T>
    static std::optional<T> FromJson(std::string_view text, std::string* error = nullptr) {
        nlohmann::json value;
        try {
            value = nlohmann::json::parse(text.begin(), text.end());
        } catch (const nlohmann::json::exception& e) {
            if (error) *error = std::string("malformed JSON: ") + e.what();
            return std::nullopt;
        }
        return FromValue<T>(value, error);
    }

    template <class T>
    static std::optional<T> FromValue(const nlohmann::json& value, std::string* error = nullptr) {
        T record{};
        try {
            Read(value, record);
        } catch (const JsonMappingError& e) {
            if (error) *error = std::string("unexpected JSON: ") + e.what();
            return std::nullopt;
        } catch (const nlohmann::json::exception& e) {
            // A mapping that used nlohmann's own accessors (at, get).
            if (error) *error = std::string("unexpected JSON: ") + e.what();
            return std::nullopt;
        }
        if (error) error->clear();
        return record;
    }

    // ---- Members, for from_json --------------------------------------------
    template <class T>
    static void Required(const nlohmann::json& object, std::string_view name, T& out) {
        const nlohmann::json* member = find(object, name);
        if (!member) throw JsonMappingError(std::string(name), "missing");
        readMember(*member, name, out);
    }

    // A missing or null member leaves `out` as it was.
    template <class T>
    static void Optional(const nlohmann::json& object, std::string_view name, T& out) {
        const nlohmann::json* member = find(object, name);
        if (!member || member->is_null()) return;
        readMember(*member, name, out);
    }

    // ---- Values ------------------------------------------------------------
    template <class T>
    static void Read(const nlohmann::json& value, T& out) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!value.is_boolean()) throw JsonMappingError({}, "expected true or false, found " + describe(value));
            out = value.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            readInteger(value, out);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!value.is_number()) throw JsonMappingError({}, "expected a number, found " + describe(value));
            out = value.get<T>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!value.is_string()) throw JsonMappingError({}, "expected text, found " + describe(value));
            out = value.get<std::string>();
        } else if constexpr (std::is_same_v<T, nlohmann::json>) {
            out = value;
        } else if constexpr (isOptional<T>::value) {
            if (value.is_null()) {
                out.reset();
            } else {
                typename T::value_type inner{};
                Read(value, inner);
                out = std::move(inner);
            }
        } else if constexpr (isVector<T>::value) {
            if (!value.is_array()) throw JsonMappingError({}, "expected a list, found " + describe(value));
            T items;
            items.reserve(value.size());
            for (std::size_t i = 0; i < value.size(); ++i) {
                typename T::value_type item{};
                try {
                    Read(value[i], item);
                } catch (const JsonMappingError& e) {
                    throw e.within("[" + std::to_string(i) + "]");
                }
                items.push_back(std::move(item));
            }
            out = std::move(items);
        } else if constexpr (isStringMap<T>::value) {
            if (!value.is_object()) throw JsonMappingError({}, "expected an object, found " + describe(value));
            T entries;
            for (auto it = value.begin(); it != value.end(); ++it) {
                typename T::mapped_type item{};
                try {
                    Read(it.value(), item);
                } catch (const JsonMappingError& e) {
                    throw e.within(it.key());
                }
                entries.emplace(it.key(), std::move(item));
            }
            out = std::move(entries);
        } else {
            // A record: its own from_json names its members.
            if (!value.is_object()) throw JsonMappingError({}, "expected an object, found " + describe(value));
            from_json(value, out);
        }
    }

private:
    template <class T>
    struct isOptional : std::false_type {};
    template <class U>
    struct isOptional<std::optional<U>> : std::true_type {};
    template <class T>
    struct isVector : std::false_type {};
    template <class U, class A>
    struct isVector<std::vector<U, A>> : std::true_type {};
    template <class T>
    struct isStringMap : std::false_type {};
    template <class U, class C, class A>
    struct isStringMap<std::map<std::string, U, C, A>> : std::true_type {};

    static const nlohmann::json* find(const nlohmann::json& object, std::string_view name) {
        if (!object.is_object()) throw JsonMappingError({}, "expected an object, found " + describe(object));
        auto it = object.find(name);
        return it == object.end() ? nullptr : &*it;
    }

    template <class T>
    static void readMember(const nlohmann::json& member, std::string_view name, T& out) {
        try {
            Read(member, out);
        } catch (const JsonMappingError& e) {
            throw e.within(name);
        }
    }

    template <class T>
    static void readInteger(const nlohmann::json& value, T& out) {
        if (value.is_number_unsigned()) {
            auto v = value.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                throw JsonMappingError({}, "number out of range: " + value.dump());
            }
            out = static_cast<T>(v);
        } else if (value.is_number_integer()) {
            auto v = value.get<std::int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (v < 0) throw JsonMappingError({}, "number out of range: " + value.dump());
                if (static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                    throw JsonMappingError({}, "number out of range: " + value.dump());
                }
            } else {
                if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                    v > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
                    throw JsonMappingError({}, "number out of range: " + value.dump());
                }
            }
            out = static_cast<T>(v);
        } else {
            throw JsonMappingError({}, "expected a whole number, found " + describe(value));
        }
    }

    static std::string describe(const nlohmann::json& value) {
        switch (value.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "true or false";
        case nlohmann::json::value_t::string: return "text";
        case nlohmann::json::value_t::array: return "a list";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::number_float: return "a fraction";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "a number";
        default: return "something else";
        }
    }
};

} // namespace Ostrel::Platform
