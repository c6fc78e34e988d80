/*
 * Gives access to a document's fields and its id, cut from the path.
 */
#include "platform/cloud/DocumentSnapshot.h"

namespace Ostrel::Platform {

DocumentSnapshot::DocumentSnapshot(std::string path, bool exists, FieldMap fields)
    : path_(std::move(path)), exists_(exists), fields_(std::move(fields)) {}

std::string DocumentSnapshot::Id() const {
    auto slash = path_.rfind('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

// The pointer refers into this snapshot's own map, so it must not outlive the snapshot.
const FieldValue* DocumentSnapshot::Find(std::string_view name) const {
    auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : &it->second;
}

} // namespace Ostrel::Platform
