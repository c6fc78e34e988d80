/*
 * Takes over the collection path and the documents by move, in their given order.
 */
#include "platform/cloud/QuerySnapshot.h"

namespace Ostrel::Platform {

QuerySnapshot::QuerySnapshot(std::string collectionPath, std::vector<DocumentSnapshot> documents)
    : collectionPath_(std::move(collectionPath)), documents_(std::move(documents)) {}

} // namespace Ostrel::Platform
