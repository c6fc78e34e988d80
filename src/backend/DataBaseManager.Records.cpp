// The analytics side of the data layer: one play record per level attempt,
// one session record per app start, one error record per captured error.
// All of it is written and forgotten; nothing here is read back.

#include "backend/DataBaseManager.h"
#include "backend/FailedWriteLog.h"

#include "backend/TimeManager.h"
#include "backend/UserManager.h"
#include "events/LevelManagerEvents.h"
#include "events/SmartDropEvents.h"
#include "platform/cloud/CollectionReference.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <random>

using Ostrel::Platform::DocumentReference;
using Ostrel::Platform::FieldArray;
using Ostrel::Platform::FieldMap;
using Ostrel::Platform::FieldValue;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::Log;
using Ostrel::Platform::Object;
using Ostrel::Platform::Task;
using Ostrel::Platform::Time;

namespace {

// Stands in gamePath when no attempt is running, and so becomes the gameID of error records sent
// between attempts.
constexpr const char* kNoGame = "NA";
// Shared by WriteErrorRecord, which puts it before its own failures, and SendErrorLog, which drops
// reports that contain it. Both must use the same text or the loop is no longer broken.
constexpr const char* kOwnFailure = "Failed to log error: ";

// One merge of a play or session record. "userID" goes with every field: the
// store takes a record only while it carries its writer's id, so a record
// whose first write was lost still takes the later ones.
void MergeRecordField(const DocumentReference& record, const std::string& userId, std::string fieldName,
                      FieldValue value) {
    FieldMap fields;
    fields.emplace("userID", userId);
    // Assigns instead of emplacing, so a call whose field is itself "userID" overwrites the entry
    // made above and the caller's value wins.
    fields.insert_or_assign(fieldName, std::move(value));
    // The continuation keeps its own copy of the field name for the message, because the merge
    // ends after this function has returned.
    record.MergeAsync(std::move(fields)).ContinueWithOnMainThread([fieldName](const Task<void>& write) {
        if (!write.IsSucceeded()) Ostrel::Backend::FailedWriteLog::Error("Failed to update " + fieldName + ": " + write.Error());
    });
}

void AppendSpending(const DocumentReference& record, std::string entry) {
    record.ArrayUnionAsync("Spendings", FieldArray{FieldValue(std::move(entry))})
        .ContinueWithOnMainThread([](const Task<void>& write) {
            if (!write.IsSucceeded()) Ostrel::Backend::FailedWriteLog::Error("Failed to add spending: " + write.Error());
        });
}

// The cast to unsigned char is required: the ctype functions are undefined for negative values,
// which a plain char may hold for bytes outside ASCII. The helpers below do the same.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
bool IsAlpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsSchemeChar(char c) { return IsAlnum(c) || c == '+' || c == '-' || c == '.'; }
bool IsWordChar(char c) { return IsAlnum(c) || c == '_' || c == '-'; }
// Where an address or a secret value ends.
bool EndsToken(char c) { return IsSpace(c) || c == '"' || c == '\'' || c == '<' || c == '>' || c == '`'; }
// Stops at more characters than EndsToken, because a named value may sit in a list: in
// "token=abc,next" the value ends at the comma. An address may contain such characters and so does
// not end there.
bool EndsValue(char c) { return EndsToken(c) || c == '&' || c == ',' || c == ';' || c == ')'; }

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = Lower(c);
    return lowered;
}

// Names whose value is a credential ("apiKey=", "access_token=", "password=").
bool IsSecretName(std::string_view word) {
    // The listed parts match anywhere in the name and in any case, so "apiKey" and "ACCESS_TOKEN"
    // both count. A harmless name such as "keyboard" counts too, which costs a little detail in
    // the report.
    const std::string name = Lowered(word);
    static constexpr std::array<std::string_view, 6> parts = {"key", "token", "secret", "password", "passwd",
                                                              "signature"};
    for (std::string_view part : parts) {
        if (name.find(part) != std::string::npos) return true;
    }
    // These short names must match whole, otherwise "author" or "design" would be taken for
    // secrets.
    return name == "auth" || name == "sig" || name == "pwd";
}

