/*
 * Runs the level tool's commands: Run picks one by its first argument, checks the rest and hands
 * over to a method whose int it returns. In the methods below 0 means done and 1 a refusal or
 * failure, while a wrong call gives 2 from usageError. Validate and Seed share loadChecked, which
 * gathers the faults of a whole folder. The commands that write build the full text in memory,
 * refuse on any fault they find, and only then pass it to writeWhole, so a refusal leaves the
 * files untouched.
 */
#include "LevelTool.h"

#include "LevelChecks.h"

#include "board/LevelSO.h"
#include "platform/cloud/StoreSeed.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/PathText.h"
#include "platform/prefs/JsonFile.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

using nlohmann::json;
using Ostrel::Platform::JsonFile;
using Ostrel::Platform::ObjectTemplates;
using Ostrel::Platform::PathText;
using Ostrel::Platform::StoreSeed;

namespace {

constexpr const char* usage =
    "usage: ostrel-levels COMMAND ARGUMENTS\n"
    "\n"
    "commands:\n"
    "  new FILE LEVEL [WIDTH HEIGHT]   a fresh level file (9 x 9 unless given), all holes\n"
    "  validate [DIR]                  check every level file of DIR (default: assets/levels)\n"
    "  toggle-color FILE INDEX on|off  colour slot INDEX (0 to 5) on or off (\"EmptyDot\")\n"
    "  verify [DIR] [--seeds N] [--level K] [--jobs J]\n"
    "                                  play every level of DIR (default: assets/levels) on\n"
    "                                  seeds 1 to N (default 8) with the headless player, J\n"
    "                                  plays at once (default: the machine's cores); fails\n"
    "                                  below a level's verifyMinWinRate or on a turn that\n"
    "                                  never ends\n"
    "  seed [DIR [STORE]]              write the \"levels\" document of each level file of DIR\n"
    "                                  into STORE (default: assets/levels into\n"
    "                                  assets/config/store/levels.json)\n";

// Slot i of the colour set holds the colour of DotType i when on.
const char* const kSlotColours[LevelSO::kColorDotCount] = {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"};

// Returns the exit code for a wrong call, so that Run can report and leave in one statement.
int usageError(std::ostream& err, const std::string& message) {
    err << "ostrel-levels: " << message << "\n\n" << usage;
    return 2;
}

// The whole text must be a number: "12x", " 5", "+5", an empty text and one too large for an int
// all fail. "-3" passes, so callers test the range themselves. `value` may have changed even when
// this returns false.
bool parseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && at == end;
}

// Writes the text beside the file first, then moves it over: a failed write
// leaves the old file as it was.
bool writeWhole(const std::filesystem::path& file, const std::string& text, std::ostream& err) {
    // "levels.json" is first written as "levels.json.tmp" in the same folder, so the rename does
    // not have to cross file systems.
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        // The inner block closes the stream before the rename below. Binary mode keeps line ends
        // as they are on every platform.
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream << text;
        // Pushes out what is still buffered, so that a full disk shows in the test below and not
        // unseen in the destructor.
        stream.flush();
        if (!stream) {
            err << "ostrel-levels: " << file.string() << ": cannot be written\n";
            std::error_code ec;
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        err << "ostrel-levels: " << file.string() << ": cannot be replaced: " << ec.message() << "\n";
        // Comes after the message, because it reuses `ec` and would overwrite the reason for the
        // failed rename.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

// Every level file of the folder loaded and checked; faults as
// "file: field: problem" lines.
std::vector<std::shared_ptr<LevelSO>> loadChecked(const std::filesystem::path& folder,
                                                  std::vector<std::string>& faults) {
    // Adds its own faults for the files it rejects, so `faults` holds both kinds when this method
    // returns.
    auto levels = LevelSO::LoadAll(folder, &faults);
    // LoadAll leaves out what it rejects; the checks run on the rest by file.
    std::map<int, std::filesystem::path> files;
    // With an error code, a folder that cannot be opened yields no entries here instead of
    // throwing.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // No error text is asked for: LoadAll has already reported the files that fail.
        auto level = LevelSO::Load(entry.path(), nullptr);
        // emplace keeps the first file found for a level number, so a second file with the same
        // number does not replace it.
        if (level) files.emplace(level->level, entry.path());
    }
    for (const auto& level : levels) {
        // Falls back to the folder's name when no file is known for the level.
        const std::string name = files.count(level->level) ? PathText::Short(files[level->level]) : PathText::Short(folder);
        for (const std::string& fault : LevelChecks::Check(*level)) faults.push_back(name + ": " + fault);
    }
    // Only when there are no faults either: a folder of broken files does hold level files, and
    // their own faults tell more.
    if (levels.empty() && faults.empty()) faults.push_back(PathText::Short(folder) + ": holds no level file");
    return levels;
}

} // namespace

// Level 7 becomes "00007". The zeros make the text order of ids match the number order up to
// 99999, which Seed's sorted output relies on. The buffer has room for any int, sign included.
std::string LevelTool::DocumentId(int level) {
    char name[16];
    std::snprintf(name, sizeof name, "%05d", level);
    return name;
}

int LevelTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return usageError(err, "no command");
    const std::string& command = args[0];
    // The number of arguments after the command, so args[count] is the last one.
    const std::size_t count = args.size() - 1;
    if (command == "new") {
        int level = 0, width = 9, height = 9;
        // The count is tested first; only then is it certain that args[2], and for four arguments
        // args[3] and args[4], exist.
        if ((count != 2 && count != 4) || !parseInt(args[2], level) ||
            (count == 4 && (!parseInt(args[3], width) || !parseInt(args[4], height))))
            return usageError(err, "new takes FILE LEVEL [WIDTH HEIGHT]");
        return New(args[1], level, width, height, out, err);
    }
    if (command == "validate") {
        if (count > 1) return usageError(err, "validate takes at most one folder");
        return Validate(count == 1 ? std::filesystem::path(args[1]) : std::filesystem::path("assets/levels"), out, err);
    }
    if (command == "toggle-color") {
        int index = 0;
        if (count != 3 || !parseInt(args[2], index) || (args[3] != "on" && args[3] != "off"))
            return usageError(err, "toggle-color takes FILE INDEX on|off");
        return ToggleColor(args[1], index, args[3] == "on", out, err);
    }
    if (command == "seed") {
        if (count > 2) return usageError(err, "seed takes at most a folder and a store file");
        const std::filesystem::path folder = count >= 1 ? args[1] : "assets/levels";
        const std::filesystem::path store = count == 2 ? args[2] : "assets/config/store/levels.json";
        return Seed(folder, store, out, err);
    }
    if (command == "verify") {
        std::filesystem::path folder = "assets/levels";
        // hardware_concurrency may return 0 when the number of cores is unknown, so at least one
        // job is set. `only` stays 0 without --level, a value the option itself refuses.
        int seeds = 8, only = 0, jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        bool hasFolder = false;
        for (std::size_t i = 1; i < args.size(); ++i) {
            // Points at the variable the option sets, or is null for any other word. The first
            // such word without a leading "--" is the folder; a second one, or an unknown option,
            // is a wrong call.
            int* target = args[i] == "--seeds" ? &seeds : args[i] == "--level" ? &only : args[i] == "--jobs" ? &jobs : nullptr;
            if (target) {
                if (i + 1 >= args.size() || !parseInt(args[i + 1], *target) || *target < 1)
                    return usageError(err, args[i] + " needs a whole number above 0");
                // Steps over the option's value, which would otherwise be taken for the folder.
                ++i;
            } else if (!hasFolder && args[i].rfind("--", 0) != 0) {
                folder = args[i];
                hasFolder = true;
            } else {
                return usageError(err, "verify takes [DIR] [--seeds N] [--level K] [--jobs J]");
            }
        }
        return Verify(folder, seeds, only, jobs, out, err);
    }
    if (command == "play") {
        std::uint64_t seed = 0;
        int parsed = 0;
        // A negative seed is refused before the cast below, which would turn -1 into the largest
        // unsigned number.
        if (count != 2 || !parseInt(args[2], parsed) || parsed < 0) return usageError(err, "play takes FILE SEED");
        seed = static_cast<std::uint64_t>(parsed);
        return PlayOne(args[1], seed, out, err);
    }
    if (command == "help" || command == "--help") {
        out << usage;
        return 0;
    }
    return usageError(err, "unknown command \"" + command + "\"");
}

