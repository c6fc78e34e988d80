#pragma once
// DataBaseManager: the one gateway between the game and the cloud document
// store. A component of the backend host, which GameManager switches on once
// the device is online and which survives scene loads with it.
//
// At start it waits for the network (1 s steps), reads the whole user record
// and the activity score ranges, switches the managers on and only then
// broadcasts what it read, so every manager receives the record. Afterwards it
// serves the single-field write every owner of user-record keys uses, the id
// queries, and the read-only game-wide configuration (version gate, event and
// calendar tables, level documents, administrators).
//
// It also declares every static event through which the rest of the game talks
// to the store, including the play-record and analytics events whose handlers
// live with the play records.

#include "events/DataBaseManagerEvents.h"
#include "platform/cloud/CloudStore.h"
#include "platform/cloud/DocumentReference.h"
#include "platform/cloud/FieldValue.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Task.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FireBaseInit;

class DataBaseManager : public Ostrel::Platform::Component, public DataBaseManagerEvents {
public:
    // ---- Fields ----------------------------------------------------------------
    // The sign-in component, found among the loaded objects at creation; its
    // `auth` tells who is signed in.
    Ostrel::Platform::Ref<FireBaseInit> init;
    // Empty until the start step opens the store, just before the first read.
    Ostrel::Platform::CloudStore* db = nullptr;
    // The current play record and session record (kept by the play records).
    Ostrel::Platform::DocumentReference currentGameReference;
    std::string gamePath = "NA";
    Ostrel::Platform::DocumentReference currentSessionReference;
    std::string sessionsPath;

    // ---- Start -----------------------------------------------------------------
    // The start step; runs once, when the component starts.
    Ostrel::Platform::Routine StartDataBase();
    // Every group of the signed-in user's record, keyed "group/field".
    Ostrel::Platform::Task<Ostrel::Platform::FieldMap> ReadAllData();

    // ---- The single-field write -------------------------------------------------
    // Merge-writes {fieldName: value} into users/<uid>/<group>/<group>; the
    // routine calls `onComplete` (when given) with the outcome, never inside
    // the raiser's call. A failed write while the backend is reachable also
    // shows the server panel and lowers the data-load overlay.
    Ostrel::Platform::Routine UpdateUserField(std::string groupName, std::string fieldName,
                                              Ostrel::Platform::FieldValue value,
                                              std::function<void(bool)> onComplete);
    // The same for several fields of one group's document, in one merge.
    Ostrel::Platform::Routine UpdateUserFields(std::string groupName, Ostrel::Platform::FieldMap fields,
                                               std::function<void(bool)> onComplete);

    // ---- Id queries --------------------------------------------------------------
    std::string GetUserID();
    std::string GetGameID();
    std::string GetSessionsID();

    // ---- Game-wide configuration -------------------------------------------------
    void FetchVersion(std::string gameVersion);
    Ostrel::Platform::Routine GetVersionAsync(std::string gameVersion);
    void LoadGameUpdatesData(std::string dec, std::string collection);
    Ostrel::Platform::Task<Ostrel::Platform::FieldMap> ReadGameUpdatesData(std::string dec, std::string collection);
    void LoadRewardedData(std::string decTablo);
    Ostrel::Platform::Task<Ostrel::Platform::FieldMap> ReadRewardedData(std::string decTablo);
    // The activity ranges; a failed read logs, shows the server panel and
    // fails the task.
    Ostrel::Platform::Task<Ostrel::Platform::FieldMap> ReadUserActivityData();
    void GetLevelData(int levelId, LevelDataCallback onLevelDataReceived);
    // The administrator fetch, 1.1 s after the start step's broadcast.
    void FetchAdminStart();
    Ostrel::Platform::Task<void> FetchAdminIDsAsync();

