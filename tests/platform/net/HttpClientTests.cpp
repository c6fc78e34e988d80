/*
 * Sends real HTTP requests to a server on the loopback interface and checks the replies, errors
 * and logs that come back. A worker answers each request, but its task completes only when
 * MainThread::Drain runs, so tests first wait for the client to go idle and then drain; settle
 * does both. A request that fails still completes its task successfully, with the failure held in
 * the reply. The offline switch, the configuration and the main-thread queue are shared by the
 * whole process, so the fixture restores them after each test.
 */
#include "platform/core/MainThread.h"
#include "platform/device/AppConfig.h"
#include "support/LogCapture.h"
#include "platform/device/Reachability.h"
#include "platform/net/HttpClient.h"
#include "platform/net/LoopbackServer.h"

#include <gtest/gtest.h>

using namespace Ostrel::Platform;
using namespace std::chrono_literals;
using Ostrel::Testing::LogCapture;
using Ostrel::Testing::LoopbackServer;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainThread::Clear();
        server.server.Get("/time", [this](const httplib::Request&, httplib::Response& res) {
            // The counter lets the offline test prove that no request arrived. It is kept by the
            // two text routes that test uses, /time and /form.
            ++server.requestsSeen;
            res.set_content(R"({"timestamp":{"_seconds":1700000000,"_nanoseconds":5}})", "application/json");
        });
        server.server.Get("/echo-header", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Ostrel-Test"), "text/plain");
        });
        server.server.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            ++server.requestsSeen;
            res.set_content(req.get_header_value("Content-Type") + "\n" + req.body, "text/plain");
        });
        server.server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Blocks the handler until release() is called, which gives the timeout and shutdown
            // tests a request that cannot finish by itself.
            server.hold();
            res.set_content("late", "text/plain");
        });
        server.server.Get("/picture.png", [](const httplib::Request&, httplib::Response& res) {
            // The explicit length of 10 keeps the two trailing zero bytes; built from the literal
            // alone, the string would stop before them.
            res.set_content(std::string("\x89PNG\r\n\x1a\n\0\0", 10), "image/png");
        });
        server.server.Get("/page", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html></html>", "text/html");
        });
    }
    void TearDown() override {
        // Release comes first so that a handler still held in /slow can return before the client
        // is awaited and the server is destroyed.
        server.release();
        ASSERT_TRUE(HttpClient::WaitUntilIdle(10s));
        Reachability::SetOffline(false);
        AppConfig::ResetForTests();
        MainThread::Clear();
    }

    // Waits (without sleeping) until the worker has answered, then runs the
    // frame start that completes the tasks.
    template <class T>
    const T& settle(const Task<T>& task) {
        EXPECT_TRUE(HttpClient::WaitUntilIdle(10s));
        EXPECT_FALSE(task.IsCompleted());   // answered, but only a frame completes it
        MainThread::Drain();
        // Holds for 404s and timeouts as well: those are told by ok(), status and error in the
        // reply, not by a failed task.
        EXPECT_TRUE(task.IsSucceeded()) << task.Error();
        // Callers pass temporary tasks, so they copy the reply into a variable or finish reading
        // it within the same expression. Do not bind the result to a reference.
        return task.Result();
    }

    LoopbackServer server;
    LogCapture log;
};

} // namespace

TEST_F(HttpClientTest, AGetReturnsTheBodyStatusAndContentType) {
    auto reply = settle(HttpClient::Get(server.url("/time")));
    EXPECT_TRUE(reply.ok()) << reply.error;
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, R"({"timestamp":{"_seconds":1700000000,"_nanoseconds":5}})");
    EXPECT_EQ(reply.contentType, "application/json");

    auto echoed = settle(HttpClient::Get(server.url("/echo-header"), {{"X-Ostrel-Test", "hello"}}));
    EXPECT_EQ(echoed.body, "hello");
}

