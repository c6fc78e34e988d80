// Cloud functions: the embedded server time from the system clock in the
// remote function's JSON shape, and the remote path as an HTTP GET against a
// real server on loopback.

#include "CloudTestSupport.h"

#include "platform/cloud/CloudFunctions.h"
#include "platform/net/HttpClient.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <thread>

namespace Ostrel::Testing {
namespace {

// Checks cloud functions both ways: answered inside the process from the system clock, and fetched
// over HTTP from a server the test runs on loopback. Calls go through await(), which alternates
// between waiting for the HTTP worker and draining the main thread until the task completes. The
// offline switch and the HTTP client are shared by the process, so the destructor resets both for
// the next test.
class CloudFunctionsTest : public ::testing::Test {
protected:
    CloudFunctionsTest() {
        Log::MarkMainThread();
        Log::SetEcho(false);
        MainThread::Clear();
    }
    ~CloudFunctionsTest() override {
        Reachability::SetOffline(false);
        HttpClient::Shutdown(); // no thread may outlive the test (the durability test forks)
        MainThread::Clear();
        Log::SetEcho(true);
    }

    // Frames until the task completes, waiting (bounded) on the HTTP worker.
    template <class T>
    Task<T> await(const Task<T>& task) {
        // A drained callback may queue more work, so waiting and draining repeat. The limit of 50
        // rounds turns a task that never completes into a failed check and not a hang.
        for (int i = 0; i < 50 && !task.IsCompleted(); ++i) {
            EXPECT_TRUE(HttpClient::WaitUntilIdle(std::chrono::seconds(20)));
            MainThread::Drain();
        }
        EXPECT_TRUE(task.IsCompleted());
        return task;
    }
};

TEST_F(CloudFunctionsTest, the_embedded_server_time_is_the_system_clock_in_the_remote_shape) {
    CloudFunctions functions;
    ASSERT_TRUE(functions.IsEmbedded());
    auto before = std::chrono::system_clock::now();
    auto task = functions.CallAsync(CloudFunctions::ServerTime);
    // Taken before the await, so the reply must hold the time of the call and not the time it was
    // delivered.
    auto after = std::chrono::system_clock::now();
    await(task);
    ASSERT_TRUE(task.IsSucceeded()) << task.Error();

    nlohmann::json reply = nlohmann::json::parse(task.Result());
    ASSERT_TRUE(reply["timestamp"]["_seconds"].is_number_integer()) << task.Result();
    ASSERT_TRUE(reply["timestamp"]["_nanoseconds"].is_number_integer()) << task.Result();
    std::int64_t seconds = reply["timestamp"]["_seconds"];
    std::int64_t nanos = reply["timestamp"]["_nanoseconds"];
    // The bounds are floored because the reply's seconds are whole: a call at 10.95 s reports 10,
    // which would fail against an unfloored start of 10.9 s.
    EXPECT_GE(seconds, std::chrono::floor<std::chrono::seconds>(before.time_since_epoch()).count());
    EXPECT_LE(seconds, std::chrono::floor<std::chrono::seconds>(after.time_since_epoch()).count());
    EXPECT_GE(nanos, 0);
    EXPECT_LT(nanos, 1'000'000'000);
    EXPECT_EQ(reply.size(), 1u);
}

TEST_F(CloudFunctionsTest, the_server_time_reply_splits_an_instant_into_seconds_and_nanoseconds) {
    std::chrono::system_clock::time_point instant{std::chrono::seconds(1'700'000'123) + std::chrono::nanoseconds(456'789'000)};
    // The instant 1700000123.456789 s splits into 1700000123 whole seconds and 456789000 ns. The
    // nanoseconds come first because nlohmann::json sorts object keys by default.
    EXPECT_EQ(CloudFunctions::ServerTimeReply(instant), R"({"timestamp":{"_nanoseconds":456789000,"_seconds":1700000123}})");
}

TEST_F(CloudFunctionsTest, unknown_functions_and_bad_names_fail) {
    CloudFunctions functions;
    const auto& unknown = await(functions.CallAsync("getWeather"));
    EXPECT_EQ(unknown.Error(), "not-found: no cloud function named \"getWeather\"");
    // A name with path characters is refused as an argument, not looked up and reported as not
    // found. Comparing rfind from position 0 with 0 tests the prefix alone and leaves the rest of
    // the message free.
    const auto& bad = await(functions.CallAsync("../getServerTime"));
    EXPECT_EQ(bad.Error().rfind("invalid-argument: ", 0), 0u) << bad.Error();
}

TEST_F(CloudFunctionsTest, a_configured_address_is_called_with_an_http_get) {
    httplib::Server server;
    // Atomic because the handlers run on the server's threads while the test reads the count.
    std::atomic<int> requests{0};
    server.Get("/base/getServerTime", [&](const httplib::Request&, httplib::Response& response) {
        ++requests;
        response.set_content(R"({"timestamp":{"_seconds":1234,"_nanoseconds":5}})", "application/json");
    });
    server.Get("/base/broken", [&](const httplib::Request&, httplib::Response& response) {
        ++requests;
        response.status = 500;
    });
    server.set_keep_alive_max_count(1); // stopping never waits on an idle connection
    // The system picks a free port, so parallel runs don't collide. Binding before the thread
    // starts makes the number known here.
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server.is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_TRUE(server.is_running());

    // The address ends in a slash and the function name follows it, giving /base/getServerTime,
    // the path registered above.
    CloudFunctions functions("http://127.0.0.1:" + std::to_string(port) + "/base/");
    EXPECT_FALSE(functions.IsEmbedded());
    const auto& time = await(functions.CallAsync(CloudFunctions::ServerTime));
    EXPECT_TRUE(time.IsSucceeded()) << time.Error();
    // The body is passed on as received: its seconds still come first, unlike in the embedded
    // reply.
    EXPECT_EQ(time.Result(), R"({"timestamp":{"_seconds":1234,"_nanoseconds":5}})");

    const auto& broken = await(functions.CallAsync("broken"));
    EXPECT_EQ(broken.Error(), "unavailable: the function broken answered HTTP 500");
    // No handler is registered for this path, so httplib answers 404 by itself and the request
    // count doesn't move.
    const auto& missing = await(functions.CallAsync("missing"));
    EXPECT_EQ(missing.Error(), "unavailable: the function missing answered HTTP 404");

    // The count is remembered because the error text alone wouldn't show that no request was sent.
    int seen = requests;
    Reachability::SetOffline(true);
    const auto& offline = await(functions.CallAsync(CloudFunctions::ServerTime));
    EXPECT_EQ(offline.Error(), "unavailable: offline");
    EXPECT_EQ(requests, seen) << "an offline call reached the server";

    server.stop();
    // Stopping makes listen_after_bind return, so the join can finish; destroying a thread that is
    // still joinable would end the process.
    serving.join();
}

} // namespace
} // namespace Ostrel::Testing
