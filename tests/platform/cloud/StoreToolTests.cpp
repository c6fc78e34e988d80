// The store tool, run as its own process: seed a fresh data folder, read it
// back, grant an administrator, and say clearly when something is wrong.

#include "CloudTestSupport.h"

#include "platform/cloud/CloudAuth.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. runTool hands it to the tool, which therefore runs
// with the same environment as the tests.
extern char** environ;

namespace Ostrel::Testing {
namespace {

// What one run of the tool left behind. An exit code of -1 means the tool gave none, because it
// could not be started or was ended by a signal; real codes lie between 0 and 255, so no expected
// code can match it by accident.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the tool to its end and returns its exit code with everything it printed. It starts the
// process with stdout and stderr on two pipes, reads both until they close and only then collects
// the exit status, so after a return the process is gone and the tests may open or damage the
// store file themselves.
ToolRun runTool(std::vector<std::string> args) {
    args.insert(args.begin(), OSTREL_STORE_TOOL);
    std::vector<char*> argv;
    // The pointers are taken only after the program path was inserted, because that insertion
    // moves the strings. They point into args, which is this function's own copy and lives until
    // the spawn is over.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int outPipe[2], errPipe[2];
    // Close-on-exec keeps the original pipe ends out of the tool. The copies that adddup2 makes on
    // 1 and 2 do not carry the flag, so they are what the tool writes to.
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    pid_t pid = -1;
    // posix_spawn returns its error number instead of setting errno, and it takes the path as it
    // is, with no search through PATH.
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    // After the spawn the parent also closes its own write ends. While it held them, the pipes
    // would never report end of file and the loop below would wait for its timeout.
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    ToolRun run;
    if (rc != 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        // Goes into err because the tests print err when an exit code is not the expected one.
        run.err = "cannot start the tool";
        return run;
    }
    // Both pipes are watched together. Reading stdout to its end first could block for good: a
    // tool that fills the stderr pipe stops writing and never closes stdout.
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    // The limit of 60 seconds applies to each wait, not to the whole run; a tool that keeps
    // printing may take longer.
    while (open > 0 && ::poll(fds, 2, 60'000) > 0) {
        for (int i = 0; i < 2; ++i) {
            // POLLHUP has to lead to a read too: once the tool has closed a pipe that is already
            // empty, it can arrive without POLLIN, and only the read that returns 0 retires the
            // pipe.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
            else {
                ::close(fds[i].fd);
                // poll skips entries with a negative descriptor, so the closed pipe drops out
                // while the other is still read.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    // Only a timeout or a failed poll leaves something open here.
    for (auto& f : fds) if (f.fd >= 0) ::close(f.fd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The folder of the shipped defaults as text for the command line; an unset or empty variable
// falls back to the folder fixed at build time.
std::string defaults() {
    const char* env = std::getenv("OSTREL_ASSET_DIR");
    return (std::filesystem::path(env && *env ? env : OSTREL_SOURCE_ASSET_DIR) / "config" / "store").string();
}

// GoogleTest builds a new fixture for every test, so each starts with its own empty folder. The
// data folder inside it is only named here and not created; the first seed has to do that.
class StoreToolTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string dataDir() const { return (folder.path() / "data").string(); }
    std::filesystem::path storeFile() const { return folder.path() / "data" / SqliteDocumentStore::FileName; }
    // Counts rows in the SQLite file directly, so the number does not depend on the tool under
    // test.
    int storedDocuments() const { return countRows(storeFile(), "SELECT count(*) FROM documents"); }
};

TEST_F(StoreToolTest, seed_get_and_dump_work_on_a_fresh_data_folder) {
    // The runs in this test also cover three ways to pass the data folder: after the command,
    // before it, and joined with "=".
    ToolRun seed = runTool({"seed", defaults(), "--data-dir", dataDir()});
    ASSERT_EQ(seed.exitCode, 0) << seed.err;
    EXPECT_NE(seed.out.find("seeded"), std::string::npos) << seed.out;

    ToolRun get = runTool({"--data-dir", dataDir(), "get", "levels/00007"});
    ASSERT_EQ(get.exitCode, 0) << get.err;
    // parse throws on anything that is not exactly one JSON value, so this also proves that stdout
    // carries no other text.
    nlohmann::json level = nlohmann::json::parse(get.out);
    for (const char* key : {"mC", "lD", "dS", "cC"}) EXPECT_TRUE(level[key].is_number_integer()) << key << " in " << get.out;

    ToolRun dump = runTool({"--data-dir=" + dataDir(), "dump"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    nlohmann::json all = nlohmann::json::parse(dump.out);
    EXPECT_TRUE(all.contains("levels/00001"));
    EXPECT_TRUE(all.contains("gameupdates/events/betaevent/betagold"));
    EXPECT_EQ(all["gameupdates/version"]["currentAndroidVersion"], "1.0.0");

    // A path limits the dump to that document and what lies below it; neighbours such as
    // gameupdates/version stay out.
    ToolRun part = runTool({"--data-dir", dataDir(), "dump", "gameupdates/events"});
    ASSERT_EQ(part.exitCode, 0) << part.err;
    nlohmann::json events = nlohmann::json::parse(part.out);
    EXPECT_TRUE(events.contains("gameupdates/events"));
    EXPECT_TRUE(events.contains("gameupdates/events/spinevent/spin"));
    EXPECT_FALSE(events.contains("gameupdates/version"));
    EXPECT_FALSE(events.contains("levels/00001"));
}

TEST_F(StoreToolTest, a_granted_administrator_may_write_configuration_and_keeps_the_grant_through_seeding) {
    const std::string admin = "AdminAdminAdminAdminAdminAdm";
    ASSERT_EQ(runTool({"--data-dir", dataDir(), "seed", defaults()}).exitCode, 0);
    ToolRun grant = runTool({"--data-dir", dataDir(), "grant-admin", admin});
    ASSERT_EQ(grant.exitCode, 0) << grant.err;
    // The second seeding meets an admin document that is no longer empty as in the defaults, and
    // must leave it alone.
    ASSERT_EQ(runTool({"--data-dir", dataDir(), "seed", defaults()}).exitCode, 0);
    ToolRun list = runTool({"--data-dir", dataDir(), "get", "gameupdates/admin"});
    // A grant is a field with the user id as both key and value. Comparing the whole object also
    // shows that no other field was added.
    EXPECT_EQ(nlohmann::json::parse(list.out), nlohmann::json({{admin, admin}}));

    Log::SetEcho(false);
    auto backend = std::make_shared<SqliteDocumentStore>(dataDir());
    // The lambda tells the store who is signed in. A write that succeeds under this id shows that
    // the store honours the grant, beyond the tool having written it down.
    CloudStore db(backend, [&] { return admin; });
    auto write = db.Document("levels/00002").AdminSetAsync({{"dS", 50}, {"mC", 25}, {"lD", 0}});
    ASSERT_TRUE(settle(*backend, write));
    EXPECT_TRUE(write.IsSucceeded()) << write.Error();
    Log::SetEcho(true);
}

TEST_F(StoreToolTest, seed_level_tuning_resets_levels_two_to_sixty_only_as_a_granted_administrator) {
    ASSERT_EQ(runTool({"--data-dir", dataDir(), "seed", defaults()}).exitCode, 0);
    // Takes all level documents as one JSON object, so that states before and after a command can
    // be compared whole.
    auto levels = [&] {
        ToolRun dump = runTool({"--data-dir", dataDir(), "dump", "levels"});
        EXPECT_EQ(dump.exitCode, 0) << dump.err;
        return nlohmann::json::parse(dump.out);
    };
    const nlohmann::json seeded = levels();

    // Nobody signed in: refused before anything is written.
    ToolRun nobody = runTool({"--data-dir", dataDir(), "seed-level-tuning"});
    EXPECT_EQ(nobody.exitCode, 1);
    EXPECT_NE(nobody.err.find("nobody is signed in"), std::string::npos) << nobody.err;

    // The data folder's player, signed in as the game signs in.
    std::string player;
    {
        // The inner scope destroys the CloudAuth before the tool runs again. The sign-in stays
        // behind in the data folder, where the tool finds the same player.
        Log::SetEcho(false);
        CloudAuth auth(dataDir());
        (void)auth.SignInAnonymouslyAsync();
        player = auth.CurrentUserId();
        MainThread::Clear();
        Log::SetEcho(true);
    }
    ASSERT_FALSE(player.empty());
    ToolRun refused = runTool({"--data-dir", dataDir(), "seed-level-tuning"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("levels/00002: permission-denied"), std::string::npos) << refused.err;
    // 60 - 2 + 1 = 59 documents. The count shows that the tool reports on the whole range and does
    // not give up at the first refusal.
    EXPECT_NE(refused.err.find("59 of 59 documents were not written"), std::string::npos) << refused.err;
    // Refused means untouched: the levels still equal the seeded state in every field.
    EXPECT_EQ(levels(), seeded);

    ASSERT_EQ(runTool({"--data-dir", dataDir(), "grant-admin", player}).exitCode, 0);
    ToolRun reset = runTool({"--data-dir", dataDir(), "seed-level-tuning"});
    ASSERT_EQ(reset.exitCode, 0) << reset.err;
    EXPECT_NE(reset.out.find("reset 59 level tuning documents as administrator " + player), std::string::npos) << reset.out;
    const nlohmann::json after = levels();
    EXPECT_EQ(after["levels/00001"], seeded["levels/00001"]);
    for (int level = 2; level <= 60; ++level) {
        char path[16];
        std::snprintf(path, sizeof path, "levels/%05d", level);
        // The whole document is compared, so the reset has to replace it: a merge would leave the
        // seeded "cC" field in place.
        EXPECT_EQ(after[path], nlohmann::json({{"dS", 50}, {"mC", 25}, {"lD", 0}})) << path;
    }
    for (const auto& [path, fields] : seeded.items()) {
        // Comparing the paths as text gives number order only because the ids are padded:
        // "levels/00061" is greater than "levels/00060", while an unpadded "levels/7" would be
        // too.
        if (path > "levels/00060") EXPECT_EQ(after[path], fields) << path;
    }
}

TEST_F(StoreToolTest, mistakes_get_a_clear_message_and_a_non_zero_exit) {
    // A good store comes first, so that each case fails for its own mistake and not for want of a
    // store.
    ASSERT_EQ(runTool({"--data-dir", dataDir(), "seed", defaults()}).exitCode, 0);
    TempFolder broken;
    TempFolder::WriteFile(broken.path() / "levels.json", "{ not json");
    // The exit codes fall into two groups: 2 for a command line that is wrong in itself, such as
    // an unknown command or a malformed path, and 1 for a proper command that could not be carried
    // out.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* fragment;
    };
    const std::vector<Case> cases = {
        {{"--data-dir", dataDir(), "get", "levels/99999"}, 1, "no document at levels/99999"},
        {{"--data-dir", dataDir(), "get", "levels"}, 2, "names a collection"},
        {{"--data-dir", dataDir(), "get", "levels//x"}, 2, "segment is empty"},
        {{"--data-dir", (folder.path() / "none").string(), "dump"}, 1, "there is no store in"},
        {{"--data-dir", dataDir(), "seed", broken.path().string()}, 1, "levels.json: not valid JSON"},
        {{"--data-dir", dataDir(), "seed", (folder.path() / "none").string()}, 1, "not a folder"},
        {{"--data-dir", dataDir(), "grant-admin", "a b"}, 2, "is not a user id"},
        {{"--data-dir", dataDir(), "frobnicate"}, 2, "unknown command \"frobnicate\""},
        {{"--data-dir", dataDir()}, 2, "no command given"},
        {{"--data-dir"}, 2, "--data-dir needs a folder"},
        {{"--data-dir", dataDir(), "get"}, 2, "get needs exactly one document path"},
        {{"--data-dir", dataDir(), "--verbose", "dump"}, 2, "unknown option --verbose"},
        {{"--data-dir", dataDir(), "seed-level-tuning", "now"}, 2, "seed-level-tuning takes no argument"},
        {{"--data-dir", (folder.path() / "none").string(), "seed-level-tuning"}, 1, "there is no store in"},
    };
    for (const auto& c : cases) {
        ToolRun run = runTool(c.args);
        // back() on an empty list is undefined, hence the check.
        std::string shown = c.args.empty() ? "" : c.args.back();
        EXPECT_EQ(run.exitCode, c.exitCode) << shown << ": " << run.err;
        EXPECT_NE(run.err.find(c.fragment), std::string::npos) << shown << ": " << run.err;
    }
    // Nothing was created where no store was.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "none"));
}

// Pins: get and dump on a damaged store set it aside, started an empty store
// without the defaults, printed {} and exited 0.
TEST_F(StoreToolTest, reading_a_damaged_store_says_so_and_leaves_the_file_as_it_was) {
    struct Damage {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        const char* fragment;
    };
    // The two damages sit at different levels: the first breaks the database file itself, the
    // second leaves a file SQLite can read but puts text into one document that does not decode.
    const std::vector<Damage> damages = {
        {"a garbled page", [](const std::filesystem::path& file) { garblePages(file, {documentLeaves(file).at(1).number}); },
         "is damaged"},
        {"an undecodable document",
         [](const std::filesystem::path& file) {
             ASSERT_TRUE(runSql(file, "UPDATE documents SET fields = 'x' WHERE collection = 'levels' AND id = '00007'"));
         },
         "unreadable"},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        // Each damage starts from a freshly seeded store, so the first cannot hide the second.
        std::filesystem::remove_all(dataDir());
        ASSERT_EQ(runTool({"--data-dir", dataDir(), "seed", defaults()}).exitCode, 0);
        damage.make(storeFile());
        // Taken after the damage was done, since it is the damaged file that must stay byte for
        // byte the same.
        const std::string bytes = TempFolder::ReadFile(storeFile());
        const std::vector<std::vector<std::string>> reads = {{"get", "levels/00007"}, {"dump"}, {"dump", "levels"}};
        for (const auto& command : reads) {
            std::vector<std::string> args = {"--data-dir", dataDir()};
            args.insert(args.end(), command.begin(), command.end());
            ToolRun run = runTool(args);
            EXPECT_EQ(run.exitCode, 1) << command.front() << ": " << run.out;
            EXPECT_NE(run.err.find(damage.fragment), std::string::npos) << command.front() << ": " << run.err;
            // The error must come before any output; a partial dump could be taken for a complete
            // one.
            EXPECT_EQ(run.out, "") << command.front();
        }
        if (std::string(damage.what) == "a garbled page") {
            ToolRun grant = runTool({"--data-dir", dataDir(), "grant-admin", "AdminAdminAdminAdminAdminAdm"});
            EXPECT_EQ(grant.exitCode, 1) << "a writing command refuses a damaged store";
            EXPECT_NE(grant.err.find("repair"), std::string::npos) << grant.err;
        }
        // Also covers the refused grant above, which must not have touched the file either.
        EXPECT_EQ(TempFolder::ReadFile(storeFile()), bytes) << "the store file changed";
        // "damaged" is part of the name under which repair sets a file aside, so a match would
        // mean that a mere read had done so.
        for (const auto& entry : std::filesystem::directory_iterator(dataDir())) {
            EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
        }
    }
}

TEST_F(StoreToolTest, repair_salvages_a_damaged_store_and_quarantines_what_cannot_be_decoded) {
    ASSERT_EQ(runTool({"--data-dir", dataDir(), "seed", defaults()}).exitCode, 0);
    const int stored = storedDocuments();
    auto leaves = documentLeaves(storeFile());
    // With a single leaf, garbling it would leave nothing to salvage.
    ASSERT_GE(leaves.size(), 2u);
    garblePages(storeFile(), {leaves[0].number});
    // The documents on the garbled leaf are lost and all others must survive: with 100 stored and
    // 12 on that leaf, 88 are kept.
    const int kept = stored - leaves[0].documents;

    ToolRun repair = runTool({"--data-dir", dataDir(), "repair"});
    ASSERT_EQ(repair.exitCode, 0) << repair.err;
    EXPECT_NE(repair.out.find("with the " + std::to_string(kept) + " documents that could still be read"), std::string::npos)
        << repair.out;
    std::vector<std::string> aside;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir())) {
        if (entry.path().filename().string().starts_with("store.sqlite3.damaged-")) aside.push_back(entry.path());
    }
    EXPECT_EQ(aside.size(), 1u) << "the damaged file is kept aside";
    ToolRun dump = runTool({"--data-dir", dataDir(), "dump"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(static_cast<int>(nlohmann::json::parse(dump.out).size()), kept);

    // Picks the last document by collection and id instead of a fixed one, because which documents
    // survived the garbling depends on how they were spread over the pages.
    ASSERT_TRUE(runSql(storeFile(), "UPDATE documents SET fields = 'x' WHERE (collection, id) ="
                                    " (SELECT collection, id FROM documents ORDER BY collection DESC, id DESC LIMIT 1)"));
    ToolRun again = runTool({"--data-dir", dataDir(), "repair"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_NE(again.out.find("the store file is sound"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("quarantined the undecodable document "), std::string::npos) << again.out;
    // The bad document has moved: one row fewer in documents, one row in quarantine.
    EXPECT_EQ(storedDocuments(), kept - 1);
    EXPECT_EQ(countRows(storeFile(), "SELECT count(*) FROM quarantine"), 1);
    EXPECT_EQ(runTool({"--data-dir", dataDir(), "dump"}).exitCode, 0) << "the quarantined document is no longer read";
}

} // namespace
} // namespace Ostrel::Testing
