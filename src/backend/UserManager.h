#pragma once
// UserManager: the player's money and standing in the user record: the coin
// and star balances, the motivation from which the difficulty decision is
// made, the series of the day's games, the user name and profile picture, and
// the creation-date, platform and app-version stamps. One of the managers
// switched on once the user record is read; it lives for the whole run and
// serves both scenes. It reaches the store only through the single-field
// write of the data layer.
//
// Wallet: a balance changes in memory only when its write has been
// confirmed, while the data-load overlay holds the player. Writes of one
// balance go out one at a time, each computed from the confirmed balance of
// its moment, so two overlapping grants both count and the stored value
// always equals memory. Negative amounts are refused. The welcome balance
// written for a new player is tried again (every 5 s once reachable) until it
// is stored, and later changes of that balance wait behind it.
//
// It also carries the app's lifecycle: it opens the session record on its
// first run, closes it on a pause or a quit (a running level records "P" or
// "Q"), reopens it on a resume with a fresh server time, and turns every
// error logged on the main thread into an error record.

#include "backend/GrantList.h"
#include "events/UserManagerEvents.h"
#include "platform/cloud/FieldValue.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "shared/Enums.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace Ostrel::Platform {
class Image;
class InputField;
} // namespace Ostrel::Platform

namespace Ostrel::User {

class UserManager : public Platform::Component, public UserManagerEvents {
public:
    // ---- Fields ---------------------------------------------------------------
    // Confirmed balances: 0 until loaded.
    int coinCount = 0;
    int starCount = 0;
    // Kept within 0..100 by every rule that changes it.
    int motivation = 5;
    // The day's games, oldest first: 0 started, 1 won, 2 short early game.
    std::vector<int> gameSeries;
    int winSeries = 0;
    int loseSeries = 0;
    std::string gameVersion;
    // Set by the Apple sign-in just before its sheet takes the screen; the
    // pause and resume that sheet causes are passed over, then it lapses.
    bool isKnownPause = false;
    std::string _userName;
    std::string _userProfilPictureURL;
    // Set in the scene.
    Platform::Ref<Platform::Image> profilePicImage;
    Platform::Ref<Platform::GameObject> inputPanel;
    Platform::Ref<Platform::InputField> userNameInputField;
    bool _isinputPanel = false;

    static constexpr int kWelcomeCoins = 2000;
    static constexpr int kAdminCoins = 10000;
    static constexpr float kWelcomeRetrySeconds = 5.0f;

    // ---- Loading ---------------------------------------------------------------
    void HandleUserDataLoaded(const Platform::FieldMap& userData);

    // ---- Wallet ------------------------------------------------------------------
    int GetCurrentCoinCount() const { return coinCount; }
    int GetCurrentStarCount() const { return starCount; }
    void AddCoins(int amount);
    void AddCoinsNoVisual(int amount);
    void SubtractCoins(int amount);
    void AddStar(int amount);
    void AddStarsNoVisual(int amount);
    void SubtractStar(int amount);
    void SpendStarsWithField(int amount, std::string field, std::string text, std::function<void(bool)> done);
    // The once-only grant of coins and stars: the balance and its grant list
    // ("general/coinGrants", "general/starGrants") in one write, behind the
    // balance's other changes.
    void GrantItemOnce(Enums::Items items, int value, std::string grantId, std::function<void(bool)> done);
    // Whether a balance still has a write queued or in flight.
    bool HasPendingCoinWrite() const { return !coins_.queue.empty(); }
    bool HasPendingStarWrite() const { return !stars_.queue.empty(); }

    // ---- Motivation and game series ------------------------------------------------
    void UpdateMotivation(int count);
    int GetMotivation() const { return motivation; }
    void InsertIntoGameSeries(int newValue);
    void LastIndexChangeGameSeries(int newValue);
    void NewDayGameSeries();
    void UpdateWinLoseSeries();
    // "1,0,2"; "" for none.
    static std::string SeriesText(const std::vector<int>& series);
    // Every part that parses as a decimal integer, in order.
    static std::vector<int> ParseSeries(const std::string& text);

