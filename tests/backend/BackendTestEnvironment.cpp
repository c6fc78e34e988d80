// No backend test touches the player's real data folder.

#include "support/TempDataFolder.h"

namespace {
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new Ostrel::Testing::TempDataFolder);
} // namespace
