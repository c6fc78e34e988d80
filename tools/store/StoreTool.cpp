// ostrel-store: seeds, inspects and administers the embedded document store
// of a data folder (the game's own one unless --data-dir names another).
//
// It works on the store file directly, as its operator: the access rules that
// bind the game's signed-in user do not apply here. The game may run at the
// same time; SQLite's locking keeps both consistent.
//
// Reading (get, dump) opens the store read-only: a damaged store is reported
// and left exactly as it is. Writing (seed, grant-admin, seed-level-tuning)
// refuses a damaged store. Only repair (and the game) salvages one.
//
// seed-level-tuning is the exception to working as the operator: it writes
// as the data folder's signed-in player through the administrators' entry
// point, so the store's rules refuse it unless that player was granted.
//
// Exit status: 0 done, 1 the command failed, 2 the command line is wrong.

#include "backend/LevelTuningSeed.h"
#include "platform/cloud/AccessRules.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/FieldCodec.h"
#include "platform/cloud/SqliteDocumentStore.h"
#include "platform/cloud/StorePath.h"
#include "platform/cloud/StoreSeed.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/prefs/DataFolder.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

using namespace Ostrel::Platform;

namespace {

// main splits the command line into a data folder and words, checks the number of arguments and
// hands over to one function per command, whose return value is the exit status. Such a function
// does its own checks first, then opens the store with the access its command needs, starts a task
// on it and waits with await. The commands that write many documents start all their writes and
// then collect the results in awaitWrites. Results go to standard output and errors to standard
// error, so the JSON of get and dump can be piped.
constexpr const char* usage =
    "usage: ostrel-store [--data-dir DIR] COMMAND [ARGUMENT]\n"
    "\n"
    "commands:\n"
    "  seed DIR          load the configuration documents of the JSON files in DIR\n"
    "                    (assets/config/store holds the defaults); each replaces the\n"
    "                    stored document, except that administrators are only added\n"
    "  get PATH          print the document at PATH as JSON\n"
    "  dump [PATH]       print every document (at or below PATH) as JSON\n"
    "  grant-admin USER  make the user with id USER an administrator\n"
    "  seed-level-tuning reset the level tuning documents levels/00002 to levels/00060\n"
    "                    to dS 50, mC 25, lD 0 (each replaced whole), as the data\n"
    "                    folder's signed-in player, who must be an administrator\n"
    "  repair            check the whole store; a damaged one is kept aside and\n"
    "                    what can still be read is copied into a fresh store, and\n"
    "                    documents that cannot be decoded go to its quarantine\n"
    "\n"
    "get and dump only read: on a damaged store they say so and exit 1, and the\n"
    "file stays as it is; seed, grant-admin and seed-level-tuning refuse a damaged\n"
    "store.\n"
    "\n"
    "--data-dir DIR      the data folder holding store.sqlite3 (default: the game's)\n";

// Returns the status as well as printing, so a command can end with a single return statement; 1
// means the command was understood but failed.
int fail(const std::string& message) {
    std::cerr << "ostrel-store: " << message << "\n";
    return 1;
}

// For mistakes in the command line, hence status 2 and the usage text; it goes to standard error,
// unlike the text asked for with --help.
int usageError(const std::string& message) {
    std::cerr << "ostrel-store: " << message << "\n\n" << usage;
    return 2;
}

// Runs frames until the task has completed (the worker posts, Drain delivers).
template <class T>
bool await(SqliteDocumentStore& store, const Task<T>& task) {
    // Waiting for the worker is not enough, because a task completes here only when Drain delivers
    // what was posted. The loop repeats in case a delivery leads to more work, and gives up after
    // 100 rounds or when the store is not idle within 60 seconds. True means completed, not
    // succeeded: callers must still ask IsSucceeded.
    for (int round = 0; round < 100 && !task.IsCompleted(); ++round) {
        if (!store.WaitForIdle(std::chrono::seconds(60))) return false;
        MainThread::Drain();
    }
    return task.IsCompleted();
}

using PathWrites = std::vector<std::pair<std::string, Task<void>>>;

// Waits for every write; each failed one is named on stderr. 0 when all
// were written, else the exit status.
int awaitWrites(SqliteDocumentStore& store, PathWrites& writes) {
    // A refused write is counted and the rest are still looked at, so one run names every failure;
    // with 2 failures among 59 the last message says "2 of 59". A store that does not answer ends
    // the wait at once, as the remaining tasks would wait on the same worker.
    int failed = 0;
    for (auto& [path, task] : writes) {
        if (!await(store, task)) return fail("the store did not answer");
        if (!task.IsSucceeded()) {
            std::cerr << "ostrel-store: " << path << ": " << task.Error() << "\n";
            ++failed;
        }
    }
    if (failed) return fail(std::to_string(failed) + " of " + std::to_string(writes.size()) + " documents were not written");
    return 0;
}

int seed(const std::filesystem::path& dataDir, const std::filesystem::path& folder) {
    // The folder is read in full before the store is opened, so a faulty folder ends the command
    // with nothing written.
    StoreSeed::Result documents = StoreSeed::Load(folder);
    if (!documents.ok()) return fail("cannot seed: " + documents.error);
    SqliteDocumentStore store(dataDir, SqliteDocumentStore::Access::Writing);
    PathWrites writes;
    for (auto& document : documents.documents) {
        // Seeding never revokes an administrator granted since.
        WriteKind kind = document.path == AccessRules::AdminDocumentPath ? WriteKind::Merge : WriteKind::Set;
        // The path is copied because awaitWrites needs it to name a failed write, after the
        // document itself has been handed to the store.
        std::string path = document.path;
        writes.emplace_back(path, store.Write(StoreCaller::Operator(), DocumentWrite{kind, path, std::move(document.fields), false}));
    }
    if (int status = awaitWrites(store, writes)) return status;
    std::cout << "seeded " << writes.size() << " documents from " << folder.string() << " into " << store.File().string() << "\n";
    return 0;
}

// An error while looking counts as no store instead of throwing. get, dump, seed-level-tuning and
// repair ask this before they open the store, so a mistyped data folder is reported; seed and
// grant-admin go ahead without asking.
bool storeExists(const std::filesystem::path& dataDir) {
    std::error_code ec;
    return std::filesystem::exists(dataDir / SqliteDocumentStore::FileName, ec);
}

int get(const std::filesystem::path& dataDir, const std::string& pathText) {
    StorePath path = StorePath::Parse(pathText);
    // Faults in the path are mistakes in the command line and give status 2, so they are settled
    // before the data folder is looked at.
    if (!path.IsValid()) return usageError(path.Error());
    if (!path.IsDocument()) return usageError("\"" + pathText + "\" names a collection, not a document (dump lists collections)");
    if (!storeExists(dataDir)) return fail("there is no store in " + dataDir.string());
    Log::SetEcho(false); // what goes wrong is the command's own message
    SqliteDocumentStore store(dataDir, SqliteDocumentStore::Access::Reading);
    auto task = store.Get(StoreCaller::Operator(), pathText);
    if (!await(store, task)) return fail("the store did not answer");
    if (!task.IsSucceeded()) return fail(task.Error());
    // A missing document is not a failed task: the read succeeds with a result that does not
    // exist, and needs this check of its own.
    if (!task.Result().Exists()) return fail("no document at " + pathText);
    // With its default handler nlohmann's dump throws on text that is not valid UTF-8; replace
    // prints a substitution character instead, so one bad string does not hide the document.
    std::cout << FieldCodec::ToPlainJson(task.Result().ToDictionary()).dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
              << "\n";
    return 0;
}

int dump(const std::filesystem::path& dataDir, const std::string& pathText) {
    // main passes an empty text when dump is given no path. Unlike get, this command also takes
    // the path of a collection.
    StorePath path = StorePath::Parse(pathText);
    if (!path.IsValid()) return usageError(path.Error());
    if (!storeExists(dataDir)) return fail("there is no store in " + dataDir.string());
    Log::SetEcho(false); // what goes wrong is the command's own message
    SqliteDocumentStore store(dataDir, SqliteDocumentStore::Access::Reading);
    auto task = store.Export(pathText);
    if (!await(store, task)) return fail("the store did not answer");
    if (!task.IsSucceeded()) return fail(task.Error());
    // Starting from an object makes an empty export print {} rather than null. Each key is a
    // document's full path, so documents with the same id in different collections stay apart.
    nlohmann::json all = nlohmann::json::object();
    for (const auto& document : task.Result()) all[document.path] = FieldCodec::ToPlainJson(document.fields);
    std::cout << all.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return 0;
}

int grantAdmin(const std::filesystem::path& dataDir, const std::string& user) {
    // An id has 1 to 128 characters. The ranges are spelled out instead of using isalnum, whose
    // answer depends on the locale and which must not be given negative char values.
    bool plain = !user.empty() && user.size() <= 128;
    for (char c : user) {
        plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_');
    }
    // The id becomes a field name in the admin document, so it is checked before the store is
    // opened: "ab_1" passes, while "a.b" and "__x" are refused.
    if (!plain || user.starts_with("__")) return usageError("\"" + user + "\" is not a user id (letters, digits, '-' and '_')");
    SqliteDocumentStore store(dataDir, SqliteDocumentStore::Access::Writing);
    // One field per administrator, named and valued by the id: every text
    // value of the admin document is an administrator's id.
    FieldMap fields;
    fields.emplace(user, FieldValue(user));
    // Merge adds this field beside those already there; Set would replace the document and drop
    // the other administrators. Granting the same user again writes the same field with the same
    // value.
    auto task = store.Write(StoreCaller::Operator(),
                            DocumentWrite{WriteKind::Merge, std::string(AccessRules::AdminDocumentPath), std::move(fields), false});
    if (!await(store, task)) return fail("the store did not answer");
    if (!task.IsSucceeded()) return fail(task.Error());
    std::cout << user << " is now an administrator (" << AccessRules::AdminDocumentPath << ")\n";
    return 0;
}

int seedLevelTuning(const std::filesystem::path& dataDir) {
    if (!storeExists(dataDir)) return fail("there is no store in " + dataDir.string());
    // Read before the store is opened, so a folder with nobody signed in ends here. The id is
    // copied because the CloudAuth object is gone after this statement.
    const std::string user = CloudAuth(dataDir).CurrentUserId();
    if (user.empty()) {
        return fail("nobody is signed in in " + dataDir.string() +
                    ": the level tuning is reset as the signed-in administrator (see grant-admin)");
    }
    SqliteDocumentStore store(dataDir, SqliteDocumentStore::Access::Writing);
    PathWrites writes;
    for (const std::string& id : LevelTuningSeed::DocumentIds()) {
        std::string path = std::string(LevelTuningSeed::Collection) + "/" + id;
        // The write carries the player's id, not the operator's. For a player who is not an
        // administrator each write is refused, awaitWrites prints a line for each, and the command
        // ends with 1. Set replaces the document, so fields other than the tuning ones do not
        // survive.
        writes.emplace_back(path, store.Write(StoreCaller::User(user),
                                              DocumentWrite{WriteKind::Set, path, LevelTuningSeed::Fields(), true}));
    }
    if (int status = awaitWrites(store, writes)) return status;
    std::cout << "reset " << writes.size() << " level tuning documents as administrator " << user << "\n";
    return 0;
}

int repair(const std::filesystem::path& dataDir) {
    if (!storeExists(dataDir)) return fail("there is no store in " + dataDir.string());
    SqliteDocumentStore store(dataDir, SqliteDocumentStore::Access::Repairing);
    auto task = store.Repair();
    if (!await(store, task)) return fail("the store did not answer");
    if (!task.IsSucceeded()) return fail(task.Error());
    const auto& report = task.Result();
    // An empty salvage text means the file needed no rescue. The quarantine list is printed either
    // way, because a sound file can still hold documents that cannot be decoded. Both cases end
    // with 0, as the repair itself succeeded.
    std::cout << (report.salvage.empty() ? "the store file is sound" : report.salvage) << "\n";
    for (const auto& path : report.quarantined) std::cout << "quarantined the undecodable document " << path << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<std::filesystem::path> dataDir;
    std::vector<std::string> words;
    // Options may stand before or after the command, since all other words are gathered in order.
    // When --data-dir is given twice the last one counts, and --help ends the run as soon as it is
    // reached.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::cout << usage;
            return 0;
        }
        if (arg == "--data-dir") {
            if (i + 1 >= argc) return usageError("--data-dir needs a folder");
            // Takes the next argument whatever it looks like, and moves i on so that it is not
            // read again as a command word.
            dataDir = argv[++i];
        } else if (arg.starts_with("--data-dir=")) {
            dataDir = arg.substr(std::string("--data-dir=").size());
        } else if (arg.starts_with("--")) {
            return usageError("unknown option " + arg);
        } else {
            words.push_back(arg);
        }
    }
    // Catches "--data-dir=" and an empty argument; an empty path joined with the store's file name
    // would point into the working directory.
    if (dataDir && dataDir->empty()) return usageError("--data-dir needs a folder");
    if (words.empty()) return usageError("no command given");
    const std::string& command = words[0];
    // words[0] is the command, so count arguments make count + 1 words. With count 1, "get a"
    // gives "a", "get a b" gives nullopt, and a bare "dump" gives an empty text because its
    // argument is optional. The callers turn nullopt into a usage error.
    auto argument = [&](std::size_t count, bool optional) -> std::optional<std::string> {
        if (words.size() > count + 1) return std::nullopt;
        if (words.size() == count + 1) return words[count];
        return optional ? std::optional<std::string>(std::string()) : std::nullopt;
    };
    // A lambda, so the default folder is asked for only when no --data-dir was given and the
    // command's argument count has been accepted.
    auto folder = [&] { return dataDir ? *dataDir : DataFolder::Get(); };

    if (command == "seed") {
        auto dir = argument(1, false);
        if (!dir) return usageError("seed needs exactly one folder");
        return seed(folder(), *dir);
    }
    if (command == "get") {
        auto path = argument(1, false);
        if (!path) return usageError("get needs exactly one document path");
        return get(folder(), *path);
    }
    if (command == "dump") {
        auto path = argument(1, true);
        if (!path) return usageError("dump takes at most one path");
        return dump(folder(), *path);
    }
    if (command == "repair") {
        // An extra word is refused rather than ignored, so a misunderstood command line does not
        // start a repair.
        if (words.size() != 1) return usageError("repair takes no argument");
        return repair(folder());
    }
    if (command == "grant-admin") {
        auto user = argument(1, false);
        if (!user) return usageError("grant-admin needs exactly one user id");
        return grantAdmin(folder(), *user);
    }
    if (command == "seed-level-tuning") {
        if (words.size() != 1) return usageError("seed-level-tuning takes no argument");
        return seedLevelTuning(folder());
    }
    return usageError("unknown command \"" + command + "\"");
}
