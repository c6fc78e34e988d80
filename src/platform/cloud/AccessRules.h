#pragma once
// AccessRules: what a signed-in user may read and write, checked by the store
// itself for every operation (the game's buttons decide nothing).
//
// Reads (get a document, query a collection):
// - the configuration collections "levels", "gameupdates", "userrewards",
//   "activity_score_ranges" and everything below them: anyone, also before
//   sign-in;
// - below users/<id>: only the user <id>; the collection "users" itself
//   cannot be listed;
// - the play records ("games", "sessions", "errors"): nobody (they are
//   written, never read back);
// - anything else: nobody.
// Writes (set, merge, array union), only when signed in:
// - below users/<own id>: any document;
// - games/<id>, sessions/<id>, errors/<id>: only when the document as the
//   write leaves it carries the own id as text in "userID", and, when it
//   existed before, already carried it (nobody takes over another's record);
//   no sub-collections;
// - configuration: only through the administrators' entry point
//   (DocumentWrite::asAdministrator), by a user whose id is a text field of
//   gameupdates/admin; the administrator list itself changes only through
//   the store tool;
// - anything else: refused.
// The store tool (StoreCaller::Operator) is bound by none of this.
// A refusal is an error text beginning "permission-denied: ".

#include "platform/cloud/DocumentStore.h"
#include "platform/cloud/StorePath.h"

#include <string>
#include <string_view>
#include <vector>

namespace Ostrel::Platform {

class AccessRules {
public:
    static constexpr std::string_view AdminDocumentPath = "gameupdates/admin";

    // ---- Collections -------------------------------------------------------
    static bool IsConfigurationCollection(std::string_view topLevelName);
    static bool IsPlayRecordCollection(std::string_view topLevelName);

    // ---- Checks (empty when allowed, else the refusal) ---------------------
    static std::string CheckRead(const StoreCaller& caller, const StorePath& path);
    // Whether the caller may write at this path at all, whatever the contents.
    static std::string CheckWritePath(const StoreCaller& caller, const DocumentWrite& write, const StorePath& path,
                                      bool callerIsAdministrator);
    // before: the document as stored (nullptr when missing); after: as the
    // write would leave it; callerIsAdministrator: listed in the admin document.
    static std::string CheckWrite(const StoreCaller& caller, const DocumentWrite& write, const StorePath& path,
                                  const FieldMap* before, const FieldMap& after, bool callerIsAdministrator);

    // ---- Administrators ----------------------------------------------------
    // Every text value of the admin document is one administrator's id
    // (values of other types are no ids).
    static std::vector<std::string> AdministratorIds(const FieldMap& adminDocument);
    static bool IsAdministrator(const FieldMap& adminDocument, std::string_view userId);
};

} // namespace Ostrel::Platform
