/*
 * Converts between the stored comma-joined text and a list of ids held in memory. Load fills the
 * list, Contains asks it, With builds the text to write, and Add repeats that step in memory once
 * the write is confirmed.
 */
#include "backend/GrantList.h"

#include <algorithm>

namespace Ostrel::Backend {

bool GrantList::IsValidId(std::string_view grantId) {
    return !grantId.empty() && grantId.find(',') == std::string_view::npos;
}

std::vector<std::string> GrantList::Parse(std::string_view text) {
    std::vector<std::string> ids;
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view id = text.substr(0, comma);
        // Empty pieces are skipped: "a,,b" gives "a" and "b".
        if (!id.empty()) ids.emplace_back(id);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    // The newest ids stand last, so the surplus is cut from the front.
    if (ids.size() > kKept) ids.erase(ids.begin(), ids.end() - kKept);
    return ids;
}

void GrantList::Load(const Platform::FieldMap& userData, std::string_view key) {
    const auto stored = userData.find(FieldOf(key));
    ids_ = stored != userData.end() && stored->second.IsText() ? Parse(stored->second.AsText())
                                                                : std::vector<std::string>{};
}

bool GrantList::Contains(std::string_view grantId) const {
    return std::find(ids_.begin(), ids_.end(), grantId) != ids_.end();
}

std::string GrantList::With(std::string_view grantId) const {
    std::vector<std::string> next = ids_;
    next.emplace_back(grantId);
    // With 16 ids held, adding one makes 17 and from is 1, so the oldest is left out.
    const std::size_t from = next.size() > kKept ? next.size() - kKept : 0;
    std::string text;
    for (std::size_t i = from; i < next.size(); ++i) text += (i == from ? "" : ",") + next[i];
    return text;
}

void GrantList::Add(std::string_view grantId) { ids_ = Parse(With(grantId)); }

} // namespace Ostrel::Backend
