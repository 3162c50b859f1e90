// SHA-1 against the standard's known answers, however the message is cut into inputs.
#include "libs/iolib/SHA1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Hashes the message in inputs of at most piece bytes, which must be above zero or the loop would
// not advance.
std::string Digest(const std::string& message, size_t piece)
{
    SHA1 sha;
    // The last input is cut to what is left: 56 bytes in pieces of 3 give 18 full inputs and one
    // of 2.
    for (size_t at = 0; at < message.size(); at += piece)
        sha.Input(message.data() + at, std::min(piece, message.size() - at));
    uint32_t words[5];
    EXPECT_TRUE(sha.Result(words));
    char text[41];
    SHA1::FormatDigest(words, text);
    return text;
}

} // namespace

TEST(SHA1, KnownAnswersHoldForEveryCutOfTheMessage)
{
    const struct Case {
        std::string message;
        const char* digest;
    } cases[] = {
        {"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
        {std::string(1000000, 'a'), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
    };
    // Of the piece sizes, 64 matches a SHA-1 block, 65 straddles one, and 1 << 20 exceeds every
    // message, so it goes in whole.
    for (const Case& c : cases)
        for (const size_t piece : {size_t(1), size_t(3), size_t(64), size_t(65), size_t(1) << 20}) {
            SCOPED_TRACE(std::to_string(c.message.size()) + " bytes in pieces of " + std::to_string(piece));
            EXPECT_EQ(Digest(c.message, piece), c.digest);
        }
}
