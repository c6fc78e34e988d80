#pragma once
// What every fuzz target shares. A target writes only into Scratch(): a
// fresh folder under the system's temporary folder (TMPDIR), made for this
// process and removed at a normal exit; fuzz/run points TMPDIR into its own
// run folder, so nothing stays behind a crash or a time limit either. Log
// messages are kept off the output from the start (libFuzzer's own report is
// what matters), and a failed check aborts with its reason, so libFuzzer
// keeps the input as a crash.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Ostrel::Fuzz {

// The process's own temporary folder, made on first use.
const std::filesystem::path& Scratch();
// Removes everything inside Scratch(), keeping the folder.
void ClearScratch();
// Writes `text` to Scratch()/name, whole.
std::filesystem::path WriteScratch(std::string_view name, std::string_view text);
// Scratch() emptied, then `text` written as its only file.
std::filesystem::path OnlyScratchFile(std::string_view name, std::string_view text);
// The fuzzer's bytes as text.
inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}
// Prints what went wrong, with the input's text, and aborts.
[[noreturn]] void Fail(std::string_view what, std::string_view input = {});
inline void Expect(bool ok, std::string_view what, std::string_view input = {}) {
    if (!ok) Fail(what, input);
}

} // namespace Ostrel::Fuzz