// An address keeps its scheme, host and path: the user part, the query and
// the fragment go.
std::string WithoutAddressSecrets(std::string_view text) {
    // Scans once from left to right. At the start of a possible scheme it reads ahead to j; if
    // "://" follows, the shortened address is written and i jumps to its end, otherwise the run is
    // copied unchanged.
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // A scheme starts with a letter that does not continue an earlier run of scheme
        // characters, so the test is made once at the front of a word and not again at each letter
        // inside it.
        if (IsAlpha(text[i]) && (i == 0 || !IsSchemeChar(text[i - 1]))) {
            std::size_t j = i;
            while (j < text.size() && IsSchemeChar(text[j])) ++j;
            // When the text ends at j, substr gives an empty view and the comparison is simply
            // false, so no length test is needed.
            if (text.substr(j, 3) == "://") {
                std::size_t end = j + 3;
                while (end < text.size() && !EndsToken(text[end])) ++end;
                const std::string_view address = text.substr(i, end - i);
                // Counted from the start of the address, not of the text: with a scheme of 5
                // letters it is 5 + 3 = 8.
                const std::size_t hostStart = j + 3 - i;
                std::size_t hostEnd = address.find_first_of("/?#", hostStart);
                // With no path, query or fragment the host runs to the end of the address, and the
                // path below is empty.
                if (hostEnd == std::string_view::npos) hostEnd = address.size();
                std::string_view host = address.substr(hostStart, hostEnd - hostStart);
                // The last '@' is the one that ends the user part, so a password that itself holds
                // an '@' is dropped whole: "u:p@q@h" becomes "h".
                if (const std::size_t at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
                std::string_view path = address.substr(hostEnd);
                // Cuts at whichever of '?' and '#' comes first, so "/a?b#c" and "/a#c" both become
                // "/a".
                if (const std::size_t cut = path.find_first_of("?#"); cut != std::string_view::npos) {
                    path = path.substr(0, cut);
                }
                out.append(address.substr(0, hostStart));
                out.append(host);
                out.append(path);
                i = end;
                continue;
            }
            // Not an address after all. The whole run is copied at once and i moves past it, so
            // its characters are not looked at again.
            out.append(text.substr(i, j - i));
            i = j;
            continue;
        }
        out.push_back(text[i++]);
    }
    return out;
}

// "name=value" for credential names, and bearer tokens.
std::string WithoutNamedSecrets(std::string_view text) {
    // Goes word by word. A secret name followed by '=' keeps the name and loses the value, so
    // "try=2&apiKey=abc;end" becomes "try=2&apiKey=[hidden];end". The word bearer followed by a
    // space loses the token behind it, and all other text is copied.
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    // Returns the index of the character that ends the value. That character is left for the main
    // loop to copy, so separators and closing quotes survive.
    auto skipValue = [&](std::size_t from) {
        std::size_t k = from;
        while (k < text.size() && !EndsValue(text[k])) ++k;
        return k;
    };
    while (i < text.size()) {
        // Only the first character of a word passes, so the name is compared whole and not from
        // its middle.
        if (IsWordChar(text[i]) && (i == 0 || !IsWordChar(text[i - 1]))) {
            std::size_t j = i;
            while (j < text.size() && IsWordChar(text[j])) ++j;
            const std::string_view word = text.substr(i, j - i);
            // The '=' must follow directly. The bounds test comes first because the word may be
            // the last thing in the text.
            if (j < text.size() && text[j] == '=' && IsSecretName(word)) {
                out.append(word);
                out.append("=[hidden]");
                i = skipValue(j + 1);
                continue;
            }
            if (Lowered(word) == "bearer" && j < text.size() && text[j] == ' ') {
                std::size_t k = j;
                while (k < text.size() && text[k] == ' ') ++k;
                // If no token follows, as in "bearer " at the end of a sentence, the word is kept
                // as ordinary text. Otherwise the spaces shrink to one: "Bearer   abc" becomes
                // "Bearer [hidden]".
                if (k < text.size() && !EndsValue(text[k])) {
                    out.append(word);
                    out.append(" [hidden]");
                    i = skipValue(k);
                    continue;
                }
            }
            out.append(word);
            i = j;
            continue;
        }
        out.push_back(text[i++]);
    }
    return out;
}

} // namespace

