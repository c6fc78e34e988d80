#pragma once
// GoogleSheetsReadData: posts telemetry rows to two web forms, one row per
// request: a board row to `boardDifficultyURL` and a difficulty-decision
// row to `gameDifficultyDecisionURL`.
//
// A body is "entry.<field number>=<value>" for each field of the row kind in
// order, joined by "&", every value form-url-encoded (so no value can add or
// split a field). Values past the row kind's fields are ignored; a row with
// fewer values logs an error and sends nothing. The addresses come from the
// configuration ("telemetry.boardDifficultyUrl",
// "telemetry.gameDifficultyDecisionUrl") and are empty by default: then
// nothing is sent, and one info line per form says so.
//
// The posts go through HttpClient (its worker thread, TLS verified, its
// timeouts); a failed post is logged once and dropped, never retried.

#include "events/GoogleSheetsReadDataEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class GoogleSheetsReadData : public Ostrel::Platform::Component, public GoogleSheetsReadDataEvents {
public:
    // ---- Fields -------------------------------------------------------------
    // Read from the configuration when the component wakes.
    std::string boardDifficultyURL;
    std::string gameDifficultyDecisionURL;

    // The forms' field numbers, in value order.
    static constexpr std::array<std::int64_t, 29> kBoardFields = {
        1148838291, 294066616,  1650086248, 1124444024, 1355441506, 1102914118, 1597549969, 433399741,
        1938930115, 1716129106, 116860437,  1473909844, 1371778850, 1967882792, 474988621,  769748756,
        1906956417, 1726129410, 669995086,  333920250,  537163335,  1252381495, 129875601,  299059458,
        1220817320, 964763420,  488033698,  600428469,  1740757176};
    static constexpr std::array<std::int64_t, 10> kDecisionFields = {
        512304306, 1193112100, 1139703764, 479311254, 1705265695, 1961792492, 1821505657, 435606842, 574787715, 453037338};

    // ---- Handlers -------------------------------------------------------------
    void SendData(std::vector<std::string> currentBoard);
    void SendDifficultyDecisionData(std::vector<std::string> difficultyDecision);

    // ---- Bodies ---------------------------------------------------------------
    // Empty when the row is too short (the error is logged).
    static std::optional<std::string> SmartData(const std::vector<std::string>& currentBoard);
    static std::optional<std::string> DifficultyDecisionData(const std::vector<std::string>& difficultyDecision);
    // The value as application/x-www-form-urlencoded: letters, digits and
    // "-._*" stay, a space becomes "+", every other byte "%XX".
    static std::string FormEncoded(std::string_view value);

    // ---- Sending --------------------------------------------------------------
    Ostrel::Platform::Routine Post(std::string url, std::string bodyData);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static std::optional<std::string> Body(std::span<const std::int64_t> fields, const std::vector<std::string>& row,
                                           std::string_view kind);
    // Starts the post, or says once that the form has no address.
    void Send(const std::string& url, std::optional<std::string> body, bool& toldUnconfigured, std::string_view kind);

    bool boardUnconfiguredTold_ = false;
    bool decisionUnconfiguredTold_ = false;
};