// Starts with all six colours on. Sizes and level number are not tested here but by parsing the
// finished text, before any file exists.
int LevelTool::New(const std::filesystem::path& file, int level, int width, int height, std::ostream& out,
                   std::ostream& err) {
    // Never overwrites a level: an existing file must be moved or removed by hand first.
    if (std::filesystem::exists(file)) {
        err << "ostrel-levels: " << file.string() << ": exists already; nothing written\n";
        return 1;
    }
    LevelSO asset;
    asset.level = level;
    asset.width = width;
    for (int i = 0; i < LevelSO::kColorDotCount; ++i) asset.colorDots[static_cast<std::size_t>(i)] = ObjectTemplates::Get(kSlotColours[i]);
    // SaveLevel adds nine records a column; a taller level gets more passes.
    // The height is set after them, so no pass aligns a column still short.
    for (int passes = 0; passes * 9 < std::max(height, 1); ++passes) asset.SaveLevel();
    // A height of 12 has had two passes by now, 18 records a column, because 9 is below 12 and 18
    // is not. AlignDots then works with the real height.
    asset.height = height;
    asset.AlignDots();
    const std::string text = asset.ToJson();
    std::string error;
    // Reads the text back as a level, so one that the loader refuses is never written.
    if (!LevelSO::Parse(text, file.string(), &error)) {
        err << "ostrel-levels: " << error << "\n";
        return 1;
    }
    if (!writeWhole(file, text, err)) return 1;
    out << file.string() << ": level " << level << ", " << width << " x " << height << "\n";
    return 0;
}

