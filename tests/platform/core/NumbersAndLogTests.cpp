// Numeric rules, random sources, the log, and transforms.

#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Rng.h"
#include "platform/core/Transform.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <thread>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Testing::EngineTest;
using Ostrel::Testing::LogCapture;

namespace {

// Fixes the numeric rules, the random streams, the log and the transform hierarchy by comparing
// results with hand-worked values or with an independent calculation. The number, random and log
// tests run without the engine fixture, so those that need it set process-wide state themselves:
// the random seed, or the log echo, which is switched off and on again around their messages. The
// transform tests use the engine, and one of them recomputes world values from local ones to catch
// cached values that were not refreshed after a change above.
TEST(Numbers, NearestRoundsHalvesToEven) {
    struct Case {
        double x;
        int expected;
    };
    // A half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; values just beside a
    // half, such as 2.4999 and 2.5001, go to the nearer integer.
    for (Case c : {Case{2.5, 2}, Case{3.5, 4}, Case{-2.5, -2}, Case{-0.5, 0}, Case{0.5, 0}, Case{1.5, 2},
                   Case{2.4999, 2}, Case{2.5001, 3}, Case{-3.5, -4}}) {
        EXPECT_EQ(Mathf::nearest(c.x), c.expected) << c.x;
    }
}

TEST(Numbers, RemaindersKeepTheSignOfTheDividend) {
    // -1 / 5 truncates to 0 and leaves -1, where a floored modulo would give 4.
    EXPECT_EQ(Mathf::Rem(-1, 5), -1);
    EXPECT_EQ(Mathf::Rem(7, -5), 2);
    EXPECT_EQ(-7 / 2, -3) << "integer division truncates";
    EXPECT_DOUBLE_EQ(Mathf::Rem(-1.5, 5.0), -1.5);
    EXPECT_FLOAT_EQ(Mathf::Rem(5.5f, 5.0f), 0.5f);
    // The board's wrap formula: x = nearest(px + width) rem width.
    EXPECT_EQ(Mathf::Rem(Mathf::nearest(-0.4 + 6), 6), 0);
    // 6.6 + 6 is 12.6, which rounds to 13, and 13 rem 6 is 1. Adding the width first keeps the
    // dividend from going negative for positions less than a width to the left, since Rem would
    // carry that sign into the column.
    EXPECT_EQ(Mathf::Rem(Mathf::nearest(6.6 + 6), 6), 1);
}

TEST(Numbers, StableSortKeepsTheOrderOfTies) {
    std::vector<std::pair<int, char>> v{{1, 'a'}, {0, 'b'}, {1, 'c'}, {0, 'd'}};
    std::stable_sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.first < b.first; });
    EXPECT_EQ(v, (std::vector<std::pair<int, char>>{{0, 'b'}, {0, 'd'}, {1, 'a'}, {1, 'c'}}));
}

TEST(RandomSources, OneProcessSeedReplaysEverySource) {
    auto draw = [](std::uint64_t seed) {
        Random::SetProcessSeed(seed);
        // Built after the seed is set, because a default Rng takes its seed from the process-wide
        // one; built earlier, these two would not replay.
        Rng board;
        Rng smartDrop;
        std::vector<double> out;
        for (int i = 0; i < 20; ++i) {
            out.push_back(Random::Range(0, 6));
            out.push_back(Random::Range(0.0f, 1.0f));
            out.push_back(board.Next(0, 6));
            out.push_back(smartDrop.NextDouble());
        }
        return out;
    };
    EXPECT_EQ(draw(99), draw(99));
    EXPECT_NE(draw(99), draw(100));
    Random::SetProcessSeed(5);
    Rng a, b;
    std::vector<int> fromA, fromB;
    for (int i = 0; i < 10; ++i) {
        fromA.push_back(a.Next(1000));
        fromB.push_back(b.Next(1000));
    }
    EXPECT_NE(fromA, fromB) << "each object's generator has its own stream";
}

