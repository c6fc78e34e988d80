/*
 * Keeps the known accounts and the id of the signed-in one in memory and mirrors them in two
 * files. The constructor loads them; after that, a method changes a copy of the list, save()
 * writes it, and only then do accounts_ and currentId_ take it over, so a failed write leaves the
 * old state standing. SignOut and the recovery in load() are the exceptions: they log a failed
 * write and go on. Provider sign-in and linking pass through verify() before they touch an
 * account.
 */
#include "platform/cloud/CloudAuth.h"

#include "platform/cloud/CloudBackend.h"
#include "platform/core/Log.h"
#include "platform/core/PathText.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/JsonFile.h"

#include <nlohmann/json.hpp>

#include <random>

namespace Ostrel::Platform {
namespace {

using json = nlohmann::json;

// Written into both files and compared on reading. A file with another number counts as damaged in
// load() and as naming nobody in loadCurrent(), so raising it without a conversion sets existing
// account files aside.
constexpr int accountFormat = 1;
// A few accounts of a few links each; past this the file is not ours.
constexpr std::size_t maxAccountFileBytes = 1024 * 1024;

// The account file's text within JsonFile's bounds; throws the reason.
json ParseAccountText(const std::string& bytes) {
    std::string error;
    std::optional<json> parsed = JsonFile::Parse(bytes, maxAccountFileBytes, error);
    if (!parsed) throw std::runtime_error(error);
    return std::move(*parsed);
}

} // namespace

CloudAuth::CloudAuth(std::filesystem::path dataFolder)
    : file_(dataFolder / AccountFileName), currentFile_(dataFolder / CurrentAccountFileName) {
    // Needs both paths, which the initializer list has set by now; it may also write, to bring the
    // files up to date.
    load();
}

CloudAuth& CloudAuth::DefaultInstance() { return CloudBackend::Default().Auth(); }

// ---- Current user ---------------------------------------------------------

CloudAuth::Account* CloudAuth::current() {
    // The pointer goes into accounts_ and is invalid once that list is replaced, so the methods
    // below call current() again after moving a new list in.
    if (currentId_.empty()) return nullptr;
    for (auto& account : accounts_) {
        if (account.user.userId == currentId_) return &account;
    }
    return nullptr;
}

std::optional<CloudUser> CloudAuth::CurrentUser() const {
    // The cast only lets const callers share the lookup; current() changes nothing, and the caller
    // gets a copy of the user.
    auto* account = const_cast<CloudAuth*>(this)->current();
    if (!account) return std::nullopt;
    return account->user;
}

std::string CloudAuth::CurrentUserId() const {
    auto* account = const_cast<CloudAuth*>(this)->current();
    return account ? account->user.userId : std::string();
}

// ---- Signing in and out -----------------------------------------------------

Task<CloudUser> CloudAuth::SignInAnonymouslyAsync() {
    // Only an anonymous user is answered as is. A user with a linked provider goes on to get a
    // fresh anonymous account, so calling this while signed in can change the user id.
    if (auto* account = current(); account && account->user.isAnonymous) return Task<CloudUser>::FromResult(account->user);
    auto accounts = accounts_;
    // A signed-in provider account stays known; it is only signed out.
    std::erase_if(accounts, [&](const Account& a) { return a.user.userId == currentId_ && a.links.empty(); });
    Account fresh;
    fresh.user.userId = newUserId();
    fresh.user.isAnonymous = true;
    accounts.push_back(fresh);
    if (auto error = save(accounts, fresh.user.userId); !error.empty()) {
        return Task<CloudUser>::FromError("internal: the account cannot be saved: " + error);
    }
    accounts_ = std::move(accounts);
    currentId_ = fresh.user.userId;
    return Task<CloudUser>::FromResult(fresh.user);
}

void CloudAuth::SignOut() {
    if (currentId_.empty()) return;
    auto accounts = accounts_;
    std::erase_if(accounts, [&](const Account& a) { return a.user.userId == currentId_ && a.links.empty(); });
    // The empty id is written as null into both files, so that a later load() does not sign the
    // player in again from the copy.
    if (auto error = save(accounts, {}); !error.empty()) {
        Log::Error("Cloud auth: the sign-out cannot be saved: " + error);
    }
    accounts_ = std::move(accounts);
    currentId_.clear();
}

Task<CloudUser> CloudAuth::SignInWithCredentialAsync(const Credential& credential) {
    CredentialVerifier::Identity identity;
    if (auto error = verify(credential, identity); !error.empty()) return Task<CloudUser>::FromError(error);
    auto accounts = accounts_;
    Account* found = nullptr;
    for (auto& account : accounts) {
        for (const auto& link : account.links) {
            // Both parts must match, because a person's id is compared only within its provider:
            // the same id text from two providers does not mean the same person.
            if (link.providerId == credential.providerId && link.providerUserId == identity.providerUserId) found = &account;
        }
    }
    // The id is copied out because found points into the local list, and both push_back and
    // erase_if can move or drop its elements.
    std::string signedIn;
    if (found) {
        signedIn = found->user.userId;
    } else {
        Account fresh;
        fresh.user.userId = newUserId();
        fresh.user.displayName = identity.displayName;
        fresh.links.push_back({credential.providerId, identity.providerUserId});
        syncUser(fresh);
        signedIn = fresh.user.userId;
        accounts.push_back(std::move(fresh));
    }
    // The anonymous account left behind can never be reached again.
    if (currentId_ != signedIn) {
        // If anonymous user A signs in with a credential linked to B, A is dropped here. A current
        // account that has links stays in the list and can be signed in again, and the fresh
        // account is kept because it already has its link.
        std::erase_if(accounts, [&](const Account& a) { return a.user.userId == currentId_ && a.links.empty(); });
    }
    if (auto error = save(accounts, signedIn); !error.empty()) {
        return Task<CloudUser>::FromError("internal: the account cannot be saved: " + error);
    }
    accounts_ = std::move(accounts);
    currentId_ = signedIn;
    return Task<CloudUser>::FromResult(current()->user);
}

// ---- Providers --------------------------------------------------------------

Task<CloudUser> CloudAuth::LinkWithCredentialAsync(const Credential& credential) {
    // Asked before verify(), so the verifier is not bothered when there is no account to link to;
    // it also makes the current() calls below valid to dereference.
    if (!current()) return Task<CloudUser>::FromError("unauthenticated: nobody is signed in");
    CredentialVerifier::Identity identity;
    if (auto error = verify(credential, identity); !error.empty()) return Task<CloudUser>::FromError(error);
    // An account holds at most one link per provider; to change the person, the old link has to be
    // removed first with UnlinkAsync.
    if (current()->user.IsLinkedWith(credential.providerId)) {
        return Task<CloudUser>::FromError("already-linked: the user is already linked with " + credential.providerId);
    }
    // One person at a provider may belong to one account only, otherwise SignInWithCredentialAsync
    // could not tell which account to sign in.
    for (const auto& account : accounts_) {
        for (const auto& link : account.links) {
            if (link.providerId == credential.providerId && link.providerUserId == identity.providerUserId) {
                return Task<CloudUser>::FromError("credential-in-use: this " + credential.providerId +
                                                  " account is already linked with another user");
            }
        }
    }
    auto accounts = accounts_;
    for (auto& account : accounts) {
        if (account.user.userId != currentId_) continue;
        account.links.push_back({credential.providerId, identity.providerUserId});
        // The provider's name only fills a gap; a name the account already has is kept.
        if (account.user.displayName.empty()) account.user.displayName = identity.displayName;
        syncUser(account);
    }
    if (auto error = save(accounts, currentId_); !error.empty()) {
        return Task<CloudUser>::FromError("internal: the account cannot be saved: " + error);
    }
    accounts_ = std::move(accounts);
    return Task<CloudUser>::FromResult(current()->user);
}

Task<CloudUser> CloudAuth::UnlinkAsync(const std::string& providerId) {
    if (!current()) return Task<CloudUser>::FromError("unauthenticated: nobody is signed in");
    if (!current()->user.IsLinkedWith(providerId)) {
        return Task<CloudUser>::FromError("not-linked: the user is not linked with " + providerId);
    }
    auto accounts = accounts_;
    for (auto& account : accounts) {
        if (account.user.userId != currentId_) continue;
        // Removing the last link turns the account anonymous again through syncUser. With one link
        // to provider p, unlinking p leaves no links, isAnonymous becomes true, and the next
        // SignOut forgets the account.
        std::erase_if(account.links, [&](const LinkedProvider& link) { return link.providerId == providerId; });
        syncUser(account);
    }
    if (auto error = save(accounts, currentId_); !error.empty()) {
        return Task<CloudUser>::FromError("internal: the account cannot be saved: " + error);
    }
    accounts_ = std::move(accounts);
    return Task<CloudUser>::FromResult(current()->user);
}

void CloudAuth::SetVerifier(const std::string& providerId, std::shared_ptr<CredentialVerifier> verifier) {
    // A second registration for the same provider replaces the first. Removing one does not touch
    // existing links; it only makes verify() answer "not-supported" for that provider.
    if (verifier) verifiers_[providerId] = std::move(verifier);
    else verifiers_.erase(providerId);
}

// Returns an empty text on success, and only then may the caller use identity. An unknown
// provider, an error from the verifier and an empty person id each count as a refusal; the last
// matters because an empty id would be stored as a link.
std::string CloudAuth::verify(const Credential& credential, CredentialVerifier::Identity& identity) {
    auto it = verifiers_.find(credential.providerId);
    if (it == verifiers_.end()) {
        return "not-supported: signing in with " + (credential.providerId.empty() ? std::string("no provider") : credential.providerId) +
               " is not supported on this platform";
    }
    identity = it->second->Verify(credential);
    if (!identity.error.empty()) return "invalid-credential: " + identity.error;
    if (identity.providerUserId.empty()) return "invalid-credential: the credential names nobody";
    return {};
}

// ---- Accounts on disk -------------------------------------------------------

void CloudAuth::syncUser(Account& account) {
    // Derives the public fields from links and must run after every change to them. Some code asks
    // isAnonymous and other code asks links.empty(); the two agree only because of this step.
    account.user.providers.clear();
    for (const auto& link : account.links) account.user.providers.push_back(link.providerId);
    account.user.isAnonymous = account.links.empty();
}

std::string CloudAuth::newUserId() {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::string id;
    // Each random word is used as four bytes, lowest first. Byte 200 gives 200 % 62 = 14, the
    // letter O; bytes 248 to 255 are skipped, since they would make A to H likelier. Because of
    // skips a word can start at any length, so the inner loop checks the length too.
    while (id.size() < UserIdLength) {
        auto word = device();
        for (int i = 0; i < 4 && id.size() < UserIdLength; ++i, word >>= 8) {
            unsigned byte = word & 0xFF;
            if (byte < 248) id.push_back(alphabet[byte % 62]); // 248 = 4 * 62: no bias
        }
    }
    return id;
}

json CloudAuth::toJson(const Account& account) {
    json links = json::array();
    for (const auto& link : account.links) links.push_back({{"providerId", link.providerId}, {"providerUserId", link.providerUserId}});
    // The anonymous flag is not written; fromJson gets it back from the links through syncUser.
    return {{"userId", account.user.userId}, {"displayName", account.user.displayName}, {"providers", std::move(links)}};
}

// Throws when the user id or a part of a link is missing or has the wrong type, which makes load()
// treat the whole file as damaged. A missing display name becomes empty, and missing providers
// make an anonymous account.
CloudAuth::Account CloudAuth::fromJson(const json& entry) {
    Account account;
    account.user.userId = entry.at("userId").get<std::string>();
    account.user.displayName = entry.value("displayName", std::string());
    for (const auto& link : entry.value("providers", json::array())) {
        account.links.push_back({link.at("providerId").get<std::string>(), link.at("providerUserId").get<std::string>()});
    }
    if (account.user.userId.empty()) throw std::runtime_error("an account without a user id");
    syncUser(account);
    return account;
}

std::string CloudAuth::save(const std::vector<Account>& accounts, const std::string& currentId) const {
    json list = json::array();
    // Stays null when currentId is empty or matches no account; otherwise it becomes the full
    // entry for the copy.
    json current = nullptr;
    for (const auto& account : accounts) {
        list.push_back(toJson(account));
        if (account.user.userId == currentId) current = list.back();
    }
    json root = {{"format", accountFormat}, {"current", currentId.empty() ? json(nullptr) : json(currentId)}, {"accounts", std::move(list)}};
    std::string error;
    DataFolder::Create(file_.parent_path(), error); // a missing folder shows up as the write's own error
    // With the replace handler, invalid UTF-8, for example in a display name, becomes a
    // replacement character instead of making dump throw.
    if (!AtomicFile::Write(file_, root.dump(2, ' ', false, json::error_handler_t::replace) + "\n", error)) return error;
    // Runs only after the account file was written, so the copy does not name an account whose
    // write failed.
    saveCurrent(current);
    return {};
}

// The second copy of who is signed in. Its failure costs only the fallback,
// so it is logged and the sign-in stands.
void CloudAuth::saveCurrent(const json& current) const {
    std::string bytes = json{{"format", accountFormat}, {"current", current}}.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    // load() comes here on every good start, so an unchanged copy is left alone rather than
    // written again.
    if (AtomicFile::ReadResult before = AtomicFile::Read(currentFile_);
        before.status == AtomicFile::ReadStatus::Read && before.bytes == bytes) {
        return;
    }
    std::string error;
    if (!AtomicFile::Write(currentFile_, bytes, error)) {
        Log::Error("Cloud auth: the copy of the signed-in account cannot be saved: " + error);
    }
}

std::optional<CloudAuth::Account> CloudAuth::loadCurrent() const {
    AtomicFile::ReadResult read = AtomicFile::Read(currentFile_, maxAccountFileBytes);
    if (read.status != AtomicFile::ReadStatus::Read) return std::nullopt;
    try {
        json root = ParseAccountText(read.bytes);
        // Null when nobody was signed in.
        if (!root.is_object() || root.value("format", 0) != accountFormat || !root.contains("current") ||
            root["current"].is_null()) {
            return std::nullopt;
        }
        return fromJson(root["current"]);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A good account file wins and refreshes the copy. In the other cases the copy is consulted, and
// the account it names becomes the only one in the list.
void CloudAuth::load() {
    AtomicFile::ReadResult read = AtomicFile::Read(file_, maxAccountFileBytes);
    std::string problem;
    if (read.status == AtomicFile::ReadStatus::Missing) {
        // Nothing to read: the copy may still name the player.
    } else if (read.status == AtomicFile::ReadStatus::Failed) {
        problem = "it cannot be read: " + read.error;
    } else {
        std::vector<Account> accounts;
        std::string currentId;
        try {
            json root = ParseAccountText(read.bytes);
            if (!root.is_object() || root.value("format", 0) != accountFormat) throw std::runtime_error("unknown format");
            // A value that is not text throws here and counts as damage, as does a missing
            // "accounts" list below.
            if (root.contains("current") && !root["current"].is_null()) currentId = root["current"].get<std::string>();
            for (const auto& entry : root.at("accounts")) accounts.push_back(fromJson(entry));
            // An empty id is valid and means nobody is signed in. Any other id must belong to a
            // listed account, or current() would find nothing for it.
            bool knownCurrent = currentId.empty();
            for (const auto& account : accounts) knownCurrent = knownCurrent || account.user.userId == currentId;
            if (!knownCurrent) throw std::runtime_error("the current user is not among the accounts");
        } catch (const std::exception& e) {
            problem = e.what();
        }
        if (problem.empty()) {
            // The members are filled only after the whole file has passed, so a file that fails
            // halfway leaves no partial list behind.
            accounts_ = std::move(accounts);
            currentId_ = std::move(currentId);
            // Data folders from before the copy gain it now.
            Account* signedIn = current();
            saveCurrent(signedIn ? toJson(*signedIn) : json(nullptr));
            return;
        }
    }

    std::optional<Account> kept = loadCurrent();
    // A new data folder, or one whose player signed out: nothing was lost.
    if (read.status == AtomicFile::ReadStatus::Missing && !kept) return;

    std::string text = "Cloud auth: the account file " + PathText::Short(file_);
    if (read.status == AtomicFile::ReadStatus::Missing) {
        text += " is missing";
    } else {
        text += " is damaged (" + problem + ")";
        std::string error;
        // Has to come before save(), which writes to the same path and would replace the damaged
        // bytes.
        std::filesystem::path aside = AtomicFile::MoveAside(file_, "damaged", error);
        text += aside.empty() ? "; it could not be set aside (" + error + ")" : "; it was kept as " + aside.filename().string();
    }
    if (!kept) {
        Log::Error(text + " and nobody is signed in");
        return;
    }
    // The account the copy names is signed in again, and the account file
    // is written anew around it.
    std::vector<Account> accounts{*kept};
    if (auto error = save(accounts, kept->user.userId); !error.empty()) {
        text += "; the account file cannot be written again (" + error + ")";
    }
    // Taken over even if the write failed, so the player is signed in for this run at least.
    accounts_ = std::move(accounts);
    currentId_ = kept->user.userId;
    Log::Error(text + "; the player " + currentId_ + " was signed in again from " + currentFile_.filename().string());
}

} // namespace Ostrel::Platform
