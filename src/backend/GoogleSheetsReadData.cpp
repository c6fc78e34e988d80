/*
 * Turns a row of text values into a form body and posts it to the address of its form. An event
 * handler builds the body first, and Send then drops it, reports once that no address is set, or
 * starts the Post coroutine. Both row kinds share this path and differ in field table, address,
 * log name and "already told" flag. The addresses are read in Awake, before the handlers are
 * attached in OnEnable.
 */
#include "backend/GoogleSheetsReadData.h"

#include "platform/core/Log.h"
#include "platform/core/Task.h"
#include "platform/device/AppConfig.h"
#include "platform/net/HttpClient.h"

using Ostrel::Platform::AppConfig;
using Ostrel::Platform::HttpClient;
using Ostrel::Platform::HttpResponse;
using Ostrel::Platform::Log;
using Ostrel::Platform::Routine;
using Ostrel::Platform::Task;

// ===== Lifecycle =====

void GoogleSheetsReadData::Awake() {
    boardDifficultyURL = AppConfig::String("telemetry.boardDifficultyUrl");
    gameDifficultyDecisionURL = AppConfig::String("telemetry.gameDifficultyDecisionUrl");
}

void GoogleSheetsReadData::OnEnable() {
    OnWriteSmartData.attach(this, &GoogleSheetsReadData::SendData);
    OnWriteDifficultyDecision.attach(this, &GoogleSheetsReadData::SendDifficultyDecisionData);
}

void GoogleSheetsReadData::OnDisable() {
    OnWriteSmartData.detach(this, &GoogleSheetsReadData::SendData);
    OnWriteDifficultyDecision.detach(this, &GoogleSheetsReadData::SendDifficultyDecisionData);
}

// ===== Handlers =====

void GoogleSheetsReadData::SendData(std::vector<std::string> currentBoard) {
    // The body is built before the address is looked at, so a row that is too short logs its error
    // even when the form has no address.
    Send(boardDifficultyURL, SmartData(currentBoard), boardUnconfiguredTold_, "board");
}

void GoogleSheetsReadData::SendDifficultyDecisionData(std::vector<std::string> difficultyDecision) {
    Send(gameDifficultyDecisionURL, DifficultyDecisionData(difficultyDecision), decisionUnconfiguredTold_,
         "difficulty decision");
}

void GoogleSheetsReadData::Send(const std::string& url, std::optional<std::string> body, bool& toldUnconfigured,
                                std::string_view kind) {
    if (!body) return;
    if (url.empty()) {
        // The flag is passed by reference, one per form, so the first row without an address is
        // reported and later ones are dropped silently.
        if (!toldUnconfigured) {
            Log::Info("The " + std::string(kind) + " telemetry form has no address configured; nothing is sent.");
            toldUnconfigured = true;
        }
        return;
    }
    // Post takes both strings by value: a coroutine runs on after this call returns, so references
    // to the caller's strings could dangle.
    StartCoroutine(Post(url, std::move(*body)));
}

// ===== Bodies =====

std::optional<std::string> GoogleSheetsReadData::SmartData(const std::vector<std::string>& currentBoard) {
    return Body(kBoardFields, currentBoard, "board");
}

std::optional<std::string> GoogleSheetsReadData::DifficultyDecisionData(const std::vector<std::string>& difficultyDecision) {
    return Body(kDecisionFields, difficultyDecision, "difficulty decision");
}

std::optional<std::string> GoogleSheetsReadData::Body(std::span<const std::int64_t> fields,
                                                      const std::vector<std::string>& row, std::string_view kind) {
    // This check is what makes row[i] below valid, because the loop runs over the fields and not
    // over the row.
    if (row.size() < fields.size()) {
        Log::Error("The " + std::string(kind) + " telemetry row has " + std::to_string(row.size()) + " values, " +
                   std::to_string(fields.size()) + " are needed; nothing is sent.");
        return std::nullopt;
    }
    std::string body;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) body += '&';
        // A decision row that starts with "a b" gives "entry.512304306=a+b" as its first part.
        body += "entry." + std::to_string(fields[i]) + "=" + FormEncoded(row[i]);
    }
    return body;
}

std::string GoogleSheetsReadData::FormEncoded(std::string_view value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned, so bytes from 0x80 up do not turn negative and both halves index hex
    // within 0 to 15.
    for (unsigned char c : value) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '*';
        if (plain) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // High half first, then low: "&" is 0x26 and becomes "%26". A UTF-8 character of
            // several bytes becomes several such groups.
            out += hex[c >> 4];
            out += hex[c & 0xf];
        }
    }
    return out;
}

// ===== Sending =====

Routine GoogleSheetsReadData::Post(std::string url, std::string bodyData) {
    Task<HttpResponse> request =
        HttpClient::Post(std::move(url), std::move(bodyData), {{"Content-Type", "application/x-www-form-urlencoded"}});
    co_await request;
    const HttpResponse& reply = request.Result();
    if (request.IsSucceeded() && reply.ok()) co_return;
    // The client's error texts never carry the address.
    std::string why = !request.IsSucceeded() ? request.Error() : reply.error;
    // A reply can fail by its status alone and carry no error text, so the status number stands in
    // for the reason.
    if (why.empty()) why = "HTTP status " + std::to_string(reply.status);
    Log::Warning("Form send failed: " + why);
}
