#pragma once
// GrantList: the grants last written to one key of the user record, kept
// beside it as "<field>Grants" (the ids joined by commas, oldest first, the
// last kKept of them). A grant that must count once (a store purchase's
// goods, delivered again after a crash) carries an id; its owner writes the
// key and this list in one write of the group's document, so the record
// either holds the new value together with the id or neither, and a grant
// whose id is listed is known to have landed.
//
// Read with the user record; changed in memory only when a write that
// carried it is confirmed.

#include "platform/cloud/FieldValue.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrel::Backend {

class GrantList {
public:
    // Far more grants of one key than a player has in flight at once.
    static constexpr std::size_t kKept = 16;

    // "coin" -> "coinGrants".
    static std::string FieldOf(std::string_view field) { return std::string(field) + "Grants"; }
    // A usable id: not empty, no comma (the separator).
    static bool IsValidId(std::string_view grantId);
    static std::vector<std::string> Parse(std::string_view text);

    // From the record's "<key>Grants" ("group/field" given); none when
    // missing or not text.
    void Load(const Platform::FieldMap& userData, std::string_view key);
    bool Contains(std::string_view grantId) const;
    // The stored text once `grantId` is added (the oldest dropped past kKept).
    std::string With(std::string_view grantId) const;
    // After a confirmed write of With(grantId).
    void Add(std::string_view grantId);
    const std::vector<std::string>& ids() const { return ids_; }

private:
    std::vector<std::string> ids_;
};

} // namespace Ostrel::Backend
