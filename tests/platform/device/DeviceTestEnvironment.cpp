// Every device test program keeps the player's real data folder out of
// reach: the data folder is a temporary one for the whole run.

#include "platform/device/TempFolder.h"
#include "platform/prefs/DataFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class DeviceTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        folder_ = std::make_unique<Ostrel::Tests::TempFolder>();
        Ostrel::Platform::DataFolder::Set(folder_->path());
    }
    void TearDown() override { folder_.reset(); }

private:
    std::unique_ptr<Ostrel::Tests::TempFolder> folder_;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new DeviceTestEnvironment);

} // namespace
