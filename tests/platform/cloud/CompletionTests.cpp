// Every cloud result arrives on the main thread at the start of a later
// frame: never inside the call, not even when the answer is known at once
// (a refusal, a bad path, the offline switch), and not merely because the
// worker has finished: only the frame's drain completes it.

#include "CloudTestSupport.h"

#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/CloudFunctions.h"
#include "platform/cloud/UnsupportedAppleSignIn.h"

#include <functional>
#include <thread>

namespace Ostrel::Testing {
namespace {

// Starts one operation; answers whether it has completed yet and records
// the thread its continuation ran on.
struct Started {
    // Type-erased, so tasks of different result types can share one case table and be polled the
    // same way.
    std::function<bool()> completed;
};

// Takes the task by value and keeps a copy inside the returned function, so the state can be
// polled after the caller's temporary is gone. The copy has to report the completion of the
// operation it was copied from, or the checks after the drain would fail.
template <class T>
Started watch(Task<T> task, std::thread::id& continuedOn) {
    // Writes through a reference to the caller's variable, so that variable must stay alive until
    // a drain has run the continuation.
    task.ContinueWithOnMainThread([&continuedOn](const Task<T>&) { continuedOn = std::this_thread::get_id(); });
    return {[task] { return task.IsCompleted(); }};
}

class CompletionTest : public StoreTest {};

TEST_F(CompletionTest, no_result_completes_inside_its_call_or_before_the_next_frame) {
    // Gives the read, merge, set and union cases an existing document to work on. The path
    // users/<id>/no/no is left unwritten so that its array union fails.
    put("users/" + userId + "/general/general", {{"coin", 1}});
    CloudAuth auth(folder.path());
    CloudFunctions functions;
    UnsupportedAppleSignIn apple;
    auto general = db->Document("users/" + userId + "/general/general");

    // One row per operation. "before" runs ahead of "start" and does nothing by default; only the
    // rows that need a switch on set it, because the switch must already be on when the call is
    // made.
    struct Case {
        const char* what;
        std::function<Started(std::thread::id&)> start;
        std::function<void()> before = [] {};
    };
    // The rows only describe calls. Nothing starts until the loop invokes "start", so each
    // operation runs by itself under its own switch setting.
    const std::vector<Case> cases = {
        {"a read", [&](auto& on) { return watch(general.GetSnapshotAsync(), on); }},
        {"a query", [&](auto& on) { return watch(db->Collection("users/" + userId + "/general").GetSnapshotAsync(), on); }},
        {"a merge", [&](auto& on) { return watch(general.MergeAsync({{"coin", 2}}), on); }},
        {"a set", [&](auto& on) { return watch(general.SetAsync({{"coin", 3}}), on); }},
        {"an array union", [&](auto& on) { return watch(general.ArrayUnionAsync("s", {"x"}), on); }},
        {"a failing array union", [&](auto& on) { return watch(db->Document("users/" + userId + "/no/no").ArrayUnionAsync("s", {"x"}), on); }},
        {"a refused write", [&](auto& on) { return watch(db->Document("levels/00001").SetAsync({{"mC", 1}}), on); }},
        {"a bad path", [&](auto& on) { return watch(db->Document("users").GetSnapshotAsync(), on); }},
        {"seeding", [&](auto& on) { return watch(backend->SeedMissing({}), on); }},
        {"a write while offline", [&](auto& on) { return watch(general.MergeAsync({{"coin", 4}}), on); },
         [] { Reachability::SetOffline(true); }},
        {"a read while the failure switch is on", [&](auto& on) { return watch(general.GetSnapshotAsync(), on); },
         [] { CloudFailureSwitch::Set("internal: test failure"); }},
        {"an anonymous sign-in", [&](auto& on) { return watch(auth.SignInAnonymouslyAsync(), on); }},
        {"a link without a verifier", [&](auto& on) { return watch(auth.LinkWithCredentialAsync(Credential::OAuth("apple.com", "t", "n")), on); }},
        {"the server time", [&](auto& on) { return watch(functions.CallAsync(CloudFunctions::ServerTime), on); }},
        {"an unknown function", [&](auto& on) { return watch(functions.CallAsync("nope"), on); }},
        {"the Apple stand-in", [&](auto& on) { return watch(apple.SignInAsync({}), on); }},
    };
    for (const auto& c : cases) {
        c.before();
        // A default-constructed id matches no running thread, so a continuation that never ran
        // also fails the thread check at the end of the loop.
        std::thread::id continuedOn;
        Started started = c.start(continuedOn);
        EXPECT_FALSE(started.completed()) << c.what << " completed inside the call";
        // Lets the worker finish without running a drain. The check after it therefore separates
        // "the work is done" from "the result was delivered", which a combined wait-and-drain
        // helper would blur.
        ASSERT_TRUE(backend->WaitForIdle(storeBound));
        EXPECT_FALSE(started.completed()) << c.what << " completed before the frame's drain";
        MainThread::Drain();
        EXPECT_TRUE(started.completed()) << c.what << " did not complete at the next frame";
        MainThread::Drain(); // continuations added after the task was made run a frame later at most
        EXPECT_EQ(continuedOn, std::this_thread::get_id()) << c.what << "'s continuation ran off the main thread";
        // Both switches are static and outlive the row. Left on, they would send the following
        // rows down the failure path instead of the one they name.
        CloudFailureSwitch::Clear();
        Reachability::SetOffline(false);
    }
}

TEST_F(CompletionTest, offline_and_the_failure_switch_fail_operations_without_reaching_the_store) {
    auto general = db->Document("users/" + userId + "/general/general");

    Reachability::SetOffline(true);
    const auto& offline = await(general.MergeAsync({{"coin", 1}}));
    ASSERT_TRUE(offline.IsFaulted());
    EXPECT_EQ(offline.Error(), "unavailable: offline");
    const auto& offlineRead = await(db->Collection("levels").GetSnapshotAsync());
    EXPECT_EQ(offlineRead.Error(), "unavailable: offline");
    const auto& offlineTime = await(CloudFunctions().CallAsync(CloudFunctions::ServerTime));
    EXPECT_EQ(offlineTime.Error(), "unavailable: offline");
    Reachability::SetOffline(false);
    // Nothing in this test has written the document yet, so its absence shows that the faulted
    // merge did not leave data behind.
    EXPECT_FALSE(peek(general.Path()).Exists());

    // The text set here is expected back unchanged as the error of both a store write and a
    // function call.
    CloudFailureSwitch::Set("internal: the server is on fire");
    const auto& failed = await(general.SetAsync({{"coin", 2}}));
    EXPECT_EQ(failed.Error(), "internal: the server is on fire");
    const auto& failedTime = await(CloudFunctions().CallAsync(CloudFunctions::ServerTime));
    EXPECT_EQ(failedTime.Error(), "internal: the server is on fire");
    CloudFailureSwitch::Clear();
    EXPECT_FALSE(peek(general.Path()).Exists());

    // The control for the absence checks above: the same reference accepts a write once both
    // switches are off, so it was the switches that stopped the earlier ones.
    EXPECT_TRUE(await(general.MergeAsync({{"coin", 3}})).IsSucceeded());
    EXPECT_TRUE(peek(general.Path()).Exists());
}

} // namespace
} // namespace Ostrel::Testing
