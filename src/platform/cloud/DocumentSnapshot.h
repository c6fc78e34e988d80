#pragma once
// DocumentSnapshot: one document as a read found it.
//
// A read of a missing document succeeds with a snapshot whose Exists() is
// false and whose field map is empty; only a refused or failed read fails.
// The fields are a copy: later writes do not change a snapshot.

#include "platform/cloud/FieldValue.h"

#include <string>
#include <string_view>

namespace Ostrel::Platform {

class DocumentSnapshot {
public:
    DocumentSnapshot() = default;
    DocumentSnapshot(std::string path, bool exists, FieldMap fields);

    bool Exists() const { return exists_; }
    // The document's id (the last path segment) and its full path.
    std::string Id() const;
    const std::string& Path() const { return path_; }

    // Every field, by name: the document as a dictionary.
    const FieldMap& ToDictionary() const { return fields_; }
    bool ContainsField(std::string_view name) const { return fields_.find(name) != fields_.end(); }
    // The field's value, or nullptr when the document has no such field.
    const FieldValue* Find(std::string_view name) const;

private:
    std::string path_;
    bool exists_ = false;
    FieldMap fields_;
};

} // namespace Ostrel::Platform
