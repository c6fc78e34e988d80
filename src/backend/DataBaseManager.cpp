/*
 * Reads a player's record and the game's configuration from a cloud document store, hands the
 * results out as field maps through events, and writes changed fields back. The start routine
 * waits for a connection and a signed-in player, reads the record and then the activity ranges,
 * and broadcasts both once the managers have attached their handlers. Other reads and writes begin
 * when an outside event calls a handler attached on enable. Requests finish in main-thread
 * continuations that capture what they need rather than the component. Many paths depend on the
 * current user id, where an empty id means nobody is signed in.
 */
#include "backend/DataBaseManager.h"

#include "backend/AdminManager.h"
#include "backend/FailedWriteLog.h"
#include "backend/FireBaseInit.h"
#include "events/UIManagerEvents.h"
#include "foundation/GameManager.h"
#include "platform/cloud/CollectionReference.h"
#include "platform/cloud/QuerySnapshot.h"
#include "platform/core/Log.h"
#include "platform/device/Reachability.h"

#include <array>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <limits>
#include <memory>

using Ostrel::Enums::ErrorType;
using Ostrel::Platform::CloudStore;
using Ostrel::Platform::DocumentSnapshot;
using Ostrel::Platform::FieldMap;
using Ostrel::Platform::FieldValue;
using Ostrel::Platform::Log;
using Ostrel::Platform::QuerySnapshot;
using Ostrel::Platform::Reachability;
using Ostrel::Platform::Routine;
using Ostrel::Platform::Task;
using Ostrel::Platform::TaskSource;
using Ostrel::Platform::WaitForSecondsRealtime;
using Ostrel::Platform::NextFrame;
using GameManagerComponent = Ostrel::GameManager::GameManager;

namespace {

// The groups of the user record read at start, in this order.
constexpr std::array<const char*, 7> kGroups = {"general", "settings", "booster", "joker",
                                                "reward",  "ticket",   "spin"};
constexpr const char* kAdminFetch = "FetchAdminStart";
constexpr float kAdminFetchDelay = 1.1f;

// The cast matters: std::isspace is undefined for negative values, which bytes above 127 become
// where char is signed.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Adds every top-level field of a configuration document, typed as the
// configuration readers expect.
void AddTopLevel(FieldMap& into, const DocumentSnapshot& document) {
    for (const auto& [name, value] : document.ToDictionary()) {
        // A name already in the map is overwritten, so the document added last wins.
        into.insert_or_assign(name, DataBaseManager::ConfigurationValue(value));
    }
}

// May be null, so callers test the pointer before they use it.
GameManagerComponent* Manager() { return GameManagerComponent::instance.get(); }

} // namespace

// ===== Lifecycle =====

void DataBaseManager::Awake() { init = Object::FindObjectOfType<FireBaseInit>(true); }

// Each handler attached here needs its matching detach in OnDisable; one left out would keep the
// event bound to this component after it is disabled.
void DataBaseManager::OnEnable() {
    OnUpdateUserField.attach(this, &DataBaseManager::UpdateUserField);
    OnUpdateUserFields.attach(this, &DataBaseManager::UpdateUserFields);
    OnDBFetchVersion.attach(this, &DataBaseManager::FetchVersion);
    OnDBUserLoadReward.attach(this, &DataBaseManager::LoadRewardedData);
    OnUserLoadGameUpdatesData.attach(this, &DataBaseManager::LoadGameUpdatesData);
    OnGetUserID.attach(this, &DataBaseManager::GetUserID);
    OnGetGameID.attach(this, &DataBaseManager::GetGameID);
    OnGetSessionsID.attach(this, &DataBaseManager::GetSessionsID);
    OnDBGetLevelData.attach(this, &DataBaseManager::GetLevelData);
    AttachRecordHandlers();
}

