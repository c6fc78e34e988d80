/*
 * Decides from the first path segment, the caller and, for play records, the document's contents
 * whether an operation may go ahead, and answers with an empty text or a refusal. CheckWrite first
 * asks CheckWritePath, which ignores the contents, and then compares the document before and after
 * the write. The functions keep no state: whether the caller is an administrator is passed in, and
 * IsAdministrator can work that out from the admin document.
 */
#include "platform/cloud/AccessRules.h"

#include <array>

namespace Ostrel::Platform {
namespace {

constexpr std::array<std::string_view, 4> configuration{"levels", "gameupdates", "userrewards", "activity_score_ranges"};
constexpr std::array<std::string_view, 3> playRecords{"games", "sessions", "errors"};

std::string denied(std::string why) { return "permission-denied: " + why; }

// A missing field or a value that is not text counts as not carrying the id. An empty userId would
// match an empty text, but CheckWritePath has turned such callers away before this is asked.
bool carriesOwnId(const FieldMap& fields, const std::string& userId) {
    auto it = fields.find("userID");
    return it != fields.end() && it->second.IsText() && it->second.AsText() == userId;
}

} // namespace

bool AccessRules::IsConfigurationCollection(std::string_view name) {
    for (auto c : configuration) if (c == name) return true;
    return false;
}

bool AccessRules::IsPlayRecordCollection(std::string_view name) {
    for (auto c : playRecords) if (c == name) return true;
    return false;
}

std::string AccessRules::CheckRead(const StoreCaller& caller, const StorePath& path) {
    if (caller.isOperator) return {};
    const auto& segments = path.Segments();
    if (segments.empty()) return denied("the root cannot be read");
    const std::string& top = segments[0];
    if (IsConfigurationCollection(top)) return {};
    if (top == "users") {
        if (segments.size() == 1) return denied("the collection \"users\" cannot be listed");
        if (caller.userId.empty()) return denied("nobody is signed in");
        if (segments[1] != caller.userId) return denied("users/" + segments[1] + " belongs to another user");
        return {};
    }
    if (IsPlayRecordCollection(top)) return denied("play records (" + top + ") are written, never read");
    return denied("nothing is stored under \"" + top + "\"");
}

std::string AccessRules::CheckWritePath(const StoreCaller& caller, const DocumentWrite& write, const StorePath& path,
                                        bool callerIsAdministrator) {
    if (caller.isOperator) return {};
    if (caller.userId.empty()) return denied("nobody is signed in");
    const auto& segments = path.Segments();
    if (segments.empty()) return denied("the root cannot be written");
    const std::string& top = segments[0];
    if (top == "users") {
        // The size is tested first because a bare "users" path has no segments[1] to compare.
        if (segments.size() < 2 || segments[1] != caller.userId) {
            return denied("users/" + (segments.size() > 1 ? segments[1] : std::string()) + " belongs to another user");
        }
        return {};
    }
    if (IsPlayRecordCollection(top)) {
        // Exactly collection and document: games/g1 has two segments and passes, while games alone
        // or games/g1/x/y is refused.
        if (segments.size() != 2) return denied("play records have no sub-collections");
        return {};
    }
    if (IsConfigurationCollection(top)) {
        if (!write.asAdministrator) return denied("\"" + top + "\" is configuration and read-only");
        if (!callerIsAdministrator) return denied("only administrators may write configuration");
        if (path.Text() == AdminDocumentPath) return denied("the administrator list changes only through the store tool");
        return {};
    }
    return denied("nothing may be stored under \"" + top + "\"");
}

std::string AccessRules::CheckWrite(const StoreCaller& caller, const DocumentWrite& write, const StorePath& path,
                                    const FieldMap* before, const FieldMap& after, bool callerIsAdministrator) {
    if (auto refusal = CheckWritePath(caller, write, path, callerIsAdministrator); !refusal.empty()) return refusal;
    // Must stay ahead of the next line: an operator passes CheckWritePath even with an empty path,
    // which has no first segment to look at.
    if (caller.isOperator) return {};
    const std::string& top = path.Segments()[0];
    if (IsPlayRecordCollection(top)) {
        // For caller u1, a stored userID of u2 is refused here even if the write would change it
        // to u1. A new document has no before and is judged by its result alone.
        if (before && !carriesOwnId(*before, caller.userId)) return denied(path.Text() + " belongs to another user");
        if (!carriesOwnId(after, caller.userId)) {
            return denied("a record in \"" + top + "\" must carry the signed-in user's id in \"userID\"");
        }
    }
    return {};
}

std::vector<std::string> AccessRules::AdministratorIds(const FieldMap& adminDocument) {
    std::vector<std::string> ids;
    for (const auto& [name, value] : adminDocument) {
        if (value.IsText() && !value.AsText().empty()) ids.push_back(value.AsText());
    }
    return ids;
}

bool AccessRules::IsAdministrator(const FieldMap& adminDocument, std::string_view userId) {
    // Without this, an empty text field in the admin document would make a caller without an id an
    // administrator.
    if (userId.empty()) return false;
    for (const auto& [name, value] : adminDocument) {
        if (value.IsText() && value.AsText() == userId) return true;
    }
    return false;
}

} // namespace Ostrel::Platform
