// The movie data's biased word pairs: both words lose 0x80000000, wrapping, in place too.
#include "libs/plixplayer/UnbiasPair.h"

#include <gtest/gtest.h>

TEST(UnbiasPair, BothWordsLoseTheBiasAndTheOutputIsReturned)
{
    // Subtraction wraps within each word: 0x7FFFFFFF becomes 0xFFFFFFFF and 0 becomes 0x80000000.
    // Nothing is borrowed from the other word.
    const struct {
        uint32_t in[2];
        uint32_t out[2];
    } cases[] = {
        {{0x80000000u, 0x80000001u}, {0u, 1u}},
        {{0x7FFFFFFFu, 0u}, {0xFFFFFFFFu, 0x80000000u}},
        {{0xFFFFFFFFu, 0x12345678u}, {0x7FFFFFFFu, 0x92345678u}},
    };
    for (const auto& c : cases) {
        CXR_ZWordPair out;
        const CXR_ZWordPair pair{c.in[0], c.in[1]};
        EXPECT_EQ(&UnbiasPair(out, pair), &out);
        EXPECT_EQ(out.first, c.out[0]);
        EXPECT_EQ(out.second, c.out[1]);
        // Input and output are the same object here, so a word must be read before it is
        // overwritten.
        CXR_ZWordPair same = pair;
        UnbiasPair(same, same);
        EXPECT_EQ(same.first, c.out[0]);
        EXPECT_EQ(same.second, c.out[1]);
    }
}
