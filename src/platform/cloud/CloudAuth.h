#pragma once
// CloudAuth: who is signed in: anonymous accounts, sign-out, and provider
// credentials linked to, unlinked from and signed in with.
//
// The accounts live in "account.json" in the data folder (written
// atomically), so the next start finds the same user signed in; the
// signed-in account alone is also kept in "account.current.json" (written
// atomically after it). Only user ids, display names and the providers' ids
// of linked people are kept; never a token. A damaged account file is logged
// at error level and kept aside as "account.json.damaged"
// (AtomicFile::MoveAside); the account the copy names is signed in again
// (its other accounts are gone) and the account file written anew. Only when
// the copy cannot be read either does the start go on with nobody signed in.
// An account file over 1 MiB or nested deeper than JsonFile allows counts as
// damaged.
//
// Main thread only. The state changes inside the call; the task still
// completes at the start of a later frame. Failures are error texts:
// "unauthenticated: ...", "not-supported: ...", "invalid-credential: ...",
// "already-linked: ...", "credential-in-use: ...", "not-linked: ...",
// "internal: ...".

#include "platform/cloud/CloudUser.h"
#include "platform/cloud/Credential.h"
#include "platform/cloud/CredentialVerifier.h"
#include "platform/core/Task.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ostrel::Platform {

class CloudAuth {
public:
    static constexpr const char* AccountFileName = "account.json";
    static constexpr const char* CurrentAccountFileName = "account.current.json";
    static constexpr std::size_t UserIdLength = 28;

    explicit CloudAuth(std::filesystem::path dataFolder);

    // The default backend's authentication (CloudBackend::Default()).
    static CloudAuth& DefaultInstance();

    // ---- Current user ------------------------------------------------------
    std::optional<CloudUser> CurrentUser() const;
    // Empty when nobody is signed in.
    std::string CurrentUserId() const;

    // ---- Signing in and out ------------------------------------------------
    // With an anonymous user signed in, answers that user; otherwise makes a
    // new anonymous account (a fresh random id) and signs it in.
    Task<CloudUser> SignInAnonymouslyAsync();
    // Nobody is signed in afterwards; an anonymous account without a linked
    // provider can never be signed in again and is forgotten.
    void SignOut();
    // Signs in the account linked with the credential's person, or a new
    // account linked with it.
    Task<CloudUser> SignInWithCredentialAsync(const Credential& credential);

    // ---- Providers of the current user -------------------------------------
    Task<CloudUser> LinkWithCredentialAsync(const Credential& credential);
    Task<CloudUser> UnlinkAsync(const std::string& providerId);

    // Registers who checks a provider's credentials (nullptr: unsupported).
    void SetVerifier(const std::string& providerId, std::shared_ptr<CredentialVerifier> verifier);

private:
    struct LinkedProvider {
        std::string providerId;
        std::string providerUserId;
    };
    struct Account {
        CloudUser user;
        std::vector<LinkedProvider> links;
    };

    Account* current();
    // Writes the accounts; on failure the error, and nothing changed on disk.
    std::string save(const std::vector<Account>& accounts, const std::string& currentId) const;
    void load();
    void saveCurrent(const nlohmann::json& current) const;
    // The account the copy names, if it can be read and names one.
    std::optional<Account> loadCurrent() const;
    static nlohmann::json toJson(const Account& account);
    static Account fromJson(const nlohmann::json& entry);
    // The verified identity of a credential, or the reason there is none.
    std::string verify(const Credential& credential, CredentialVerifier::Identity& identity);
    static std::string newUserId();
    static void syncUser(Account& account);

    std::filesystem::path file_;
    std::filesystem::path currentFile_;
    std::vector<Account> accounts_;
    std::string currentId_;
    std::map<std::string, std::shared_ptr<CredentialVerifier>> verifiers_;
};

} // namespace Ostrel::Platform