// ===== Attaching =====

void DataBaseManager::AttachRecordHandlers() {
    // Each line here needs its partner in DetachRecordHandlers with the same event and method; a
    // handler added to one list belongs in the other as well.
    onDBUpdateUserEnterBoard.attach(this, &DataBaseManager::UserEnteredGameScene);
    onDBUpdateUserFinishedBoard.attach(this, &DataBaseManager::UserFinishedGameScene);
    onDBSendErrorLog.attach(this, &DataBaseManager::SendErrorLog);
    onDBUserStartSession.attach(this, &DataBaseManager::UserStartSession);
    onDBUpdateSessionGameCount.attach(this, &DataBaseManager::UpdateSessionGameCount);
    onDBUserFinishedSession.attach(this, &DataBaseManager::UserFinishedSession);
    OnDBAddSpendingToSession.attach(this, &DataBaseManager::AddSpendingToSession);
    OnDBAddSpendingToGames.attach(this, &DataBaseManager::AddSpendingToGames);
    TimeManager::OnServerTimeFetched.attach(this, &DataBaseManager::ServerTimeFetched);
}

void DataBaseManager::DetachRecordHandlers() {
    onDBUpdateUserEnterBoard.detach(this, &DataBaseManager::UserEnteredGameScene);
    onDBUpdateUserFinishedBoard.detach(this, &DataBaseManager::UserFinishedGameScene);
    onDBSendErrorLog.detach(this, &DataBaseManager::SendErrorLog);
    onDBUserStartSession.detach(this, &DataBaseManager::UserStartSession);
    onDBUpdateSessionGameCount.detach(this, &DataBaseManager::UpdateSessionGameCount);
    onDBUserFinishedSession.detach(this, &DataBaseManager::UserFinishedSession);
    OnDBAddSpendingToSession.detach(this, &DataBaseManager::AddSpendingToSession);
    OnDBAddSpendingToGames.detach(this, &DataBaseManager::AddSpendingToGames);
    TimeManager::OnServerTimeFetched.detach(this, &DataBaseManager::ServerTimeFetched);
}

// ===== Play records =====

void DataBaseManager::UserEnteredGameScene(int level, std::int64_t /*date*/, int boosterBigBombCount,
                                           int boosterBombCount, int boosterRocketCount, int moveCount) {
    const std::string uid = signedInUserId();
    // A record must carry its writer's id, so without a signed-in user none is opened and the
    // fields of an earlier attempt stay untouched.
    if (uid.empty()) return;

    const std::string id = NewGuid();
    // The document's name is made here and not by the store, so the record can be addressed, and
    // named in gamePath, before any write has been answered.
    currentGameReference = store().Collection("games").Document(id);
    gamePath = id;
    gameStatus_ = "G";
    // The attempt lives as long as the scene it started in.
    if (attemptScene_) Object::Destroy(attemptScene_.get());
    // An inactive object serves purely as a sign of life. Once it is destroyed attemptScene_ reads
    // as empty, and PlayRecordRunning takes that as the end of the attempt.
    GameObject* marker = GameObject::Create("PlayRecordAttempt");
    marker->SetActive(false);
    attemptScene_ = marker;

    const int motivation = Ostrel::User::UserManager::OnGetMotivation.raise();
    // Each field is a merge of its own, so one that fails does not take the others with it.
    UpdateGamesField("userID", uid);
    UpdateGamesField("lvl", level);
    UpdateGamesField("date", ServerSeconds());
    UpdateGamesField("bbb", boosterBigBombCount);
    UpdateGamesField("bb", boosterBombCount);
    UpdateGamesField("br", boosterRocketCount);
    // Set to 1 on entry and back to 0 by UserFinishedGameScene.
    UpdateGamesField("brkn", 1);
    UpdateGamesField("sID", sessionsPath);
    UpdateGamesField("status", "G");
    UpdateGamesField("jhc", 0);
    UpdateGamesField("jhr", 0);
    UpdateGamesField("jvr", 0);
    UpdateGamesField("jslidec", 0);
    UpdateGamesField("jsc", 0);
    UpdateGamesField("movec", moveCount);
    UpdateGamesField("lenght", 0);
    UpdateGamesField("task", "G");
    UpdateGamesField("exM", 0);
    UpdateGamesField("pc", 0);
    UpdateGamesField("mtv", motivation);
    UpdateGamesField("Spendings", FieldArray{});
}

