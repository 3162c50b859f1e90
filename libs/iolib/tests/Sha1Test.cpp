/*
 * Checks one SHA1 object through its life: Input any number of times, then Result, then
 * FormatDigest to turn the five words into text. DigestOf wraps that path for the known vectors,
 * while the other tests call the steps directly to pin down misuse after Result and the padding of
 * the text.
 */
#include <gtest/gtest.h>

#include <string>

#include "libs/iolib/SHA1.h"

namespace {
std::string DigestOf(const std::string& text, int repeat = 1)
{
    SHA1 sha;
    for (int i = 0; i < repeat; ++i) sha.Input(text.data(), text.size());
    uint32_t w[5];
    if (!sha.Result(w)) return "corrupted";
    char out[41];
    SHA1::FormatDigest(w, out);
    return out;
}
} // namespace

TEST(Sha1, MatchesTheFips180Vectors)
{
    EXPECT_EQ(DigestOf("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_EQ(DigestOf("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "84983E441C3BD26EBAAE4AA1F95129E5E54670F1");
    // A million bytes again, but each input of 1000 ends inside a 64-byte block.
    EXPECT_EQ(DigestOf(std::string(1000, 'a'), 1000), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F");
    EXPECT_EQ(DigestOf(""), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
}

TEST(Sha1, InputAfterTheResultCorruptsAndResetRecovers)
{
    SHA1 sha;
    sha.Input("abc", 3);
    uint32_t w[5];
    ASSERT_TRUE(sha.Result(w));
    EXPECT_EQ(w[0], 0xA9993E36u);
    sha.Input("d", 1);
    EXPECT_FALSE(sha.Result(w));
    sha.Reset();
    sha.Input("abc", 3);
    EXPECT_TRUE(sha.Result(w));
    EXPECT_EQ(w[4], 0x9CD0D89Du);
}

TEST(Sha1, DigestTextKeepsLeadingZeros)
{
    const uint32_t words[5] = {0x0000ABCDu, 0x01234567u, 0xFFFFFFFFu, 0u, 0x00F00F00u};
    char out[41];
    SHA1::FormatDigest(words, out);
    // Eight digits per word: 0xABCD is padded to 0000ABCD, and a zero word still gives eight
    // zeros.
    EXPECT_STREQ(out, "0000ABCD01234567FFFFFFFF0000000000F00F00");
}
