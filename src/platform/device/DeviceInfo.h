#pragma once
// DeviceInfo: the facts about the machine that the player record keeps.

#include <filesystem>
#include <string>

namespace Ostrel::Platform {

class DeviceInfo {
public:
    // The machine's model as its firmware names it
    // (/sys/devices/virtual/dmi/id/product_name), or "Desktop" when it names none.
    static std::string Model();
    // The same, read from another file (tests).
    static std::string ModelFrom(const std::filesystem::path& productNameFile);
};

} // namespace Ostrel::Platform
