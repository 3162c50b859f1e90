// The seeded generator must repeat bit for bit: replays, ghosts and online peers depend on it.
#include "libs/genericlib/Random.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <thread>

namespace {

// The rule written out again with 64-bit arithmetic instead of Schrage's method.
struct Reference {
    uint32_t seed;
    float Next()
    {
        const int64_t modulus = 2147483647;
        const int64_t z = static_cast<int32_t>(seed ^ 0x075BD924u);
        const int64_t state = ((16807 * z) % modulus + modulus) % modulus;
        seed = state == 0 ? 0x075BD923u : static_cast<uint32_t>(state) ^ 0x075BD924u;
        return static_cast<float>(static_cast<double>(state) / 2147483648.0) * 0.9999f;
    }
};

} // namespace

TEST(Random, FirstValuesFromFixedSeedsArePinned)
{
    // Worked out once, outside this code, from the rule; as float bit patterns.
    struct Case { uint32_t seed; uint32_t bits[6]; uint32_t seedAfter; };
    const Case cases[] = {
        {1999, {0x3E821D13, 0x3F0ECC24, 0x3F6C5E92, 0x3F421448, 0x3CF9F039, 0x3F556C0F}, 0x6DE31A19},
        {12345, {0x3E8C9232, 0x3F5F13F3, 0x3D5A4CE1, 0x3F55BFD9, 0x3F0D8DF7, 0x3EA26919}, 0x2FC089AD},
        // The masked state is 0 at once: 0 comes out and the zero-state seed is stored.
        {0x075BD924, {0x00000000, 0x3865C29E, 0x3F6BB130, 0x3E94131D, 0x3E579524, 0x3F3AB341}, 0x5A07DDB5},
        // A masked state with the sign bit set.
        {0xFFFFFFFF, {0x3F41E0E9, 0x3F5ADB31, 0x3F5C759E, 0x3E01B996, 0x3ECC8148, 0x3F49AF8F}, 0x63818591},
    };
    for (const auto& c : cases) {
        uint32_t seed = c.seed;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(std::bit_cast<uint32_t>(RandomUnitFloat(&seed)), c.bits[i]) << c.seed << " value " << i;
        EXPECT_EQ(seed, c.seedAfter) << c.seed;
    }
}

TEST(Random, ZeroStateStoresItsReplacementSeed)
{
    uint32_t seed = kRandomSeedMask;
    EXPECT_EQ(RandomUnitFloat(&seed), 0.0f);
    EXPECT_EQ(seed, kRandomZeroStateSeed);
    // The replacement seed moves on instead of sticking at zero.
    EXPECT_GT(RandomUnitFloat(&seed), 0.0f);
}

TEST(Random, AgreesWithAnIndependentComputationOverLongRuns)
{
    for (uint32_t start : {1u, 1999u, 0x80000000u, 0x7FFFFFFFu, 0xDEADBEEFu, kRandomSeedMask ^ 0x7FFFFFFEu}) {
        uint32_t seed = start;
        Reference ref{start};
        for (int i = 0; i < 20000; ++i) {
            const float expected = ref.Next();
            const float got = RandomUnitFloat(&seed);
            ASSERT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(expected)) << start << " step " << i;
            ASSERT_EQ(seed, ref.seed);
            ASSERT_GE(got, 0.0f);
            ASSERT_LT(double(got), 0.9999);
        }
    }
}

TEST(Random, TopStateStaysBelowTheLimit)
{
    // The largest state the generator can produce, 2^31 - 2, is reached from the state
    // whose product wraps to it; search it with the reference rule, then check the value.
    // 16807 * s = 2^31 - 2 (mod 2^31 - 1)  <=>  s = -(16807^-1) mod m.
    const int64_t m = 2147483647;
    int64_t inverse = 1; // 16807^(m-2) mod m
    for (int64_t base = 16807, e = m - 2; e; e >>= 1, base = base * base % m)
        if (e & 1) inverse = inverse * base % m;
    const uint32_t state = static_cast<uint32_t>(m - inverse);
    uint32_t seed = state ^ kRandomSeedMask;
    const float top = RandomUnitFloat(&seed);
    EXPECT_EQ(seed, 0x7FFFFFFEu ^ kRandomSeedMask);
    EXPECT_LE(top, 0.9999f);
    EXPECT_LT(double(top), 0.9999);
}

TEST(Random, FreshSeedsTakenAMomentApartDiffer)
{
    // Within one process and (nearly always) one second, only the tick count tells two
    // seeds apart: its low bits must move the upper half of the low word.
    const uint64_t first = MakeRandomSeed();
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    const uint64_t second = MakeRandomSeed();
    EXPECT_NE(first, second);
    EXPECT_NE(uint32_t(first) >> 16, uint32_t(second) >> 16);
}
