// The shipped areas: every cost text prices each drawn item with one digit
// from 1 to 9, and the first items are cheap enough for the area lesson's
// three stars.

#include "scenes/AreaView.h"

#include "platform/device/AssetFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using Ostrel::Scenes::AreaView;

namespace {

TEST(ShippedAreas, EachCostTextPricesEveryItemOfItsArea) {
    const AreaSO design = AreaView::Design();
    ASSERT_GE(design.requiredStars.size(), 3u);
    for (std::size_t k = 0; k < design.requiredStars.size(); ++k) {
        SCOPED_TRACE(k);
        const std::string& costs = design.requiredStars[k];
        ASSERT_EQ(static_cast<int>(costs.size()), AreaView::kItems) << "one digit per item";
        for (std::size_t i = 1; i < costs.size(); ++i) {
            EXPECT_GE(costs[i], '1') << "item " << i;
            EXPECT_LE(costs[i], '9') << "item " << i;
        }
        EXPECT_LE(costs[1] - '0', 2) << "the first item is within a new area's first stars";
        for (int i = 0; i < AreaView::kItems; ++i) {
            const std::string art = i == 0 ? "art/area" + std::to_string(k) + "_room.svg"
                                           : "art/area" + std::to_string(k) + "_item" + std::to_string(i) + ".svg";
            EXPECT_TRUE(std::filesystem::exists(Ostrel::Platform::AssetFolder::Path(art))) << art;
        }
    }
    // The lesson's three stars build the first item of the first area.
    EXPECT_LE(design.requiredStars[0][1] - '0', 3);
}

TEST(ShippedAreas, PrerequisitesPointToEarlierItems) {
    for (auto [item, need] : AreaView::Prerequisites()) {
        EXPECT_LT(need, item);
        EXPECT_GT(need, 0);
        EXPECT_LT(item, AreaView::kItems);
    }
}

} // namespace
