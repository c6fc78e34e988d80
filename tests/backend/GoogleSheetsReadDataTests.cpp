// Telemetry rows posted to the web forms, against a real HTTP server on
// loopback: the exact bytes of a body (field order and numbers, encoded
// values), extra values ignored, a short row refused, a failing form logged
// once and not retried, and no address meaning nothing is sent.

#include "backend/GoogleSheetsReadData.h"

#include "platform/core/GameObject.h"
#include "platform/core/MainThread.h"
#include "platform/device/AppConfig.h"
#include "platform/net/HttpClient.h"
#include "platform/net/LoopbackServer.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using Ostrel::Platform::AppConfig;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::HttpClient;
using Ostrel::Platform::LogType;
using Ostrel::Testing::EngineTest;
using Ostrel::Testing::LoopbackServer;

namespace {

// Values that would add, split or garble a field if sent as they stand.
std::vector<std::string> BoardRow(std::size_t size = 29) {
    // The literal is split after \xA7 because a hex escape takes in as many hex digits as follow,
    // and the "a" of "ay" is one. The two bytes are the UTF-8 form of one letter.
    std::vector<std::string> row = {"a&b", "k=v", "\xC3\xA7" "ay", "two words", "100%", ""};
    // The filler names its own index: 29 values end in "v28", 28 end in "v27", and 31 add "v29"
    // and "v30". A size below 6 would still give the six fixed values.
    for (std::size_t i = row.size(); i < size; ++i) row.push_back("v" + std::to_string(i));
    return row;
}

// The body is spelled out instead of being built with the row, so a swapped field number or a
// changed encoding shows up. A space becomes "+", "%" becomes "%25", and the empty sixth value
// still sends its key with nothing after the "=".
const std::string kBoardBody =
    "entry.1148838291=a%26b&entry.294066616=k%3Dv&entry.1650086248=%C3%A7ay&"
    "entry.1124444024=two+words&entry.1355441506=100%25&entry.1102914118=&entry.1597549969=v6&"
    "entry.433399741=v7&entry.1938930115=v8&entry.1716129106=v9&entry.116860437=v10&"
    "entry.1473909844=v11&entry.1371778850=v12&entry.1967882792=v13&entry.474988621=v14&"
    "entry.769748756=v15&entry.1906956417=v16&entry.1726129410=v17&entry.669995086=v18&"
    "entry.333920250=v19&entry.537163335=v20&entry.1252381495=v21&entry.129875601=v22&"
    "entry.299059458=v23&entry.1220817320=v24&entry.964763420=v25&entry.488033698=v26&"
    "entry.600428469=v27&entry.1740757176=v28";

// Each value equals its position, so two exchanged fields would be seen at once.
const std::string kDecisionBody =
    "entry.512304306=0&entry.1193112100=1&entry.1139703764=2&entry.479311254=3&entry.1705265695=4&"
    "entry.1961792492=5&entry.1821505657=6&entry.435606842=7&entry.574787715=8&entry.453037338=9";

class TelemetryTest : public EngineTest {
protected:
    TelemetryTest() {
        // Both forms share one handler, and the captured path records which of them was hit. The
        // handler runs on the server's thread, so the list it fills is guarded by the mutex.
        for (const char* path : {"/board", "/decision"}) {
            server.server.Post(path, [this, path](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard lock(mutex);
                ++server.requestsSeen;
                received.push_back({path, req.body, req.get_header_value("Content-Type")});
                // The status is looked up when a request arrives, so a test can make the form fail
                // by setting it before raising a row.
                res.status = status;
                res.set_content("ok", "text/plain");
            });
        }
    }
    // The configuration is global. Left in place, the address of this test's server would still be
    // configured for whatever runs next.
    ~TelemetryTest() override { AppConfig::ResetForTests(); }

    struct Received {
        std::string path, body, contentType;
    };

    // The component as the configuration sets it up.
    GoogleSheetsReadData* make(bool configured = true) {
        // The addresses are set before the component is created, because it has already taken them
        // over when this method returns.
        AppConfig::SetForTests("telemetry.boardDifficultyUrl", configured ? server.url("/board") : "");
        AppConfig::SetForTests("telemetry.gameDifficultyDecisionUrl", configured ? server.url("/decision") : "");
        return GameObject::Create("Telemetry")->AddComponent<GoogleSheetsReadData>();
    }
    // Lets every post reach the server and its answer the routine.
    void settle() {
        // One round lets the HTTP work finish and then runs a frame in which the routine sees the
        // answer. If that frame starts another post, the next round waits for it.
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(HttpClient::WaitUntilIdle(10s));
            driver.advance(1);
        }
    }
    std::vector<Received> takeReceived() {
        // Swapping under the lock hands over what came in and leaves the list empty, so the next
        // case counts from zero.
        std::lock_guard lock(mutex);
        std::vector<Received> out;
        out.swap(received);
        return out;
    }