TEST(RandomSources, AGeneratorDrawsTheStandardStreamOfItsSeedsHalves) {
    // A saved game or a replay depends on the exact words each seed gives.
    const std::uint64_t seeds[] = {0ull, 1ull, 0xFFFFFFFFull, 0x100000000ull, ~0ull, 0x9E3779B97F4A7C15ull, 42ull,
                                   0xDE11FE27ull ^ 12345ull};
    for (const std::uint64_t seed : seeds) {
        // The low half of the seed goes first. Seeds 1 and 0x100000000 give the word pairs (1, 0)
        // and (0, 1), so swapped halves would be noticed.
        std::seed_seq words{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
        std::mt19937 expected(words);
        Rng made(seed);
        Rng reseeded(seed + 7);
        // One draw moves the generator on, so Reseed must replace both its state and its position.
        reseeded.Next();
        reseeded.Reseed(seed);
        for (int i = 0; i < 1500; ++i) { // past two refills of the generator's state
            // std::mt19937 may return a type wider than 32 bits, hence the cast. Its state holds
            // 624 words, so 1500 draws go past 1248.
            const std::uint32_t word = static_cast<std::uint32_t>(expected());
            ASSERT_EQ(made.bits(), word) << "seed " << seed << ", draw " << i;
            ASSERT_EQ(reseeded.bits(), word) << "reseeded to " << seed << ", draw " << i;
        }
    }
}

TEST(RandomSources, RangesHaveTheDocumentedEnds) {
    Random::SetProcessSeed(3);
    bool sawMax = false;
    for (int i = 0; i < 20000; ++i) {
        int n = Random::Range(2, 5);
        ASSERT_GE(n, 2);
        ASSERT_LT(n, 5) << "integer ranges exclude the maximum";
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    Rng rng(7);
    // Stops at the first 2, the highest value Next(0, 3) can give; 20000 draws make missing it
    // practically impossible.
    for (int i = 0; i < 20000 && !sawMax; ++i) sawMax = rng.Next(0, 3) == 2;
    EXPECT_TRUE(sawMax);
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(rng.Next(0), 0);
}

TEST(LogTest, HooksGetTypeOriginAndThread) {
    Log::SetEcho(false);
    LogCapture capture;
    Log::Info("hello");
    Log::Warning("careful");
    std::thread worker([] { Log::Error("from a worker"); });
    worker.join();
    // Restored before the assertions, because a failing ASSERT leaves the test at once and would
    // skip a later restore.
    Log::SetEcho(true);
    ASSERT_EQ(capture.messages().size(), 3u);
    EXPECT_EQ(capture.messages()[0].type, LogType::Info);
    EXPECT_EQ(capture.messages()[1].type, LogType::Warning);
    // The origin names the source file of the call, so renaming this file means changing this
    // text.
    EXPECT_NE(capture.messages()[0].origin.find("NumbersAndLogTests.cpp"), std::string::npos);
    EXPECT_EQ(capture.messages()[2].type, LogType::Error);
    EXPECT_EQ(capture.messages()[2].text, "from a worker");
    EXPECT_FALSE(capture.messages()[2].mainThread);
}

TEST(LogTest, AHookThatLogsNeitherDeadlocksNorLoops) {
    // Regression: a hook that logged (an error capture whose own write fails)
    // re-entered the log under its lock.
    Log::SetEcho(false);
    LogCapture capture;
    int calls = 0;
    auto hook = Log::AddHook([&calls](const LogMessage& m) {
        ++calls;
        // This nested message reaches neither the hook again nor the capture, so both counts below
        // stay at 1.
        if (m.type == LogType::Error) Log::Error("could not record: " + m.text);
    });
    Log::Error("first");
    // The hook holds a reference to calls, so it is removed before that variable goes out of
    // scope.
    Log::RemoveHook(hook);
    Log::SetEcho(true);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(capture.count(LogType::Error), 1);
}

TEST(LogTest, LoggingFromManyThreadsAtOnceLosesNothing) {
    Log::SetEcho(false);
    LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 200; ++i) Log::Info("x");
        });
    }
    for (auto& t : threads) t.join();
    Log::SetEcho(true);
    EXPECT_EQ(capture.messages().size(), 1600u);
}

using TransformTest = EngineTest;

void expectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TransformTest, WorldValuesComposeTheParents) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->setPosition({2.0f, 1.0f, 0.0f});
    parent->transform()->setLocalEulerAngles({0.0f, 0.0f, 90.0f});
    parent->transform()->setLocalScale({2.0f, 2.0f, 1.0f});
    GameObject* child = GameObject::Create("child", parent->transform());
    child->transform()->setLocalPosition({1.0f, 0.0f, 0.0f});
    // The local (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0) and moved by (2, 1, 0),
    // which gives (2, 3, 0).
    expectNear(child->transform()->position(), {2.0f, 3.0f, 0.0f});
    expectNear(child->transform()->lossyScale(), {2.0f, 2.0f, 1.0f});
    EXPECT_NEAR(child->transform()->eulerAngles().z, 90.0f, 1e-3f);
    child->transform()->setPosition({0.0f, 1.0f, 0.0f});
    // The way back: (0, 1, 0) minus the parent's position is (-2, 0, 0), turned back (0, 2, 0),
    // and divided by the scale (0, 1, 0).
    expectNear(child->transform()->localPosition(), {0.0f, 1.0f, 0.0f});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPositionUnlessToldOtherwise) {
    GameObject* a = GameObject::Create("a");
    a->transform()->setPosition({5.0f, 0.0f, 0.0f});
    GameObject* b = GameObject::Create("b");
    b->transform()->setPosition({1.0f, 1.0f, 0.0f});
    b->transform()->SetParent(a->transform());
    expectNear(b->transform()->position(), {1.0f, 1.0f, 0.0f});
    expectNear(b->transform()->localPosition(), {-4.0f, 1.0f, 0.0f});
    GameObject* c = GameObject::Create("c");
    c->transform()->setLocalPosition({1.0f, 0.0f, 0.0f});
    // With false the local position stays instead, and the world x becomes 5 + 1 = 6.
    c->transform()->SetParent(a->transform(), false);
    expectNear(c->transform()->position(), {6.0f, 0.0f, 0.0f});
    // c is already below a, so this would close a loop; a stays a root and one error is logged.
    a->transform()->SetParent(c->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr) << "a cycle is refused";
    EXPECT_EQ(log.count(LogType::Error, "descendant"), 1);
}

TEST_F(TransformTest, ChildrenAreOrderedAndSiblingOrderCanChange) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject* b = GameObject::Create("b", root->transform());
    GameObject* c = GameObject::Create("c", root->transform());
    EXPECT_EQ(root->transform()->childCount(), 3);
    EXPECT_EQ(root->transform()->GetChild(1), b->transform());
    EXPECT_EQ(root->transform()->GetChild(3), nullptr);
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(root->transform()->GetChild(0), c->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    // An index past the end means the last place, giving c, b, a.
    a->transform()->SetSiblingIndex(99);
    EXPECT_EQ(root->transform()->GetChild(2), a->transform());
    EXPECT_EQ(root->transform()->Find("b"), b->transform());
}

// World values composed afresh from the local ones, as the oracle of the
// kept (cached) values.
struct World {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};
// Reads just the local getters and recurses up to the root, so it does not depend on the kept
// values it is compared with.
World composed(const Transform* t) {
    if (!t->parent()) return {t->localPosition(), t->localRotation(), t->localScale()};
    World p = composed(t->parent());
    // Scale, then rotation, then translation: another order would put the child elsewhere under a
    // scaled and turned parent.
    return {p.position + p.rotation * Vector3::Scale(p.scale, t->localPosition()), p.rotation * t->localRotation(),
            Vector3::Scale(p.scale, t->localScale())};
}

void expectWorldIsFresh(const Transform* t, const char* after) {
    World w = composed(t);
    Vector3 at = t->position(), scale = t->lossyScale();
    Quaternion turn = t->rotation();
    // z positions and the x and y parts of the rotation are left out, because the objects compared
    // here stay in the plane and turn about z.
    EXPECT_FLOAT_EQ(at.x, w.position.x) << after;
    EXPECT_FLOAT_EQ(at.y, w.position.y) << after;
    EXPECT_FLOAT_EQ(scale.x, w.scale.x) << after;
    EXPECT_FLOAT_EQ(scale.y, w.scale.y) << after;
    EXPECT_FLOAT_EQ(turn.z, w.rotation.z) << after;
    EXPECT_FLOAT_EQ(turn.w, w.rotation.w) << after;
}

