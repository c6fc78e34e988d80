#pragma once
// CloudBackend: the cloud backend client as one object: authentication, the
// document store and the cloud functions, for one data folder.
//
// The game reaches the default one (through CloudAuth::DefaultInstance,
// CloudStore::DefaultInstance and CloudFunctions::DefaultInstance), made on
// first use for DataFolder's folder with the embedded SQLite store and
// "cloud.functionsUrl" from AppConfig. Tests install their own with
// SetDefault. Main thread only.

#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/CloudFunctions.h"
#include "platform/cloud/CloudStore.h"
#include "platform/core/Task.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Ostrel::Platform {

enum class DependencyStatus { Available, UnavailableOther };

class CloudBackend {
public:
    struct Options {
        std::filesystem::path dataFolder;
        std::string functionsUrl;          // empty: functions answered in process
        std::shared_ptr<DocumentStore> store; // null: the SQLite store in the data folder
    };

    explicit CloudBackend(Options options);
    ~CloudBackend();
    CloudBackend(const CloudBackend&) = delete;
    CloudBackend& operator=(const CloudBackend&) = delete;

    CloudAuth& Auth() { return *auth_; }
    CloudStore& Store() { return *store_; }
    CloudFunctions& Functions() { return *functions_; }
    const std::filesystem::path& DataFolder() const { return dataFolder_; }

    // ---- Start-up ----------------------------------------------------------
    // Checks (and, where it can, fixes) what the default backend needs: its
    // data folder must exist and take files. Answers at a later frame.
    static Task<DependencyStatus> CheckAndFixDependenciesAsync();

    // ---- The default backend -----------------------------------------------
    static CloudBackend& Default();
    // Replaces the default (nullptr: made again on next use).
    static void SetDefault(std::unique_ptr<CloudBackend> backend);
    // Drops the default backend; its store finishes the queued operations and
    // closes once no reference to it is left.
    static void ShutdownDefault() { SetDefault(nullptr); }

private:
    std::filesystem::path dataFolder_;
    std::shared_ptr<CloudAuth> auth_;
    std::unique_ptr<CloudStore> store_;
    std::unique_ptr<CloudFunctions> functions_;
};

const char* ToString(DependencyStatus status);

} // namespace Ostrel::Platform
