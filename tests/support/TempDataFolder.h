#pragma once
// TempDataFolder: a test environment that points the player's data folder at
// a temporary one for the whole run of a test program, so no test touches
// the real one. Register it once per program:
//   [[maybe_unused]] auto* const env = ::testing::AddGlobalTestEnvironment(new TempDataFolder);

#include "platform/prefs/DataFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace Ostrel::Testing {

class TempDataFolder : public ::testing::Environment {
public:
    void SetUp() override {
        folder_ = std::make_unique<TempFolder>("ostrel-data");
        Platform::DataFolder::Set(folder_->path());
    }
    void TearDown() override {
        Platform::DataFolder::Set({});
        folder_.reset();
    }

private:
    std::unique_ptr<TempFolder> folder_;
};

} // namespace Ostrel::Testing
