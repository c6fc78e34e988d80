// Sign-in: anonymous accounts kept for the data folder, sign-out, provider
// credentials that only a verifier can vouch for, and the Apple service's
// stand-in on this platform.

#include "CloudTestSupport.h"

#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/CloudBackend.h"
#include "platform/cloud/UnsupportedAppleSignIn.h"

#include <cctype>

#include <sys/stat.h>

namespace Ostrel::Testing {
namespace {

// Runs sign-in against real account files in a temporary folder, with a scripted verifier standing
// in for the provider's check of tokens. Many tests build a CloudAuth on a folder, change its
// user, let it go out of scope and build another on the same folder, so what the second one knows
// must have come from disk. Tasks pass through frame(), which drains the main thread once and
// expects the answer to be there by then. Writes to the document store need settle() instead,
// because a worker has to finish first. The captured log shows which kind of recovery took place.
class CloudAuthTest : public ::testing::Test {
protected:
    // The default member initializers have run before this body, so the verifier already exists
    // when its two known tokens are filled in.
    CloudAuthTest() {
        Log::MarkMainThread();
        Log::SetEcho(false);
        MainThread::Clear();
        verifier->byToken["good-token"] = {"001234.apple.person", "Ada", ""};
        verifier->byToken["second-person"] = {"005678.apple.other", "", ""};
    }
    // The queue is emptied before the members go, so nothing left in it by one test is run by the
    // next.
    ~CloudAuthTest() override {
        MainThread::Clear();
        Log::SetEcho(true);
    }

    // One drain is the whole allowance: a task that needs a worker or a second frame fails here.
    // The copy handed back lets callers bind the result to a const reference, which keeps it alive
    // to the end of their scope.
    template <class T>
    Task<T> frame(const Task<T>& task) {
        MainThread::Drain();
        EXPECT_TRUE(task.IsCompleted());
        return task;
    }

    CloudUser signInAnonymously(CloudAuth& auth) {
        const auto& task = frame(auth.SignInAnonymouslyAsync());
        EXPECT_TRUE(task.IsSucceeded()) << task.Error();
        return task.Result();
    }

    TempFolder folder;
    // Shared with the CloudAuth objects under test, so a test can still read the call count while
    // one of them holds the verifier.
    std::shared_ptr<ScriptedVerifier> verifier = std::make_shared<ScriptedVerifier>();
    // Its token is the one the verifier maps to 001234.apple.person with the name Ada.
    Credential apple = Credential::OAuth(Credential::AppleProvider, "good-token", "auth-code");
    LogCapture log;
};

TEST_F(CloudAuthTest, anonymous_sign_in_makes_a_new_28_character_user_kept_for_the_data_folder) {
    std::string id;
    {
        // The inner scope destroys this object before nextStart opens the same folder, so the id
        // can't be passed on in memory.
        CloudAuth auth(folder.path());
        EXPECT_FALSE(auth.CurrentUser().has_value());
        CloudUser user = signInAnonymously(auth);
        id = user.userId;
        EXPECT_EQ(id.size(), 28u);
        // The lambda takes an unsigned char because std::isalnum is undefined for negative values,
        // which a plain char can hold.
        EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c); })) << id;
        EXPECT_TRUE(user.isAnonymous);
        EXPECT_EQ(user.displayName, "");
        ASSERT_TRUE(auth.CurrentUser().has_value());
        EXPECT_EQ(auth.CurrentUserId(), id);
        // Signing in again while signed in anonymously keeps the same user.
        EXPECT_EQ(signInAnonymously(auth).userId, id);
    }
    CloudAuth nextStart(folder.path());
    ASSERT_TRUE(nextStart.CurrentUser().has_value());
    EXPECT_EQ(nextStart.CurrentUserId(), id);

    // A second folder on the same machine must give another id, which rules out an id worked out
    // from the machine alone.
    TempFolder elsewhere;
    CloudAuth otherDevice(elsewhere.path());
    EXPECT_NE(signInAnonymously(otherDevice).userId, id);
}

TEST_F(CloudAuthTest, sign_out_leaves_nobody_signed_in_also_at_the_next_start) {
    CloudAuth auth(folder.path());
    std::string first = signInAnonymously(auth).userId;
    auth.SignOut();
    EXPECT_FALSE(auth.CurrentUser().has_value());
    EXPECT_EQ(auth.CurrentUserId(), "");
    // The first object is still alive here, so sign-out has to reach the disk at once and not when
    // the object is destroyed.
    EXPECT_FALSE(CloudAuth(folder.path()).CurrentUser().has_value());
    // The signed-out anonymous account is not taken up again; the next anonymous sign-in makes a
    // different user.
    EXPECT_NE(signInAnonymously(auth).userId, first);
}