void DataBaseManager::OnDisable() {
    OnUpdateUserField.detach(this, &DataBaseManager::UpdateUserField);
    OnUpdateUserFields.detach(this, &DataBaseManager::UpdateUserFields);
    OnDBFetchVersion.detach(this, &DataBaseManager::FetchVersion);
    OnDBUserLoadReward.detach(this, &DataBaseManager::LoadRewardedData);
    OnUserLoadGameUpdatesData.detach(this, &DataBaseManager::LoadGameUpdatesData);
    OnGetUserID.detach(this, &DataBaseManager::GetUserID);
    OnGetGameID.detach(this, &DataBaseManager::GetGameID);
    OnGetSessionsID.detach(this, &DataBaseManager::GetSessionsID);
    OnDBGetLevelData.detach(this, &DataBaseManager::GetLevelData);
    DetachRecordHandlers();
}

void DataBaseManager::Start() { StartCoroutine(StartDataBase()); }

// ===== Start step =====

Routine DataBaseManager::StartDataBase() {
    // The check comes before the wait, so a connected device goes straight on. Offline, the panel
    // is requested again on each pass, about once a second, with no limit on the number of tries.
    while (!Reachability::IsReachable()) {
        Log::Warning("No internet connection. Retrying in 1 second...");
        if (auto* manager = Manager()) manager->TryErrorPanel(true, ErrorType::Network);
        co_await WaitForSecondsRealtime{1.0f};
    }

    // Without a player nothing can be read and the menu never opens: tell
    // the player rather than leave the screen as it is.
    if (signedInUserId().empty()) {
        Log::Warning("DataBase Manager: nobody is signed in; the user record is not read");
        ShowServerPanel();
        co_return;
    }

    // Until this point db is null and store() falls back to the default instance, so handlers
    // raised earlier can already send requests.
    db = &CloudStore::DefaultInstance();

    // Nothing is broadcast until both this read and the activity read have succeeded, so listeners
    // never receive the record without the ranges. A failure in either ends the routine; it does
    // not loop back to try again.
    Task<FieldMap> userRead = ReadAllData();
    co_await userRead;
    if (!userRead.IsSucceeded()) {
        Log::Error("Failed to read the user record: " + userRead.Error());
        ShowServerPanel();
        co_return;
    }

    // Logs and shows the server panel itself when it fails.
    Task<FieldMap> activityRead = ReadUserActivityData();
    co_await activityRead;
    if (!activityRead.IsSucceeded()) co_return;

    // The managers attach their handlers here, before anything is broadcast.
    GameManagerComponent::OnSetManagers.raise();
    OnDataLoaded.raise(userRead.Result());
    OnDBUserActivityDataLoaded.raise(activityRead.Result());
    // Takes back the network panel the waiting loop may have shown. The request is sent even if
    // the loop never ran.
    if (auto* manager = Manager()) manager->TryErrorPanel(false, ErrorType::Network);
    // The administrator list is fetched apart from the start sequence: nothing waits for it, and
    // its failure is only logged.
    Invoke(kAdminFetch, kAdminFetchDelay, [this] { FetchAdminStart(); });
}