void DataBaseManager::UserFinishedGameScene(std::string status, int endTime, int jokerHammer, int jokerHor,
                                            int jokerVer, int jokerSlide, int jokerShuffle, int moveCount,
                                            std::string missions, int pauseCount, int extraMove) {
    // The order matters: PlayRecordRunning first rules out a missing or ended attempt, then the
    // last status decides. After "F" a "P" or "Q" is ignored, but an "S" still gets through, and
    // after "S" nothing does.
    if (!PlayRecordRunning()) return;
    // A won record is final; a lost one keeps its "F" through the pause or
    // quit that may follow while the offer or the fail panel is up.
    if (gameStatus_ == "S") return;
    if (gameStatus_ == "F" && (status == "P" || status == "Q")) return;

    UpdateGamesField("status", status);
    UpdateGamesField("jhc", jokerHammer);
    UpdateGamesField("jhr", jokerHor);
    UpdateGamesField("jvr", jokerVer);
    UpdateGamesField("jslidec", jokerSlide);
    UpdateGamesField("jsc", jokerShuffle);
    UpdateGamesField("movec", moveCount);
    UpdateGamesField("lenght", endTime);
    UpdateGamesField("task", std::move(missions));
    UpdateGamesField("brkn", 0);
    UpdateGamesField("exM", extraMove);
    UpdateGamesField("pc", pauseCount);
    UpdateGamesField("difficultyScores", FieldValue(SmartDropEvents::OnGetDifficultyScoresArray.raise()));
    // Moved only now, since the status was still needed for the write above. currentGameReference
    // is kept on purpose of later calls: a further finish or a spending still reaches this record
    // while the scene lives, though gamePath already says "NA".
    gameStatus_ = std::move(status);
    gamePath = kNoGame;
}

void DataBaseManager::UpdateGamesField(std::string fieldName, FieldValue value) {
    // Before the first attempt there is no document to write to, and the call does nothing.
    if (currentGameReference.IsEmpty()) return;
    MergeRecordField(currentGameReference, signedInUserId(), std::move(fieldName), std::move(value));
}

// More than a query: when the marker is gone it also resets gamePath to "NA". SendErrorLog calls
// it for that effect alone and ignores the answer.
bool DataBaseManager::PlayRecordRunning() {
    if (currentGameReference.IsEmpty()) return false;
    if (!attemptScene_) {
        gamePath = kNoGame;
        return false;
    }
    return true;
}

// ===== Spendings =====

void DataBaseManager::AddSpendingToGames(std::string spending) {
    if (!PlayRecordRunning()) return;
    // The time stands in front, split off by two dashes: spending "x" at second 1000 gives
    // "1000--x".
    AppendSpending(currentGameReference, std::to_string(ServerSeconds()) + "--" + spending);
}

void DataBaseManager::AddSpendingToSession(std::string spending) {
    if (currentSessionReference.IsEmpty()) return;
    // The entry carries the level count plus one, so a count of 4 is written as 5: spending "x" at
    // second 1000 gives "1000-5-x", with single dashes.
    const int level = Ostrel::Level::LevelManagerEvents::onSetLevelCount.raise() + 1;
    AppendSpending(currentSessionReference,
                   std::to_string(ServerSeconds()) + "-" + std::to_string(level) + "-" + spending);
}