TEST_F(CloudAuthTest, a_provider_without_a_verifier_is_not_supported_on_this_platform) {
    CloudAuth auth(folder.path());
    signInAnonymously(auth);
    // Both calls are made while the list is built, before the first drain, and both must end in
    // the same error.
    for (auto task : {auth.LinkWithCredentialAsync(apple), auth.SignInWithCredentialAsync(apple)}) {
        frame(task);
        ASSERT_TRUE(task.IsFaulted());
        EXPECT_EQ(task.Error(), "not-supported: signing in with apple.com is not supported on this platform");
    }
    // A refused provider leaves the current user as it was, still signed in and anonymous.
    EXPECT_TRUE(auth.CurrentUser()->isAnonymous);
}

TEST_F(CloudAuthTest, linking_and_unlinking_change_the_current_user_and_are_kept) {
    std::string id;
    {
        CloudAuth auth(folder.path());
        auth.SetVerifier(Credential::AppleProvider, verifier);
        id = signInAnonymously(auth).userId;

        const auto& linked = frame(auth.LinkWithCredentialAsync(apple));
        ASSERT_TRUE(linked.IsSucceeded()) << linked.Error();
        // Linking upgrades the account in place: the id stays, so whatever is stored under it
        // still belongs to the player.
        EXPECT_EQ(linked.Result().userId, id);
        EXPECT_FALSE(linked.Result().isAnonymous);
        EXPECT_TRUE(linked.Result().IsLinkedWith("apple.com"));
        // The anonymous user had an empty name; this one comes from the identity the verifier
        // returned.
        EXPECT_EQ(linked.Result().displayName, "Ada");

        // Linking the same provider twice is an error and not a silent success, even with the same
        // credential.
        const auto& again = frame(auth.LinkWithCredentialAsync(apple));
        EXPECT_EQ(again.Error(), "already-linked: the user is already linked with apple.com");
    }
    CloudAuth nextStart(folder.path());
    nextStart.SetVerifier(Credential::AppleProvider, verifier);
    ASSERT_TRUE(nextStart.CurrentUser().has_value());
    // The link is read back from the folder, as this object has linked nothing itself.
    EXPECT_TRUE(nextStart.CurrentUser()->IsLinkedWith("apple.com"));

    // Apple was the one linked provider, so removing it makes the user anonymous again under the
    // same id. A second removal finds nothing to remove and fails.
    const auto& unlinked = frame(nextStart.UnlinkAsync("apple.com"));
    ASSERT_TRUE(unlinked.IsSucceeded()) << unlinked.Error();
    EXPECT_EQ(unlinked.Result().userId, id);
    EXPECT_TRUE(unlinked.Result().isAnonymous);
    const auto& twice = frame(nextStart.UnlinkAsync("apple.com"));
    EXPECT_EQ(twice.Error(), "not-linked: the user is not linked with apple.com");
}

TEST_F(CloudAuthTest, a_linked_account_is_signed_in_again_with_its_credential) {
    CloudAuth auth(folder.path());
    auth.SetVerifier(Credential::AppleProvider, verifier);
    std::string id = signInAnonymously(auth).userId;
    ASSERT_TRUE(frame(auth.LinkWithCredentialAsync(apple)).IsSucceeded());
    // Without this sign-out the id below could simply be that of the user still signed in, and the
    // lookup by credential would go untested.
    auth.SignOut();

    const auto& back = frame(auth.SignInWithCredentialAsync(apple));
    ASSERT_TRUE(back.IsSucceeded()) << back.Error();
    EXPECT_EQ(back.Result().userId, id);
    EXPECT_EQ(auth.CurrentUserId(), id);

    // A person never linked gets an account of their own.
    const auto& stranger = frame(auth.SignInWithCredentialAsync(Credential::OAuth("apple.com", "second-person", "code")));
    ASSERT_TRUE(stranger.IsSucceeded()) << stranger.Error();
    // The token second-person verifies as 005678.apple.other, which no account is linked with, so
    // sign-in creates an account that is linked from the start.
    EXPECT_NE(stranger.Result().userId, id);
    EXPECT_FALSE(stranger.Result().isAnonymous);
}

