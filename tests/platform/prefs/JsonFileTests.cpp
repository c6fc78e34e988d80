// Bounded JSON files: the nesting and size limits, and the paths that are no
// regular file.

#include "platform/prefs/JsonFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

using namespace Ostrel::Platform;
using Ostrel::Testing::TempFolder;

namespace {

std::string nestedArrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

std::string nestedObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{\"a\":";
    text += "1";
    return text + std::string(depth, '}');
}

// A valid object of exactly `size` bytes.
std::string objectOfSize(std::size_t size) {
    const std::string frame = "{\"pad\":\"\"}";
    return "{\"pad\":\"" + std::string(size - frame.size(), 'x') + "\"}";
}

// Pins the stack overflow of the recursive document code on tens of
// thousands of brackets: past kMaxDepth the text is refused before any of
// that depth is built; the limit itself still parses.
TEST(JsonFileTest, NestingUpToTheLimitParsesAndOneLevelMoreIsRefused) {
    struct Case {
        const char* name;
        std::string text;
        bool parses;
    };
    const Case cases[] = {
        {"arrays at the limit", nestedArrays(JsonFile::kMaxDepth), true},
        {"objects at the limit", nestedObjects(JsonFile::kMaxDepth), true},
        {"arrays one deeper", nestedArrays(JsonFile::kMaxDepth + 1), false},
        {"objects one deeper", nestedObjects(JsonFile::kMaxDepth + 1), false},
        {"80 KB of brackets", nestedArrays(40000), false},
        {"brackets never closed", std::string(100000, '['), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto value = JsonFile::Parse(c.text, 1024 * 1024, error);
        EXPECT_EQ(value.has_value(), c.parses) << error;
        if (!c.parses) {
            EXPECT_EQ(error, "nested deeper than 64 levels");
        }
    }
}

// Pins edited files that were read and parsed whole however large they were.
TEST(JsonFileTest, TextUpToTheSizeLimitParsesAndOneByteMoreIsRefused) {
    std::string error;
    EXPECT_TRUE(JsonFile::Parse(objectOfSize(1024), 1024, error)) << error;
    EXPECT_FALSE(JsonFile::Parse(objectOfSize(1025), 1024, error));
    EXPECT_EQ(error, "larger than 1 KiB (1025 bytes)");
    EXPECT_FALSE(JsonFile::Parse("{\"a\": ", 1024, error));
    EXPECT_EQ(error.rfind("not valid JSON (", 0), 0u) << error;
}

TEST(JsonFileTest, AFileIsReadOnlyWhenItIsARegularFileWithinItsLimit) {
    TempFolder folder{"ostrel-json"};
    folder.write("fits.json", objectOfSize(2048));
    folder.write("large.json", objectOfSize(2049));
    folder.write("deep.json", nestedArrays(65));
    std::filesystem::create_directory(folder / "folder.json");
    ASSERT_EQ(::mkfifo((folder / "pipe.json").c_str(), 0600), 0);
    struct Case {
        std::filesystem::path file;
        JsonFile::Status status;
        const char* error;
    };
    const Case cases[] = {
        {folder / "fits.json", JsonFile::Status::Parsed, ""},
        {folder / "absent.json", JsonFile::Status::Missing, ""},
        {folder / "large.json", JsonFile::Status::Unreadable, "larger than 2 KiB (2049 bytes)"},
        {folder / "deep.json", JsonFile::Status::Malformed, "nested deeper than 64 levels"},
        {folder / "folder.json", JsonFile::Status::Unreadable, "not a regular file (a folder)"},
        // A device reads without end: /dev/zero would fill memory.
        {"/dev/zero", JsonFile::Status::Unreadable, "not a regular file (a device)"},
        // Opening a pipe nobody writes to must not wait for ever.
        {folder / "pipe.json", JsonFile::Status::Unreadable, "not a regular file (a pipe)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        JsonFile::Result read = JsonFile::Read(c.file, 2048);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.error, c.error);
    }
    EXPECT_EQ(JsonFile::Read(folder / "deep.json", 2048).bytes, nestedArrays(65)); // kept for the caller's copy
}

} // namespace
