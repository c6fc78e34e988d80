/*
 * Gives the reply its shape and the two from_json overloads that the JSON library finds by
 * argument lookup; the outer one reads the inner one through "timestamp".
 */
#pragma once
// ServerTimeData: the backend's "getServerTime" reply as the time manager
// reads it (JsonMapper): {"timestamp":{"_seconds":..,"_nanoseconds":..}}.

#include "platform/net/JsonMapper.h"

#include <cstdint>

namespace Ostrel::Backend {

struct ServerTimeData {
    struct Timestamp {
        std::int64_t _seconds = 0;
        std::int32_t _nanoseconds = 0;
        bool operator==(const Timestamp&) const = default;
    };

    Timestamp timestamp;
    bool operator==(const ServerTimeData&) const = default;
};

inline void from_json(const nlohmann::json& j, ServerTimeData::Timestamp& t) {
    // A reply without the seconds is unreadable, while the nanoseconds may be left out and then
    // stay 0.
    Platform::JsonMapper::Required(j, "_seconds", t._seconds);
    Platform::JsonMapper::Optional(j, "_nanoseconds", t._nanoseconds);
}
inline void from_json(const nlohmann::json& j, ServerTimeData& d) {
    Platform::JsonMapper::Required(j, "timestamp", d.timestamp);
}

} // namespace Ostrel::Backend