// Flattens the groups of the record into one map keyed "group/field", so a field "coin" in group
// "general" becomes "general/coin". If two documents of one group share a field name, the one read
// later wins. With nobody signed in the task succeeds with an empty map instead of failing.
Task<FieldMap> DataBaseManager::ReadAllData() {
    TaskSource<FieldMap> source;
    const std::string uid = signedInUserId();
    if (uid.empty()) {
        Log::Info(" DataBase Manager -1 Read DataBase");
        source.SetResult(FieldMap{});
        return source.GetTask();
    }

    // One group after another, each query answered before the next is sent.
    struct Reading {
        // State of the read chain, held on the heap because it must outlive this function, which
        // returns while the first query is still open.
        CloudStore* store;
        std::string uid;
        FieldMap data;
        // Index of the next group to request; once it equals the size of kGroups the chain is
        // finished.
        std::size_t next = 0;
        TaskSource<FieldMap> source;
        std::function<void()> readNext;
    };
    auto reading = std::make_shared<Reading>();
    reading->store = &store();
    reading->uid = uid;
    // The task handed to the caller comes from the local source while the result is set on this
    // copy, so the chain relies on copies of a TaskSource sharing one state.
    reading->source = source;
    // readNext is stored inside the very object it works on. A shared pointer in its capture would
    // form a cycle and the state would never be freed. Between steps the pending query's
    // continuation holds the strong reference that keeps it alive.
    std::weak_ptr<Reading> weak = reading;
    reading->readNext = [weak] {
        auto r = weak.lock();
        if (!r) return;
        if (r->next == kGroups.size()) {
            Log::Info(" DataBase Manager -1 Read DataBase");
            r->source.SetResult(std::move(r->data));
            return;
        }
        // The index moves on before the query is sent, so the continuation can simply call
        // readNext again. The first call requests "general" and leaves next at 1; the eighth finds
        // 7 and delivers the map.
        const std::string group = kGroups[r->next++];
        r->store->Collection("users").Document(r->uid).Collection(group).GetSnapshotAsync().ContinueWithOnMainThread(
            [r, group](const Task<QuerySnapshot>& query) {
                if (!query.IsSucceeded()) {
                    // Returning without calling readNext ends the chain. Groups gathered so far
                    // are dropped, and the caller sees only the error.
                    r->source.SetError(query.Error());
                    return;
                }
                for (const DocumentSnapshot& document : query.Result()) {
                    if (!document.Exists()) continue;
                    for (const auto& [field, value] : document.ToDictionary()) {
                        r->data.insert_or_assign(group + "/" + field, value);
                    }
                }
                r->readNext();
            });
    };
    reading->readNext();
    return source.GetTask();
}

// ===== Single-field write =====

Routine DataBaseManager::UpdateUserField(std::string groupName, std::string fieldName, FieldValue value,
                                         std::function<void(bool)> onComplete) {
    // A single field goes through the same path as several, so logging, failure handling and the
    // callback's timing stay identical.
    FieldMap fields;
    fields.emplace(fieldName, std::move(value));
    return UpdateUserFields(std::move(groupName), std::move(fields), std::move(onComplete));
}

// The continuation of the write and this routine meet only in the shared result flag: the
// continuation stores the outcome, and the loop below polls it. The flag is shared so that it
// outlives whichever of the two ends first.
Routine DataBaseManager::UpdateUserFields(std::string groupName, FieldMap fields,
                                          std::function<void(bool)> onComplete) {
    // The routine runs on the raiser; after its first wait it touches nothing
    // of this component, which may be gone by then.
    enum : int { Pending = -1, Failed = 0, Succeeded = 1 };
    auto result = std::make_shared<std::atomic<int>>(Pending);
    // Copied before the first wait, because the check after the loop needs the id and may no
    // longer ask the component for it.
    const std::string uid = signedInUserId();
    // The log names the fields: "coin", or "coin, coinGrants".
    std::string fieldName;
    // Must run before the write is sent, since the map is moved into MergeAsync and its names are
    // gone afterwards.
    for (const auto& [name, value] : fields) fieldName += (fieldName.empty() ? "" : ", ") + name;
    if (uid.empty() || fields.empty()) {
        // No request is sent, yet the routine still passes through the loop below, so the caller
        // gets its answer in the same way as for a real write.
        result->store(Failed);
    } else {
        // The document carries the name of its group, so fields of "general" go to
        // users/<uid>/general/general, inside the collection that ReadAllData queries for that
        // group.
        store()
            .Collection("users")
            .Document(uid)
            .Collection(groupName)
            .Document(groupName)
            .MergeAsync(std::move(fields))
            .ContinueWithOnMainThread([result, fieldName](const Task<void>& write) {
                // A cancelled write did not land: it is a failure too.
                if (write.IsSucceeded()) {
                    result->store(Succeeded);
                } else {
                    Ostrel::Backend::FailedWriteLog::Error("Failed to update " + fieldName + ": " + write.Error());
                    result->store(Failed);
                }
            });
    }

    // Checked once a frame; even an answer known at once is reported from
    // the next frame on, never inside the raiser's call. (A loop rather than
    // a predicate wait: g++ 12 destroys a lambda temporary inside co_await
    // twice.)
    do {
        co_await NextFrame{};
    } while (result->load() == Pending);

    const bool ok = result->load() == Succeeded;
    // Offline or signed-out failures show no panel here, but the callback still receives false.
    // ShowServerPanel needs no instance, so the call is valid even after the component has gone.
    if (!ok && !uid.empty() && Reachability::IsReachable()) {
        // Online, the overlay's own check would never fire and the
        // no-internet panel would be wrong: the server panel tells the
        // player. The overlay is its opener's to close.
        ShowServerPanel();
    }
    if (onComplete) onComplete(ok);
}