    // ---- Profile -----------------------------------------------------------------
    bool SetIsInputPanelOpen() const { return _isinputPanel; }
    void SetKnownPause(bool value);
    // The name panel's save button.
    void OnSaveButtonClicked();
    Platform::Routine DownloadProfilePicture(std::string url);

    // ---- Stamps ------------------------------------------------------------------
    // Writes the fetched server time as the creation date, once stored.
    void AddCreatinDate(std::int64_t serverUnix);

    // ---- Session, pause and error capture (UserManager.Session.cpp) --------------
    // Opens the session record with the lives at hand, then takes the start's
    // motivation rule; runs once, when the component first runs.
    void StartUserSession();
    // The closing step of a pause and of a quit: the session gets its length
    // and the lives left, and the life timer is saved.
    void ApplicationQuit();
    // The platform's quit and pause hooks (attached while enabled).
    void OnApplicationQuit();
    void OnApplicationPause(bool pause);
    // Errors and exceptions logged on the main thread become error records.
    void HandleLog(const std::string& logString, const std::string& stackTrace, Platform::LogType type);
    // The known-pause mark covers the sign-in sheet's own pause and the resume
    // that follows it, then lapses; a mark with no pause coming this long
    // after it was set lapses as well, so it can never hold back later pauses.
    static constexpr double kKnownPauseWindowSeconds = 30.0;

    // ---- Administrator control (button) -----------------------------------------
    // 10000 coins, for a signed-in administrator only.
    void AdminAdCoin();

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    // One change of a balance; its value is computed when it is sent.
    enum class WalletChange { Welcome, Add, Subtract };
    struct WalletOperation {
        WalletChange change;
        int amount = 0;
        bool showsCounter = false;
        std::function<void(bool)> done; // a purchase's payment: told the outcome
        std::string grantId;            // a once-only grant: its id
        std::string withField;          // a field of "general" written with the balance
        std::string withText;
    };
    struct Balance {
        explicit Balance(const char* f) : field(f) {}
        const char* field;
        std::deque<WalletOperation> queue; // the front is in flight (or waiting to retry)
        bool inFlight = false;
        bool waitingToRetry = false;
        std::int64_t queuedSubtractions = 0;
        Backend::GrantList grants;
    };

    void Request(Balance& balance, WalletChange change, int amount, bool showsCounter,
                 std::function<void(bool)> done = {}, std::string grantId = {});
    void Request(Balance& balance, WalletOperation op);
    void SpendCoins(int amount, std::function<void(bool paid)> done);
    void SendNext(Balance& balance);
    void OnWalletWritten(Balance& balance, std::int64_t value, bool ok);
    void RetryWelcome(Balance& balance);
    void ShowBalance(const Balance& balance) const;
    void OnResetValue(const std::string& groupName, const std::string& fieldName,
                      const Platform::FieldValue& value);
    void OnServerTimeFetched(std::int64_t serverUnix);
    void WriteSeries();
    // One single-field write run on this component. With no data layer
    // listening nothing is written and `done` gets false at once.
    void WriteField(const std::string& group, const std::string& field, Platform::FieldValue value,
                    std::function<void(bool)> done);
    void WriteFields(const std::string& group, Platform::FieldMap fields, std::function<void(bool)> done);

    // The confirmed value of a balance: coinCount or starCount.
    int& Confirmed(const Balance& balance) { return &balance == &coins_ ? coinCount : starCount; }

    Balance coins_{"coin"};
    Balance stars_{"star"};
    bool creationDatePending_ = false;
    bool creationDateInFlight_ = false;

    // ---- Session hooks (UserManager.Session.cpp) ---------------------------------
    void AttachSessionHooks();
    void DetachSessionHooks();
    std::uint64_t pauseHook_ = 0;
    std::uint64_t quitHook_ = 0;
    std::uint64_t logHook_ = 0;
    // A pause was passed over under the known-pause mark; its resume is too.
    bool knownPauseHeld_ = false;
    double knownPauseSetAt_ = 0.0;
};

} // namespace Ostrel::User
