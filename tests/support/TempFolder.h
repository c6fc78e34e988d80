#pragma once
// TempFolder: a fresh folder of its own for one test (never the player's real
// data folder), removed with everything in it when the test ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace Ostrel::Testing {

class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "ostrel-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a test folder";
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // A test may have taken the write bit away; put it back to clean up.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    std::filesystem::path write(std::string_view name, std::string_view text) const {
        auto file = path_ / name;
        WriteFile(file, text);
        return file;
    }

    // Names in the folder, sorted; or only those that start with `prefix`.
    std::vector<std::string> names(std::string_view prefix = {}) const {
        std::vector<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            std::string name = entry.path().filename();
            if (name.starts_with(prefix)) result.push_back(name);
        }
        std::sort(result.begin(), result.end());
        return result;
    }

    static void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string ReadFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path path_;
};

} // namespace Ostrel::Testing
