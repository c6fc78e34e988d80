#pragma once
// EngineTest: a fresh engine with a fixed seed and a fixed-step frame driver
// for each test; log echo off, every message recorded.

#include "platform/core/Engine.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Ostrel::Testing {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Platform::LogMessage>& messages() const { return messages_; }
    // Messages of that type (or worse) whose text contains `fragment`.
    int count(Platform::LogType atLeast, const std::string& fragment = {}) const;
    void clear() { messages_.clear(); }

private:
    std::uint64_t hook_;
    std::vector<Platform::LogMessage> messages_;
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : engine({.seed = 12345}), driver(engine) { Platform::Log::SetEcho(false); }
    ~EngineTest() override { Platform::Log::SetEcho(true); }

    LogCapture log;
    Platform::Engine engine;
    Platform::FrameDriver driver;
};

} // namespace Ostrel::Testing
