#pragma once
// DeviceManager: a few facts about the player's device and whereabouts in the
// "settings" group of the user record, and the player's offset from UTC,
// which sets the local day boundary. Once per player it asks an
// IP-geolocation service for the country, region, time zone and proxy facts
// of the device's address; the zone found there is the player's zone from
// the next start on.
//
// One of the managers switched on once the user record is read; it lives for
// the whole run.
//
// The service's address is configuration ("ipGeolocation.checkUrl", up to
// and including "access_key="); its access key is a secret read from the
// environment variable named by "ipGeolocation.accessKeyEnv"
// (OSTREL_IPGEO_KEY). Without either the lookup is not made (said once per
// run, never with the key) and the default zone stays. The key is never
// logged, nor part of any error text.
//
// A zone id, from the reply or from the record, is used only when the
// system's time-zone database knows it.

#include "events/DeviceManagerEvents.h"
#include "platform/cloud/FieldValue.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Task.h"
#include "platform/net/HttpClient.h"

#include <chrono>
#include <functional>
#include <string>

class DeviceManager : public Ostrel::Platform::Component, public DeviceManagerEvents {
public:
    // ---- Fields ---------------------------------------------------------------
    // Taken from configuration and the environment when the component wakes.
    std::string apiKey;
    std::string apiUrl;
    // IANA id; the scene may set another default. Replaced at load by the
    // stored "settings/utz" when a country is stored and the id is known.
    std::string timeZone = "Europe/Istanbul";
    // The device's UTC clock, which only picks the zone's daylight-saving
    // rule; tests set a fixed instant.
    std::function<std::chrono::sys_seconds()> deviceUtcNow;
    // The device's model and culture name; empty: DeviceInfo::Model and
    // SystemLocale::CultureDisplayName.
    std::function<std::string()> deviceModel;
    std::function<std::string()> cultureName;
    // The lookup's request; empty: HttpClient::Get.
    std::function<Ostrel::Platform::Task<Ostrel::Platform::HttpResponse>(std::string url)> ipInfoRequest;

    static constexpr const char* kDefaultKeyEnv = "OSTREL_IPGEO_KEY";

    // ---- Loading ---------------------------------------------------------------
    void HandleDeviceDataLoaded(const Ostrel::Platform::FieldMap& userData);
    void SetDevice();
    void SetLanguage();
    Ostrel::Platform::Routine FetchIPInfo(std::string url);

    // ---- The offset --------------------------------------------------------------
    std::chrono::seconds GetUtcOffset();

    // The configured key and address (what Awake reads).
    static std::string ConfiguredApiKey();
    static std::string ConfiguredApiUrl();
    // Tests: the "not configured" notice may be given again.
    static void ResetNoticeForTests();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // One single-field write of "settings" run on this component.
    void WriteField(const std::string& field, Ostrel::Platform::FieldValue value, std::function<void(bool)> done);
    // The text with every trace of the key taken out.
    std::string WithoutKey(std::string text) const;
};
