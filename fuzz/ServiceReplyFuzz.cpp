// Server replies mapped to records (JsonMapper): the geolocation service's
// reply and the backend's server time. The first byte picks the record. A
// record that maps is written back as JSON and must map to itself again; a
// reply refused names its fault.

#include "FuzzSupport.h"

#include "backend/IPInfo.h"
#include "backend/ServerTimeData.h"
#include "platform/net/JsonMapper.h"

#include <nlohmann/json.hpp>

#include <string>

using namespace Ostrel;
using Ostrel::Backend::IPInfo;
using Ostrel::Backend::ServerTimeData;
using Ostrel::Platform::JsonMapper;
using nlohmann::json;

namespace {

json Written(const IPInfo& info) {
    return {{"ip", info.ip},
            {"country_name", info.country_name},
            {"region_name", info.region_name},
            {"time_zone", {{"id", info.time_zone.id}}},
            {"security", {{"is_proxy", info.security.is_proxy}, {"threat_level", info.security.threat_level}}}};
}

json Written(const ServerTimeData& data) {
    return {{"timestamp", {{"_seconds", data.timestamp._seconds}, {"_nanoseconds", data.timestamp._nanoseconds}}}};
}

template <class Record>
void Try(const std::string& text) {
    std::string error;
    const auto record = JsonMapper::FromJson<Record>(text, &error);
    if (!record) {
        Fuzz::Expect(!error.empty(), "a refused reply names no fault", text);
        return;
    }
    const json written = Written(*record);
    const auto again = JsonMapper::FromJson<Record>(written.dump(), &error);
    Fuzz::Expect(again.has_value(), "a mapped record written back is refused: " + error, text);
    Fuzz::Expect(*again == *record, "a mapped record written back maps otherwise", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string text = Fuzz::Text(data + 1, size - 1);
    if (data[0] % 2 == 0) Try<IPInfo>(text);
    else Try<ServerTimeData>(text);
    return 0;
}
