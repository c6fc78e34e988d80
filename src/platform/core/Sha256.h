#pragma once
// Sha256: the SHA-256 digest (FIPS 180-4), for binding a sign-in request to
// its nonce: the request carries the digest, the credential the nonce itself.
// Not for passwords or keys; nothing here is constant-time.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Ostrel::Platform {

class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    static Digest Hash(std::string_view bytes);
    // The digest as 64 lower-case hex digits.
    static std::string Hex(std::string_view bytes);
};

} // namespace Ostrel::Platform
