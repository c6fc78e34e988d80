// The writer of the durability test, run as a process of its own:
//   ostrel_cloud_burst_writer FOLDER
// writes into FOLDER's store as fast as it can, forever, and prints the
// number of every write the store has reported as succeeded ("<n>\n" on
// standard output, as soon as it is known). The test kills it with SIGKILL.
// (Its file name keeps it out of the test program's own sources.)

#include "platform/cloud/CloudStore.h"
#include "platform/cloud/SqliteDocumentStore.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"

#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

using namespace Ostrel::Platform;

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    Log::SetEcho(false);
    const std::string user = argv[2];
    auto backend = std::make_shared<SqliteDocumentStore>(argv[1]);
    CloudStore db(backend, [user] { return user; });
    auto account = db.Collection("users").Document(user);
    int inFlight = 0;
    for (int n = 0;; ++n) {
        // Each number: its own document, then the running "last" field of one
        // shared document, made right after it.
        Task<void> own = account.Collection("burst").Document(std::to_string(n)).SetAsync({{"n", n}});
        Task<void> last = account.Collection("general").Document("general").MergeAsync({{"last", n}});
        ++inFlight;
        own.ContinueWithOnMainThread([n, &inFlight](const Task<void>& t) {
            --inFlight;
            if (!t.IsSucceeded()) return;
            std::string line = std::to_string(n) + "\n";
            if (::write(1, line.data(), line.size()) < 0) ::_exit(3);
        });
        MainThread::Drain();
        // Up to 256 numbers in flight, so the kill lands among queued writes.
        while (inFlight > 256) {
            backend->WaitForIdle(std::chrono::milliseconds(5));
            MainThread::Drain();
        }
    }
}
