// The areas' star-cost texts (one per area, character k the stars item k
// costs, e.g. "0122233344"), read by the area manager for its offers, the
// build buttons and the badge. Input: the cost texts, one per line, for a
// player at an area and place chosen by the first two bytes.

#include "FuzzSupport.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "ui/AreaManager.h"

#include <string>
#include <vector>

using namespace Ostrel;

namespace {
AreaManager* manager = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static Platform::Engine engine({.seed = 1});
    manager = Platform::GameObject::Create("AreaManager")->AddComponent<AreaManager>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int area = data[0] % 4;
    const int built = data[1] % 12;
    const std::string text = Fuzz::Text(data + 2, size - 2);

    std::vector<std::string> costs;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        costs.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    manager->areaSO.requiredStars = costs;
    manager->areaProgress = std::to_string(area) + "-" + std::string(built, '1') + std::string(10, '0');
    manager->ParseAreaProgress(false);

    const std::string& mine = area < static_cast<int>(costs.size()) ? costs[area] : std::string();
    for (int i = -1; i <= static_cast<int>(mine.size()) + 1; ++i) {
        const int cost = manager->Cost(i);
        const bool digit = i >= 0 && i < static_cast<int>(mine.size()) && mine[i] >= '0' && mine[i] <= '9';
        Fuzz::Expect(digit ? cost == mine[i] - '0' : cost == -1, "a cost other than the text's digit", text);
        (void)manager->IsOfferable(i);
    }
    manager->CheckNotification();
    return 0;
}
