/*
 * Answers cloud functions by name, in process or by an HTTP GET, depending on whether a base
 * address is left after construction. CallAsync checks the name first, then any block StoreClient
 * reports, and only then picks the route. The embedded route builds its reply from EmbeddedNow,
 * whose start point is shared by the whole process rather than kept per object.
 */
#include "platform/cloud/CloudFunctions.h"

#include "platform/cloud/CloudBackend.h"
#include "platform/cloud/StoreClient.h"
#include "platform/net/HttpClient.h"

#include <nlohmann/json.hpp>

namespace Ostrel::Platform {
namespace {

// CallAsync joins the name to the address unescaped, so characters such as '/' and '?' must not
// get through.
bool isFunctionName(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

} // namespace

// Trailing slashes go because CallAsync adds its own; an address of slashes alone ends up empty
// and so selects the embedded route.
CloudFunctions::CloudFunctions(std::string baseUrl) : baseUrl_(std::move(baseUrl)) {
    while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

CloudFunctions& CloudFunctions::DefaultInstance() { return CloudBackend::Default().Functions(); }

namespace {
// Where the embedded clock was started, and when (by the steady clock).
std::optional<std::pair<std::chrono::system_clock::time_point, std::chrono::steady_clock::time_point>> embeddedStart;
} // namespace

void CloudFunctions::StartEmbeddedClockAt(std::optional<std::chrono::system_clock::time_point> start) {
    embeddedStart.reset();
    if (start) embeddedStart.emplace(*start, std::chrono::steady_clock::now());
}

std::chrono::system_clock::time_point CloudFunctions::EmbeddedNow() {
    if (!embeddedStart) return std::chrono::system_clock::now();
    // Elapsed time comes from the steady clock, so changing the system time does not shift a
    // chosen start: set to 12:00:00, it reads 12:01:30 after 90 seconds.
    const auto elapsed = std::chrono::steady_clock::now() - embeddedStart->second;
    return embeddedStart->first + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
}

std::string CloudFunctions::ServerTimeReply(std::chrono::system_clock::time_point now) {
    auto since = now.time_since_epoch();
    // Rounding down keeps the nanoseconds non-negative before 1970 too: -0.5 s becomes -1 second
    // and 500000000 nanoseconds.
    auto seconds = std::chrono::floor<std::chrono::seconds>(since);
    auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds);
    nlohmann::json reply = {{"timestamp", {{"_seconds", seconds.count()}, {"_nanoseconds", nanoseconds.count()}}}};
    return reply.dump();
}

Task<std::string> CloudFunctions::CallAsync(std::string_view name) const {
    if (!isFunctionName(name)) {
        return Task<std::string>::FromError("invalid-argument: \"" + std::string(name) + "\" is not a function name");
    }
    if (auto why = StoreClient::Blocked()) return Task<std::string>::FromError(*why);
    if (IsEmbedded()) {
        if (name == ServerTime) return Task<std::string>::FromResult(ServerTimeReply(EmbeddedNow()));
        return Task<std::string>::FromError("not-found: no cloud function named \"" + std::string(name) + "\"");
    }
    TaskSource<std::string> source;
    std::string function(name);
    // The callback runs after this call has returned, so it holds copies of the source and the
    // name.
    HttpClient::Get(baseUrl_ + "/" + function).ContinueWithOnMainThread([source, function](const Task<HttpResponse>& reply) {
        const HttpResponse& response = reply.Result();
        if (!reply.IsSucceeded()) {
            source.SetError("unavailable: the function " + function + " did not answer (" + reply.Error() + ")");
        } else if (response.ok()) {
            source.SetResult(response.body);
        } else if (response.status != 0 && (response.status < 200 || response.status >= 300)) {
            source.SetError("unavailable: the function " + function + " answered HTTP " + std::to_string(response.status));
        } else {
            // Reached with status 0, or with a 2xx status that ok() still refuses.
            source.SetError("unavailable: the function " + function + " did not answer (" + response.error + ")");
        }
    });
    return source.GetTask();
}

} // namespace Ostrel::Platform
