#pragma once
// EngineTest: a fresh engine with a fixed seed and a fixed-step frame driver
// for each test; every log message recorded (and kept off the output).

#include "platform/core/Engine.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>


namespace Ostrel::Testing {

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : engine({.seed = 12345}), driver(engine) {}

    LogCapture log;
    Platform::Engine engine;
    Platform::FrameDriver driver;
};

} // namespace Ostrel::Testing