// ===== Sessions =====

void DataBaseManager::UserStartSession(int startLife) {
    const std::string uid = signedInUserId();
    if (uid.empty()) return;

    const std::string id = NewGuid();
    currentSessionReference = store().Collection("sessions").Document(id);
    sessionsPath = id;
    const double now = Time::realtimeSinceStartupAsDouble();
    UpdateSessionField(currentSessionReference, "userID", uid);
    // The open date "od" needs a server time. With one already fetched it is worked out now;
    // otherwise only the local moment is noted and ServerTimeFetched fills in the date later.
    if (serverClockFetched_) {
        // Counted on from the fetch: the tick may not have moved the clock yet.
        sessionOpenDatePending_ = false;
        // Seconds passed since the fetch, rounded down. With server time 1000 fetched at 10.0 and
        // a session opened at 13.7, floor(3.7) is 3 and "od" becomes 1003.
        const auto waited = static_cast<std::int64_t>(std::floor(now - fetchedAtRealtime_));
        UpdateSessionField(currentSessionReference, "od", fetchedServerUnix_ + waited);
    } else {
        sessionOpenDatePending_ = true;
        // Taken from the clock that counts from startup, which needs no server and can be
        // subtracted from the time of the fetch.
        sessionOpenedAtRealtime_ = now;
    }
    UpdateSessionField(currentSessionReference, "gc", 0);
    UpdateSessionField(currentSessionReference, "ig", 1);
    UpdateSessionField(currentSessionReference, "sl", 0);
    UpdateSessionField(currentSessionReference, "ssl", startLife);
    UpdateSessionField(currentSessionReference, "Spendings", FieldArray{});
}

// Besides storing the pair of server time and local time that later dates are counted from, this
// settles what had to wait for it: first the held error records, then the open date of the
// session.
void DataBaseManager::ServerTimeFetched(std::int64_t serverUnix) {
    const double now = Time::realtimeSinceStartupAsDouble();
    serverClockFetched_ = true;
    fetchedServerUnix_ = serverUnix;
    fetchedAtRealtime_ = now;
    // The list is emptied before the records are written, so each is sent once and a second fetch
    // does not send them again. The clear is needed because a moved-from vector has no promised
    // content.
    std::vector<PendingError> errors = std::move(pendingErrors_);
    pendingErrors_.clear();
    for (PendingError& error : errors) {
        // Here the age is subtracted, as the error came before the fetch. Logged at 2.5 and
        // fetched at 10.0 with server time 1000, it waited floor(7.5) = 7 seconds and is dated
        // 993.
        const auto waited = static_cast<std::int64_t>(std::floor(now - error.loggedAtRealtime));
        error.fields.emplace("date", serverUnix - waited);
        WriteErrorRecord(std::move(error.fields));
    }
    // Only a session opened before the first fetch needs this. The flag is cleared at once, so
    // later fetches leave "od" alone.
    if (!sessionOpenDatePending_) return;
    sessionOpenDatePending_ = false;
    if (currentSessionReference.IsEmpty()) return;
    const auto waited = static_cast<std::int64_t>(std::floor(now - sessionOpenedAtRealtime_));
    UpdateSessionField(currentSessionReference, "od", serverUnix - waited);
}

void DataBaseManager::UserFinishedSession(int gameLenght, int inGame, int endlife) {
    // The reference is kept after the finish, so a session may be finished more than once and the
    // later values replace the earlier ones.
    if (currentSessionReference.IsEmpty()) return;
    UpdateSessionField(currentSessionReference, "sl", gameLenght);
    UpdateSessionField(currentSessionReference, "ig", inGame);
    UpdateSessionField(currentSessionReference, "fd", ServerSeconds());
    UpdateSessionField(currentSessionReference, "sel", endlife);
}

void DataBaseManager::UpdateSessionGameCount(int gameCount) {
    if (currentSessionReference.IsEmpty()) return;
    UpdateSessionField(currentSessionReference, "gc", gameCount);
}