TEST_F(TransformTest, AChangeToAnyParentMovesTheKeptWorldValuesOfEverythingBelow) {
    GameObject* top = GameObject::Create("top");
    GameObject* middle = GameObject::Create("middle", top->transform());
    GameObject* leaf = GameObject::Create("leaf", middle->transform());
    GameObject* other = GameObject::Create("other");
    other->transform()->setPosition({-3.0f, 7.0f, 0.0f});
    other->transform()->setLocalEulerAngles({0.0f, 0.0f, 30.0f});
    leaf->transform()->setLocalPosition({1.0f, 2.0f, 0.0f});
    middle->transform()->setLocalPosition({0.5f, 0.0f, 0.0f});
    Transform* t = leaf->transform();
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The changes add up and must keep this order: the steps that move the second parent need the
    // middle to be under it, or just taken away from it.
    const std::vector<Change> changes = {
        {"the top moved", [&] { top->transform()->setPosition({4.0f, -1.0f, 0.0f}); }},
        {"the top turned", [&] { top->transform()->setLocalEulerAngles({0.0f, 0.0f, 90.0f}); }},
        {"the top grew", [&] { top->transform()->setLocalScale({2.0f, 3.0f, 1.0f}); }},
        {"the middle moved", [&] { middle->transform()->setLocalPosition({0.0f, 5.0f, 0.0f}); }},
        {"the middle turned by quaternion", [&] { middle->transform()->setLocalRotation(Quaternion::Euler({0, 0, 45})); }},
        {"the top was translated", [&] { top->transform()->Translate({1.0f, 1.0f, 0.0f}); }},
        {"the middle went under another parent", [&] { middle->transform()->SetParent(other->transform(), false); }},
        {"the new parent moved", [&] { other->transform()->setPosition({10.0f, 0.0f, 0.0f}); }},
        {"the middle came back keeping its place", [&] { middle->transform()->SetParent(top->transform()); }},
        {"the old parent moved (no longer above)", [&] { other->transform()->setPosition({0.0f, 0.0f, 0.0f}); }},
        {"the top was detached from its children", [&] { top->transform()->DetachChildren(); }},
        {"the top moved once more", [&] { top->transform()->setPosition({-8.0f, 2.0f, 0.0f}); }},
    };
    expectWorldIsFresh(t, "at first");
    for (const Change& change : changes) {
        // Asked before and after, so a kept value exists to go stale.
        (void)t->position();
        (void)middle->transform()->position();
        change.apply();
        expectWorldIsFresh(t, change.name);
        expectWorldIsFresh(middle->transform(), change.name);
    }
    // A world value set on the leaf lands where asked, whatever was kept.
    t->setPosition({1.0f, 1.0f, 0.0f});
    expectNear(t->position(), {1.0f, 1.0f, 0.0f});
}

TEST_F(TransformTest, EulerAnglesAreKeptAsSet) {
    GameObject* go = GameObject::Create("spinner");
    // 360 and 0 degrees are the same rotation, so this value survives only if the angles are kept
    // apart from the quaternion.
    go->transform()->setLocalEulerAngles({0.0f, 0.0f, 360.0f});
    EXPECT_FLOAT_EQ(go->transform()->localEulerAngles().z, 360.0f) << "a full turn is not reduced";
    go->transform()->Rotate({0.0f, 0.0f, 45.0f});
    EXPECT_FLOAT_EQ(go->transform()->localEulerAngles().z, 405.0f);
    // The rotation itself knows no full turns, so 405 comes back as 45.
    EXPECT_NEAR(go->transform()->rotation().eulerAngles().z, 45.0f, 1e-3f);
}

} // namespace

TEST(LogTest, TheTerminalEchoShowsColourTagsOfKnownColours) {
    struct Case {
        const char* logged;
        const char* echoed;
    };
    // Orange is not among the eight basic terminal colours, so its expected code picks one from
    // the 256-colour palette. The last text is no complete tag, lacking the closing bracket, and
    // stays as written.
    const std::vector<Case> cases = {
        {"<color=red>abc</color>", "\x1b[31mabc\x1b[0m"},
        {"<color=orange>o</color> and <color=blue>b</color>", "\x1b[38;5;208mo\x1b[0m and \x1b[34mb\x1b[0m"},
        // An unknown colour, and a closing tag with nothing opened, stay as written.
        {"<color=#ff0000>x</color>", "<color=#ff0000>x</color>"},
        {"plain </color> text", "plain </color> text"},
        // A tag left open does not colour the lines after it.
        {"<color=green>open", "\x1b[32mopen\x1b[0m"},
        {"<color=red", "<color=red"},
    };
    for (const Case& c : cases) EXPECT_EQ(Log::ForTerminal(c.logged), c.echoed) << c.logged;
}
