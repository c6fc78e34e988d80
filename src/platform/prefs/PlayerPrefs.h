#pragma once
// PlayerPrefs: the player's small settings and counters ("gameCount", "Sound",
// "Music", the sign-in user id), kept between runs on this machine.
//
// Values live in memory; the first use loads DataFolder::Get()/"prefs.json",
// and Save writes back to the file that was loaded. Save writes only when a
// value changed since the last load or save (setting a key to the value it
// already holds is no change), and writes atomically: a crash leaves the old
// file or the new one. A failed save is logged with the path and the reason,
// answers false and keeps every value in memory, so a later Save can retry.
// Nothing saves by itself: the engine saves on quit, game code after a change
// it must not lose.
//
// Each key holds one typed value; setting it with another type replaces it.
// Getting a missing key, or a key that holds another type, answers the given
// default.
//
// The file is an object of keys, each one typed value:
//   {
//     "Music": {"int": 1},
//     "appleUserId": {"string": "000123.4f2a"},
//     "volume": {"float": 0.8}
//   }
// Integers are 32-bit. Floats are written in the shortest form that reads back
// as the same 32-bit float (infinities and NaN as "inf", "-inf", "nan").
// Strings and keys are UTF-8: bytes that are not are replaced by U+FFFD when
// the value is set (with a warning), so what is read is what will be saved.
//
// A file that cannot be read, is not JSON or is not an object of keys is
// logged, renamed to "prefs.json.corrupt-<UTC yyyymmddThhmmss>" ("-1", "-2"...
// appended when that name is taken, never replacing an earlier one) and the
// store starts from defaults. In a file with some malformed entries the good
// ones are kept, each bad one is logged and dropped, a copy of the whole file
// is kept under that kind of name, and the next Save writes the cleaned file.
// A corrupt file that cannot be kept aside is never replaced: Save logs and
// answers false until it can be.
// A file over kMaxFileBytes, nested deeper than JsonFile allows, or not a
// regular file is corrupt in that sense.
//
// Main thread only, like the rest of the scene services.

#include <cstddef>
#include <string>
#include <string_view>

namespace Ostrel::Platform {

class PlayerPrefs {
public:
    // A few hundred small settings fit in a few KiB; past this the file is not ours.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    // ===== Values =====
    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // ===== The file =====
    // Answers true when there was nothing to write or the file was written.
    static bool Save();
    // Reads the file now, dropping unsaved changes. Called by the first use.
    static void Load();
    // Forgets the values without saving; the next use loads again, from the
    // data folder current then (tests, a change of --data-dir).
    static void Reset();
};

} // namespace Ostrel::Platform
