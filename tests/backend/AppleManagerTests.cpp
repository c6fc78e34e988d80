// The Apple account link: the sign-in sheet (a scripted service), the link
// and unlink on the signed-in cloud account (a scripted verifier in place of
// Apple's), the "settings"/"al" flag and what the settings panel hears, the
// nonce that binds a token to its request, secrets kept out of every log,
// and the sheet's pause mark that must never outlast the request.

#include "backend/AppleManager.h"

#include "backend/BackendTest.h"
#include "backend/FieldWriteStub.h"
#include "backend/UserManager.h"
#include "events/SettingsManagerEvents.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/CredentialVerifier.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sha256.h"
#include "platform/device/AppLifecycle.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using Ostrel::Platform::AppleCredential;
using Ostrel::Platform::AppleSignIn;
using Ostrel::Platform::AppleSignInRequest;
using Ostrel::Platform::AppLifecycle;
using Ostrel::Platform::CloudAuth;
using Ostrel::Platform::Credential;
using Ostrel::Platform::CredentialVerifier;
using Ostrel::Platform::DataFolder;
using Ostrel::Platform::FieldMap;
using Ostrel::Platform::FieldValue;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::LogType;
using Ostrel::Platform::PlayerPrefs;
using Ostrel::Platform::Sha256;
using Ostrel::Platform::Task;
using Ostrel::Platform::TaskSource;
using Ostrel::Testing::BackendTest;
using Ostrel::Testing::EventSpy;
using Ostrel::Testing::FieldWriteStub;
using Ostrel::User::UserManager;

namespace {

// The token and the code are distinctive texts, so a search through logs and files finds them only
// if they leaked. The user id below is no secret in these tests: the manager is expected to keep
// it in the preferences.
constexpr const char* kToken = "eyJ.identity-token.secret";
constexpr const char* kCode = "c0de-authorization-secret";
constexpr const char* kAppleUser = "001234.apple.user";

// The sheet: answers each request as the test says, at a later frame.
class ScriptedAppleSignIn : public AppleSignIn {
public:
    // Hold leaves the request open until the test completes it through held; the other answers
    // finish it at once.
    enum class Answer { Credential, Error, Cancel, Hold };
    Answer answer = Answer::Credential;
    std::vector<AppleSignInRequest> requests;
    // A copy of the source behind the task already handed out. Setting a result on it completes
    // that task, which is how a test decides when the sheet closes.
    std::optional<TaskSource<AppleCredential>> held;

    bool IsSupported() const override { return true; }
    // Records the request before answering, so a test can read its nonce even while the sheet is
    // still up. Except for Hold, the task is already finished when it is returned, and the tests
    // run some frames before they look at what the manager made of it.
    Task<AppleCredential> SignInAsync(AppleSignInRequest request) override {
        requests.push_back(request);
        TaskSource<AppleCredential> source;
        switch (answer) {
        case Answer::Credential: source.SetResult(credential()); break;
        // Quotes the nonce in the error text, as a real service might. What the request carries is
        // the digest, so this text may reach the log without giving away the raw nonce.
        case Answer::Error: source.SetError(std::string("authorization-failed: the sheet failed; nonce ") + request.nonce); break;
        case Answer::Cancel: source.SetCanceled("canceled: the player closed the sheet"); break;
        case Answer::Hold: held = source; break;
        }
        return source.GetTask();
    }
    static AppleCredential credential() {
        AppleCredential c;
        c.userId = kAppleUser;
        // The token is filled from a pointer range. The temporary string serves only to measure
        // the length, which leaves out the closing zero.
        c.identityToken.assign(kToken, kToken + std::string(kToken).size());
        c.authorizationCode.assign(kCode, kCode + std::string(kCode).size());
        c.email = "player@example.com";
        c.fullName = "Ada Player";
        return c;
    }
};

// Apple's side of the check: vouches for the scripted token only, as long
// as the nonce it carries hashes to the one the request asked with.
class ScriptedVerifier : public CredentialVerifier {
public:
    // Holds refused credentials as well, since each is added before any check.
    std::vector<Credential> seen;
    std::string requestedNonceHash; // empty: any nonce
    // The third field of the answer is the error, and an empty one means the identity is vouched
    // for. Both refusals put the secret itself into their text, so a caller that logged the
    // verifier's words unfiltered would be caught by expectNoSecretsAnywhere.
    Identity Verify(const Credential& credential) override {
        seen.push_back(credential);
        if (credential.idToken != kToken) return {{}, {}, "unknown token " + credential.idToken};
        // The request carries the SHA-256 digest and the credential the raw nonce, so hashing the
        // latter must give the former. A test that sets no hash skips this check.
        if (!requestedNonceHash.empty() && Sha256::Hex(credential.rawNonce) != requestedNonceHash) {
            return {{}, {}, "the nonce " + credential.rawNonce + " is not the request's"};
        }
        return {kAppleUser, "Ada Player", {}};
    }
};

class AppleManagerTest : public BackendTest {
protected:
    AppleManagerTest() : signedIn(SettingsManagerEvents::onAppleSignIn), signedOut(SettingsManagerEvents::onAppleSignOut) {
        AppLifecycle::ResetForTests();
    }
    ~AppleManagerTest() override {
        // The auth instance is shared by the whole process, so a verifier left in place would let
        // the next test link where it expects no support.
        CloudAuth::DefaultInstance().SetVerifier(Credential::AppleProvider, nullptr);
        AppLifecycle::ResetForTests();
    }

