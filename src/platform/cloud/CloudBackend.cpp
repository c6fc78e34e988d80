/*
 * Puts sign-in, document store and cloud functions together for one data folder and holds the
 * process-wide default backend. The constructor loads the accounts first, because both the check
 * for a lost store and the store's question of who is asking depend on them. Default() builds the
 * backend on first use from the application's settings, unless SetDefault has put one in place.
 */
#include "platform/cloud/CloudBackend.h"

#include "platform/cloud/SqliteDocumentStore.h"
#include "platform/core/Log.h"
#include "platform/device/AppConfig.h"
#include "platform/prefs/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

namespace Ostrel::Platform {
namespace {

std::unique_ptr<CloudBackend>& defaultBackend() {
    static std::unique_ptr<CloudBackend> backend;
    return backend;
}

// Finds out by doing it: creates the folder if needed, then opens and removes a small probe file.
bool folderTakesFiles(const std::filesystem::path& folder) {
    if (std::string error; !DataFolder::Create(folder, error)) return false;
    std::filesystem::path probe = folder / ".cloud-check";
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// An empty store file beside a signed-in account: the player's record was
// there and is gone (a store never used holds at least its header). Said
// before the store starts anew and is seeded.
void reportLostStore(const std::filesystem::path& folder, const CloudAuth& auth) {
    std::string userId = auth.CurrentUserId();
    if (userId.empty()) return;
    std::filesystem::path file = folder / SqliteDocumentStore::FileName;
    std::filesystem::path log = file;
    log += "-wal";
    std::error_code ec, logEc;
    // A missing file sets ec and returns here too, so only a file that exists with zero bytes is
    // reported.
    if (std::filesystem::file_size(file, ec) != 0 || ec) return;
    // A log that cannot be measured, such as a missing one, sets logEc and does not stop the
    // report.
    if (std::filesystem::file_size(log, logEc) != 0 && !logEc) return; // the log holds the store
    Log::Error("Cloud store: the store file " + file.string() + " is empty although the player " + userId +
               " has an account: their record is lost; a new store is started");
}

} // namespace

CloudBackend::CloudBackend(Options options) : dataFolder_(std::move(options.dataFolder)) {
    auth_ = std::make_shared<CloudAuth>(dataFolder_);
    std::shared_ptr<DocumentStore> backend = options.store;
    if (!backend) {
        reportLostStore(dataFolder_, *auth_);
        backend = std::make_shared<SqliteDocumentStore>(dataFolder_);
    }
    // References may outlive the backend; after it is gone they ask as nobody.
    std::weak_ptr<CloudAuth> auth = auth_;
    store_ = std::make_unique<CloudStore>(std::move(backend), [auth] {
        auto alive = auth.lock();
        return alive ? alive->CurrentUserId() : std::string();
    });
    functions_ = std::make_unique<CloudFunctions>(std::move(options.functionsUrl));
}

CloudBackend::~CloudBackend() = default;

Task<DependencyStatus> CloudBackend::CheckAndFixDependenciesAsync() {
    // Asks for an existing backend without creating one, so this check does not open a store in a
    // folder that may be unusable.
    std::filesystem::path folder = defaultBackend() ? defaultBackend()->DataFolder() : DataFolder::Get();
    if (folderTakesFiles(folder)) return Task<DependencyStatus>::FromResult(DependencyStatus::Available);
    Log::Warning("Cloud backend: the data folder " + folder.string() + " cannot take files");
    return Task<DependencyStatus>::FromResult(DependencyStatus::UnavailableOther);
}

CloudBackend& CloudBackend::Default() {
    auto& backend = defaultBackend();
    if (!backend) {
        // The null store makes the constructor choose SqliteDocumentStore.
        backend = std::make_unique<CloudBackend>(Options{DataFolder::Get(), AppConfig::String("cloud.functionsUrl"), nullptr});
    }
    return *backend;
}

// Destroys the previous backend, so references obtained from Default() must not be used
// afterwards. Passing nullptr makes the next Default() build a new one.
void CloudBackend::SetDefault(std::unique_ptr<CloudBackend> backend) { defaultBackend() = std::move(backend); }

const char* ToString(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

} // namespace Ostrel::Platform
