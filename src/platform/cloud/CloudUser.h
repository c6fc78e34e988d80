#pragma once
// CloudUser: the signed-in account as the game sees it.

#include <string>
#include <vector>

namespace Ostrel::Platform {

struct CloudUser {
    std::string userId;                 // 28 letters and digits
    std::string displayName;            // empty for an anonymous account
    bool isAnonymous = true;            // no sign-in provider linked
    std::vector<std::string> providers; // linked providers, e.g. "apple.com"

    bool IsLinkedWith(const std::string& providerId) const {
        for (const auto& p : providers) if (p == providerId) return true;
        return false;
    }
};

} // namespace Ostrel::Platform
