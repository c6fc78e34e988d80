/*
 * Checks how layer names map to drawing indices. The order is static state shared by the tests, so
 * each sets the one it needs first.
 */
#include "platform/render/SortingLayers.h"

#include <gtest/gtest.h>

using Ostrel::Platform::SortingLayers;

TEST(SortingLayers, the_default_order_and_unknown_names) {
    SortingLayers::ResetToDefault();
    EXPECT_EQ(SortingLayers::IndexOf("Default"), 0);
    EXPECT_EQ(SortingLayers::IndexOf("Tile"), 1);
    EXPECT_EQ(SortingLayers::IndexOf("Dot"), 2);
    EXPECT_EQ(SortingLayers::IndexOf("Effect"), 3);
    EXPECT_EQ(SortingLayers::IndexOf("UI"), 4);
    EXPECT_EQ(SortingLayers::IndexOf("Nope"), 0);
    EXPECT_FALSE(SortingLayers::IsDeclared("Nope"));
}

TEST(SortingLayers, a_declared_order_replaces_the_default_and_unknown_names_follow_default) {
    // The second "Back" is dropped, leaving Back 0, Default 1 and Front 2.
    SortingLayers::Declare({"Back", "Default", "Front", "Back"});
    EXPECT_EQ(SortingLayers::Names().size(), 3u) << "a repeated name is kept once";
    EXPECT_EQ(SortingLayers::IndexOf("Front"), 2);
    EXPECT_EQ(SortingLayers::IndexOf("Tile"), 1) << "unknown: where Default is";
    SortingLayers::Declare({"Only"});
    EXPECT_EQ(SortingLayers::IndexOf("Tile"), 0) << "no Default declared: index 0";
    // Puts the default order back for tests that run later in the same process.
    SortingLayers::ResetToDefault();
}
