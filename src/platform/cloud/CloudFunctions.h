#pragma once
// CloudFunctions: calls of the backend's functions by name ("getServerTime").
//
// With a base address configured ("cloud.functionsUrl", for example
// "https://functions.example.net"), a call is an HTTP GET of
// "<base>/<name>" through HttpClient and answers the reply body of a 2xx
// reply. With none (the embedded default), the functions are answered in
// process:
//   getServerTime  {"timestamp":{"_seconds":S,"_nanoseconds":N}} from the
//                  system clock, in the shape the remote function replies.
// Either way the task completes at the start of a later frame; it fails with
// "unavailable: offline" while the device is offline, with the failure
// switch's text while that is set (CloudFailureSwitch), with "not-found: ..."
// for an unknown function, and with "unavailable: ..." when no good reply came.

#include "platform/core/Task.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Ostrel::Platform {

class CloudFunctions {
public:
    static constexpr const char* ServerTime = "getServerTime";

    // An empty base address answers in process.
    explicit CloudFunctions(std::string baseUrl = {});

    // The default backend's functions (CloudBackend::Default()).
    static CloudFunctions& DefaultInstance();

    // The reply body of the named function. A name is letters, digits, '-'
    // and '_'.
    Task<std::string> CallAsync(std::string_view name) const;

    bool IsEmbedded() const { return baseUrl_.empty(); }
    const std::string& BaseUrl() const { return baseUrl_; }

    // The embedded server-time reply for an instant.
    static std::string ServerTimeReply(std::chrono::system_clock::time_point now);
    // The embedded server clock reads `start` now and runs on from there
    // (nothing: the system clock again). For trying timed events at a
    // chosen moment in development builds.
    static void StartEmbeddedClockAt(std::optional<std::chrono::system_clock::time_point> start);
    static std::chrono::system_clock::time_point EmbeddedNow();

private:
    std::string baseUrl_;
};

} // namespace Ostrel::Platform