TEST_F(CloudAuthTest, credentials_that_prove_nothing_or_belong_to_another_account_are_refused) {
    CloudAuth auth(folder.path());
    auth.SetVerifier(Credential::AppleProvider, verifier);

    const auto& nobody = frame(auth.LinkWithCredentialAsync(apple));
    EXPECT_EQ(nobody.Error(), "unauthenticated: nobody is signed in");
    // The check for a signed-in user comes before the verifier is asked, so a call that can't
    // succeed costs no verification.
    EXPECT_EQ(verifier->calls, 0);

    signInAnonymously(auth);
    ASSERT_TRUE(frame(auth.LinkWithCredentialAsync(apple)).IsSucceeded());
    // Sets up two users and one Apple identity: the first user keeps the link after signing out,
    // and the second, anonymous one then tries to claim it.
    auth.SignOut();
    signInAnonymously(auth);
    const auto& inUse = frame(auth.LinkWithCredentialAsync(apple));
    EXPECT_EQ(inUse.Error(), "credential-in-use: this apple.com account is already linked with another user");

    // The verifier has no entry for this token, so its own error text comes back behind the
    // invalid-credential prefix.
    const auto& forged = frame(auth.LinkWithCredentialAsync(Credential::OAuth("apple.com", "forged-token", "code")));
    EXPECT_EQ(forged.Error(), "invalid-credential: the token is not valid");
    // This is the second user, whom neither refusal may have linked or signed out.
    EXPECT_TRUE(auth.CurrentUser()->isAnonymous);
}

TEST_F(CloudAuthTest, no_token_is_ever_written_or_logged) {
    {
        CloudAuth auth(folder.path());
        auth.SetVerifier(Credential::AppleProvider, verifier);
        signInAnonymously(auth);
        ASSERT_TRUE(frame(auth.LinkWithCredentialAsync(apple)).IsSucceeded());
        // A credential the verifier doesn't know goes through as well, since an error path could
        // put a token into a message just as a successful link could put one into the file.
        frame(auth.LinkWithCredentialAsync(Credential::OAuth("apple.com", "forged-token", "secret-code")));
    }
    std::string file = TempFolder::ReadFile(folder.path() / CloudAuth::AccountFileName);
    // The first two strings belong to the linked credential, the last two to the unknown one.
    for (const char* secret : {"good-token", "auth-code", "forged-token", "secret-code"}) {
        EXPECT_EQ(file.find(secret), std::string::npos) << secret;
        for (const auto& message : log.messages()) EXPECT_EQ(message.text.find(secret), std::string::npos) << secret;
    }
}

TEST_F(CloudAuthTest, a_damaged_account_file_is_kept_aside_and_nobody_is_signed_in) {
    // The JSON stops right after a key, so it can't be parsed. No copy of the signed-in account
    // exists in this folder either, which is why nobody can be signed in from it.
    TempFolder::WriteFile(folder.path() / CloudAuth::AccountFileName, "{\"format\": 1, \"current\": ");
    CloudAuth auth(folder.path());
    EXPECT_FALSE(auth.CurrentUser().has_value());
    EXPECT_EQ(log.count(LogType::Error, "account file"), 1);
    auto aside = folder.names("account.json.damaged");
    ASSERT_EQ(aside.size(), 1u);
    // The bytes set aside are the damaged ones unchanged, so they can still be examined or
    // repaired by hand.
    EXPECT_EQ(TempFolder::ReadFile(folder.path() / aside[0]), "{\"format\": 1, \"current\": ");
    // The damage doesn't block the folder: a new account can be made straight away.
    EXPECT_EQ(signInAnonymously(auth).userId.size(), 28u);
}

// Pins: a truncated account.json signed in a new anonymous player while the
// old record sat intact in the store.
TEST_F(CloudAuthTest, a_damaged_or_lost_account_file_signs_back_into_the_same_player) {
    // One way to spoil the account file, with the name that SCOPED_TRACE prints when a check
    // fails.
    struct Damage {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    };
    const std::vector<Damage> damages = {
        {"truncated",
         [](const std::filesystem::path& file) {
             std::string bytes = TempFolder::ReadFile(file);
             TempFolder::WriteFile(file, bytes.substr(0, bytes.size() / 2));
         }},
        {"emptied", [](const std::filesystem::path& file) { TempFolder::WriteFile(file, ""); }},
        {"deleted", [](const std::filesystem::path& file) { std::filesystem::remove(file); }},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        // A new folder for each kind of damage, so a repair made in one round can't help the next.
        TempFolder data;
        std::string id;
        {
            CloudAuth auth(data.path());
            auth.SetVerifier(Credential::AppleProvider, verifier);
            id = signInAnonymously(auth).userId;
            // The account is linked first so that recovery must bring back the provider as well as
            // the id.
            ASSERT_TRUE(frame(auth.LinkWithCredentialAsync(apple)).IsSucceeded());
        }
        damage.make(data.path() / CloudAuth::AccountFileName);
        // Cleared so that the count below covers this one start and nothing logged while the
        // account was made.
        log.clear();
        CloudAuth next(data.path());
        EXPECT_EQ(next.CurrentUserId(), id) << "a new player was made";
        ASSERT_TRUE(next.CurrentUser().has_value());
        EXPECT_TRUE(next.CurrentUser()->IsLinkedWith(Credential::AppleProvider)) << "the link is kept with the id";
        EXPECT_EQ(log.count(LogType::Error, "was signed in again from account.current.json"), 1);

        log.clear();
        // The second start must find a healthy account file. Were the first recovery kept in
        // memory alone, this start would log the error again.
        EXPECT_EQ(CloudAuth(data.path()).CurrentUserId(), id);
        EXPECT_EQ(log.count(LogType::Error), 0) << "the account file was written anew";
    }
}