// Prints every fault, not just the first, so one run shows all there is to mend. An empty folder
// fails too, since loadChecked counts it as a fault.
int LevelTool::Validate(const std::filesystem::path& folder, std::ostream& out, std::ostream& err) {
    std::vector<std::string> faults;
    const auto levels = loadChecked(folder, faults);
    for (const std::string& fault : faults) err << fault << "\n";
    if (!faults.empty()) {
        err << "ostrel-levels: " << faults.size() << " fault(s) in " << folder.string() << "\n";
        return 1;
    }
    out << folder.string() << ": " << levels.size() << " level(s), all sound\n";
    return 0;
}

int LevelTool::ToggleColor(const std::filesystem::path& file, int index, bool isEnabled, std::ostream& out,
                           std::ostream& err) {
    std::string error;
    auto asset = LevelSO::Load(file, &error);
    if (!asset) {
        err << "ostrel-levels: " << error << "\n";
        return 1;
    }
    // Must come before the index is used on the slots and on the colour names.
    if (index < 0 || index >= LevelSO::kColorDotCount) {
        err << "ostrel-levels: " << file.string() << ": colorDots: no slot " << index << " (0 to "
            << LevelSO::kColorDotCount - 1 << ")\n";
        return 1;
    }
    // A slot can hold only its own colour or "EmptyDot": slot 2 turned on is "Orange", turned off
    // "EmptyDot". The other slots keep their places.
    asset->colorDots[static_cast<std::size_t>(index)] = ObjectTemplates::Get(isEnabled ? kSlotColours[index] : "EmptyDot");
    const std::string text = asset->ToJson();
    // The checks run on the level read back from the new text, which is what the file would hold,
    // and not on the object changed in memory.
    auto changed = LevelSO::Parse(text, file.string(), &error);
    if (!changed) {
        err << "ostrel-levels: " << error << "; nothing written\n";
        return 1;
    }
    // Catches a change that still loads, such as turning off a colour that a colour box needs.
    if (const auto faults = LevelChecks::Check(*changed); !faults.empty()) {
        for (const std::string& fault : faults) err << file.string() << ": " << fault << "\n";
        err << "ostrel-levels: the change would break the level; nothing written\n";
        return 1;
    }
    if (!writeWhole(file, text, err)) return 1;
    out << file.string() << ": colour slot " << index << " " << (isEnabled ? kSlotColours[index] : "EmptyDot") << "\n";
    return 0;
}

