// The preferences file ("prefs.json" in the data folder), as PlayerPrefs
// loads it. Whatever values load must survive a save and a load again: each
// key of the file answers the same after the round trip.

#include "FuzzSupport.h"

#include "platform/prefs/DataFolder.h"
#include "platform/prefs/JsonFile.h"
#include "platform/prefs/PlayerPrefs.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace Ostrel;
using Ostrel::Platform::PlayerPrefs;

namespace {

struct Seen {
    bool has = false;
    int asInt = 0;
    std::uint32_t floatBits = 0;
    std::string asString;
    bool operator==(const Seen&) const = default;
};

Seen Look(const std::string& key) {
    Seen seen;
    seen.has = PlayerPrefs::HasKey(key);
    seen.asInt = PlayerPrefs::GetInt(key, -424242);
    float f = PlayerPrefs::GetFloat(key, -0.5f);
    if (std::isnan(f)) f = std::nanf("");
    std::memcpy(&seen.floatBits, &f, sizeof f);
    seen.asString = PlayerPrefs::GetString(key, "<none>");
    return seen;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::DataFolder::Set(Fuzz::Scratch());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = Fuzz::Text(data, size);
    Fuzz::OnlyScratchFile("prefs.json", text);
    PlayerPrefs::Reset();
    PlayerPrefs::Load();

    // The keys the file names, as far as it is JSON at all.
    std::vector<std::string> keys{"Music", "Sound", "gameCount"};
    std::string error;
    if (auto document = Platform::JsonFile::Parse(text, PlayerPrefs::kMaxFileBytes, error);
        document && document->is_object()) {
        for (const auto& item : document->items()) keys.push_back(item.key());
    }
    std::vector<Seen> before;
    for (const std::string& key : keys) before.push_back(Look(key));

    // A change of its own, so that Save writes the whole store out.
    PlayerPrefs::SetInt("fuzz-mark", 1);
    Fuzz::Expect(PlayerPrefs::Save(), "the preferences could not be saved", text);
    PlayerPrefs::Reset();
    PlayerPrefs::Load();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == "fuzz-mark") continue;
        Fuzz::Expect(Look(keys[i]) == before[i], "a preference changed across a save and a load: " + keys[i], text);
    }
    Fuzz::Expect(PlayerPrefs::GetInt("fuzz-mark") == 1, "a saved preference was lost", text);
    PlayerPrefs::Reset();
    return 0;
}
