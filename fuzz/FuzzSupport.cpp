/*
 * Gives fuzz targets one temporary folder per process and a way to stop on a failed check. The
 * folder is made when Scratch() is first called, and the writing and clearing functions reach it
 * through that call. A write that fails ends in Fail(), like a failed check.
 */
#include "FuzzSupport.h"

#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace Ostrel::Fuzz {

namespace {

std::filesystem::path MakeScratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ostrel-fuzz-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so afterwards pattern holds the real folder's name.
    if (!::mkdtemp(pattern.data())) {
        std::perror("ostrel fuzz: cannot make a temporary folder");
        std::abort();
    }
    return pattern;
}

// Every target's log messages stay off the output from the start.
const bool quiet = [] {
    Platform::Log::SetEcho(false);
    return true;
}();

} // namespace

const std::filesystem::path& Scratch() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path made = MakeScratch();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Scratch(), ec);
        });
        return made;
    }();
    return folder;
}

void ClearScratch() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Scratch(), ec)) {
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

std::filesystem::path WriteScratch(std::string_view name, std::string_view text) {
    const std::filesystem::path file = Scratch() / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so the test below also catches bytes that could not be written
    // out.
    out.close();
    if (!out) Fail("cannot write " + file.string());
    return file;
}

std::filesystem::path OnlyScratchFile(std::string_view name, std::string_view text) {
    ClearScratch();
    return WriteScratch(name, text);
}

void Fail(std::string_view what, std::string_view input) {
    // A string_view need not end in a zero byte, so the precision bounds the read.
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    if (!input.empty()) std::fprintf(stderr, "input: %.*s\n", static_cast<int>(input.size()), input.data());
    std::abort();
}

} // namespace Ostrel::Fuzz