// ===== Id queries =====

std::string DataBaseManager::GetUserID() { return signedInUserId(); }
std::string DataBaseManager::GetGameID() { return gamePath; }
std::string DataBaseManager::GetSessionsID() { return sessionsPath; }

// ===== Version gate =====

void DataBaseManager::FetchVersion(std::string gameVersion) { StartCoroutine(GetVersionAsync(std::move(gameVersion))); }

// Raises the upgrade panel when the game's version equals neither published one. The texts are
// compared for equality, not order: with current "1.5" and test "1.6", both of those pass, while
// "1.4" and also "1.7" raise the panel. A missing document or an empty current version leaves the
// gate open.
Routine DataBaseManager::GetVersionAsync(std::string gameVersion) {
    Task<DocumentSnapshot> read = store().Document("gameupdates/version").GetSnapshotAsync();
    co_await read;
    // A failed read leaves the game without the gate.
    if (!read.IsSucceeded()) co_return;
    const DocumentSnapshot& document = read.Result();
    if (!document.Exists()) {
        Log::Info("Document does not exist.");
        co_return;
    }
    // An absent field reads as empty text. For the current version that switches the gate off; for
    // the test version it merely matches nothing but an empty game version.
    auto text = [&document](const char* name) {
        const FieldValue* value = document.Find(name);
        return value ? value->ToText() : std::string();
    };
    const std::string url = text("urlA");
    const std::string current = text("currentAndroidVersion");
    const std::string test = text("testAndroidVersion");
    Log::Info("Version: " + current);
    if (!current.empty() && gameVersion != current && gameVersion != test) {
        Ostrel::UserInterface::UIManagerEvents::onCheckUpgradePanel.raise(true, url);
    }
}

// ===== Game updates, calendar table, activity ranges =====

void DataBaseManager::LoadGameUpdatesData(std::string dec, std::string collection) {
    // On failure listeners hear nothing; the read itself has already logged the error and asked
    // for the server panel.
    ReadGameUpdatesData(std::move(dec), std::move(collection)).ContinueWithOnMainThread([](const Task<FieldMap>& read) {
        if (read.IsSucceeded()) OnGameDataLoaded.raise(read.Result());
    });
}

