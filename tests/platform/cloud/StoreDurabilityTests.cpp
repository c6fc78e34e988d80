// Durability: a child process (StoreBurstWriter.cc) writes as fast as it can
// and tells the parent of every write the store has reported as succeeded;
// the parent kills it with SIGKILL in the middle of the burst. After a
// restart every reported write must be in the store, and the writes to one
// document must have landed in order.

#include "CloudTestSupport.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Ostrel::Testing {
namespace {

const std::string burstUser = "BurstBurstBurstBurstBurstBur";

TEST(StoreDurability, every_write_reported_as_succeeded_survives_a_sigkill_in_the_middle_of_a_burst) {
    Log::SetEcho(false);
    TempFolder folder;
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    std::string writer = OSTREL_BURST_WRITER;
    std::string dir = folder.path().string();
    std::string user = burstUser;
    char* argv[] = {writer.data(), dir.data(), user.data(), nullptr};
    pid_t child = -1;
    int spawned = posix_spawn(&child, writer.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    ASSERT_EQ(spawned, 0) << "cannot start " << writer;

    std::set<int> confirmed;
    std::string pending;
    auto readSome = [&](int timeoutMs) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return false;
        char buffer[4096];
        ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) return false;
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
            confirmed.insert(std::stoi(pending.substr(0, nl)));
        }
        return true;
    };
    // Let a good number of writes be confirmed, then kill it mid-burst.
    while (confirmed.size() < 2000) {
        if (!readSome(30'000)) break;
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own (status " << status << ")";
    // Confirmations sent before the kill are still in the pipe.
    while (readSome(0)) {
    }
    ::close(fds[0]);
    ASSERT_GE(confirmed.size(), 2000u) << "the writer confirmed too little before it was killed";

    // Restart: a new store on the same file.
    auto backend = std::make_shared<SqliteDocumentStore>(folder.path());
    auto burst = backend->Query(StoreCaller::Operator(), "users/" + burstUser + "/burst");
    auto general = backend->Get(StoreCaller::Operator(), "users/" + burstUser + "/general/general");
    ASSERT_TRUE(settle(*backend, burst) && settle(*backend, general));
    ASSERT_TRUE(burst.IsSucceeded()) << burst.Error();

    std::set<int> stored;
    for (const auto& document : burst.Result()) stored.insert(static_cast<int>(document.Find("n")->AsInteger()));
    for (int n : confirmed) ASSERT_TRUE(stored.count(n)) << "write " << n << " was reported as succeeded but is lost";
    // Writes land in order: what is stored is a gap-free prefix of the burst,
    // and "last" (written right after each document) is not behind it.
    int highest = *stored.rbegin();
    EXPECT_EQ(stored.size(), static_cast<std::size_t>(highest + 1)) << "the stored writes have a gap";
    ASSERT_TRUE(general.Result().Exists());
    std::int64_t last = general.Result().Find("last")->AsInteger();
    EXPECT_GE(last, highest - 1);
    EXPECT_LE(last, highest);
    EXPECT_GE(last, *confirmed.rbegin() - 1);
    Log::SetEcho(true);
}

} // namespace
} // namespace Ostrel::Testing