TEST_F(CloudAuthTest, the_copy_of_the_signed_in_account_follows_sign_out_and_older_data_folders) {
    {
        CloudAuth auth(folder.path());
        signInAnonymously(auth);
        auth.SignOut();
    }
    // With the account file unreadable, the copy decides. If sign-out had left the old user in it,
    // this start would sign the player back in against their wish.
    TempFolder::WriteFile(folder.path() / CloudAuth::AccountFileName, "{");
    EXPECT_FALSE(CloudAuth(folder.path()).CurrentUser().has_value()) << "the player had signed out";
    EXPECT_EQ(log.count(LogType::Error, "nobody is signed in"), 1);

    // A data folder from before the copy gains it at the next start.
    TempFolder older;
    std::string id;
    {
        CloudAuth auth(older.path());
        id = signInAnonymously(auth).userId;
    }
    // Removing the copy imitates an older folder: the account file is whole, but there is nothing
    // to recover from yet.
    std::filesystem::remove(older.path() / CloudAuth::CurrentAccountFileName);
    { CloudAuth start(older.path()); }
    // Now the account file is empty, so the id can come only from the copy that the start above
    // wrote.
    TempFolder::WriteFile(older.path() / CloudAuth::AccountFileName, "");
    EXPECT_EQ(CloudAuth(older.path()).CurrentUserId(), id);
}

// Pins: an emptied store file for a player with an account was replaced by a
// new store without a word.
TEST_F(CloudAuthTest, an_empty_store_file_beside_an_account_is_logged_as_a_lost_store) {
    const std::filesystem::path store = folder.path() / SqliteDocumentStore::FileName;
    // One full start of the app's cloud side. It waits for the store's worker and drains, so that
    // messages about the store are in the log before the backend is destroyed on return.
    auto start = [&] {
        CloudBackend backend(CloudBackend::Options{folder.path(), {}, nullptr});
        backend.Store().WaitForIdle(storeBound);
        MainThread::Drain();
        return backend.Auth().CurrentUserId();
    };
    TempFolder::WriteFile(store, "");
    start();
    EXPECT_EQ(log.count(LogType::Error, "record is lost"), 0) << "nobody had an account";
    {
        // The account is made without opening a store, so the next start meets an account beside
        // the store file left by the first start.
        CloudAuth auth(folder.path());
        signInAnonymously(auth);
    }
    start();
    EXPECT_EQ(log.count(LogType::Error, "record is lost"), 0) << "a store in use is no lost store";

    std::filesystem::resize_file(store, 0);
    start();
    // The log is not cleared between starts, so a count of one means that this last start alone
    // reported the loss.
    EXPECT_EQ(log.count(LogType::Error, "record is lost"), 1);
}

// Pins: the data folder came out 0755 and the store's files 0644 (what the
// usual umask leaves), readable by every user of the machine.
TEST_F(CloudAuthTest, the_data_folder_and_its_files_are_the_owners_alone) {
    // Fixing the umask makes the result independent of the shell that runs the tests. Under 022,
    // default creation modes would give 0755 and 0644, so 0700 and 0600 show that the modes were
    // set on purpose.
    const mode_t umaskBefore = ::umask(022);
    // Neither level exists yet, so the backend has to create the folder itself; the temporary
    // folder's own mode would prove nothing.
    const std::filesystem::path data = folder.path() / "new" / "ostrel";
    auto mode = [](const std::filesystem::path& path) {
        // The struct keyword is needed because the function stat hides the type of the same name.
        // Masking with 0777 drops the file type, so 0100600 becomes 0600, and -1 for a missing
        // file matches no expected mode.
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
    };
    {
        CloudBackend backend(CloudBackend::Options{data, {}, nullptr});
        std::string id = signInAnonymously(backend.Auth()).userId;
        auto write = backend.Store().Document("users/" + id + "/general/general").MergeAsync({{"coin", 2000}});
        // A real write is finished first, so the store has been used and its side files can be
        // checked while it is open.
        ASSERT_TRUE(settle(*backend.Store().Backend(), write) && write.IsSucceeded()) << write.Error();
        EXPECT_EQ(mode(data), 0700);
        // While the store is open its log and shared-memory index are there too.
        for (const char* name : {"store.sqlite3", "store.sqlite3-wal", "store.sqlite3-shm", "account.json", "account.current.json"}) {
            EXPECT_EQ(mode(data / name), 0600) << name;
        }
    }
    ::umask(umaskBefore);
}

