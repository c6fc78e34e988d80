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
    std::string errors() const {
        std::string text;
        for (const auto& message : log.messages()) {
            if (message.type == LogType::Error) text += "\n" + message.text;
        }
        return text;
    }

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
        writeMany("levels", 10000, 400, [](int i) { return FieldMap{{"mC", i}, {"pad", std::string(200, 'p')}}; });
        close();
    }

    // count documents <collection>/<first + i>, with the fields of each.
    void writeMany(const std::string& collection, int first, int count, const std::function<FieldMap(int)>& fields) {
        std::vector<Task<void>> writes;
        for (int i = 0; i < count; ++i) {
            writes.push_back(backend->Write(StoreCaller::Operator(),
                                            DocumentWrite{WriteKind::Set, collection + "/" + std::to_string(first + i), fields(i), false}));
        }
        for (const auto& w : writes) ASSERT_TRUE(settle(*backend, w) && w.IsSucceeded());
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

// Pins: one garbled page of old play records failed the integrity check and
// the whole store was replaced, so the player restarted at 2,000 coins and
// level 1 although their record still read from the set-aside file.
TEST_F(StoreCorruptionTest, a_garbled_page_of_old_play_records_costs_only_the_documents_on_it) {
    const std::string general = "users/" + userId + "/general/general";
    put(general, {{"coin", 5310}, {"uml", 12}});
    put("users/" + userId + "/booster/booster", {{"ubc", 4}});
    writeMany("games", 100000, 600, [&](int) { return FieldMap{{"userID", userId}, {"pad", std::string(200, 'g')}}; });
    close();
    const int stored = countRows(storeFile(), "SELECT count(*) FROM documents");

    // The play records come first in key order ("games" < "users"), so the
    // third and sixth leaves hold nothing but play records; between them
    // stand good pages that only a lookup around the damage reaches.
    auto leaves = documentLeaves(storeFile());
    ASSERT_GT(leaves.size(), 10u);
    garblePages(storeFile(), {leaves[2].number, leaves[5].number});
    const int lost = leaves[2].documents + leaves[5].documents;
    const std::string damagedBytes = TempFolder::ReadFile(storeFile());
    log.clear();

    open();
    auto seeded = backend->SeedMissing({{"levels/00001", {{"mC", 25}}}});
    ASSERT_TRUE(settle(*backend, seeded));
    const auto& record = await(db->Document(general).GetSnapshotAsync());
    ASSERT_TRUE(record.IsSucceeded()) << record.Error();
    EXPECT_EQ(record.Result().ToDictionary(), (FieldMap{{"coin", 5310}, {"uml", 12}})) << "the player's record was lost";
    EXPECT_TRUE(peek("users/" + userId + "/booster/booster").Exists());
    EXPECT_TRUE(peek("levels/00001").Exists()) << "the defaults are seeded after the salvage";

    EXPECT_EQ(log.count(LogType::Error, "is damaged"), 1);
    EXPECT_EQ(log.count(LogType::Error, "with the " + std::to_string(stored - lost) + " documents that could still be read"), 1)
        << "only the documents on the garbled pages may be lost: " << errors();
    EXPECT_EQ(log.count(LogType::Error, "lost: the documents on damaged pages between games/"), 1);
    auto aside = folder.names("store.sqlite3.damaged-");
    ASSERT_EQ(aside.size(), 1u) << "the damaged file is kept, alone";
    EXPECT_EQ(TempFolder::ReadFile(folder.path() / aside[0]), damagedBytes);

    close();
    EXPECT_EQ(countRows(storeFile(), "SELECT count(*) FROM documents WHERE collection = 'games'"), 600 - lost);
}

// Pins: one document that could not be decoded failed every read of it, so
// the game showed "We could not reach our servers" at every start, for good.
TEST_F(StoreCorruptionTest, an_undecodable_document_is_quarantined_logged_and_read_as_missing) {
    const std::string general = "users/" + userId + "/general/general";
    put(general, {{"coin", 1}});
    put("users/" + userId + "/spin/spin", {{"uskc", 1}});
    close();
    ASSERT_TRUE(runSql(storeFile(), "UPDATE documents SET fields = '{\"coin\":5}' WHERE id = 'general'"));
    log.clear();
    open();

    const auto& group = await(db->Collection("users/" + userId + "/general").GetSnapshotAsync());
    ASSERT_TRUE(group.IsSucceeded()) << group.Error();
    EXPECT_TRUE(group.Result().Documents().empty());
    const auto& bad = await(db->Document(general).GetSnapshotAsync());
    ASSERT_TRUE(bad.IsSucceeded()) << bad.Error();
    EXPECT_FALSE(bad.Result().Exists());
    EXPECT_EQ(log.count(LogType::Error, "moved to the quarantine"), 1) << "logged once, when it was moved";
    const auto& good = await(db->Document("users/" + userId + "/spin/spin").GetSnapshotAsync());
    EXPECT_TRUE(good.IsSucceeded() && good.Result().Exists()) << good.Error();
    EXPECT_TRUE(folder.names("store.sqlite3.damaged").empty()) << "one document is no damaged file";

    // The game writes its defaults where the document was.
    ASSERT_TRUE(await(db->Document(general).MergeAsync({{"coin", 2000}})).IsSucceeded());
    EXPECT_EQ(peek(general).ToDictionary(), (FieldMap{{"coin", 2000}}));
    close();
    EXPECT_EQ(countRows(storeFile(), "SELECT count(*) FROM quarantine WHERE id = 'general' AND fields = '{\"coin\":5}'"), 1)
        << "the undecodable document is kept";
}

} // namespace
} // namespace Ostrel::Testing