    // ---- Play records, sessions and error records -------------------------------
    // Analytics written to "games", "sessions" and "errors" and never read
    // back. Every write is sent at once and forgotten: a failure is only
    // logged, and the next write goes out regardless. Each play or session
    // write carries "userID" as well, so a lost first write does not get the
    // rest of the record refused by the store.
    //
    // A play record takes finish letters only while the level attempt that
    // opened it runs: a scene load (a retry, a restart, the way to the menu)
    // ends the attempt, so an early pause or restart of the next attempt
    // rewrites nothing. Once it holds "S" nothing rewrites it; after "F" a
    // pause or quit leaves it as it is.
    void UserEnteredGameScene(int level, std::int64_t date, int boosterBigBombCount, int boosterBombCount,
                              int boosterRocketCount, int moveCount);
    void UserFinishedGameScene(std::string status, int endTime, int jokerHammer, int jokerHor, int jokerVer,
                               int jokerSlide, int jokerShuffle, int moveCount, std::string missions,
                               int pauseCount, int extraMove);
    // Array-union appends to the running play record and to the session.
    void AddSpendingToGames(std::string spending);
    void AddSpendingToSession(std::string spending);
    // The session's open date is the server clock at the moment it opens:
    // when the clock has not been fetched yet in this run, "od" follows the
    // first fetch, taken back by the time waited.
    void UserStartSession(int startLife);
    void UserFinishedSession(int gameLenght, int inGame, int endlife);
    void UpdateSessionGameCount(int gameCount);
    // The error-record writer: at most one record per distinct text a
    // minute, with secrets taken out; its own failures are never recorded.
    // Dated by the server clock as a session's open date is: a record made
    // before the first fetch is written when the fetch comes.
    void SendErrorLog(std::string errorReport, std::int64_t date);
    // One field merge-written into the current play record / a session.
    void UpdateGamesField(std::string fieldName, Ostrel::Platform::FieldValue value);
    void UpdateSessionField(Ostrel::Platform::DocumentReference sessionReference, std::string fieldName,
                            Ostrel::Platform::FieldValue value);

    // The letter last written to the current play record ("G" at entry, ""
    // before the first level of the run).
    const std::string& CurrentGameStatus() const { return gameStatus_; }

    // A fresh random record id: 32 lower-case hex digits as 8-4-4-4-12.
    static std::string NewGuid();
    // The text without credentials: addresses lose their user part, query
    // and fragment; "key=...", "token=..."-style values and bearer tokens
    // become "[hidden]".
    static std::string StripSecrets(std::string_view text);
    static constexpr double kErrorRepeatSeconds = 60.0;

    // ---- Helpers shared with the configuration readers -------------------------
    // A top-level configuration value: a 32-bit integer when its text form
    // parses as one (blanks around allowed), otherwise its text form.
    static Ostrel::Platform::FieldValue ConfigurationValue(const Ostrel::Platform::FieldValue& value);
    // The level document's name: the number padded to five digits.
    static std::string LevelDocumentName(int levelId);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    // The signed-in user's id, "" when nobody is (or no sign-in component).
    std::string signedInUserId() const;
    // The store to use: `db` once open, else the default instance.
    Ostrel::Platform::CloudStore& store();
    // The server panel through the game manager, when there is one.
    static void ShowServerPanel();

    // ---- Play records (DataBaseManager.Records.cpp) ------------------------------
    void AttachRecordHandlers();
    void DetachRecordHandlers();
    // The server clock as the records store it.
    static std::int64_t ServerSeconds();
    // False once the attempt that opened the play record has ended with its
    // scene; then `gamePath` is "NA" again.
    bool PlayRecordRunning();
    void ServerTimeFetched(std::int64_t serverUnix);

    // The letter last written to the current play record.
    std::string gameStatus_;
    // An empty object in the scene of the running attempt: it goes with the
    // scene, which is how a retry or a restart is noticed.
    Ostrel::Platform::Ref<Ostrel::Platform::GameObject> attemptScene_;
    // The server clock's last fetch: its value and the real time it came.
    bool serverClockFetched_ = false;
    std::int64_t fetchedServerUnix_ = 0;
    double fetchedAtRealtime_ = 0.0;
    // A session opened before the first fetch waits for it for its "od".
    bool sessionOpenDatePending_ = false;
    double sessionOpenedAtRealtime_ = 0.0;
    // Error records made before the first fetch, with the real time they came.
    struct PendingError {
        Ostrel::Platform::FieldMap fields;
        double loggedAtRealtime = 0.0;
    };
    std::vector<PendingError> pendingErrors_;
    void WriteErrorRecord(Ostrel::Platform::FieldMap fields);
    // When each error text was last sent (real time), pruned after a minute.
    std::map<std::string, double, std::less<>> errorSentAt_;
};
