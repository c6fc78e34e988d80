/*
 * Checks Event, a list of handlers that raise() calls in the order they were attached. Handlers
 * are registered under an owner's address and can be removed by id, by owner and method, or by
 * owner alone. Each raise works on the list as it stood at its start, so handlers may attach,
 * detach and raise again while running. The last tests tie handlers to components, which attach in
 * OnEnable and detach in OnDisable.
 */
#include "platform/event/Event.h"

#include "platform/core/Routine.h"
#include "support/EngineTest.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Testing::EngineTest;
using Ostrel::Testing::EventSpy;

namespace {

// Wait comes first and so has the value zero, which is what a query without handlers answers
// below.
enum class Mode { Wait, Play };

struct Recorder {
    // Recorders share one log through this pointer, so the log shows the order of calls across all
    // of them.
    std::vector<std::string>* log;
    std::string name;
    void OnValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
};

TEST(Event, RaiseCallsEveryHandlerInAttachmentOrder) {
    Event<void(int)> event;
    std::vector<std::string> log;
    Recorder a{&log, "a"}, b{&log, "b"}, c{&log, "c"};
    // Attached as b, a, c so that the expected order matches neither the names nor the order of
    // declaration.
    event.attach(&b, &Recorder::OnValue);
    event.attach(&a, &Recorder::OnValue);
    event.attach(&c, &Recorder::OnValue);
    event.raise(7);
    EXPECT_EQ(log, (std::vector<std::string>{"b:7", "a:7", "c:7"}));
}

TEST(Event, RaisingWithoutHandlersDoesNothingAndQueriesAnswerDefaults) {
    Event<void(int)> broadcast;
    EXPECT_FALSE(broadcast.hasHandlers());
    broadcast.raise(1);

    // Without handlers a query returns the default value of its result type, so callers cannot
    // tell that from a handler giving the same answer.
    Event<bool()> flag;
    Event<int(int)> number;
    Event<Mode()> mode;
    Event<std::string()> text;
    EXPECT_FALSE(flag.raise());
    EXPECT_EQ(number.raise(4), 0);
    EXPECT_EQ(mode.raise(), Mode::Wait);
    EXPECT_EQ(text.raise(), "");
}

TEST(Event, AQueryAnswersWithTheLastHandlerAfterCallingAll) {
    Event<int()> query;
    int calls = 0;
    // The values are never read. Only the addresses matter, as a distinct owner for each lambda.
    int owners[3];
    query.attach(&owners[0], [&] { ++calls; return 1; });
    query.attach(&owners[1], [&] { ++calls; return 2; });
    query.attach(&owners[2], [&] { ++calls; return 3; });
    EXPECT_EQ(query.raise(), 3);
    EXPECT_EQ(calls, 3);
}

TEST(Event, AByReferenceTotalAddsEveryShare) {
    Event<void(int&)> total;
    int owners[3];
    // Capturing i by value gives each handler its own share, 1, 2 and 3, which makes 6. By
    // reference they would all refer to a loop variable that no longer exists.
    for (int i = 0; i < 3; ++i) total.attach(&owners[i], [i](int& sum) { sum += i + 1; });
    int sum = 0;
    total.raise(sum);
    EXPECT_EQ(sum, 6);
}

TEST(Event, AClaimQueryAnswersWithThePieceOnTheAskedCell) {
    // Every piece hears the question; only the one on the cell answers.
    struct Piece {
        int x, y;
        char letter;
        Claim<char> LetterAt(int qx, int qy) {
            if (qx != x || qy != y) return std::nullopt;
            return letter;
        }
    };
    Event<Claim<char>(int, int)> letterAt;
    Piece pieces[] = {{0, 0, 'A'}, {1, 0, 'B'}, {2, 0, 'C'}};
    // The reference is essential: the element's address becomes the owner, and a copy would be
    // gone after each pass.
    for (auto& p : pieces) letterAt.attach(&p, &Piece::LetterAt);
    // The last piece, C, returns nothing, yet B is the answer. For a Claim an empty result does
    // not replace a given one, unlike the plain query above, where the last handler decides.
    EXPECT_EQ(letterAt.raise(1, 0), 'B');
    EXPECT_EQ(letterAt.raise(0, 0), 'A');
    EXPECT_FALSE(letterAt.raise(5, 5).has_value()) << "nobody stands there";
}

TEST(Event, TheHandlerListIsFixedWhenARaiseStarts) {
    Event<void()> event;
    std::vector<std::string> log;
    int late, first, second;
    // Declared before the first handler, which captures it by reference, and filled in by the
    // second attach. The handler therefore sees the real id when it runs.
    std::uint64_t secondId = 0;
    event.attach(&first, [&] {
        log.push_back("first");
        // Attached during the raise: not called by it.
        event.attach(&late, [&] { log.push_back("late"); });
        // Detached during the raise: still called by it.
        event.detach(secondId);
    });
    secondId = event.attach(&second, [&] { log.push_back("second"); });
    event.raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));

    log.clear();
    // The first handler would attach another "late" on every raise. With it removed and the second
    // already detached, only the one late handler remains.
    event.detachAll(&first);
    event.raise();
    EXPECT_EQ(log, (std::vector<std::string>{"late"}));
}

