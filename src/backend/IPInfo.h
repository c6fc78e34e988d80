#pragma once
// IPInfo: the geolocation service's reply as the device manager reads it
// (JsonMapper). Without an address and a country the reply says nothing
// usable (the service answers its own errors with 200 and an error object);
// the rest is optional.

#include "platform/net/JsonMapper.h"

#include <string>

namespace Ostrel::Backend {

struct IPInfo {
    struct TimeZone {
        std::string id;
        bool operator==(const TimeZone&) const = default;
    };
    struct Security {
        bool is_proxy = false;
        std::string threat_level;
        bool operator==(const Security&) const = default;
    };

    std::string ip;
    std::string country_name;
    std::string region_name;
    TimeZone time_zone;
    Security security;
    bool operator==(const IPInfo&) const = default;
};

inline void from_json(const nlohmann::json& j, IPInfo::TimeZone& z) { Platform::JsonMapper::Optional(j, "id", z.id); }
inline void from_json(const nlohmann::json& j, IPInfo::Security& s) {
    Platform::JsonMapper::Optional(j, "is_proxy", s.is_proxy);
    Platform::JsonMapper::Optional(j, "threat_level", s.threat_level);
}
inline void from_json(const nlohmann::json& j, IPInfo& info) {
    Platform::JsonMapper::Required(j, "ip", info.ip);
    Platform::JsonMapper::Required(j, "country_name", info.country_name);
    Platform::JsonMapper::Optional(j, "region_name", info.region_name);
    Platform::JsonMapper::Optional(j, "time_zone", info.time_zone);
    Platform::JsonMapper::Optional(j, "security", info.security);
}

} // namespace Ostrel::Backend
