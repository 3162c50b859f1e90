// The order of online participants, the last tie-break of the series' standings: the kind
// first, then the id as an unsigned number (its high word first).
#include <gtest/gtest.h>

#include "game/gamedata/online/OLParticipantKey.h"

namespace {

using GameData::OLParticipantKey;

TEST(OLParticipantKey, TheKindDecidesFirstThenTheHighWordThenTheLowWord)
{
    struct Case {
        OLParticipantKey a, b;
        bool aFirst, bFirst;
    };
    const Case cases[] = {
        {{0xFFFFFFFFFFFFFFFFull, 1}, {0x1ull, 2}, true, false},              // kind 1 before kind 2, whatever the ids
        {{0x00000001FFFFFFFFull, 0}, {0x0000000200000000ull, 0}, true, false}, // the high word decides, not the low
        {{0x8000000000000000ull, 0}, {0x7FFFFFFFFFFFFFFFull, 0}, false, true}, // unsigned: the top bit is large
        {{0x42ull, 3}, {0x42ull, 3}, false, false},                         // equal keys: neither is smaller
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a < c.b, c.aFirst) << std::hex << c.a.m_uiHash << " " << c.b.m_uiHash;
        EXPECT_EQ(c.b < c.a, c.bFirst) << std::hex << c.a.m_uiHash << " " << c.b.m_uiHash;
    }
}

} // namespace
