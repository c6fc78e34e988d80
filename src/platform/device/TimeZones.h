#pragma once
// TimeZones: a zone's offset from UTC at an instant, by IANA id
// ("Europe/Istanbul"), from the system's time-zone database
// (/usr/share/zoneinfo), daylight-saving time included.
//
// An id is first checked for its form (letters, digits, '_', '-', '+', one
// '/' between non-empty parts, no "." or ".." parts) and then looked up by
// name in the database's zone list; it is never joined onto a path. A
// malformed or unknown id is NotFound; a zone whose data cannot be read is
// Invalid. Either way the offset is zero.

#include <chrono>
#include <string>
#include <string_view>

namespace Ostrel::Platform {

enum class TimeZoneStatus { Found, NotFound, Invalid };

struct TimeZoneOffset {
    TimeZoneStatus status = TimeZoneStatus::NotFound;
    std::chrono::seconds offset{0};   // local time minus UTC
    bool daylightSaving = false;
    std::string abbreviation;         // "CEST", "+03"
    std::string error;                // why a zone was not Found

    bool found() const { return status == TimeZoneStatus::Found; }
};

class TimeZones {
public:
    static bool IsWellFormedId(std::string_view id);
    static bool Exists(std::string_view id);

    static TimeZoneOffset OffsetAt(std::string_view id, std::chrono::sys_seconds instant);
    // At the device's current UTC time.
    static TimeZoneOffset OffsetNow(std::string_view id);
};

} // namespace Ostrel::Platform
