#pragma once
// DataBaseManagerEvents: the static events of DataBaseManager, which derives from this struct (so
// DataBaseManager::X and DataBaseManagerEvents::X name one event).

#include "platform/cloud/FieldValue.h"
#include "platform/core/Routine.h"
#include "platform/event/Event.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct DataBaseManagerEvents {
    // ---- Events: the user record ---------------------------------------------
    // The single-field write of the user record ("group/field" = value). The
    // answer is the write routine, which the raiser runs on itself; the
    // completion is called with true when the store accepted the write. With
    // no data layer listening the answer is an empty routine and nothing is
    // written (the completion is never called).
    using GameUpdateUserField = Ostrel::Platform::Event<Ostrel::Platform::Routine(
        std::string groupName, std::string fieldName, Ostrel::Platform::FieldValue value,
        std::function<void(bool)> onComplete)>;
    static inline GameUpdateUserField OnUpdateUserField;
    // Several fields of one group's document in one merge write, which lands
    // whole or not at all (a value with the grant that it carries); answered
    // like the single-field write.
    using GameUpdateUserFields = Ostrel::Platform::Event<Ostrel::Platform::Routine(
        std::string groupName, Ostrel::Platform::FieldMap fields, std::function<void(bool)> onComplete)>;
    static inline GameUpdateUserFields OnUpdateUserFields;
    // The whole user record once per start, keyed "group/field", values as the
    // store holds them (whole numbers as 64-bit integers). Missing fields have
    // no key; each reader writes its own defaults.
    using GameDataLoaded = Ostrel::Platform::Event<void(const Ostrel::Platform::FieldMap& userData)>;
    static inline GameDataLoaded OnDataLoaded;
    // The activity score ranges, right after the user record (numbers whose
    // text parses as a 32-bit integer arrive as integers, the rest as text).
    using DBUserActivityDataLoaded =
        Ostrel::Platform::Event<void(const Ostrel::Platform::FieldMap& userActivityData)>;
    static inline DBUserActivityDataLoaded OnDBUserActivityDataLoaded;

    // ---- Events: id queries --------------------------------------------------
    // The signed-in user's id ("" when nobody is signed in).
    using GameGetUserID = Ostrel::Platform::Event<std::string()>;
    static inline GameGetUserID OnGetUserID;
    // The current play record's id ("NA" between levels).
    using GameGetGameID = Ostrel::Platform::Event<std::string()>;
    static inline GameGetGameID OnGetGameID;
    // The current session record's id ("" until the session starts).
    using GameGetSessionsID = Ostrel::Platform::Event<std::string()>;
    static inline GameGetSessionsID OnGetSessionsID;

    // ---- Events: game-wide configuration -------------------------------------
    // The version gate, with the app's version; may open the update panel.
    using DBFetchVersion = Ostrel::Platform::Event<void(std::string gameVersion)>;
    static inline DBFetchVersion OnDBFetchVersion;
    // Reads gameupdates/<dec> (with the sub-collection `collection` for
    // "events" and "areaRewards") and answers through OnGameDataLoaded.
    using GameUserLoadGameUpdatesData = Ostrel::Platform::Event<void(std::string dec, std::string collection)>;
    static inline GameUserLoadGameUpdatesData OnUserLoadGameUpdatesData;
    // Every game-updates load reaches every consumer; each picks its keys.
    using GameUpdatesDataLoaded = Ostrel::Platform::Event<void(const Ostrel::Platform::FieldMap& GameData)>;
    static inline GameUpdatesDataLoaded OnGameDataLoaded;
    // Reads the login-calendar table userrewards/<dec>.
    using DBUserLoadReward = Ostrel::Platform::Event<void(std::string dec)>;
    static inline DBUserLoadReward OnDBUserLoadReward;
    using GameUserRewardDataLoaded = Ostrel::Platform::Event<void(const Ostrel::Platform::FieldMap& rewardData)>;
    static inline GameUserRewardDataLoaded OnUserRewardDataLoaded;
    // Reads one level document (levels/<five digits>). The callback gets the
    // document's fields, an empty map for a missing document, or nothing
    // (std::nullopt) when the read failed, so the caller can react.
    using LevelDataCallback = std::function<void(std::optional<Ostrel::Platform::FieldMap> levelData)>;
    using DBGetLevelData = Ostrel::Platform::Event<void(int levelId, LevelDataCallback onLevelDataReceived)>;
    static inline DBGetLevelData OnDBGetLevelData;

    // ---- Events: play records and analytics ----------------------------------
    // The board when a level starts: opens a play record.
    using DBUpdateUserEnterBoard =
        Ostrel::Platform::Event<void(int level, std::int64_t date, int boosterBigBombCount, int boosterBombCount,
                                     int boosterRocketCount, int moveCount)>;
    static inline DBUpdateUserEnterBoard onDBUpdateUserEnterBoard;
    // The board at a win ("S"), loss ("F"), pause ("P"), quit ("Q"), restart
    // ("R") and return to the menu ("M"): updates the play record.
    using DBUpdateUserFinishedBoard = Ostrel::Platform::Event<void(
        std::string status, int endTime, int jokerHammer, int jokerHor, int jokerVer, int jokerSlide,
        int jokerShuffle, int moveCount, std::string missions, int pauseCount, int extraMove)>;
    static inline DBUpdateUserFinishedBoard onDBUpdateUserFinishedBoard;
    using DBAddSpendingToGames = Ostrel::Platform::Event<void(std::string spending)>;
    static inline DBAddSpendingToGames OnDBAddSpendingToGames;
    using DBAddSpendingToSession = Ostrel::Platform::Event<void(std::string spending)>;
    static inline DBAddSpendingToSession OnDBAddSpendingToSession;
    using DBUserStartSession = Ostrel::Platform::Event<void(int startLife)>;
    static inline DBUserStartSession onDBUserStartSession;
    using DBUserFinishedSession = Ostrel::Platform::Event<void(int gameLenght, int ingGame, int endLife)>;
    static inline DBUserFinishedSession onDBUserFinishedSession;
    using DBUpdateSessionGameCount = Ostrel::Platform::Event<void(int gameCount)>;
    static inline DBUpdateSessionGameCount onDBUpdateSessionGameCount;
    // Every error and exception logged on the main thread becomes one record.
    using DBSendErrorLog = Ostrel::Platform::Event<void(std::string errorLog, std::int64_t date)>;
    static inline DBSendErrorLog onDBSendErrorLog;
};
