// Online statistics rows: the named table and its kinds, message 84 as it travels, the
// refresh window of the local copy, and the service row that fills the profile.
#include <gtest/gtest.h>

#include <string>

#include "OnlineTestSupport.h"
#include "game/gamedata/online/OLPlayerStats.h"
#include "libs/db/OnlineConfig.h"
#include "libs/network/statistics/StatsResultSet.h"
#include "platform/engine/Threads.h"

using GameData::OLPlayerCompleteStats;
using GameData::OLPlayerGlobalOnlyStats;
using GameData::OLPlayerShortStats;
using onlinetest::BitPacker;
using ZUN::GVariant;

namespace {

// Exercises the online statistics row: a table of named values kept in name order, with position,
// profile id, name and two timestamps beside it. A Clock replaces the performance counter with
// s_ticks, so the refresh window can be tested at exact seconds. The message tests compare
// Serialize with bits packed by hand, then feed whole and damaged copies to Deserialize, which
// stores either everything or nothing. The last test fills a row from a service result, which
// needs the default categories set up first.
int64_t s_ticks = 0;
bool FakeCounter(int64_t* count)
{
    *count = s_ticks;
    return true;
}

// The counter stands at the given second while the object lives.
class Clock {
public:
    Clock() { ZUN::SetPerformanceCounterSource(FakeCounter); }
    ~Clock() { ZUN::SetPerformanceCounterSource(nullptr); }
    void At(int64_t seconds)
    {
        // The time is set in ticks, so seconds are multiplied by the counter's own frequency and
        // come back as whole seconds.
        int64_t frequency = 0;
        ZUN::QueryPerformanceFrequency(&frequency);
        s_ticks = seconds * frequency;
    }
};

// The short stats' entries in table (name) order, with their kinds.
const std::pair<const char*, GVariant::Type> kShortTable[] = {
    {"DISTANCE", GVariant::kUInt},       {"GREEN_SECTORS", GVariant::kUInt},    {"HIGHEST_JUMP", GVariant::kUInt},
    {"LONGEST_JUMP", GVariant::kUInt},   {"OverallPoints", GVariant::kInt},     {"OverallPosition", GVariant::kUInt},
    {"PQELPoints", GVariant::kInt},      {"QELPoints", GVariant::kInt},         {"QEL_AcademyPoints", GVariant::kInt},
    {"QEL_GROUP_BPoints", GVariant::kInt}, {"RACING_TIME", GVariant::kUInt},    {"SAFARIPoints", GVariant::kInt},
    {"SQELPoints", GVariant::kInt},      {"SSS_POINTS", GVariant::kInt},        {"SSS_RACED", GVariant::kUInt},
    {"SSS_WON", GVariant::kUInt},        {"STAGES_RACED", GVariant::kUInt},     {"STAGES_WON", GVariant::kUInt},
};

} // namespace

TEST(OLPlayerShortStats, ANewRowHoldsEighteenZerosInNameOrderAndNeedsARefresh)
{
    OLPlayerShortStats row;
    ASSERT_EQ(row.GetStatCount(), 18u);
    // Name order is by character code, capitals before the underscore and small letters after it,
    // so QELPoints stands before QEL_AcademyPoints.
    for (uint32_t i = 0; i < 18; ++i) {
        EXPECT_STREQ(row.GetStat(i).m_szName, kShortTable[i].first);
        EXPECT_EQ(row.GetStat(i).m_Value.GetType(), kShortTable[i].second) << kShortTable[i].first;
        EXPECT_EQ(row.GetStat(i).m_Value.GetUInt(), 0u);
    }
    EXPECT_EQ(row.m_iPosition, -1);
    EXPECT_EQ(row.m_uiProfileId, 0u);
    EXPECT_FALSE(row.m_bValid);
    EXPECT_EQ(row.m_uiUpdateTime, 0u);
    EXPECT_EQ(row.m_uiFetchTime, 0u);
    EXPECT_TRUE(row.NeedsRefresh());

    EXPECT_EQ(OLPlayerCompleteStats().GetStatCount(), 6u);
    OLPlayerGlobalOnlyStats global;
    ASSERT_EQ(global.GetStatCount(), 5u);
    EXPECT_STREQ(global.GetStat(0).m_szName, "GREEN_SECTORS");
}

