// The HTTP tests read the shipped configuration defaults only: no player's
// data folder (and no config.json in it) takes part.

#include "support/TempDataFolder.h"

[[maybe_unused]] static auto* const environment =
    ::testing::AddGlobalTestEnvironment(new Ostrel::Testing::TempDataFolder);