// Reads one document under gameupdates and, for "events" and "areaRewards", a sub-collection of it
// as well, merged into the same map. Top-level fields keep their plain names; sub-document fields
// are keyed "documentId/field", so field "reward" of document "day1" becomes "day1/reward". For
// any other dec the collection argument is ignored.
Task<FieldMap> DataBaseManager::ReadGameUpdatesData(std::string dec, std::string collection) {
    TaskSource<FieldMap> source;
    // Shared by both stages of the read, so the task is completed with an error whichever request
    // fails.
    auto fail = [source](const std::string& error) {
        Log::Error("Failed to read game data from database: " + error);
        ShowServerPanel();
        source.SetError(error);
    };
    if (signedInUserId().empty()) {
        Log::Info("Read Game Updates DataBase");
        source.SetResult(FieldMap{});
        return source.GetTask();
    }
    // The continuations use this pointer for the second request, so they need not capture the
    // component.
    CloudStore* cloud = &store();
    const bool withSubCollection = dec == "events" || dec == "areaRewards";
    cloud->Collection("gameupdates").Document(dec).GetSnapshotAsync().ContinueWithOnMainThread(
        [cloud, dec, collection, withSubCollection, source, fail](const Task<DocumentSnapshot>& read) {
            if (!read.IsSucceeded()) return fail(read.Error());
            // Kept on the heap because the second continuation fills it after the first one has
            // returned. A missing parent document only leaves the map empty; the sub-collection is
            // still requested.
            auto data = std::make_shared<FieldMap>();
            if (read.Result().Exists()) AddTopLevel(*data, read.Result());
            if (!withSubCollection) {
                Log::Info("Read Game Updates DataBase");
                source.SetResult(std::move(*data));
                return;
            }
            cloud->Collection("gameupdates").Document(dec).Collection(collection).GetSnapshotAsync().ContinueWithOnMainThread(
                [data, source, fail](const Task<QuerySnapshot>& query) {
                    if (!query.IsSucceeded()) return fail(query.Error());
                    // Sub-document values stay text: reward texts such as
                    // "13" must not turn into numbers.
                    for (const DocumentSnapshot& document : query.Result()) {
                        for (const auto& [field, value] : document.ToDictionary()) {
                            data->insert_or_assign(document.Id() + "/" + field, FieldValue(value.ToText()));
                        }
                    }
                    Log::Info("Read Game Updates DataBase");
                    source.SetResult(std::move(*data));
                });
        });
    return source.GetTask();
}

void DataBaseManager::LoadRewardedData(std::string decTablo) {
    ReadRewardedData(std::move(decTablo)).ContinueWithOnMainThread([](const Task<FieldMap>& read) {
        if (read.IsSucceeded()) OnUserRewardDataLoaded.raise(read.Result());
    });
}

namespace {

// One configuration document's top-level fields, typed; `failure` prefixes
// the error log of a failed read, which also shows the server panel.
Task<FieldMap> ReadConfigurationDocument(CloudStore& store, bool signedIn, std::string path, std::string done,
                                         std::string failure, void (*showServerPanel)()) {
    TaskSource<FieldMap> source;
    // Signed out counts as success with an empty map, so a caller that broadcasts on success still
    // does so, without any request being sent.
    if (!signedIn) {
        Log::Info(done);
        source.SetResult(FieldMap{});
        return source.GetTask();
    }
    store.Document(path).GetSnapshotAsync().ContinueWithOnMainThread(
        [source, done, failure, showServerPanel](const Task<DocumentSnapshot>& read) {
            if (!read.IsSucceeded()) {
                Log::Error(failure + read.Error());
                showServerPanel();
                source.SetError(read.Error());
                return;
            }
            // A document that does not exist also yields an empty map and a succeeded task; only a
            // failed read becomes an error.
            FieldMap data;
            if (read.Result().Exists()) AddTopLevel(data, read.Result());
            Log::Info(done);
            source.SetResult(std::move(data));
        });
    return source.GetTask();
}

} // namespace

Task<FieldMap> DataBaseManager::ReadRewardedData(std::string decTablo) {
    return ReadConfigurationDocument(store(), !signedInUserId().empty(), "userrewards/" + decTablo,
                                     "Read UserRewards DataBase", "Failed to read user reward  data from database: ",
                                     &DataBaseManager::ShowServerPanel);
}

Task<FieldMap> DataBaseManager::ReadUserActivityData() {
    return ReadConfigurationDocument(store(), !signedInUserId().empty(), "activity_score_ranges/activity_score_ranges",
                                     "User Activity DataRead", "Failed to User Activity DataRead from database: ",
                                     &DataBaseManager::ShowServerPanel);
}

// ===== Level documents =====

void DataBaseManager::GetLevelData(int levelId, LevelDataCallback onLevelDataReceived) {
    // The callback can tell three outcomes apart: no value for a failed read, an empty map for a
    // level without a document, and otherwise the document's fields. The fields are passed on as
    // stored, without the typing of ConfigurationValue.
    const std::string name = LevelDocumentName(levelId);
    store().Collection("levels").Document(name).GetSnapshotAsync().ContinueWithOnMainThread(
        [name, callback = std::move(onLevelDataReceived)](const Task<DocumentSnapshot>& read) {
            if (!read.IsSucceeded()) {
                Log::Error("Error fetching level data: " + read.Error());
                // Nothing, rather than silence: the caller must not wait forever.
                if (callback) callback(std::nullopt);
                return;
            }
            if (read.Result().Exists()) {
                if (callback) callback(read.Result().ToDictionary());
                return;
            }
            Log::Error("No level data found for level ID: " + name);
            if (callback) callback(FieldMap{});
        });
}

