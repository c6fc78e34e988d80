// Resetting the level tuning documents from the game: 59 whole documents
// 00002 to 00060 with exactly the three starting values, level 1 untouched,
// written only for an administrator the store itself lists.

#include "backend/FirestoreLevelInitializer.h"

#include "backend/AdminManager.h"
#include "backend/BackendTest.h"
#include "backend/LevelTuningSeed.h"
#include "platform/core/GameObject.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using Ostrel::Admin::AdminManagerEvents;
using Ostrel::Platform::FieldMap;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::LogType;
using Ostrel::Platform::StoreCaller;
using Ostrel::Testing::BackendTest;
using Ostrel::Testing::EventSpy;

namespace {

// These values differ from the seed in every shared field, so a write to level 1 could not go
// unnoticed.
const FieldMap kLevelOne{{"mC", 30}, {"lD", 1}, {"dS", 40}, {"cC", 19}};
// "cC" is not among the seeded fields. A write that merged into the document would keep it, while
// replacing the whole document drops it, which is how the first test tells the two apart.
const FieldMap kLevelTwo{{"mC", 18}, {"lD", 3}, {"dS", 80}, {"cC", 25}};

class LevelSeederTest : public BackendTest {
protected:
    LevelSeederTest() : admin(AdminManagerEvents::OnIsSignedInAdmin) {
        // The sign-in comes first because the id it returns is what the administrator list is
        // later filled with.
        player = signIn();
        put("levels/00001", kLevelOne);
        put("levels/00002", kLevelTwo);
    }
    // Every stored "levels" document by id.
    std::map<std::string, FieldMap> levels() {
        // The read goes through the operator and not the signed-in player, so what it returns does
        // not hang on the player's rights. The result may be read only after the store is idle and
        // the main thread has been drained, since the answer is delivered there.
        auto task = sqlite->Query(StoreCaller::Operator(), "levels");
        EXPECT_TRUE(sqlite->WaitForIdle(kBound));
        Ostrel::Platform::MainThread::Drain();
        std::map<std::string, FieldMap> out;
        for (const auto& doc : task.Result().Documents()) out[doc.Id()] = doc.ToDictionary();
        return out;
    }
    // Adding the component is the whole trigger; nothing else is called. The ten frames let the
    // writes and their answers come through before a test reads the store.
    void run() {
        GameObject::Create("FirestoreLevelInitializer")->AddComponent<FirestoreLevelInitializer>();
        frames(10);
    }

    std::string player;
    EventSpy<AdminManagerEvents::GameIsSignedInAdmin> admin;
};

TEST_F(LevelSeederTest, AnAdministratorResetsLevelsTwoToSixtyWhole) {
    // This document is the store's own administrator list, with the player's id as both key and
    // value. It is needed besides the game's answer below: either one alone changes nothing.
    put("gameupdates/admin", {{player, player}});
    admin.answerWith([] { return true; });
    run();

    auto stored = levels();
    // The 59 written levels, 2 to 60, plus the untouched level 1 make 60.
    EXPECT_EQ(stored.size(), 60u);
    EXPECT_EQ(stored["00001"], kLevelOne);
    for (int level = 2; level <= 60; ++level) {
        const std::string id = DataBaseManager::LevelDocumentName(level);
        // The maps are compared whole, so a leftover or additional field fails as surely as a
        // wrong value.
        EXPECT_EQ(stored[id], (FieldMap{{"dS", 50}, {"mC", 25}, {"lD", 0}})) << id; // "cC" is gone
        EXPECT_EQ(log.count(LogType::Info, "Successfully created/updated document: " + id), 1) << id;
    }
    EXPECT_FALSE(stored.contains("00061"));
    EXPECT_EQ(log.count(LogType::Error), 0);
}

TEST_F(LevelSeederTest, NobodyButAStoreListedAdministratorChangesALevel) {
    struct Case {
        const char* what;
        bool gameSaysAdmin;
        const char* logged;
        LogType type;
        int times;
    };
    // In the first case the component gives up before any write, hence a single warning. In the
    // second it tries every level and the store refuses each one, so 60 - 1 = 59 errors are
    // logged.
    const std::vector<Case> cases = {
        {"the game does not know an administrator", false,
         "The level tuning documents are reset only for a signed-in administrator", LogType::Warning, 1},
        // The store keeps its own list: the game's word is not enough.
        {"the store does not list the player", true, "permission-denied: only administrators may write configuration",
         LogType::Error, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        admin.answerWith([&c] { return c.gameSaysAdmin; });
        run();
        EXPECT_EQ(log.count(c.type, c.logged), c.times);
        // This line names a document, so it appears once, for level 2, and not at all when the
        // component stopped before writing.
        EXPECT_EQ(log.count(LogType::Error, "Error creating/updating document 00002: permission-denied"),
                  c.gameSaysAdmin ? 1 : 0);
        auto stored = levels();
        EXPECT_EQ(stored.size(), 2u);
        EXPECT_EQ(stored["00001"], kLevelOne);
        EXPECT_EQ(stored["00002"], kLevelTwo);
    }
}

TEST_F(LevelSeederTest, AMissingBackendIsAnErrorAndNothingIsWritten) {
    Ostrel::Testing::TempFolder scratch("ostrel-backend-seed");
    // Only the default backend is replaced, by one whose data folder would lie below a regular
    // file. The levels are still read through the fixture's own store.
    Ostrel::Platform::CloudBackend::SetDefault(std::make_unique<Ostrel::Platform::CloudBackend>(
        Ostrel::Platform::CloudBackend::Options{scratch.write("a-file", "x") / "data", "", store}));
    admin.answerWith([] { return true; });
    run();
    EXPECT_EQ(log.count(LogType::Error, "Failed to initialize the cloud backend: UnavailableOther"), 1);
    // The backend is checked before the administrator question, so a missing backend means the
    // question is never asked.
    EXPECT_EQ(admin.count(), 0u);
    EXPECT_EQ(levels().size(), 2u);
}

} // namespace
