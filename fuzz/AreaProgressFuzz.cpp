// The player's area progress ("general/ap": the area number, '-', one flag
// per item, e.g. "0-1111111110"), read by the area manager. A text it takes
// is written back as the manager saves it and must read back the same.

#include "FuzzSupport.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "ui/AreaManager.h"

#include <string>

using namespace Ostrel;

namespace {

AreaManager* manager = nullptr;

// The area number and flags the manager reads from `text`; nothing read
// leaves the marks in place.
std::pair<int, std::string> Read(const std::string& text) {
    manager->areaNo = -12345;
    manager->progress = "unread";
    manager->areaProgress = text;
    manager->ParseAreaProgress(false);
    return {manager->areaNo, manager->progress};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static Platform::Engine engine({.seed = 1});
    Platform::GameObject* host = Platform::GameObject::Create("AreaManager");
    manager = host->AddComponent<AreaManager>();
    manager->areaSO.requiredStars = {"0122233344", "0223334445", "0233344455"};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = Fuzz::Text(data, size);
    const auto [areaNo, progress] = Read(text);
    if (progress == "unread") return 0;
    Fuzz::Expect(areaNo >= 0, "a negative area number was read", text);

    // What the offers and the badge read from it.
    for (int i = -1; i <= static_cast<int>(progress.size()); ++i) {
        (void)manager->IsOfferable(i);
        (void)manager->Cost(i);
    }
    manager->CheckNotification();

    const std::string saved = std::to_string(areaNo) + "-" + progress;
    const auto again = Read(saved);
    Fuzz::Expect(again.first == areaNo && again.second == progress, "saved progress reads back otherwise: " + saved,
                 text);
    return 0;
}
