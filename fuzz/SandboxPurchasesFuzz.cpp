// The sandbox store's record of unfinished purchases
// ("sandbox-purchases.json" in the data folder). What the store reads from
// it must survive finishing one purchase: the file it writes then lists the
// others, in order.

#include "FuzzSupport.h"

#include "platform/device/SandboxStore.h"
#include "platform/prefs/DataFolder.h"

#include <string>
#include <vector>

using namespace Ostrel;
using Ostrel::Platform::SandboxStore;
using Ostrel::Platform::UnfinishedPurchase;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::DataFolder::Set(Fuzz::Scratch());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = Fuzz::Text(data, size);
    Fuzz::OnlyScratchFile(SandboxStore::TransactionsFile().filename().string(), text);
    SandboxStore store;
    const std::vector<UnfinishedPurchase> unfinished = store.Unfinished();
    for (const auto& purchase : unfinished) {
        Fuzz::Expect(!purchase.productId.empty() && !purchase.transactionId.empty(),
                     "an unfinished purchase without a product or an id", text);
    }
    if (unfinished.empty()) return 0;

    const std::string finished = unfinished.front().transactionId;
    std::vector<UnfinishedPurchase> rest;
    for (const auto& purchase : unfinished) {
        if (purchase.transactionId != finished) rest.push_back(purchase);
    }
    store.FinishTransaction(finished);
    Fuzz::Expect(store.Unfinished() == rest, "finishing a purchase lost or changed the others", text);
    return 0;
}
