// A damaged store file: a clear error in the log, the file kept aside byte
// for byte, and a fresh store that works and gets the defaults.

#include "CloudTestSupport.h"

#include <sqlite3.h>

#include <filesystem>

namespace Ostrel::Testing {
namespace {

class StoreCorruptionTest : public StoreTest {
public:
    std::filesystem::path storeFile() const { return folder.path() / SqliteDocumentStore::FileName; }

    void close() {
        if (backend) backend->WaitForIdle(storeBound);
        MainThread::Drain();
        db.reset();
        backend.reset();
    }

    // A store with enough documents to span many pages, closed (so the whole
    // store is in the main file).
    void makeFullStore() {
        open();
        std::vector<Task<void>> writes;
        for (int i = 0; i < 400; ++i) {
            writes.push_back(backend->Write(StoreCaller::Operator(),
                                            DocumentWrite{WriteKind::Set, "levels/" + std::to_string(10000 + i),
                                                          {{"mC", i}, {"pad", std::string(200, 'p')}}, false}));
        }
        for (const auto& w : writes) ASSERT_TRUE(settle(*backend, w) && w.IsSucceeded());
        close();
    }
};

struct Damage {
    const char* what;
    std::function<void(StoreCorruptionTest&, const std::filesystem::path&)> make;
};

TEST_F(StoreCorruptionTest, a_damaged_store_file_is_logged_kept_aside_and_replaced_by_a_fresh_seeded_store) {
    const std::vector<Damage> damages = {
        {"bytes that are no database",
         [](StoreCorruptionTest&, const std::filesystem::path& file) {
             std::string junk;
             while (junk.size() < 8192) junk += "this is not a database at all; ";
             TempFolder::WriteFile(file, junk);
         }},
        {"another program's database",
         [](StoreCorruptionTest&, const std::filesystem::path& file) {
             sqlite3* other = nullptr;
             sqlite3_open(file.c_str(), &other);
             sqlite3_exec(other, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('keep me');", nullptr, nullptr, nullptr);
             sqlite3_close(other);
         }},
        {"a store with damaged pages",
         [](StoreCorruptionTest& test, const std::filesystem::path& file) {
             test.makeFullStore();
             std::string bytes = TempFolder::ReadFile(file);
             ASSERT_GT(bytes.size(), 8 * 4096u);
             for (std::size_t i = 4096; i < bytes.size(); i += 3) bytes[i] = static_cast<char>(0xA5);
             TempFolder::WriteFile(file, bytes);
         }},
        {"a truncated store",
         [](StoreCorruptionTest& test, const std::filesystem::path& file) {
             test.makeFullStore();
             std::string bytes = TempFolder::ReadFile(file);
             TempFolder::WriteFile(file, bytes.substr(0, bytes.size() / 2));
         }},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        // No store may be open while the file is damaged: it would write back.
        close();
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) std::filesystem::remove_all(entry.path());
        damage.make(*this, storeFile());
        ASSERT_FALSE(backend);
        const std::string damagedBytes = TempFolder::ReadFile(storeFile());
        log.clear();

        open();
        auto seeded = backend->SeedMissing({{"levels/00001", {{"mC", 25}}}});
        ASSERT_TRUE(settle(*backend, seeded));

        EXPECT_EQ(log.count(LogType::Error, "is damaged"), 1) << "no clear error was logged";
        auto aside = folder.names("store.sqlite3.damaged-");
        std::erase_if(aside, [](const std::string& name) { return name.ends_with("-wal"); });
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(TempFolder::ReadFile(folder.path() / aside[0]), damagedBytes) << "the damaged file was not kept as it was";
        EXPECT_EQ(log.count(LogType::Error, aside[0]), 1) << "the log does not say where the file went";

        EXPECT_TRUE(seeded.IsSucceeded()) << seeded.Error();
        EXPECT_EQ(peek("levels/00001").ToDictionary(), (FieldMap{{"mC", 25}}));
        const auto& write = await(db->Document("users/" + userId + "/general/general").MergeAsync({{"coin", 2000}}));
        EXPECT_TRUE(write.IsSucceeded()) << write.Error();

        // The fresh store is sound: it opens again without complaint.
        log.clear();
        reopen();
        EXPECT_TRUE(peek("users/" + userId + "/general/general").Exists());
        EXPECT_EQ(log.count(LogType::Error), 0);
    }
}

TEST_F(StoreCorruptionTest, one_unreadable_document_fails_its_reads_and_leaves_the_rest_usable) {
    put("users/" + userId + "/general/general", {{"coin", 1}});
    put("users/" + userId + "/spin/spin", {{"uskc", 1}});
    close();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(storeFile().c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "UPDATE documents SET fields = '{\"coin\":5}' WHERE id = 'general'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    log.clear();
    open();

    const auto& bad = await(db->Document("users/" + userId + "/general/general").GetSnapshotAsync());
    ASSERT_TRUE(bad.IsFaulted());
    EXPECT_EQ(bad.Error().rfind("data-loss: ", 0), 0u) << bad.Error();
    EXPECT_EQ(log.count(LogType::Error, "unreadable"), 1);
    const auto& good = await(db->Document("users/" + userId + "/spin/spin").GetSnapshotAsync());
    EXPECT_TRUE(good.IsSucceeded() && good.Result().Exists()) << good.Error();
    EXPECT_TRUE(folder.names("store.sqlite3.damaged").empty());
    // Writing the document whole repairs it.
    ASSERT_TRUE(await(db->Document("users/" + userId + "/general/general").SetAsync({{"coin", 7}})).IsSucceeded());
    EXPECT_TRUE(await(db->Document("users/" + userId + "/general/general").GetSnapshotAsync()).IsSucceeded());
}

} // namespace
} // namespace Ostrel::Testing