TEST_F(HttpClientTest, APostSendsItsBodyAndHeadersByteForByte) {
    // Form values go as the caller wrote them: no escaping is added or removed.
    const std::string body = "entry.1148838291=3&entry.294066616=a b&entry.1650086248=ü%20";
    auto reply = settle(
        HttpClient::Post(server.url("/form"), body, {{"Content-Type", "application/x-www-form-urlencoded"}}));
    EXPECT_TRUE(reply.ok()) << reply.error;
    // The handler echoes the content type, a newline and the raw body. The body mixes a space, a
    // non-ASCII letter and a ready-made %20, so escaping it again (%20 to %2520) or decoding it
    // would break the match.
    EXPECT_EQ(reply.body, "application/x-www-form-urlencoded\n" + body);
}

TEST_F(HttpClientTest, AnErrorStatusIsAFailureThatKeepsStatusAndBody) {
    server.server.Get("/gone", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("no such function", "text/plain");
    });
    auto missing = settle(HttpClient::Get(server.url("/gone")));
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.error, "HTTP 404");
    EXPECT_EQ(missing.body, "no such function");

    // No handler exists for this path, so the server library itself answers 404; the client treats
    // it like the handler's own.
    auto unrouted = settle(HttpClient::Get(server.url("/nothing-here")));
    EXPECT_EQ(unrouted.status, 404);
    EXPECT_FALSE(unrouted.ok());
}

TEST_F(HttpClientTest, ARequestThatOutlivesItsTimeoutFailsWithATimeoutError) {
    HttpRequest request;
    request.url = server.url("/slow");
    request.totalTimeout = 200ms;   // the handler answers only when released
    auto reply = settle(HttpClient::Send(request));
    EXPECT_FALSE(reply.ok());
    // A status of 0 means that no HTTP reply was received, which sets this case apart from an
    // error status such as 404.
    EXPECT_EQ(reply.status, 0);
    EXPECT_NE(reply.error.find("timed out"), std::string::npos) << reply.error;
    EXPECT_TRUE(reply.body.empty());
}

TEST_F(HttpClientTest, TheConfiguredTotalTimeoutApplies) {
    // Get is given no timeout of its own, so the configured value, in milliseconds, is the one
    // that ends the request.
    AppConfig::SetForTests("net.totalTimeoutMs", 200);
    auto reply = settle(HttpClient::Get(server.url("/slow")));
    EXPECT_NE(reply.error.find("timed out"), std::string::npos) << reply.error;
}

TEST_F(HttpClientTest, UnreachableAndUnsupportedAddressesFailWithoutAReply) {
    int closedPort;
    {
        // Borrows a port that was free a moment ago. The server is gone at the closing brace, so a
        // connection to that port finds nobody listening.
        LoopbackServer gone;
        closedPort = gone.port();
    }
    const std::string urls[] = {
        "http://127.0.0.1:" + std::to_string(closedPort) + "/time",
        "file:///etc/passwd",
        "ftp://127.0.0.1/x",
        "not a url",
        "",
    };
    for (const auto& url : urls) {
        auto reply = settle(HttpClient::Get(url));
        EXPECT_FALSE(reply.ok()) << url;
        EXPECT_EQ(reply.status, 0) << url;
        EXPECT_FALSE(reply.error.empty()) << url;
        EXPECT_TRUE(reply.body.empty()) << url;   // file: never read
    }
}

TEST_F(HttpClientTest, WithTheOfflineSwitchOnNothingReachesTheNetwork) {
    Reachability::SetOffline(true);
    auto get = HttpClient::Get(server.url("/time"));
    auto post = HttpClient::Post(server.url("/form"), "x=1");
    auto image = HttpClient::GetImage(server.url("/picture.png"));
    // Even an answer known at once is delivered by the drain, so callers see the same timing
    // online and offline.
    EXPECT_FALSE(get.IsCompleted());
    MainThread::Drain();
    EXPECT_EQ(get.Result().error, "offline");
    EXPECT_EQ(post.Result().error, "offline");
    EXPECT_EQ(image.Result().error, "offline");
    EXPECT_FALSE(get.Result().ok());
    EXPECT_EQ(server.requestsSeen, 0);

    Reachability::SetOffline(false);
    EXPECT_TRUE(settle(HttpClient::Get(server.url("/time"))).ok());
    // The count of 1 shows that the counter works, which gives the zero above its meaning.
    EXPECT_EQ(server.requestsSeen, 1);
}