    LoopbackServer server;
    std::mutex mutex;
    std::vector<Received> received;
    int status = 200;
};

TEST_F(TelemetryTest, EachRowIsPostedAsItsFormsExactBody) {
    GoogleSheetsReadData* forms = make();
    EXPECT_EQ(forms->boardDifficultyURL, server.url("/board"));
    struct Case {
        const char* what;
        std::function<void()> send;
        const char* path;
        std::string body;
    };
    // The 31-value row must give the very same body as the 29-value one, so "v29" and "v30" are
    // dropped. The decision row's "extra" goes the same way.
    const std::vector<Case> cases = {
        {"a board row", [] { GoogleSheetsReadData::OnWriteSmartData.raise(BoardRow()); }, "/board", kBoardBody},
        {"a board row with extra values", [] { GoogleSheetsReadData::OnWriteSmartData.raise(BoardRow(31)); }, "/board",
         kBoardBody},
        {"a decision row",
         [] {
             GoogleSheetsReadData::OnWriteDifficultyDecision.raise({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "extra"});
         },
         "/decision", kDecisionBody},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.send();
        settle();
        auto got = takeReceived();
        // Exactly one request may arrive for each row, which also rules out one event posting to
        // both forms.
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].path, c.path);
        EXPECT_EQ(got[0].body, c.body);
        EXPECT_EQ(got[0].contentType, "application/x-www-form-urlencoded");
    }
    EXPECT_EQ(log.count(LogType::Warning), 0);
    EXPECT_EQ(log.count(LogType::Error), 0);
}

TEST_F(TelemetryTest, AShortRowIsRefusedWithAnErrorAndNothingSent) {
    make();
    // 28 is the nearest length that must be refused. An empty row is refused in the same way
    // instead of being passed over in silence.
    GoogleSheetsReadData::OnWriteSmartData.raise(BoardRow(28));
    GoogleSheetsReadData::OnWriteDifficultyDecision.raise({"0", "1", "2"});
    GoogleSheetsReadData::OnWriteDifficultyDecision.raise({});
    settle();
    EXPECT_TRUE(takeReceived().empty());
    EXPECT_EQ(log.count(LogType::Error, "The board telemetry row has 28 values, 29 are needed"), 1);
    EXPECT_EQ(log.count(LogType::Error, "The difficulty decision telemetry row has 3 values, 10 are needed"), 1);
    EXPECT_EQ(log.count(LogType::Error, "The difficulty decision telemetry row has 0 values"), 1);
}

TEST_F(TelemetryTest, AFailingFormIsLoggedOnceAndNotRetried) {
    status = 500;
    make();
    GoogleSheetsReadData::OnWriteSmartData.raise(BoardRow());
    settle();
    // Two seconds of game time and a second settle give a retry the chance to show itself as a
    // second request.
    driver.advanceSeconds(2);
    settle();
    EXPECT_EQ(takeReceived().size(), 1u);
    EXPECT_EQ(log.count(LogType::Warning, "Form send failed: "), 1);
    // The form's address must stay out of the log, even when a send to it fails.
    EXPECT_FALSE(log.anyContains(server.url("/board")));
}

TEST_F(TelemetryTest, WithoutAnAddressNothingIsSentAndOneLineSaysSo) {
    make(/*configured=*/false);
    // Two rows go to each form, yet one line per form is expected: the missing address is reported
    // the first time and not for each row.
    for (int i = 0; i < 2; ++i) {
        GoogleSheetsReadData::OnWriteSmartData.raise(BoardRow());
        // The row has the full ten values, so its length cannot be the reason that nothing is
        // sent.
        GoogleSheetsReadData::OnWriteDifficultyDecision.raise(std::vector<std::string>(10, "x"));
    }
    settle();
    EXPECT_EQ(server.requestsSeen, 0);
    EXPECT_EQ(log.count(LogType::Info, "The board telemetry form has no address configured; nothing is sent."), 1);
    EXPECT_EQ(log.count(LogType::Info, "The difficulty decision telemetry form has no address configured"), 1);
}

TEST_F(TelemetryTest, ADisabledComponentSendsNothing) {
    GoogleSheetsReadData* forms = make();
    // The event is static and does not go away with the object, so the component itself has to
    // stop answering it once it is disabled.
    forms->gameObject()->SetActive(false);
    GoogleSheetsReadData::OnWriteSmartData.raise(BoardRow());
    settle();
    EXPECT_EQ(server.requestsSeen, 0);
}

} // namespace
