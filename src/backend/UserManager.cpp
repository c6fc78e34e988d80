/*
 * Keeps the player's record in memory in step with the store: balances, motivation, the day's
 * series, name, picture and a few stamps. HandleUserDataLoaded fills the fields or has defaults
 * written for missing ones, and later changes leave through WriteField or WriteFields, which run
 * the data layer's routine on this component. Coin and star changes take a stricter path: Request
 * checks and queues them, SendNext sends one per balance at a time, and OnWalletWritten changes
 * the count only after a successful write, then sends the next. Motivation and the series change
 * in memory first and are written afterwards.
 */
#include "backend/UserManager.h"

#include "backend/AdminManager.h"
#include "backend/DataBaseManager.h"
#include "backend/FailedWriteLog.h"
#include "backend/TimeManager.h"
#include "events/ShopManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "foundation/GameManager.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/device/Reachability.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h" // InputField.h needs it complete

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace Ostrel::User {

using Platform::FieldMap;
using Platform::FieldValue;
using Platform::Log;
using Platform::Routine;
using UserInterface::UIManagerEvents;

namespace {

const FieldValue* Find(const FieldMap& record, const char* key) {
    auto it = record.find(key);
    return it == record.end() ? nullptr : &it->second;
}

// A stored 32-bit number however the store delivered it.
std::optional<int> AsInt(const FieldValue& value) {
    std::int64_t whole = 0;
    if (value.IsInteger()) {
        whole = value.AsInteger();
    } else if (value.IsDouble() && std::isfinite(value.AsDouble()) && std::fabs(value.AsDouble()) < 9.2e18) {
        // Truncates toward zero, so 12.7 gives 12; the bound in the condition keeps the cast
        // inside 64 bits.
        whole = static_cast<std::int64_t>(value.AsDouble());
    } else {
        return std::nullopt;
    }
    // A number past the int range is held at the limit instead of wrapping: 3000000000 becomes
    // 2147483647.
    return static_cast<int>(
        std::clamp<std::int64_t>(whole, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string TextOf(const FieldValue& value) { return value.IsText() ? value.AsText() : value.ToText(); }

void ShowNoInternet() {
    if (auto* manager = GameManager::GameManager::instance.get()) {
        manager->ShowWriteFailurePanel();
    }
}

// A wallet write that failed: the panel tells the player; no error record.
void LogFailure(const char* text) {
    Backend::FailedWriteLog::Error(text);
}

} // namespace

// ===== Lifecycle =====

void UserManager::OnEnable() {
    // Each attach here has its detachAll in OnDisable. A handler added to one list needs its line
    // in the other, or the event would go on calling a disabled component.
    DataBaseManager::OnDataLoaded.attach(this, &UserManager::HandleUserDataLoaded);
    OnInsertIntoGameSeries.attach(this, &UserManager::InsertIntoGameSeries);
    OnLastIndexChangeGameSeries.attach(this, &UserManager::LastIndexChangeGameSeries);
    onIsKnownPause.attach(this, &UserManager::SetKnownPause);
    OnGetCurrentCoinCount.attach(this, &UserManager::GetCurrentCoinCount);
    OnAddCoins.attach(this, &UserManager::AddCoins);
    OnAddCoinsNoVisual.attach(this, &UserManager::AddCoinsNoVisual);
    OnSubtractCoins.attach(this, &UserManager::SubtractCoins);
    OnSpendCoins.attach(this, &UserManager::SpendCoins);
    OnGetCurrentStarCount.attach(this, &UserManager::GetCurrentStarCount);
    OnAddStar.attach(this, &UserManager::AddStar);
    OnAddStarNoVisual.attach(this, &UserManager::AddStarsNoVisual);
    Shop::ShopManagerEvents::OnGrantItemOnce.attach(this, &UserManager::GrantItemOnce);
    OnSubtractStar.attach(this, &UserManager::SubtractStar);
    OnSpendStarsWithField.attach(this, &UserManager::SpendStarsWithField);
    OnNewDayGameSeries.attach(this, &UserManager::NewDayGameSeries);
    OnUpdateWinLoseSeries.attach(this, &UserManager::UpdateWinLoseSeries);
    OnUpdateMotivation.attach(this, &UserManager::UpdateMotivation);
    OnGetMotivation.attach(this, &UserManager::GetMotivation);
    OnSetInputPanelOpen.attach(this, &UserManager::SetIsInputPanelOpen);
    // The administrator reset writes balances itself; take what it stored.
    GameManager::GameManager::OnResetValue.attach(this, &UserManager::OnResetValue);
    TimeManager::OnServerTimeFetched.attach(this, &UserManager::OnServerTimeFetched);
    AttachSessionHooks();
}

void UserManager::OnDisable() {
    DataBaseManager::OnDataLoaded.detachAll(this);
    OnInsertIntoGameSeries.detachAll(this);
    OnLastIndexChangeGameSeries.detachAll(this);
    onIsKnownPause.detachAll(this);
    OnGetCurrentCoinCount.detachAll(this);
    OnAddCoins.detachAll(this);
    OnAddCoinsNoVisual.detachAll(this);
    OnSubtractCoins.detachAll(this);
    OnSpendCoins.detachAll(this);
    OnGetCurrentStarCount.detachAll(this);
    OnAddStar.detachAll(this);
    OnAddStarNoVisual.detachAll(this);
    Shop::ShopManagerEvents::OnGrantItemOnce.detachAll(this);
    OnSubtractStar.detachAll(this);
    OnSpendStarsWithField.detachAll(this);
    OnNewDayGameSeries.detachAll(this);
    OnUpdateWinLoseSeries.detachAll(this);
    OnUpdateMotivation.detachAll(this);
    OnGetMotivation.detachAll(this);
    OnSetInputPanelOpen.detachAll(this);
    GameManager::GameManager::OnResetValue.detachAll(this);
    TimeManager::OnServerTimeFetched.detachAll(this);
    DetachSessionHooks();
}

// One frame after the managers were switched on, so after the record load.
void UserManager::Start() {
    // Opening the session takes 5 from a motivation above 0 and writes the result, so it has to
    // come after the load: a stored 40 becomes 35, a stored 3 becomes 0.
    StartUserSession();

    gameVersion = Platform::Application::Version();
    DataBaseManager::OnDBFetchVersion.raise(gameVersion);
    WriteField("settings", "bv", gameVersion, [version = gameVersion](bool ok) {
        if (ok) {
            Log::Info("Game version: " + version);
        } else {
            LogFailure("Failed to update Settings Build Version");
        }
    });
}

// ===== Loading =====

void UserManager::HandleUserDataLoaded(const FieldMap& userData) {
    // 1. The day's series.
    if (const FieldValue* series = Find(userData, "general/gs")) {
        gameSeries = ParseSeries(TextOf(*series));
        // Recounts the streaks from the series just parsed, so it must follow the line above.
        UpdateWinLoseSeries();
    } else {
        gameSeries.clear();
        // The empty text parses back to an empty series, so the next load finds the field and
        // takes the other branch.
        WriteField("general", "gs", "", [](bool ok) {
            if (!ok) LogFailure("Failed to update General Game Series");
        });
    }

    // 2, 3. Balances; a new player's welcome balance is written until stored.
    coins_.grants.Load(userData, "general/coin");
    // Both grant lists are read before any balance change is requested, since SendNext looks in
    // them to drop a grant that is already stored.
    stars_.grants.Load(userData, "general/star");
    // A coin field that holds something other than a number is treated like a missing one and goes
    // to the welcome branch.
    if (const FieldValue* coin = Find(userData, "general/coin"); coin && AsInt(*coin)) {
        coinCount = *AsInt(*coin);
        UIManagerEvents::OnCoinText.raise(coinCount);
    } else {
        Request(coins_, WalletChange::Welcome, kWelcomeCoins, true);
    }
    if (const FieldValue* star = Find(userData, "general/star"); star && AsInt(*star)) {
        starCount = *AsInt(*star);
        UIManagerEvents::OnStarText.raise(starCount);
    } else {
        // Even a start of 0 goes through the queue, so star changes asked for meanwhile wait until
        // the field is stored.
        Request(stars_, WalletChange::Welcome, 0, true);
    }

    // 4. Motivation, taken as stored.
    if (const FieldValue* stored = Find(userData, "general/motivation"); stored && AsInt(*stored)) {
        // Not clamped here; the next UpdateMotivation brings it into 0 to 100.
        motivation = *AsInt(*stored);
    } else {
        WriteField("general", "motivation", 5, [](bool ok) {
            if (!ok) LogFailure("Failed to update General Motivation");
        });
    }

    // 5, 6. Name and picture.
    if (const FieldValue* name = Find(userData, "general/upn")) {
        _userName = TextOf(*name);
    } else {
        WriteField("general", "upn", "", [this](bool ok) {
            if (ok) {
                _userName.clear();
            } else {
                LogFailure("Failed to update General User Name");
            }
        });
    }
    if (const FieldValue* picture = Find(userData, "general/upp")) {
        _userProfilPictureURL = TextOf(*picture);
        // Runs beside the rest of the load. An empty address needs no check here, as the routine
        // warns and ends by itself.
        StartCoroutine(DownloadProfilePicture(_userProfilPictureURL));
    } else {
        WriteField("general", "upp", "", [this](bool ok) {
            if (ok) {
                _userProfilPictureURL.clear();
            } else {
                LogFailure("Failed to update General User Profile Picture");
            }
        });
    }

    // 7. The creation date waits for the first fetched server time.
    if (!Find(userData, "general/creatin_date")) creationDatePending_ = true;

    // 8. The platform stamp.
    if (!Find(userData, "general/pl")) {
        WriteField("general", "pl", "Android", [](bool ok) {
            if (!ok) LogFailure("Failed to update General Platform");
        });
    }
}

// ===== Wallet =====

void UserManager::AddCoins(int amount) { Request(coins_, WalletChange::Add, amount, true); }
// The last argument decides only whether the counter text is refreshed after the write; the
// balance, the queue and the load panel are handled as in AddCoins.
void UserManager::AddCoinsNoVisual(int amount) { Request(coins_, WalletChange::Add, amount, false); }
void UserManager::SubtractCoins(int amount) { Request(coins_, WalletChange::Subtract, amount, true); }
void UserManager::SpendCoins(int amount, std::function<void(bool paid)> done) {
    Request(coins_, WalletChange::Subtract, amount, true, std::move(done));
}
void UserManager::AddStar(int amount) { Request(stars_, WalletChange::Add, amount, true); }
void UserManager::AddStarsNoVisual(int amount) { Request(stars_, WalletChange::Add, amount, false); }
void UserManager::SubtractStar(int amount) { Request(stars_, WalletChange::Subtract, amount, true); }
void UserManager::SpendStarsWithField(int amount, std::string field, std::string text, std::function<void(bool)> done) {
    // The extra field goes out in the same WriteFields call as the lowered star count, so the
    // payment and the record of what it paid for are not two separate writes.
    Request(stars_, {WalletChange::Subtract, amount, true, std::move(done), {}, std::move(field), std::move(text)});
}

void UserManager::GrantItemOnce(Enums::Items items, int value, std::string grantId, std::function<void(bool)> done) {
    Balance* balance = items == Enums::Items::Coin ? &coins_ : items == Enums::Items::Star ? &stars_ : nullptr;
    // Coins and stars are the two balances kept here; for another item this handler does nothing
    // and leaves `done` uncalled.
    if (!balance) return;
    if (!Backend::GrantList::IsValidId(grantId)) {
        Log::Error("Refused: a grant without a usable id (\"" + grantId + "\").");
        if (done) done(false);
        return;
    }
    // A grant already in the list is answered with true and adds nothing, so a caller may repeat
    // it after losing the first answer. The id can also land while this change waits in the queue,
    // which is why SendNext checks again.
    if (balance->grants.Contains(grantId)) {
        if (done) done(true);
        return;
    }
    Request(*balance, WalletChange::Add, value, true, std::move(done), std::move(grantId));
}

void UserManager::Request(Balance& balance, WalletChange change, int amount, bool showsCounter,
                          std::function<void(bool)> done, std::string grantId) {
    Request(balance, {change, amount, showsCounter, std::move(done), std::move(grantId), {}, {}});
}

// Checks a change before it enters the queue. A refused one answers `done` with false before the
// load panel is raised, so it leaves no panel call to balance.
void UserManager::Request(Balance& balance, WalletOperation op) {
    const WalletChange change = op.change;
    const int amount = op.amount;
    // A reference into `op`, valid for use only until `op` is moved into the queue below; the
    // refusals all come before that.
    std::function<void(bool)>& done = op.done;
    // The two balances are told apart by address, here and in the methods below, so a Balance has
    // to be passed by reference and never as a copy.
    const bool isCoin = &balance == &coins_;
    auto refuse = [&done] {
        if (done) done(false);
    };
    if (change != WalletChange::Welcome && amount < 0) {
        Log::Error(std::string("Refused: a negative amount (") + std::to_string(amount) + ") for the " +
                   (isCoin ? "coin" : "star") + " balance.");
        refuse();
        return;
    }
    if (change == WalletChange::Subtract) {
        // Subtractions already queued are spoken for; grants still pending
        // are not counted until they are confirmed.
        if (Confirmed(balance) - balance.queuedSubtractions < amount) {
            Log::Error(isCoin ? "Hata: Çıkarılmak istenen miktar mevcut coin miktarından daha fazla."
                              : "Hata: Çıkarılmak istenen miktar mevcut star miktarından daha fazla.");
            refuse();
            return;
        }
        // Reserves the amount until its write is answered. With 100 confirmed and 70 reserved, a
        // request for 40 finds 30 free and is refused, although the confirmed count alone would
        // cover it.
        balance.queuedSubtractions += amount;
    }
    // Each accepted change raises the panel once, and each path that finishes the change must
    // raise false once. Welcome changes run without the panel, so those paths leave them out.
    if (change != WalletChange::Welcome) UIManagerEvents::OnControlDataLoadPanel.raise(true);
    balance.queue.push_back(std::move(op));
    SendNext(balance);
}

void UserManager::SendNext(Balance& balance) {
    // Goes on past changes that finish without a write and stops once one is in flight, because
    // the next value has to be computed from that write's result.
    while (!balance.inFlight && !balance.waitingToRetry && !balance.queue.empty()) {
        // A copy, because the entry is popped before op.done is called. A change that is sent
        // stays at the front of the queue until its answer comes.
        const WalletOperation op = balance.queue.front();
        if (!op.grantId.empty() && balance.grants.Contains(op.grantId)) {
            // The same grant landed ahead of this one.
            balance.queue.pop_front();
            UIManagerEvents::OnControlDataLoadPanel.raise(false);
            if (op.done) op.done(true);
            continue;
        }
        // A welcome change keeps this value: its amount is the whole balance, not an addition.
        // From a confirmed 50, adding 20 writes 70 and subtracting 20 writes 30.
        std::int64_t value = op.amount;
        // Widened to 64 bits before the sum, so 2147483647 + 1 gives 2147483648 and is refused
        // below instead of overflowing.
        if (op.change == WalletChange::Add) value = std::int64_t{Confirmed(balance)} + op.amount;
        if (op.change == WalletChange::Subtract) value = std::int64_t{Confirmed(balance)} - op.amount;
        if (value < 0 || value > std::numeric_limits<int>::max()) {
            // Only a balance changed under the queue (the administrator reset)
            // or a sum past the 32-bit range lands here.
            Log::Error(std::string("Refused: the ") + balance.field + " balance would leave its range.");
            balance.queue.pop_front();
            // The reservation made in Request must be released whenever a subtraction leaves the
            // queue, or later spends would be refused over an amount no longer spoken for.
            if (op.change == WalletChange::Subtract) balance.queuedSubtractions -= op.amount;
            if (op.change != WalletChange::Welcome) UIManagerEvents::OnControlDataLoadPanel.raise(false);
            if (op.done) op.done(false);
            continue;
        }
        // Set before the write, because WriteField answers within the call when no routine comes
        // back. OnWalletWritten clears the flag then, and setting it afterwards would block this
        // balance for good.
        balance.inFlight = true;
        // The value sent travels with the answer, so OnWalletWritten takes over what was written
        // instead of computing it again.
        auto written = [this, &balance, value](bool ok) { OnWalletWritten(balance, value, ok); };
        if (!op.withField.empty()) {
            WriteFields("general", {{balance.field, value}, {op.withField, op.withText}}, written);
        } else if (op.grantId.empty()) {
            WriteField("general", balance.field, value, written);
        } else {
            const std::string listField = Backend::GrantList::FieldOf(balance.field);
            // With supplies the list including the new id for this write, while the list in memory
            // gains it only after success; a grant whose write failed can therefore be asked for
            // again.
            WriteFields("general", {{balance.field, value}, {listField, balance.grants.With(op.grantId)}}, written);
        }
    }
}

void UserManager::OnWalletWritten(Balance& balance, std::int64_t value, bool ok) {
    balance.inFlight = false;
    const bool isCoin = &balance == &coins_;
    // The answered change is still at the front, since SendNext pops nothing while a write is in
    // flight. It is copied because the pop below would destroy it before its callback is used.
    const WalletOperation op = balance.queue.front();

    if (!ok && op.change == WalletChange::Welcome) {
        // Stays at the front: later changes of this balance wait for it.
        LogFailure(isCoin ? "Failed to update General Coin" : "Failed to update General Star");
        // inFlight is already false, so this flag alone keeps SendNext from sending until
        // RetryWelcome clears it.
        balance.waitingToRetry = true;
        const char* name = isCoin ? "RetryWelcomeCoin" : "RetryWelcomeStar";
        Invoke(name, kWelcomeRetrySeconds, [this, &balance] { RetryWelcome(balance); });
        return;
    }

    balance.queue.pop_front();
    if (op.change == WalletChange::Subtract) balance.queuedSubtractions -= op.amount;
    if (ok) {
        // The next queued change starts from this count: with 100 confirmed, an add of 50 and then
        // a spend of 30 write 150 and 120.
        Confirmed(balance) = static_cast<int>(value);
        // Added before SendNext runs again, so a second queued change with the same id is dropped
        // there instead of being paid twice.
        if (!op.grantId.empty()) balance.grants.Add(op.grantId);
        if (op.showsCounter) ShowBalance(balance);
        switch (op.change) {
        case WalletChange::Add:
            Log::Info(isCoin ? "Coin Added" : "Star Added");
            break;
        case WalletChange::Subtract:
            Log::Info(isCoin ? "Coin Sub - " + std::to_string(op.amount) : std::string("Star Sub"));
            break;
        case WalletChange::Welcome:
            break;
        }
        if (op.change != WalletChange::Welcome) UIManagerEvents::OnControlDataLoadPanel.raise(false);
    } else {
        // This change's bracket closes; offline the no-internet panel tells
        // the player, online the data layer's server panel already does.
        LogFailure(isCoin ? "Failed to update General Coin" : "Failed to update General Star");
        UIManagerEvents::OnControlDataLoadPanel.raise(false);
        ShowNoInternet();
    }
    // Comes after the count, the grant list and the panel are settled, so a callback that reads
    // the balance sees the new one. A request made inside it joins the end of the queue.
    if (op.done) op.done(ok);
    SendNext(balance);
}

void UserManager::RetryWelcome(Balance& balance) {
    if (!Platform::Reachability::IsReachable()) {
        const char* name = &balance == &coins_ ? "RetryWelcomeCoin" : "RetryWelcomeStar";
        // Offline, no write is tried; the timer is set again, and the welcome and the changes
        // behind it stay queued.
        Invoke(name, kWelcomeRetrySeconds, [this, &balance] { RetryWelcome(balance); });
        return;
    }
    // Must be cleared first, or the loop in SendNext would stop at once. The welcome is still at
    // the front and is sent ahead of the rest.
    balance.waitingToRetry = false;
    SendNext(balance);
}

void UserManager::ShowBalance(const Balance& balance) const {
    if (&balance == &coins_) {
        UIManagerEvents::OnCoinText.raise(coinCount);
    } else {
        UIManagerEvents::OnStarText.raise(starCount);
    }
}

void UserManager::OnResetValue(const std::string& groupName, const std::string& fieldName, const FieldValue& value) {
    if (groupName != "general") return;
    const auto number = AsInt(value);
    // A value that is not a number leaves the counts as they are. Otherwise the count is taken
    // directly, past the queue, and changes still waiting compute from it when their turn comes.
    if (!number) return;
    if (fieldName == "coin") coinCount = *number;
    if (fieldName == "star") starCount = *number;
    if (fieldName == "motivation") motivation = *number;
}

// ===== Motivation and game series =====

void UserManager::UpdateMotivation(int count) {
    // 0 costs 10 and 1 earns 5; another count changes nothing, and callers here pass 2 to clamp
    // and store a motivation they have just set. From 4, a 0 gives -6, held at 0; from 98, a 1
    // gives 103, held at 100.
    if (count == 0) motivation -= 10;
    if (count == 1) motivation += 5;
    motivation = std::clamp(motivation, 0, 100);
    // A failed write is only logged: memory keeps the new number, and the next update writes the
    // whole number again.
    WriteField("general", "motivation", motivation, [](bool ok) {
        if (!ok) LogFailure("Failed to update General Motivation");
    });
    Log::Info("Mot : " + std::to_string(motivation));
}

void UserManager::InsertIntoGameSeries(int newValue) {
    gameSeries.push_back(newValue);
    // Writes the whole series, not just the new entry. The streak counts are left alone until
    // UpdateWinLoseSeries runs.
    WriteSeries();
}

void UserManager::LastIndexChangeGameSeries(int newValue) {
    // An empty series has no last entry to replace and is written unchanged.
    if (!gameSeries.empty()) gameSeries.back() = newValue;
    WriteSeries();
}

void UserManager::NewDayGameSeries() {
    gameSeries.clear();
    WriteSeries();
    winSeries = 0;
    loseSeries = 0;
    motivation = 5;
    // The 2 adds nothing to the 5 set above; the call is there to store it.
    UpdateMotivation(2);
}

void UserManager::UpdateWinLoseSeries() {
    // Counts equal entries back from the end and stops at the first different one: 0,1,1 gives a
    // winSeries of 2 and a loseSeries of 0. The last entry cannot be both, so at least one streak
    // is 0.
    auto trailing = [this](int entry) {
        int n = 0;
        for (auto it = gameSeries.rbegin(); it != gameSeries.rend() && *it == entry; ++it) ++n;
        return n;
    };
    winSeries = trailing(1);
    loseSeries = trailing(0);
}

void UserManager::WriteSeries() {
    WriteField("general", "gs", SeriesText(gameSeries), [](bool ok) {
        if (!ok) LogFailure("Failed to update General Game Series");
    });
}

std::string UserManager::SeriesText(const std::vector<int>& series) {
    std::string text;
    for (std::size_t i = 0; i < series.size(); ++i) {
        // Commas go only between entries: 1, 0, 1 becomes "1,0,1", and an empty series becomes an
        // empty text.
        if (i > 0) text += ',';
        text += std::to_string(series[i]);
    }
    return text;
}

std::vector<int> UserManager::ParseSeries(const std::string& text) {
    std::vector<int> series;
    std::size_t start = 0;
    // With `<=` an empty text or a trailing comma still gets a round, whose empty part is dropped
    // below. "1, 0,x,+1" gives 1, 0, 1.
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string_view part(text.data() + start, end - start);
        while (!part.empty() && std::isspace(static_cast<unsigned char>(part.front()))) part.remove_prefix(1);
        while (!part.empty() && std::isspace(static_cast<unsigned char>(part.back()))) part.remove_suffix(1);
        // std::from_chars takes a minus sign but no plus sign, so a leading plus is removed by
        // hand.
        if (!part.empty() && part.front() == '+') part.remove_prefix(1);
        int value = 0;
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The whole part has to be a number: "1a" stops at the letter and is dropped, and so is a
        // number too large for int.
        if (!part.empty() && ec == std::errc{} && ptr == part.data() + part.size()) series.push_back(value);
        start = end + 1;
    }
    return series;
}

// ===== Profile =====

void UserManager::OnSaveButtonClicked() {
    // Without an input field the name reads as empty and the save ends below.
    const std::string name = userNameInputField ? userNameInputField->text() : std::string();
    if (name.empty()) {
        Log::Info("Input field is empty.");
        return;
    }
    WriteField("general", "upn", name, [this, name](bool ok) {
        if (!ok) {
            LogFailure("Failed to update username");
            return;
        }
        // The name in memory changes and the panel closes only after the store has accepted the
        // write; after a failure the panel stays open with the old name kept.
        _userName = name;
        Log::Info("Username updated successfully: " + name);
        if (inputPanel) inputPanel->SetActive(false);
        _isinputPanel = false;
    });
}

// The address is taken by value, so the coroutine holds its own copy across the wait even if
// _userProfilPictureURL is changed meanwhile.
Routine UserManager::DownloadProfilePicture(std::string url) {
    if (url.empty()) {
        Log::Warning("Profile picture: no address stored.");
        co_return;
    }
    auto request = Platform::HttpClient::GetImage(url);
    co_await request;
    const Platform::HttpImage& image = request.Result();
    if (!request.IsSucceeded() || !image.ok()) {
        const std::string why = !request.IsSucceeded() ? request.Error() : image.error;
        // An answer that is not ok may carry no error text; its HTTP status is logged then.
        Log::Warning(why.empty() ? "Profile picture: HTTP status " + std::to_string(image.status) : why);
        co_return;
    }
    // Our pictures are drawn from SVG; other formats cannot be shown yet.
    if (image.contentType.rfind("image/svg", 0) != 0) {
        Log::Warning("Profile picture: " + image.contentType + " cannot be shown; the picture stays.");
        co_return;
    }
    auto sprite = Platform::Sprite::FromSvg("profile", std::string(image.bytes.begin(), image.bytes.end()));
    // Without a sprite the picture shown so far stays.
    if (!sprite) co_return;
    if (profilePicImage) profilePicImage->setSprite(sprite);
    Log::Info("Profil Picture Update Success");
}

// ===== Stamps =====

void UserManager::OnServerTimeFetched(std::int64_t serverUnix) {
    // The time can be fetched again, for example on resume, while the date is still being written;
    // the in-flight flag keeps a second write from starting.
    if (creationDatePending_ && !creationDateInFlight_) AddCreatinDate(serverUnix);
}

void UserManager::AddCreatinDate(std::int64_t serverUnix) {
    creationDateInFlight_ = true;
    WriteField("general", "creatin_date", serverUnix, [this](bool ok) {
        creationDateInFlight_ = false;
        // A failure is tried again with the next fetched time.
        if (ok) creationDatePending_ = false;
    });
}

// ===== Administrator control =====

void UserManager::AdminAdCoin() {
    // Asked at each call, before anything is queued. The coins then take the same path as
    // AddCoins, with its queue, panel and range check.
    if (!Admin::AdminManager::OnIsSignedInAdmin.raise()) {
        Log::Warning("AdminAdCoin refused: the signed-in user is not an administrator.");
        return;
    }
    AddCoins(kAdminCoins);
}

// ===== Writes =====

void UserManager::WriteField(const std::string& group, const std::string& field, FieldValue value,
                             std::function<void(bool)> done) {
    // `done` is copied into the call, not moved, because it is still needed below when no routine
    // comes back.
    Routine write = DataBaseManager::OnUpdateUserField.raise(group, field, std::move(value), done);
    if (write.empty()) {
        // Runs before WriteField returns, so a caller has to set its own state, such as an
        // in-flight flag, before calling.
        if (done) done(false);
        return;
    }
    StartCoroutine(std::move(write));
}

void UserManager::WriteFields(const std::string& group, FieldMap fields, std::function<void(bool)> done) {
    Routine write = DataBaseManager::OnUpdateUserFields.raise(group, std::move(fields), done);
    if (write.empty()) {
        // As in WriteField, an empty routine means nothing will be written, and the caller hears
        // false at once rather than waiting for an answer.
        if (done) done(false);
        return;
    }
    StartCoroutine(std::move(write));
}

} // namespace Ostrel::User
