#pragma once
// HttpClient: HTTP GET and POST for the game's web calls (server time, IP
// geolocation, the telemetry forms, pictures).
//
// Requests run on one worker thread with libcurl, many at a time; the task
// of each completes on the main thread at the start of a later frame, never
// inside the call, so a routine can `co_await` it. The task always succeeds
// with a response: a failure (no connection, a timeout, an error status) is
// told by the response's `error`, and `ok()` holds only for a 2xx reply that
// had no error.
//
// Only http and https are spoken, redirects included; TLS certificates and
// host names are verified. Timeouts: connecting "net.connectTimeoutMs"
// (10 s), the whole request "net.totalTimeoutMs" (30 s), or the request's own.
// With Reachability's offline switch on, a request fails with the error
// "offline" without touching the network.
//
// Addresses may carry access keys in their query, so neither an address nor
// a query ever appears in an error text or a log line from here.
//
// The worker is started by the first request and stopped when the process
// exits (or by Shutdown); requests still running then complete as canceled.

#include "platform/core/Task.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Ostrel::Platform {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpResponse {
    int status = 0;            // 0 when no reply came
    std::string body;
    std::string error;         // empty on success
    std::string contentType;

    bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

struct HttpImage {
    int status = 0;
    std::vector<std::uint8_t> bytes;   // the encoded picture (PNG, JPEG, ...)
    std::string contentType;           // "image/png"
    std::string error;

    bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

struct HttpRequest {
    std::string method = "GET";   // "GET" or "POST"
    std::string url;
    std::string body;             // sent as it is with POST
    HttpHeaders headers;
    std::optional<std::chrono::milliseconds> connectTimeout;   // unset: "net.connectTimeoutMs"
    std::optional<std::chrono::milliseconds> totalTimeout;     // unset: "net.totalTimeoutMs"
};

class HttpClient {
public:
    using Headers = HttpHeaders;

    // ---- Requests ----------------------------------------------------------
    static Task<HttpResponse> Get(std::string url, Headers headers = {});
    // The body goes out byte for byte; say its type in the headers
    // ("Content-Type: application/x-www-form-urlencoded").
    static Task<HttpResponse> Post(std::string url, std::string body, Headers headers = {});
    // A reply that says it is something other than an image is an error.
    static Task<HttpImage> GetImage(std::string url);
    static Task<HttpResponse> Send(HttpRequest request);

    // ---- Worker ------------------------------------------------------------
    // Blocks until every request made so far has handed its answer to the
    // main thread (then one MainThread::Drain completes them), at most
    // `bound`; tells whether that happened. For tests and orderly shutdown.
    static bool WaitUntilIdle(std::chrono::milliseconds bound);
    // Stops the worker; requests still running complete as canceled. A later
    // request starts it again.
    static void Shutdown();
};

} // namespace Ostrel::Platform