TEST(Event, AttachingManyDuringARaiseNeverDisturbsTheRunningHandler) {
    // Regression: growing the handler store must not move the handler that is running.
    Event<void()> event;
    int owner;
    std::vector<int> others(200);
    int after = 0;
    std::string captured = "a value kept by the running handler";
    // The string is copied into the handler's own storage. Reading its size after 200 attaches
    // works only if that storage stayed where it was. The final count is those 200 plus this
    // handler, 201.
    event.attach(&owner, [&, captured] {
        for (auto& o : others) event.attach(&o, [] {});
        after = static_cast<int>(captured.size());
    });
    event.raise();
    EXPECT_EQ(after, static_cast<int>(captured.size()));
    EXPECT_EQ(event.handlerCount(), 201u);
}

TEST(Event, DetachingByOwnerAndMethodRemovesOnlyThatPair) {
    struct Owner {
        int a = 0, b = 0;
        void A(int) { ++a; }
        void B(int) { ++b; }
    };
    Event<void(int)> event;
    Owner one, two;
    event.attach(&one, &Owner::A);
    event.attach(&one, &Owner::B);
    event.attach(&two, &Owner::A);
    // A and B have the same signature, so the event must compare the method itself as well as the
    // owner.
    event.detach(&one, &Owner::A);
    event.raise(0);
    EXPECT_EQ(one.a, 0);
    EXPECT_EQ(one.b, 1);
    EXPECT_EQ(two.a, 1);
    event.detachAll(&one);
    event.detachAll(&two);
    EXPECT_FALSE(event.hasHandlers());
}

TEST(Event, NestedRaisesSeeTheirOwnSnapshots) {
    Event<void(int)> event;
    std::vector<int> seen;
    int owner, other;
    // Depth 0 logs 0, attaches the second handler and raises 1, which logs 1 and 101. Back in the
    // outer raise the new handler is not in its snapshot, so 100 never appears.
    event.attach(&owner, [&](int depth) {
        seen.push_back(depth);
        if (depth == 0) {
            event.attach(&other, [&](int d) { seen.push_back(100 + d); });
            event.raise(1); // the inner raise starts after the attach, so it calls it
        }
    });
    event.raise(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 101}));
}

TEST(Event, TheSpyRecordsArguments) {
    Event<void(Mode, int)> event;
    EventSpy spy(event);
    event.raise(Mode::Play, 3);
    ASSERT_EQ(spy.count(), 1u);
    EXPECT_EQ(spy.last(), std::make_tuple(Mode::Play, 3));
}

// ---- Events and components ----------------------------------------------------

struct Counter {
    // The event is static and outlives every component and test, so each handler has to be
    // detached before its component goes away.
    static inline Event<void(int)> OnAdd;
};

struct Adder : Component {
    int sum = 0;
    void OnEnable() override { Counter::OnAdd.attach(this, &Adder::Add); }
    void OnDisable() override { Counter::OnAdd.detach(this, &Adder::Add); }
    void Add(int v) { sum += v; }
};

using EventComponentTest = EngineTest;

TEST_F(EventComponentTest, ADisabledComponentHearsNothingAndAnInstantiatedOneHearsAtOnce) {
    GameObject* go = GameObject::Create("adder");
    Adder* adder = go->AddComponent<Adder>();
    Counter::OnAdd.raise(2);
    EXPECT_EQ(adder->sum, 2) << "attached inside AddComponent";
    adder->setEnabled(false);
    Counter::OnAdd.raise(5);
    EXPECT_EQ(adder->sum, 2);
    go->SetActive(true);
    adder->setEnabled(true);

    // The copy takes over the sum of 2 and is attached during Instantiate, so the next raise of 1
    // brings it to 3.
    GameObject* copy = Object::Instantiate(go);
    Counter::OnAdd.raise(1);
    EXPECT_EQ(copy->GetComponent<Adder>()->sum, 3) << "the copy is a handler before Instantiate returns";
    Object::Destroy(go);
    Object::Destroy(copy);
    // The objects are gone after this frame. Their OnDisable must have detached both handlers, or
    // the static event would keep pointers to destroyed components.
    driver.advance(1);
    EXPECT_FALSE(Counter::OnAdd.hasHandlers());
}

struct Loader {
    // Raising this returns a routine that has not been run to its end; the raiser decides which
    // component runs it.
    static inline Event<Routine(int)> OnLoad;
};

struct LoadServer : Component {
    int served = 0;
    void OnEnable() override { Loader::OnLoad.attach(this, &LoadServer::Load); }
    void OnDisable() override { Loader::OnLoad.detachAll(this); }
    Routine Load(int frames) {
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        ++served;
    }
};

struct LoadClient : Component {
    bool finished = false;
    Routine Run() {
        // The server's routine runs as a coroutine of the client, and the client continues only
        // once it has finished.
        co_await StartCoroutine(Loader::OnLoad.raise(3));
        finished = true;
    }
};

TEST_F(EventComponentTest, ARoutineEventHandsTheRaiserARoutineToRunOnItself) {
    auto* client = GameObject::Create("client")->AddComponent<LoadClient>();
    client->StartCoroutine(client->Run());
    driver.advance(1);
    EXPECT_TRUE(client->finished) << "with no handler the routine is empty and completes at once";

    auto* server = GameObject::Create("server")->AddComponent<LoadServer>();
    // The run without a server left the flag true, so it must be cleared for the check after two
    // frames to mean anything.
    client->finished = false;
    client->StartCoroutine(client->Run());
    driver.advance(2);
    EXPECT_FALSE(client->finished);
    // Load() was asked for 3 frames. In the third it counts the request and the waiting client
    // finishes in that same frame.
    driver.advance(1);
    EXPECT_TRUE(client->finished);
    EXPECT_EQ(server->served, 1);
}

} // namespace