TEST_F(CloudAuthTest, the_dependency_check_reports_available) {
    CloudBackend::SetDefault(std::make_unique<CloudBackend>(CloudBackend::Options{folder.path(), {}, nullptr}));
    auto task = CloudBackend::CheckAndFixDependenciesAsync();
    // The answer must wait for a drain even if it is known at once, so callers can attach to the
    // task before it completes.
    EXPECT_FALSE(task.IsCompleted());
    frame(task);
    EXPECT_EQ(task.Result(), DependencyStatus::Available);
    // The default backend's parts work together: its store asks as its user.
    CloudAuth& auth = CloudAuth::DefaultInstance();
    std::string id = signInAnonymously(auth).userId;
    // The path holds the id of the user just signed in, so the write fits only if the store learns
    // that id from the same backend's sign-in.
    auto write = CloudStore::DefaultInstance().Document("users/" + id + "/general/general").MergeAsync({{"coin", 2000}});
    ASSERT_TRUE(settle(*CloudStore::DefaultInstance().Backend(), write));
    EXPECT_TRUE(write.IsSucceeded()) << write.Error();
    // The default backend is shared by the whole process and was opened on this test's folder, so
    // it has to be closed before the folder goes.
    CloudBackend::ShutdownDefault();
}

TEST_F(CloudAuthTest, the_apple_stand_in_says_the_service_is_not_supported_here) {
    auto service = AppleSignIn::ForThisPlatform();
    EXPECT_FALSE(service->IsSupported());
    // Asking in spite of IsSupported() gives a task that fails on the next drain, so a caller
    // needs no separate path for this platform.
    auto task = service->SignInAsync({true, true});
    EXPECT_FALSE(task.IsCompleted());
    frame(task);
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_NE(task.Error().find("not supported on this platform"), std::string::npos) << task.Error();
}

TEST_F(CloudAuthTest, a_credential_from_a_scripted_apple_service_links_the_account) {
    // The sign-in sheet's answer, handed on as the settings panel's flow
    // does: the token and the code decoded from their bytes.
    ScriptedAppleSignIn service;
    // The script is answered from the front: the first request gets this credential, the second a
    // cancellation.
    service.outcomes.push_back({false, "", {"001234.apple.person", bytesOf("good-token"), bytesOf("auth-code"), "", ""}});
    service.outcomes.push_back({true, "", {}});
    CloudAuth auth(folder.path());
    auth.SetVerifier(Credential::AppleProvider, verifier);
    signInAnonymously(auth);

    const auto& sheet = frame(service.SignInAsync({true, true}));
    ASSERT_TRUE(sheet.IsSucceeded());
    const AppleCredential& answer = sheet.Result();
    // Built from the iterator range because the token arrives as counted bytes with no terminating
    // zero. The result is good-token, which the verifier knows.
    std::string idToken(answer.identityToken.begin(), answer.identityToken.end());
    std::string code(answer.authorizationCode.begin(), answer.authorizationCode.end());
    const auto& linked = frame(auth.LinkWithCredentialAsync(Credential::OAuth(Credential::AppleProvider, idToken, code)));
    EXPECT_TRUE(linked.IsSucceeded()) << linked.Error();
    EXPECT_TRUE(auth.CurrentUser()->IsLinkedWith("apple.com"));

    const auto& declined = frame(service.SignInAsync({true, true}));
    // Closing the sheet counts as canceled and not as faulted, so a caller can tell a player's
    // choice from an error.
    EXPECT_TRUE(declined.IsCanceled());
    // The declined request is recorded too, hence two.
    ASSERT_EQ(service.requests.size(), 2u);
    EXPECT_TRUE(service.requests[0].fullName && service.requests[0].email);
}

} // namespace
} // namespace Ostrel::Testing