TEST(OLPlayerShortStats, AMergeProtectsTheRowForExactly1800Seconds)
{
    Clock clock;
    OLPlayerShortStats row;
    clock.At(5000);
    row.MarkUpdated();
    EXPECT_EQ(row.m_uiUpdateTime, 5000u);
    struct Case {
        int64_t now;
        bool refresh;
    };
    // Updated at 5000, the row is protected up to and including 6800 and due at 6801. At 4999 the
    // clock lies before the update, and the row is due as well instead of being protected by a
    // negative age.
    for (const Case c : {Case{5000, false}, Case{6800, false}, Case{6801, true}, Case{4999, true}}) {
        clock.At(c.now);
        EXPECT_EQ(row.NeedsRefresh(), c.refresh) << c.now;
    }
    clock.At(7000);
    row.MarkFetched();
    EXPECT_EQ(row.m_uiFetchTime, 7000u);
    // Clearing also drops the update time. Otherwise an emptied row would count as fresh and not
    // be fetched again.
    row.ClearStats();
    EXPECT_EQ(row.m_uiUpdateTime, 0u);
    EXPECT_TRUE(row.NeedsRefresh());
}

TEST(OLPlayerStats, AddingKeepsTheKindItIsGivenAndWraps)
{
    OLPlayerShortStats row;
    row.AddStatInt32("OverallPoints", -7);
    EXPECT_EQ(row.GetOrAddStat("OverallPoints").GetType(), GVariant::kInt);
    EXPECT_EQ(row.GetOrAddStat("OverallPoints").GetInt(), -7);
    // GetStatValue gives the raw 32 bits whatever the kind, so -7 reads as 0xFFFFFFF9.
    EXPECT_EQ(row.GetStatValue("OverallPoints"), uint32_t(-7));
    // The sum is made on those bits: 0xFFFFFFF9 + 10 wraps to 3, which is also -7 + 10.
    row.AddStatUInt32("OverallPoints", 10);
    EXPECT_EQ(row.GetOrAddStat("OverallPoints").GetType(), GVariant::kUInt) << "the given kind wins";
    EXPECT_EQ(row.GetStatValue("OverallPoints"), 3u);
    row.SetStatUInt32("DISTANCE", 0xFFFFFFFFu);
    row.AddStatUInt32("DISTANCE", 2);
    EXPECT_EQ(row.GetStatValue("DISTANCE"), 1u);

    // Asking for an unknown name adds it with an empty value, so this call changes the table and
    // shifts the indices after it.
    row.GetOrAddStat("AAA_NEW");
    EXPECT_EQ(row.GetStatCount(), 19u);
    EXPECT_STREQ(row.GetStat(0).m_szName, "AAA_NEW") << "inserted at its place";
    EXPECT_TRUE(row.GetStat(0).m_Value.IsEmpty());
    row.ClearStats();
    EXPECT_EQ(row.GetStatValue("DISTANCE"), 0u);
    // A missing name reads as 0, so this call cannot tell it from a stored zero.
    EXPECT_EQ(row.GetStatValue("absent"), 0u);
}

namespace {

OLPlayerShortStats SampleRow()
{
    OLPlayerShortStats row;
    row.AddStatInt32("OverallPoints", -5);
    row.SetStatUInt32("STAGES_RACED", 3);
    row.SetValid(true);
    // 0x102 does not fit a byte. Only 0x02 travels, and the receiving test expects 2.
    row.m_uiCups = 0x102;
    row.m_iPosition = 7;
    row.m_uiProfileId = 0x0102030405060708ull;
    row.SetName(u"Ala");
    return row;
}

} // namespace

TEST(OLPlayerShortStats, Message84IsPinned)
{
    NET::BitStream s;
    SampleRow().Serialize(s);
    BitPacker p;
    p.Byte(84).Byte(18);
    for (const auto& [name, type] : kShortTable) {
        const std::string n = name;
        const uint32_t value = n == "OverallPoints" ? uint32_t(-5) : n == "STAGES_RACED" ? 3u : 0u;
        // Each entry takes 16 bytes: the kind, a zero word, the value and another zero word. Names
        // are not sent, so both ends rely on the same table order.
        p.Bits(type, 32).Bits(0, 32).Bits(value, 32).Bits(0, 32);
    }
    p.Bit(true).Byte(0x02).Bits(7, 32).Bits(0x0102030405060708ull, 64);
    // The name travels as its full 32 characters, zeros included, so the message length does not
    // depend on it.
    const char16_t name[32] = u"Ala";
    for (char16_t c : name) p.Bits(c, 16);
    p.Bit(true);
    // 16 header bits, 18 entries of 128, then 1 + 8 + 32 + 64 + 512 + 1 make 2938 bits, or 368
    // bytes.
    EXPECT_EQ(s.GetBitLength(), p.BitCount());
    EXPECT_EQ(onlinetest::Written(s), p.Bytes());
}

