// The configuration override ("config.json" in the player's data folder),
// merged over the defaults key by key. Every value an override of a JSON
// object sets must be in force (objects merged member by member, anything
// else replacing what was there), and what it leaves alone stays as the
// defaults have it; any other override leaves the defaults.
//
// The defaults here are a small file of the shipped shape: the configuration
// keeps every document a reload replaces (references to it stay valid), so
// the shipped file, reloaded once per input, would fill the memory.

#include "FuzzSupport.h"

#include "platform/device/AppConfig.h"
#include "platform/prefs/JsonFile.h"

#include <nlohmann/json.hpp>

#include <string>

using namespace Ostrel;
using Ostrel::Platform::AppConfig;
using nlohmann::json;

namespace {

const json kDefaults = {
    {"cloud", {{"functionsUrl", "http://127.0.0.1:1/functions"}, {"timeoutMs", 5000}}},
    {"net", {{"connectTimeoutMs", 3000}, {"retries", 2}}},
    {"store", {{"products", json::array({{{"id", "coins_s"}, {"price", "0.99"}}})}, {"sandbox", json::object()}}},
    {"frameRate", 60},
};

std::filesystem::path defaultsFile, overrideFile;

// Every value the override sets is the one a lookup answers, each object
// taken member by member (keys a dotted lookup can name).
void ExpectOverridden(const json& over, const std::string& path, const std::string& input) {
    for (auto it = over.begin(); it != over.end(); ++it) {
        if (it.key().empty() || it.key().find('.') != std::string::npos) continue;
        const std::string key = path.empty() ? it.key() : path + "." + it.key();
        if (it.value().is_object() && AppConfig::Json(key).is_object()) {
            ExpectOverridden(it.value(), key, input);
        } else {
            Fuzz::Expect(AppConfig::Json(key) == it.value(), "the override's value is not in force at " + key, input);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    defaultsFile = Fuzz::WriteScratch("game.json", kDefaults.dump());
    overrideFile = Fuzz::Scratch() / "config.json";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = Fuzz::Text(data, size);
    Fuzz::WriteScratch("config.json", text);
    AppConfig::UseFilesForTests(defaultsFile, overrideFile);

    std::string error;
    auto over = Platform::JsonFile::Parse(text, AppConfig::kMaxFileBytes, error);
    if (!over || !over->is_object()) over = json::object();
    ExpectOverridden(*over, "", text);
    // What the override leaves alone stays as the defaults have it.
    for (auto it = kDefaults.begin(); it != kDefaults.end(); ++it) {
        if (!over->contains(it.key())) {
            Fuzz::Expect(AppConfig::Json(it.key()) == it.value(), "a default the override leaves is lost", text);
        }
    }
    // The lookups the game makes at start.
    (void)AppConfig::String("cloud.functionsUrl");
    (void)AppConfig::Int("net.connectTimeoutMs", 1);
    (void)AppConfig::Double("frameRate", 60.0);
    (void)AppConfig::Bool("store.sandbox.enabled");
    (void)AppConfig::Json("store.products.0.id");
    return 0;
}
