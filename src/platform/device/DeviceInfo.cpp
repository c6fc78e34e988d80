/*
 * Reads the first line of a text file and reduces it to a short model name, with a fixed fallback
 * when nothing usable remains.
 */
#include "platform/device/DeviceInfo.h"

#include <fstream>

namespace Ostrel::Platform {
namespace {

constexpr const char* fallbackModel = "Desktop";
// Counted in bytes, after trimming and filtering.
constexpr std::size_t longestModel = 128;

std::string trimmed(std::string text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.back())) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && isSpace(text[start])) ++start;
    return text.substr(start);
}

} // namespace

std::string DeviceInfo::Model() { return ModelFrom("/sys/devices/virtual/dmi/id/product_name"); }

std::string DeviceInfo::ModelFrom(const std::filesystem::path& productNameFile) {
    std::ifstream in(productNameFile);
    std::string line;
    if (!in || !std::getline(in, line)) return fallbackModel;
    line = trimmed(line);
    // Firmware text goes into the player record: keep it short and printable.
    std::string model;
    for (char c : line) {
        // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be
        // negative and dropped as control characters.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) model += c;
        if (model.size() == longestModel) break;
    }
    return model.empty() ? fallbackModel : model;
}

} // namespace Ostrel::Platform