TEST(OLPlayerShortStats, AReceivedMessageReproducesTheRow)
{
    NET::BitStream s;
    const OLPlayerShortStats sent = SampleRow();
    sent.Serialize(s);
    NET::BitStream in(s.GetData(), s.GetByteLength());
    // The id byte must be taken off first, since Deserialize starts at the entry count.
    ASSERT_EQ(in.ReadByte(), OLPlayerShortStats::kMessageId);
    OLPlayerShortStats got;
    ASSERT_TRUE(got.Deserialize(in));
    for (uint32_t i = 0; i < 18; ++i) EXPECT_EQ(got.GetStat(i).m_Value, sent.GetStat(i).m_Value) << i;
    EXPECT_EQ(got.GetOrAddStat("OverallPoints").GetInt(), -5);
    EXPECT_TRUE(got.m_bValid);
    EXPECT_EQ(got.m_uiCups, 2u) << "the low byte only";
    EXPECT_EQ(got.m_iPosition, 7);
    EXPECT_EQ(got.m_uiProfileId, 0x0102030405060708ull);
    EXPECT_EQ(got.GetName(), u"Ala");
}

TEST(OLPlayerShortStats, AMessageWithAnotherCountAnotherKindOrCutShortIsRefusedWhole)
{
    NET::BitStream s;
    SampleRow().Serialize(s);
    const std::vector<uint8_t> good = onlinetest::Written(s);
    std::vector<std::pair<const char*, std::vector<uint8_t>>> cases;
    auto count = good;
    count[1] = 17;
    cases.push_back({"17 entries declared", count});
    auto kind = good;
    // Entries start at byte 2 and are 16 bytes long, so byte 50 is the low byte of the fourth
    // entry's kind.
    kind[2 + 16 * 3] = 6; // the fourth value as a float
    cases.push_back({"a float value", kind});
    auto empty = good;
    // Byte 82 is the kind of the sixth entry, and kind 0 is an empty value.
    empty[2 + 16 * 5] = 0;
    cases.push_back({"an empty value", empty});
    // All 18 entries are still complete here and only the tail is missing, so a reader that stored
    // entries as it went would overwrite DISTANCE.
    cases.push_back({"cut short", std::vector<uint8_t>(good.begin(), good.end() - 3)});
    for (const auto& [what, bytes] : cases) {
        NET::BitStream in(bytes.data(), uint32_t(bytes.size()));
        in.ReadByte();
        OLPlayerShortStats row;
        row.SetStatUInt32("DISTANCE", 42);
        EXPECT_FALSE(row.Deserialize(in)) << what;
        EXPECT_EQ(row.GetStatValue("DISTANCE"), 42u) << what;
        EXPECT_EQ(row.m_iPosition, -1) << what;
        EXPECT_FALSE(row.m_bValid) << what;
    }
}

TEST(OLPlayerShortStats, AServiceRowFillsTheProfileAndAnEmptyOneLeavesItInvalid)
{
    // The category points are matched to columns through this shared configuration, so it must be
    // set before the row is read.
    DB::GetOnlineConfig().SetDefaultCategories();
    NET::StatsResultRow service;
    service.m_uiPlayerId = 99;
    service.m_iRank = 12;
    service.m_sName = u"Bo";
    // Column c holds 100 + c, so an expected value names its column: 103 is column 3. Column 0 is
    // negative to show that the points keep their sign.
    for (int32_t c = 0; c < 17; ++c) {
        service.m_aValues.emplace_back();
        service.m_aValues.back().SetInt32(c == 0 ? -3 : 100 + c);
    }
    OLPlayerShortStats row;
    row.SetFromServiceRow(service, 0);
    EXPECT_TRUE(row.m_bValid);
    EXPECT_EQ(row.GetName(), u"Bo");
    EXPECT_EQ(row.m_uiProfileId, 99u);
    // 12 is the service row's rank, not one of its columns.
    EXPECT_EQ(row.GetStatValue("OverallPosition"), 12u);
    EXPECT_EQ(row.GetOrAddStat("OverallPoints").GetInt(), -3);
    EXPECT_EQ(row.GetStatValue("RACING_TIME"), 103u);
    EXPECT_EQ(row.GetStatValue("SSS_WON"), 110u);
    EXPECT_EQ(row.GetOrAddStat("QELPoints").GetInt(), 111) << "category 0 in column 11";
    EXPECT_EQ(row.GetOrAddStat("SAFARIPoints").GetInt(), 116);

    // A service row without values marks the row invalid but does not wipe the statistics it
    // already had.
    NET::StatsResultRow nothing;
    OLPlayerShortStats empty;
    empty.SetStatUInt32("DISTANCE", 5);
    empty.SetFromServiceRow(nothing, 0);
    EXPECT_FALSE(empty.m_bValid);
    EXPECT_EQ(empty.GetStatValue("DISTANCE"), 5u) << "left as it was";
}