void DataBaseManager::UpdateSessionField(DocumentReference sessionReference, std::string fieldName,
                                         FieldValue value) {
    if (sessionReference.IsEmpty()) return;
    MergeRecordField(sessionReference, signedInUserId(), std::move(fieldName), std::move(value));
}

// ===== Error records =====

void DataBaseManager::SendErrorLog(std::string errorReport, std::int64_t /*date*/) {
    const std::string uid = signedInUserId();
    if (uid.empty()) return;
    // Done before anything else looks at the text, so the table of sent reports and the held
    // records contain only the stripped form. Two reports that differ only in a hidden value then
    // count as the same.
    std::string report = StripSecrets(errorReport);
    // A store that refuses error records must not feed on its own refusals.
    if (report.find(kOwnFailure) != std::string::npos) return;

    const double now = Time::realtimeSinceStartupAsDouble();
    // Forgets reports sent kErrorRepeatSeconds ago or longer. This lets them be sent again and
    // keeps the table from growing through the whole run.
    std::erase_if(errorSentAt_, [now](const auto& entry) { return now - entry.second >= kErrorRepeatSeconds; });
    // A suppressed repeat does not renew the stored time, so an error that keeps coming is still
    // recorded again once the span since its last sending is over.
    if (errorSentAt_.contains(report)) return;
    // Stores a copy, and must stay ahead of the move of the report into the fields below.
    errorSentAt_.emplace(report, now);

    PlayRecordRunning(); // "NA" once the attempt's scene is gone
    FieldMap fields;
    fields.emplace("errorReport", std::move(report));
    fields.emplace("userID", uid);
    fields.emplace("gameID", gamePath);
    fields.emplace("sID", sessionsPath);
    if (!serverClockFetched_) {
        // The clock still holds the last run's time (0 for a new player):
        // the record waits for the first fetch and is dated back from it.
        pendingErrors_.push_back({std::move(fields), now});
        return;
    }
    // Counted on from the fetch: the tick may not have moved the clock yet.
    fields.emplace("date", fetchedServerUnix_ + static_cast<std::int64_t>(std::floor(now - fetchedAtRealtime_)));
    WriteErrorRecord(std::move(fields));
}

// Each record gets a new document of its own. The "date" must already be among the fields, which
// both callers see to.
void DataBaseManager::WriteErrorRecord(FieldMap fields) {
    store().Collection("errors").Document(NewGuid()).SetAsync(std::move(fields)).ContinueWithOnMainThread(
        [](const Task<void>& write) {
            if (write.IsSucceeded()) {
                Log::Info("Error logged successfully.");
            } else {
                // The prefix marks this message as the data layer's own, so SendErrorLog refuses
                // it should it come back as a captured error.
                Log::Error(kOwnFailure + write.Error());
            }
        });
}

// ===== Helpers =====

std::int64_t DataBaseManager::ServerSeconds() { return TimeManager::OnServerTime.raise(); }

std::string DataBaseManager::NewGuid() {
    // The device's entropy, not the game's seeded random: a replayed seed
    // must not reuse another run's ids.
    static std::random_device device;
    std::array<unsigned char, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t word = device();
        // Takes the word apart from its lowest byte upwards: 0x11223344 fills four bytes with 44,
        // 33, 22, 11. Four words fill the 16 bytes.
        for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<unsigned char>(word >> (8 * k));
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // variant 10xx
    std::string id;
    // 32 hex digits and 4 hyphens.
    id.reserve(36);
    // Two digits and the closing zero that snprintf writes.
    char hex[3];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The hyphens go in before these bytes, which gives groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) id.push_back('-');
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        id.append(hex);
    }
    return id;
}

std::string DataBaseManager::StripSecrets(std::string_view text) {
    // Addresses go first. In a user part such as "u:token=p@h" the named pass would hide all of
    // "p@h" and lose the host; after the address pass only "h" is left. The named pass then covers
    // what remains, paths included.
    return WithoutNamedSecrets(WithoutAddressSecrets(text));
}