// Merges the folder's levels into the store: documents of other ids stay, and one with the same id
// is replaced.
int LevelTool::Seed(const std::filesystem::path& folder, const std::filesystem::path& storeFile, std::ostream& out,
                    std::ostream& err) {
    std::vector<std::string> faults;
    const auto levels = loadChecked(folder, faults);
    // One broken level stops the whole run, so the store never gets only part of a folder.
    if (!faults.empty()) {
        for (const std::string& fault : faults) err << fault << "\n";
        err << "ostrel-levels: broken level files; nothing seeded\n";
        return 1;
    }
    json documents = json::object();
    JsonFile::Result read = JsonFile::Read(storeFile, StoreSeed::kMaxFileBytes);
    // Only a missing store may start empty. One that is there but cannot be read or parsed is
    // refused, because writing would throw away the documents it holds.
    if (read.status != JsonFile::Status::Missing) {
        if (read.status != JsonFile::Status::Parsed) {
            err << "ostrel-levels: " << PathText::Short(storeFile) << ": refused: " << read.error << "; nothing seeded\n";
            return 1;
        }
        documents = std::move(read.value);
        if (!documents.is_object()) {
            err << "ostrel-levels: " << PathText::Short(storeFile) << ": expected an object of documents; nothing seeded\n";
            return 1;
        }
    }
    for (const auto& level : levels) {
        // Field order as the game's documents have it.
        json document = json::object();
        document["mC"] = level->moveCount;
        // Stored as the enum's number, so renumbering the enum would change the meaning of stored
        // documents.
        document["lD"] = static_cast<int>(level->LevelDifficulty);
        document["dS"] = level->difficultyScore;
        document["cC"] = level->coinAmount;
        // Replaces the whole document, so any extra fields it had are dropped.
        documents[DocumentId(level->level)] = std::move(document);
    }
    // One document a line, ids in order, the fields in the order above.
    std::string text = "{\n";
    bool first = true;
    for (const auto& [id, document] : documents.items()) {
        if (!first) text += ",\n";
        first = false;
        text += "  " + json(id).dump() + ": ";
        // The json object sorts its keys, so a plain dump would give cC, dS, lD, mC. A document
        // with mC is therefore written field by field, for example "00007": {"mC": 20, "lD": 1,
        // "dS": 50, "cC": 10}.
        if (document.is_object() && document.contains("mC")) {
            std::string fields;
            for (const char* key : {"mC", "lD", "dS", "cC"}) {
                if (!document.contains(key)) continue;
                if (!fields.empty()) fields += ", ";
                fields += json(key).dump() + ": " + document[key].dump();
            }
            // Fields beyond the four are kept and follow them in key order. The leading comma is
            // right here, since mC has already been written.
            for (const auto& [key, value] : document.items()) {
                if (key == "mC" || key == "lD" || key == "dS" || key == "cC") continue;
                fields += ", " + json(key).dump() + ": " + value.dump();
            }
            text += "{" + fields + "}";
        } else {
            // Anything without mC is not a level document of this shape and is passed through as
            // it was read.
            text += document.dump();
        }
    }
    text += "\n}\n";
    if (!writeWhole(storeFile, text, err)) return 1;
    // Counts the levels of the folder, not all the documents the store now holds.
    out << storeFile.string() << ": " << levels.size() << " level document(s) written\n";
    return 0;
}
