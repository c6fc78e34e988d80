/*
 * Loading the user record drives the work here: a missing device model or language is written to
 * the "settings" group, and a stored country decides between taking the stored zone and starting
 * the lookup. All writes go through WriteField, which raises the store's update event and runs the
 * returned routine on this component. GetUtcOffset answers from timeZone whenever it is asked, so
 * before the load, and in the run that makes the lookup, it uses the default zone. The key and
 * address must be filled by Awake before the record arrives.
 */
#include "backend/DeviceManager.h"

#include "backend/DataBaseManager.h"
#include "backend/IPInfo.h"
#include "platform/core/Log.h"
#include "platform/device/AppConfig.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/SystemLocale.h"
#include "platform/device/TimeZones.h"
#include "platform/net/JsonMapper.h"

#include <atomic>
#include <cstdio>

using Ostrel::Platform::AppConfig;
using Ostrel::Platform::FieldMap;
using Ostrel::Platform::FieldValue;
using Ostrel::Platform::HttpResponse;
using Ostrel::Platform::JsonMapper;
using Ostrel::Platform::Log;
using Ostrel::Platform::Routine;
using Ostrel::Platform::Task;
using Ostrel::Platform::TimeZones;
using Ostrel::Platform::TimeZoneStatus;

// ===== The service's reply =====

