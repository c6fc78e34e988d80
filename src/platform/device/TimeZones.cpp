#include "platform/device/TimeZones.h"

#include <date/tz.h>

#include <exception>

namespace Ostrel::Platform {
namespace {

constexpr std::size_t longestId = 64;

bool isIdChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '+';
}

// The zone by its exact name, or null. The database lists its zones by name;
// a miss throws, which is the common case for bad ids and is answered as null.
const date::time_zone* locate(std::string_view id, std::string& error) {
    try {
        return date::locate_zone(id);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

} // namespace

bool TimeZones::IsWellFormedId(std::string_view id) {
    if (id.empty() || id.size() > longestId) return false;
    std::size_t partStart = 0;
    for (std::size_t i = 0; i <= id.size(); ++i) {
        if (i == id.size() || id[i] == '/') {
            std::string_view part = id.substr(partStart, i - partStart);
            if (part.empty() || part == "." || part == "..") return false;
            partStart = i + 1;
        } else if (!isIdChar(id[i])) {
            return false;
        }
    }
    return true;
}

bool TimeZones::Exists(std::string_view id) {
    if (!IsWellFormedId(id)) return false;
    std::string error;
    return locate(id, error) != nullptr;
}

TimeZoneOffset TimeZones::OffsetAt(std::string_view id, std::chrono::sys_seconds instant) {
    TimeZoneOffset result;
    if (!IsWellFormedId(id)) {
        result.error = "not a time-zone id";
        return result;
    }
    const date::time_zone* zone = locate(id, result.error);
    if (!zone) return result;
    try {
        date::sys_info info = zone->get_info(instant);
        result.status = TimeZoneStatus::Found;
        result.offset = info.offset;
        result.daylightSaving = info.save != std::chrono::minutes{0};
        result.abbreviation = info.abbrev;
        result.error.clear();
    } catch (const std::exception& e) {
        // The name is listed but its data file is unreadable or corrupt.
        result.status = TimeZoneStatus::Invalid;
        result.offset = std::chrono::seconds{0};
        result.error = e.what();
    }
    return result;
}

TimeZoneOffset TimeZones::OffsetNow(std::string_view id) {
    return OffsetAt(id, std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now()));
}

} // namespace Ostrel::Platform