// ===== Administrators =====

void DataBaseManager::FetchAdminStart() {
    FetchAdminIDsAsync().ContinueWithOnMainThread([](const Task<void>& fetch) {
        if (fetch.IsSucceeded()) {
            Log::Info("Admin IDs fetched successfully.");
        } else {
            Log::Error("Failed to fetch admin IDs.");
        }
    });
}

// Raises OnAddAdmin once for each text field of the document; field names are ignored and values
// of other types skipped. The task completes after the events have been raised, and a missing
// document still counts as success.
Task<void> DataBaseManager::FetchAdminIDsAsync() {
    TaskSource<void> source;
    store().Document("gameupdates/admin").GetSnapshotAsync().ContinueWithOnMainThread(
        [source](const Task<DocumentSnapshot>& read) {
            if (!read.IsSucceeded()) {
                source.SetError(read.Error());
                return;
            }
            if (!read.Result().Exists()) {
                Log::Warning("Document does not exist.");
            } else {
                for (const auto& [field, value] : read.Result().ToDictionary()) {
                    if (value.IsText()) Ostrel::Admin::AdminManager::OnAddAdmin.raise(value.AsText());
                }
            }
            source.SetResult();
        });
    return source.GetTask();
}

// ===== Helpers =====

FieldValue DataBaseManager::ConfigurationValue(const FieldValue& value) {
    // Yields a number when the trimmed text is a whole decimal within the 32-bit range, otherwise
    // the text exactly as it was, blanks included. " 42 " becomes 42, "+7" becomes 7 and "007"
    // becomes 7, while "1.5" and "12a" stay text.
    std::string text = value.ToText();
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    std::size_t i = begin;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Covers empty text, text of blanks only and a lone sign: with no digit left, the loop below
    // would otherwise produce 0.
    if (i == end) return FieldValue(std::move(text));
    std::int64_t number = 0;
    for (; i < end; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return FieldValue(std::move(text));
        // Earlier passes leave number at 2147483648 at most, so this step reaches no more than
        // 21474836489, far inside 64 bits.
        number = number * 10 + (text[i] - '0');
        // Beyond the 32-bit range: stays text (checked per digit, so no overflow).
        if (number > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) {
            return FieldValue(std::move(text));
        }
    }
    if (negative) number = -number;
    // The loop lets 2147483648 through because its negative is the smallest 32-bit value. Here the
    // sign decides: "-2147483648" becomes a number, "2147483648" stays text.
    if (number > std::numeric_limits<std::int32_t>::max() || number < std::numeric_limits<std::int32_t>::min()) {
        return FieldValue(std::move(text));
    }
    return FieldValue(number);
}

// Pads to at least five characters: 7 gives "00007", while 123456 keeps its six digits. The
// longest 32-bit value, -2147483648, takes 11 characters plus the terminator, so the buffer
// suffices.
std::string DataBaseManager::LevelDocumentName(int levelId) {
    char name[16];
    std::snprintf(name, sizeof name, "%05d", levelId);
    return name;
}

// Empty when Awake found no initializer, when that has no auth yet, or when auth itself reports an
// empty id. Callers test for empty and need not know which case applies.
std::string DataBaseManager::signedInUserId() const {
    if (!init || !init->auth) return {};
    return init->auth->CurrentUserId();
}

CloudStore& DataBaseManager::store() { return db ? *db : CloudStore::DefaultInstance(); }

// Without a game manager the request is silently dropped.
void DataBaseManager::ShowServerPanel() {
    if (auto* manager = Manager()) manager->TryErrorPanel(true, ErrorType::Server);
}