namespace {

using Ostrel::Backend::IPInfo;

// Said once per run, however many starts find the lookup unconfigured.
std::atomic<bool> unconfiguredToldOnce{false};

// Works byte by byte, so "a b" gives "a%20b" and a multi-byte character becomes several escapes.
// The unsigned char matters: a negative value would print as more than two hex digits.
std::string PercentEncoded(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two digits and the terminating null.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

bool Has(const FieldMap& record, const char* key) { return record.find(key) != record.end(); }

} // namespace

// ===== Lifecycle =====

void DeviceManager::Awake() {
    // A value already set on the component wins; configuration fills only an empty one.
    if (apiKey.empty()) apiKey = ConfiguredApiKey();
    if (apiUrl.empty()) apiUrl = ConfiguredApiUrl();
}

void DeviceManager::OnEnable() {
    DataBaseManager::OnDataLoaded.attach(this, &DeviceManager::HandleDeviceDataLoaded);
    OnGetUtcOffset.attach(this, &DeviceManager::GetUtcOffset);
}

void DeviceManager::OnDisable() {
    DataBaseManager::OnDataLoaded.detachAll(this);
    OnGetUtcOffset.detachAll(this);
}

// Configuration holds only the name of the environment variable, never the key itself.
std::string DeviceManager::ConfiguredApiKey() {
    return AppConfig::Secret(AppConfig::String("ipGeolocation.accessKeyEnv", kDefaultKeyEnv));
}

std::string DeviceManager::ConfiguredApiUrl() { return AppConfig::String("ipGeolocation.checkUrl"); }

void DeviceManager::ResetNoticeForTests() { unconfiguredToldOnce = false; }

// ===== Loading =====

void DeviceManager::HandleDeviceDataLoaded(const FieldMap& userData) {
    // Each key is checked on its own, and its presence alone counts: a stored value is not
    // refreshed when the device or language changes.
    if (!Has(userData, "settings/dm")) SetDevice();
    if (!Has(userData, "settings/dl")) SetLanguage();

    // The country, not the zone, marks the lookup as done. A record with a country but no usable
    // zone keeps the default and does not ask again.
    if (Has(userData, "settings/ucn")) {
        auto zone = userData.find("settings/utz");
        if (zone != userData.end() && zone->second.IsText() && TimeZones::Exists(zone->second.AsText())) {
            timeZone = zone->second.AsText();
        } else {
            Log::Warning("No usable stored time zone; the default zone " + timeZone + " applies.");
        }
        return;
    }

    if (apiKey.empty() || apiUrl.empty()) {
        // exchange returns the previous value, so only the first caller logs, even if two arrive
        // together.
        if (!unconfiguredToldOnce.exchange(true)) {
            Log::Warning("IP geolocation is not configured (address or access key missing); the lookup is skipped.");
        }
        return;
    }
    // The zone found now is taken at the next start.
    StartCoroutine(FetchIPInfo(apiUrl + PercentEncoded(apiKey)));
}

void DeviceManager::SetDevice() {
    std::string model = deviceModel ? deviceModel() : Ostrel::Platform::DeviceInfo::Model();
    const bool empty = model.empty();
    // The placeholder is stored like a real model, so the key exists at the next load and the
    // write is not repeated.
    if (empty) model = "Empty";
    // The outcome may come after this method has returned, so the callback holds copies.
    WriteField("dm", model, [model, empty](bool ok) {
        if (!ok) {
            Log::Error("Failed to update Settings Device Model");
        } else if (empty) {
            Log::Info("Device Model Empty");
        } else {
            Log::Info(model);
        }
    });
}

void DeviceManager::SetLanguage() {
    std::string culture = cultureName ? cultureName() : Ostrel::Platform::SystemLocale::CultureDisplayName();
    if (culture.empty()) culture = "Empty";
    WriteField("dl", culture, [culture](bool ok) {
        if (ok) {
            Log::Info(culture);
        } else {
            Log::Error("Failed to update Settings Device Language");
        }
    });
}

Routine DeviceManager::FetchIPInfo(std::string url) {
    Task<HttpResponse> request = ipInfoRequest ? ipInfoRequest(std::move(url)) : Ostrel::Platform::HttpClient::Get(std::move(url));
    co_await request;
    const HttpResponse& reply = request.Result();
    // Two kinds of failure meet here: the task itself failed, or it succeeded with a reply that is
    // not ok.
    if (!request.IsSucceeded() || !reply.ok()) {
        std::string why = !request.IsSucceeded() ? request.Error() : reply.error;
        // With no error text the status stands in, for example "HTTP status 403".
        if (why.empty()) why = "HTTP status " + std::to_string(reply.status);
        // The requested address ends in the key, and an error text may quote that address.
        Log::Error("IP Info request error: " + WithoutKey(why));
        co_return;
    }
    std::string error;
    const auto info = JsonMapper::FromJson<IPInfo>(reply.body, &error);
    // Nothing has been written at this point, so the country stays missing and the next load asks
    // again.
    if (!info) {
        Log::Error("IP Info request error: " + WithoutKey(error));
        co_return;
    }

    // Outcomes are ignored: if the country write fails, the next load finds no country and repeats
    // the lookup.
    auto nothing = [](bool) {};
    WriteField("uip", info->ip, nothing);
    WriteField("ucn", info->country_name, nothing);
    WriteField("urn", info->region_name, nothing);
    // An id the zone database does not know is left out; the default zone
    // then applies for a stored country.
    if (TimeZones::Exists(info->time_zone.id)) {
        WriteField("utz", info->time_zone.id, nothing);
    } else {
        Log::Warning("IP Info reply names no known time zone; the default zone applies.");
    }
    WriteField("uproxy", info->security.is_proxy, nothing);
    WriteField("uthreat", info->security.threat_level, nothing);
}

// ===== The offset =====

std::chrono::seconds DeviceManager::GetUtcOffset() {
    Log::Info("Device Manager - 2  GetUTCOffset");
    const auto now = deviceUtcNow ? deviceUtcNow()
                                  : std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    // The offset is taken for this instant, so it follows daylight saving; Europe/Istanbul gives
    // 10800 seconds.
    const Ostrel::Platform::TimeZoneOffset zone = TimeZones::OffsetAt(timeZone, now);
    switch (zone.status) {
    case TimeZoneStatus::Found:
        return zone.offset;
    case TimeZoneStatus::NotFound:
        Log::Warning("The timezone was not found.");
        return std::chrono::seconds(0);
    case TimeZoneStatus::Invalid:
        Log::Warning("The timezone is invalid.");
        return std::chrono::seconds(0);
    }
    return std::chrono::seconds(0);
}

// ===== Writes =====

void DeviceManager::WriteField(const std::string& field, FieldValue value, std::function<void(bool)> done) {
    // The callback is passed without a move because the branch below still needs it.
    Routine write = DataBaseManager::OnUpdateUserField.raise("settings", field, std::move(value), done);
    // An empty routine leaves nothing to run, so failure is reported at once, inside this call.
    if (write.empty()) {
        if (done) done(false);
        return;
    }
    StartCoroutine(std::move(write));
}

std::string DeviceManager::WithoutKey(std::string text) const {
    // An empty search text matches at every position, so the loop below would never end.
    if (apiKey.empty()) return text;
    // The key can appear raw or as sent in the address. With the key "a b", the text "key=a%20b"
    // is caught by the second form and becomes "key=***".
    for (const std::string& secret : {apiKey, PercentEncoded(apiKey)}) {
        for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) {
            text.replace(at, secret.size(), "***");
        }
    }
    return text;
}
