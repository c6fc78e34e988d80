// The HTTP tests read the shipped configuration defaults only: no player's
// data folder (and no config.json in it) takes part.

#include "platform/device/TempFolder.h"
#include "platform/prefs/DataFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class NetTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        folder_ = std::make_unique<Ostrel::Tests::TempFolder>();
        Ostrel::Platform::DataFolder::Set(folder_->path());
    }
    void TearDown() override { folder_.reset(); }

private:
    std::unique_ptr<Ostrel::Tests::TempFolder> folder_;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new NetTestEnvironment);

} // namespace