    // The manager, started; `service` null leaves this platform's own.
    AppleManager* make(std::shared_ptr<AppleSignIn> service = nullptr) {
        GameObject* go = GameObject::Create("AppleManager");
        AppleManager* apple = go->AddComponent<AppleManager>();
        // Set before the first frame, so the manager has its service from the start.
        apple->appleService = std::move(service);
        frames(1);
        return apple;
    }
    // Installs the verifier as well as returning it. Tests keep the result when they need to set
    // the expected nonce hash or look at the credentials it saw.
    std::shared_ptr<ScriptedVerifier> acceptApple() {
        auto v = std::make_shared<ScriptedVerifier>();
        CloudAuth::DefaultInstance().SetVerifier(Credential::AppleProvider, v);
        return v;
    }
    // A new anonymous player; the one before lets go of the Apple person.
    void freshPlayer() {
        (void)CloudAuth::DefaultInstance().UnlinkAsync(Credential::AppleProvider);
        // Comes after the unlink, which works on the current user and would have no account to act
        // on once signed out. Its result is dropped because a player who was not linked is fine
        // here.
        CloudAuth::DefaultInstance().SignOut();
        signIn();
    }
    // The session keeper, past its first run: it is who passes pauses over.
    void startUserManager() {
        GameObject::Create("UserManager")->AddComponent<UserManager>();
        // Raised by hand in place of a load from the store, with a small set of player data for
        // the session keeper to start from.
        DataBaseManager::OnDataLoaded.raise(FieldMap{{"general/coin", 100}, {"general/star", 1}, {"general/upn", "Ada"}});
        frames(2);
    }
    bool linked() {
        auto user = CloudAuth::DefaultInstance().CurrentUser();
        return user && user->IsLinkedWith(Credential::AppleProvider);
    }
    // No token, code or nonce in any log line, the preferences or the accounts.
    void expectNoSecretsAnywhere(const std::vector<std::string>& secrets) {
        // Writes the preferences out first; a secret held only in memory would not show in the
        // file read below.
        PlayerPrefs::Save();
        std::vector<std::string> files;
        for (const char* name : {"prefs.json", CloudAuth::AccountFileName, CloudAuth::CurrentAccountFileName}) {
            // A file that does not exist reads as empty text and so passes the search.
            std::ifstream in(DataFolder::Get() / name);
            std::stringstream text;
            text << in.rdbuf();
            files.push_back(text.str());
        }
        for (const std::string& secret : secrets) {
            // An empty text is found at position 0 of any string, so searching for one would fail
            // without a leak.
            if (secret.empty()) continue;
            EXPECT_FALSE(log.anyContains(secret)) << secret;
            for (const std::string& file : files) EXPECT_EQ(file.find(secret), std::string::npos) << secret;
        }
    }

