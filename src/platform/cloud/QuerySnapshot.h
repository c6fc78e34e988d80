#pragma once
// QuerySnapshot: every document of one collection, as a query found them.
//
// Documents come in id order (byte order of the ids); each exists. Documents
// of sub-collections below them are not part of the collection. An empty or
// missing collection gives an empty snapshot, not a failure.

#include "platform/cloud/DocumentSnapshot.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Ostrel::Platform {

class QuerySnapshot {
public:
    QuerySnapshot() = default;
    QuerySnapshot(std::string collectionPath, std::vector<DocumentSnapshot> documents);

    const std::string& CollectionPath() const { return collectionPath_; }
    std::size_t Count() const { return documents_.size(); }
    const std::vector<DocumentSnapshot>& Documents() const { return documents_; }
    auto begin() const { return documents_.begin(); }
    auto end() const { return documents_.end(); }

private:
    std::string collectionPath_;
    std::vector<DocumentSnapshot> documents_;
};

} // namespace Ostrel::Platform
