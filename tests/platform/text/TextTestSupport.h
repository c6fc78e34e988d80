#pragma once
// Small fixtures of the text tests: a folder of string tables written for
// one test, and environment variables set for one test.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>

namespace Ostrel::Testing {

using Environment = std::map<std::string, std::optional<std::string>>;

// A fresh folder under the system's temporary folder, removed afterwards.
class TableFolder {
public:
    TableFolder() {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() / ("ostrel-strings-" + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~TableFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TableFolder(const TableFolder&) = delete;
    TableFolder& operator=(const TableFolder&) = delete;

    void write(const std::string& file, const std::string& text) const {
        std::ofstream(path_ / file, std::ios::binary) << text;
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Sets (or, with nullopt, clears) environment variables; puts them back.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(Environment values) {
        for (auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            apply(name, value);
        }
    }
    ~ScopedEnvironment() {
        for (auto& [name, value] : saved_) apply(name, value);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    static void apply(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

} // namespace Ostrel::Testing