TEST_F(HttpClientTest, AccessKeysInTheQueryNeverAppearInErrorsOrLogs) {
    const std::string key = "0123456789abcdef0123456789abcdef";
    int closedPort;
    {
        LoopbackServer gone;
        closedPort = gone.port();
    }
    // Each address fails in its own way: an error status, a refused connection, a failed name
    // lookup (.invalid is reserved and never resolves) and a timeout. Each path builds its error
    // separately, and any of them could quote the URL.
    const std::string urls[] = {
        server.url("/check?access_key=" + key),   // a 404
        "http://127.0.0.1:" + std::to_string(closedPort) + "/check?access_key=" + key,
        "http://no-such-host.invalid/check?access_key=" + key,
        "http://127.0.0.1:" + std::to_string(server.port()) + "/slow?access_key=" + key,
    };
    for (const auto& url : urls) {
        HttpRequest request;
        request.url = url;
        request.totalTimeout = 200ms;
        auto reply = settle(HttpClient::Send(request));
        EXPECT_FALSE(reply.ok()) << reply.error;
        EXPECT_EQ(reply.error.find(key), std::string::npos) << reply.error;
    }
    // Checked once after the loop, since the capture holds the log lines of all four requests.
    EXPECT_FALSE(log.anyContains(key));
}

TEST_F(HttpClientTest, AnImageComesBackAsBytesWithItsType) {
    auto picture = settle(HttpClient::GetImage(server.url("/picture.png")));
    EXPECT_TRUE(picture.ok()) << picture.error;
    EXPECT_EQ(picture.contentType, "image/png");
    // Stops the test on a wrong size, so the indexing below stays within bounds.
    ASSERT_EQ(picture.bytes.size(), 10u);
    EXPECT_EQ(picture.bytes[0], 0x89);
    EXPECT_EQ(picture.bytes[9], 0x00);

    auto page = settle(HttpClient::GetImage(server.url("/page")));
    // The page arrives without an HTTP error, yet GetImage refuses it because its type is
    // text/html.
    EXPECT_FALSE(page.ok());
    EXPECT_NE(page.error.find("not an image"), std::string::npos);
}

TEST_F(HttpClientTest, ManyRequestsInFlightAllCompleteWithTheirOwnAnswers) {
    // The handler returns the number from the path, so a mixed-up reply shows as a wrong body.
    server.server.Get(R"(/n/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.matches[1].str(), "text/plain");
    });
    std::vector<Task<HttpResponse>> tasks;
    for (int i = 0; i < 24; ++i) tasks.push_back(HttpClient::Get(server.url("/n/" + std::to_string(i))));
    ASSERT_TRUE(HttpClient::WaitUntilIdle(10s));
    // One drain completes all 24 tasks, whatever order the answers came in.
    MainThread::Drain();
    for (int i = 0; i < 24; ++i) {
        ASSERT_TRUE(tasks[i].IsSucceeded());
        EXPECT_EQ(tasks[i].Result().body, std::to_string(i));
    }
}

TEST_F(HttpClientTest, ShuttingDownCancelsRequestsInFlightAndALaterRequestStartsAgain) {
    auto slow = HttpClient::Get(server.url("/slow"));
    // The handler is still held, so the request cannot have been answered. settle is not used here
    // because it expects success; the cancelled state is checked after a plain drain.
    HttpClient::Shutdown();
    MainThread::Drain();
    EXPECT_TRUE(slow.IsCanceled());
    server.release();

    // Shutdown is not final: the next request brings the client back into service.
    EXPECT_TRUE(settle(HttpClient::Get(server.url("/time"))).ok());
}