    FieldWriteStub writes;
    EventSpy<SettingsManagerEvents::GameAppleSignIn> signedIn;
    EventSpy<SettingsManagerEvents::GameAppleSignOut> signedOut;
};

TEST_F(AppleManagerTest, LinkingWithNobodySignedInLogsTheErrorAndWritesNothing) {
    acceptApple();
    AppleManager* apple = make();
    apple->LinkWithApple(kToken, "nonce");
    frames(3);
    // No signIn came before, so there is no user to link to. The error is logged, and neither the
    // flag nor the panel is touched.
    EXPECT_EQ(log.count(LogType::Error, "No anonymous session found to link with Apple ID."), 1);
    EXPECT_TRUE(writes.writes.empty());
    EXPECT_EQ(signedIn.count(), 0u);

    apple->AppleSignOut(); // unlinking without a user does nothing at all
    frames(3);
    EXPECT_TRUE(writes.writes.empty());
    // Still the one error from the link attempt: the sign-out added none.
    EXPECT_EQ(log.count(LogType::Error), 1);
}

TEST_F(AppleManagerTest, EachLinkOutcomeDecidesTheFlagAndWhatThePanelHears) {
    struct Case {
        const char* what;
        bool verifier;
        const char* token;
        bool alreadyLinked;
        bool writeFails;
        const char* errorLog; // empty: linked
        // Whether a write of the flag was attempted, even if it then failed.
        bool flagWritten;
        // Needs both the link and a stored flag, so it is false in the second case although the
        // account is linked.
        bool panelHears;
    };
    const std::vector<Case> cases = {
        {"linked and stored", true, kToken, false, false, "", true, true},
        {"linked, the flag write fails", true, kToken, false, true, "", true, false},
        {"no verifier on this platform", false, kToken, false, false, "apple.com is not supported on this platform", false, false},
        {"a token the verifier refuses", true, "forged-token-secret", false, false, "invalid-credential", false, false},
        {"already linked", true, kToken, true, false, "already-linked", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with an unlinked player; a link left from the case before would turn
        // the next into "already linked".
        freshPlayer();
        if (c.alreadyLinked) {
            // The link made in advance needs a verifier of its own, before the one under test is
            // chosen below.
            acceptApple();
            (void)CloudAuth::DefaultInstance().LinkWithCredentialAsync(Credential::OAuth(Credential::AppleProvider, kToken, "n"));
        }
        // Null removes a verifier an earlier case installed, which is what makes this platform one
        // without support.
        CloudAuth::DefaultInstance().SetVerifier(Credential::AppleProvider, c.verifier ? acceptApple() : nullptr);
        FieldWriteStub stub;
        // Keeps the flag write pending, so the test can see that the panel is told after the write
        // is stored and not as soon as the link succeeds.
        stub.hold = true;
        if (c.writeFails) stub.failKey("settings/al");
        EventSpy<SettingsManagerEvents::GameAppleSignIn> panel(SettingsManagerEvents::onAppleSignIn);
        // The setup may log as well, above all the link made in advance. Clearing here leaves the
        // counts below to the call under test.
        log.clear();

        AppleManager* apple = make();
        apple->LinkWithApple(c.token, "raw-nonce-secret");
        frames(3);
        // Nothing reaches the panel while the flag write is still out.
        EXPECT_EQ(panel.count(), 0u);
        // Answers the pending writes: success in the normal cases, failure where the case wants
        // the flag write to fail.
        stub.releaseAll(!c.writeFails);
        frames(3);

        // Tests the first character, so an empty text takes the branch for a successful link.
        if (*c.errorLog) {
            EXPECT_EQ(log.count(LogType::Error, c.errorLog), 1) << "errors: " << log.count(LogType::Error);
        } else {
            // Holds for the failed flag write too: the link stays, its success line is logged, and
            // no error is reported.
            EXPECT_EQ(log.count(LogType::Error), 0);
            EXPECT_EQ(log.count(LogType::Info, "Apple account linked successfully: Ada Player ("), 1);
            EXPECT_TRUE(linked());
        }
        // The stub lists writes as they are asked for, so the failed one counts here. A refused
        // link must not ask for any.
        EXPECT_EQ(stub.valuesOf("settings/al"), c.flagWritten ? std::vector<FieldValue>{FieldValue(1)} : std::vector<FieldValue>{});
        EXPECT_EQ(panel.count(), c.panelHears ? 1u : 0u);
        expectNoSecretsAnywhere({c.token, "raw-nonce-secret"});
        GameObject::Destroy(apple->gameObject());
        frames(1);
    }
}

TEST_F(AppleManagerTest, UnlinkingWritesZeroAndTellsThePanelOnceStored) {
    struct Case {
        // Names the case in the failure trace.
        const char* what;
        // Links the account straight through CloudAuth, so the manager under test has only the
        // unlink to do.
        bool linkedFirst;
        bool writeFails;
        const char* errorLog;
        bool panelHears;
    };
    const std::vector<Case> cases = {
        {"unlinked and stored", true, false, "", true},
        {"unlinked, the flag write fails", true, true, "", false},
        {"not linked", false, false, "Unlink encountered an error: not-linked", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshPlayer();
        acceptApple();
        if (c.linkedFirst) {
            (void)CloudAuth::DefaultInstance().LinkWithCredentialAsync(Credential::OAuth(Credential::AppleProvider, kToken, "n"));
        }
        FieldWriteStub stub;
        if (c.writeFails) stub.failKey("settings/al");
        EventSpy<SettingsManagerEvents::GameAppleSignOut> panel(SettingsManagerEvents::onAppleSignOut);
        log.clear();

        AppleManager* apple = make();
        apple->AppleSignOut();
        frames(4);
        // True in all three cases: a flag write that fails does not bring the link back.
        EXPECT_FALSE(linked());
        if (*c.errorLog) {
            EXPECT_EQ(log.count(LogType::Error, c.errorLog), 1);
            // With nothing to unlink, the stored flag must stay as it is and not be overwritten
            // with 0.
            EXPECT_TRUE(stub.writes.empty());
        } else {
            EXPECT_EQ(stub.valuesOf("settings/al"), std::vector<FieldValue>{FieldValue(0)});
        }
        // Unlike linking, which logs its success even when the flag write fails, this line waits
        // for the 0 to be stored.
        EXPECT_EQ(log.count(LogType::Info, "Apple account unlink successful"), c.panelHears ? 1 : 0);
        EXPECT_EQ(panel.count(), c.panelHears ? 1u : 0u);
        GameObject::Destroy(apple->gameObject());
        frames(1);
    }
}

TEST_F(AppleManagerTest, TheSheetsTokenIsLinkedWithTheNonceItsRequestWasHashedFrom) {
    signIn();
    auto verifier = acceptApple();
    auto sheet = std::make_shared<ScriptedAppleSignIn>();
    AppleManager* apple = make(sheet);

    // Two sign-ins: each request asks with the digest of a nonce of its own.
    for (int round = 0; round < 2; ++round) {
        freshPlayer();
        // With the sheet held open, the test can read the request's nonce and teach it to the
        // verifier before the token arrives.
        sheet->answer = ScriptedAppleSignIn::Answer::Hold;
        apple->SignInApple();
        // The count grows by one a round, and checking it first makes reading the last request
        // below valid.
        ASSERT_EQ(sheet->requests.size(), static_cast<std::size_t>(round + 1));
        const AppleSignInRequest& request = sheet->requests.back();
        EXPECT_TRUE(request.fullName);
        EXPECT_TRUE(request.email);
        // A SHA-256 digest is 32 bytes, which is 64 characters in hex.
        ASSERT_EQ(request.nonce.size(), 64u);
        // From here the verifier refuses a token whose raw nonce does not hash to this very
        // request, so a manager that mixed up or remade its nonce would fail to link.
        verifier->requestedNonceHash = request.nonce;
        sheet->held->SetResult(ScriptedAppleSignIn::credential());
        frames(4);

        ASSERT_FALSE(verifier->seen.empty());
        const Credential& used = verifier->seen.back();
        EXPECT_EQ(used.idToken, kToken);
        // The raw nonce goes to the verifier while the sheet sees only its digest; this ties the
        // two ends together.
        EXPECT_EQ(Sha256::Hex(used.rawNonce), request.nonce);
        EXPECT_NE(used.rawNonce, kCode); // the authorization code is no nonce
        EXPECT_TRUE(used.accessToken.empty());
        EXPECT_TRUE(linked()) << "round " << round;
        EXPECT_EQ(PlayerPrefs::GetString(AppleManager::AppleUserIdKey, ""), kAppleUser);
    }
    // A nonce used twice would let a token from one request pass for another.
    EXPECT_NE(sheet->requests[0].nonce, sheet->requests[1].nonce);
    // One write of 1 for each round and no 0 between them, because freshPlayer unlinks through
    // CloudAuth and not through the manager.
    EXPECT_EQ(writes.valuesOf("settings/al"), (std::vector<FieldValue>{FieldValue(1), FieldValue(1)}));
    EXPECT_EQ(signedIn.count(), 2u);
    // The manager does not hand out its raw nonces, so they are taken from what the verifier saw.
    expectNoSecretsAnywhere({kToken, kCode, verifier->seen[0].rawNonce, verifier->seen[1].rawNonce});
}

TEST_F(AppleManagerTest, ASheetThatFailsOrIsClosedLeavesEverythingAsItWas) {
    signIn();
    acceptApple();
    struct Case {
        ScriptedAppleSignIn::Answer answer;
        const char* warning;
    };
    // An error and a cancel are both warnings with different wording; neither counts as an error
    // in the log.
    for (const Case& c : {Case{ScriptedAppleSignIn::Answer::Error, "Sign in with Apple failed: authorization-failed"},
                          Case{ScriptedAppleSignIn::Answer::Cancel, "Sign in with Apple was canceled: "}}) {
        SCOPED_TRACE(c.warning);
        log.clear();
        auto sheet = std::make_shared<ScriptedAppleSignIn>();
        sheet->answer = c.answer;
        AppleManager* apple = make(sheet);
        apple->SignInApple();
        frames(4);
        EXPECT_EQ(log.count(LogType::Warning, c.warning), 1);
        EXPECT_EQ(log.count(LogType::Error), 0);
        EXPECT_FALSE(linked());
        // The fixture's stub covers both rounds, so a write in either one would show here.
        EXPECT_TRUE(writes.writes.empty());
        EXPECT_EQ(signedIn.count(), 0u);
        // The user id is kept only after a credential has arrived, so a failed sheet must not
        // leave one behind.
        EXPECT_FALSE(PlayerPrefs::HasKey(AppleManager::AppleUserIdKey));
        // The error quoted the request's nonce digest; the raw nonce never shows.
        expectNoSecretsAnywhere({kToken, kCode});
        GameObject::Destroy(apple->gameObject());
        frames(1);
    }
}

TEST_F(AppleManagerTest, TheBackendSignInLogsItsOutcome) {
    signIn();
    // Needs no sheet service, since the token is passed in directly below.
    AppleManager* apple = make();
    apple->SignInWithAppleCredential(kToken, "raw-nonce-secret");
    frames(3);
    EXPECT_EQ(log.count(LogType::Error, "apple.com is not supported on this platform"), 1);

    // The same manager works once a verifier is there, so the first refusal leaves nothing behind
    // that blocks a later try.
    acceptApple();
    apple->SignInWithAppleCredential(kToken, "raw-nonce-secret");
    frames(3);
    EXPECT_EQ(log.count(LogType::Info, "User signed in successfully: Ada Player ("), 1);
    auto user = CloudAuth::DefaultInstance().CurrentUser();
    ASSERT_TRUE(user);
    // Signing in with the credential leaves the current user linked to Apple, just as linking
    // does.
    EXPECT_TRUE(user->IsLinkedWith(Credential::AppleProvider));
    expectNoSecretsAnywhere({kToken, "raw-nonce-secret"});
}

// ===== The sheet's pause =====

// However the request ends, a pause that comes after it is the player
// leaving: the session is closed for it.
TEST_F(AppleManagerTest, NoSignInLeavesLaterPausesIgnored) {
    struct Case {
        const char* what;
        bool service;
        ScriptedAppleSignIn::Answer answer;
        // False makes the link fail after the sheet itself succeeded, a later way out than the
        // sheet's own failures.
        bool verifier;
    };
    // The rows end the request at different points: before a sheet exists, in the sheet, and at
    // the link. In the first row the empty answer goes unused, as no service is given.
    const std::vector<Case> cases = {
        {"no service on this platform", false, {}, false},
        {"the sheet fails", true, ScriptedAppleSignIn::Answer::Error, true},
        {"the sheet is closed", true, ScriptedAppleSignIn::Answer::Cancel, true},
        {"the link is refused", true, ScriptedAppleSignIn::Answer::Credential, false},
        {"the link succeeds", true, ScriptedAppleSignIn::Answer::Credential, true},
    };
    signIn();
    startUserManager();
    EventSpy<DataBaseManagerEvents::DBUserFinishedSession> sessionWrites(DataBaseManager::onDBUserFinishedSession);
    // Hears the pause mark as it is set and taken back, so the order can be checked and not just
    // the final state.
    EventSpy<Ostrel::User::UserManagerEvents::GameIsKnownPause> marks(UserManager::onIsKnownPause);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CloudAuth::DefaultInstance().SetVerifier(Credential::AppleProvider, c.verifier ? acceptApple() : nullptr);
        auto sheet = std::make_shared<ScriptedAppleSignIn>();
        sheet->answer = c.answer;
        AppleManager* apple = make(c.service ? sheet : nullptr);
        // The spies live through all cases, so each one measures from the counts it starts with.
        const std::size_t before = sessionWrites.count();
        const std::size_t marksBefore = marks.count();
        apple->SignInApple();
        frames(5);
        // Guards the index below: without a new mark there would be no call at marksBefore to
        // read.
        ASSERT_GT(marks.count(), marksBefore);
        EXPECT_TRUE(std::get<0>(marks.calls()[marksBefore])); // the mark came first
        EXPECT_FALSE(std::get<0>(marks.last()));              // and was taken back

        AppLifecycle::RaisePause(true);
        // A mark left standing would make the session keeper ignore this pause and the count would
        // not move. The pause writes once and the resume once more, hence before + 1 and then
        // before + 2.
        EXPECT_EQ(sessionWrites.count(), before + 1) << "the pause was passed over";
        AppLifecycle::RaisePause(false);
        EXPECT_EQ(sessionWrites.count(), before + 2) << "the resume was passed over";

        // Frees the account for the next case, whose link would otherwise be refused as already
        // made.
        CloudAuth::DefaultInstance().UnlinkAsync(Credential::AppleProvider);
        GameObject::Destroy(apple->gameObject());
        frames(1);
    }
}

TEST_F(AppleManagerTest, TheSheetsOwnPauseIsPassedOverWhileItIsUp) {
    signIn();
    acceptApple();
    startUserManager();
    EventSpy<DataBaseManagerEvents::DBUserFinishedSession> sessionWrites(DataBaseManager::onDBUserFinishedSession);
    auto sheet = std::make_shared<ScriptedAppleSignIn>();
    sheet->answer = ScriptedAppleSignIn::Answer::Hold;
    AppleManager* apple = make(sheet);

    apple->SignInApple();
    // No frame runs between the request and this pause, so SignInApple has to set the mark before
    // it returns. A mark set a frame later would let the sheet's own pause close the session.
    AppLifecycle::RaisePause(true);
    AppLifecycle::RaisePause(false);
    // The mark covers the whole time the sheet is up, so the pause and the resume are both passed
    // over, not just the first of them.
    EXPECT_EQ(sessionWrites.count(), 0u);
    sheet->held->SetResult(ScriptedAppleSignIn::credential());
    frames(4);
    EXPECT_TRUE(linked());
    // With the request finished, the same signal now means the player is leaving and is written as
    // the end of the session.
    AppLifecycle::RaisePause(true);
    EXPECT_EQ(sessionWrites.count(), 1u);
}

} // namespace
