#pragma once
// Clips made in memory and sources to play them, for the mixer tests. Every
// test pulls the mix itself (AudioSystem::MixForTest) or drives the silent
// output with the frame driver.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/EngineTest.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace Ostrel::Testing {

class AudioTest : public EngineTest {
protected:
    Platform::AudioSystem& audio = engine.system<Platform::AudioSystem>();

    // A mono clip whose sample i is `at(i)`.
    static std::shared_ptr<Platform::AudioClip> clip(double seconds, const std::function<float(int)>& at,
                                                     int rate = Platform::AudioSystem::silentRate) {
        const int frames = static_cast<int>(std::lround(seconds * rate));
        std::vector<float> samples(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i) samples[static_cast<std::size_t>(i)] = at(i);
        return Platform::AudioClip::Create("test", 1, rate, std::move(samples));
    }
    static std::shared_ptr<Platform::AudioClip> level(double seconds, float value,
                                                      int rate = Platform::AudioSystem::silentRate) {
        return clip(seconds, [value](int) { return value; }, rate);
    }
    static std::shared_ptr<Platform::AudioClip> sine(double seconds, double hertz) {
        return clip(seconds, [hertz](int i) {
            return static_cast<float>(std::sin(2.0 * std::numbers::pi * hertz * i / Platform::AudioSystem::silentRate));
        });
    }

    Platform::AudioSource* source(std::shared_ptr<Platform::AudioClip> c) {
        auto* s = Platform::GameObject::Create("speaker")->AddComponent<Platform::AudioSource>();
        s->setClip(std::move(c));
        return s;
    }

    // Left channel of the next `frames` mixed frames.
    std::vector<float> left(int frames) {
        auto mixed = audio.MixForTest(frames);
        std::vector<float> out(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i) out[static_cast<std::size_t>(i)] = mixed[2 * static_cast<std::size_t>(i)];
        return out;
    }

    // Frames up to and including the last one that is not silent.
    static int soundingFrames(const std::vector<float>& samples) {
        for (int i = static_cast<int>(samples.size()); i > 0; --i) {
            if (samples[static_cast<std::size_t>(i - 1)] != 0.0f) return i;
        }
        return 0;
    }
};

} // namespace Ostrel::Testing
