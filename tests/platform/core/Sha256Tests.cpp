// The digest that binds a sign-in request to its nonce, checked against the
// published test vectors and inputs on each side of the block edges.

#include "platform/core/Sha256.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Ostrel::Platform::Sha256;

namespace {

TEST(Sha256Test, MatchesThePublishedVectors) {
    struct Case {
        std::string input;
        const char* hex;
    };
    const std::vector<Case> cases = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the first block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        // 112 bytes: two whole blocks before the padding.
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        // A 64-byte block exactly: the padding takes a block of its own.
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        // Each side of the edges where the length moves to the next block.
        {std::string(55, 'b'), "eb2c86e932179f4ba13fe8715a26124b77d6bad290b9b4c1cc140cf633300c19"},
        {std::string(63, 'b'), "94e419fabac7f930810f9636354042f8c1426d2f834d4ab65c93dc1e69326b13"},
        {std::string(65, 'b'), "74b128f30cf83de43ddf4aafc40c7b50a7443d3c73a89a7cfca17e15e43d51ab"},
        {std::string(119, 'b'), "68297a9eb141ce16bbc0847da1c0c48e2858704feaa13993bde29f87a198a6e1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sha256::Hex(c.input), c.hex) << "input of " << c.input.size() << " bytes";
    }
}

} // namespace
