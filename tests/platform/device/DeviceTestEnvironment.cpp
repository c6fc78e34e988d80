// The device tests never touch the player's real data folder.

#include "support/TempDataFolder.h"

[[maybe_unused]] static auto* const environment =
    ::testing::AddGlobalTestEnvironment(new Ostrel::Testing::TempDataFolder);
