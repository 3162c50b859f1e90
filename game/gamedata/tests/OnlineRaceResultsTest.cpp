// An online race's results: taken from the vehicles, ranked, and sent to the other players
// as 203-bit rows that the receivers read back over their own records.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "OnlineTestSupport.h"
#include "game/gamedata/online/OLRaceResults.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"

using GameData::OLParticipantKey;
using GameData::OLRaceResults;
using GameData::OLSingleStageItemResult;
using onlinetest::Row;

namespace {

// Follows a race result from the vehicle to the other players. SetResult copies a vehicle's times
// into the record of a participant added earlier, RanksBefore and SortByRank order the records,
// and WriteToStream and ReadFromStream carry one record as a row. A row names its participant by
// index in a key list, so writer and reader must use the same list. The vehicles built here give
// split times and lap history different values, so a stored sector shows which of the two it came
// from.
CAbsVehicleResults Vehicle(int32_t lap, float raceTime)
{
    CAbsVehicleResults v;
    v.iLap = lap;
    v.fRaceTime = raceTime;
    for (int k = 0; k < 4; ++k) {
        v.fPartialRaceTime[k] = 10.0f * float(k + 1);
        v.fLapTimeHistory[k] = 1.0f + float(k);
    }
    v.fRealDistanceFromEnd = 0.0f;
    v.fDistanceRun = 4200.0f;
    return v;
}

float Sector(const OLSingleStageItemResult& r, uint32_t k) { return r.GetLapResults().GetSector(k)->Get(); }

} // namespace

TEST(OLRaceResults, StartsWithOneLapAndPartialTimesAsSectors)
{
    OLRaceResults r;
    EXPECT_EQ(r.GetLapCount(), 1);
    EXPECT_FALSE(r.GetSectorSource());
    EXPECT_EQ(r.GetObjectId(), ZUN::CObjectId());
}

TEST(OLRaceResults, TakesTheStageTimeOnlyAtTheLapCountAndKeepsTheSectorsEither)
{
    struct Case {
        int32_t lap;
        bool lapHistory;
        float total;
        float sector0;
    };
    // The lap count is 1, and the lap must equal it: 0 and 2 both leave the total at -1. The last
    // case switches the sector source, so sector 0 is 1.0 from the lap history instead of 10.0
    // from the partial race times.
    const Case cases[] = {{1, false, 95.5f, 10.0f}, {0, false, -1.0f, 10.0f}, {2, false, -1.0f, 10.0f}, {1, true, 95.5f, 1.0f}};
    for (const Case& c : cases) {
        OLRaceResults r;
        ASSERT_TRUE(r.CreateOLSingleStageItems(2));
        ASSERT_TRUE(r.AddParticipantResult(onlinetest::Player(7)));
        // Must come before SetResult, which picks the source while it stores the sectors.
        r.SetSectorSource(c.lapHistory);
        const ParticipantId who = ParticipantId::ConstructFromGuid(7);
        ASSERT_TRUE(r.SetResult(who, ZUN::CObjectId(), Vehicle(c.lap, 95.5f), false));
        // The cast holds because CreateOLSingleStageItems filled the pool with this class.
        const auto& item = *static_cast<OLSingleStageItemResult*>(r.GetResult(0));
        EXPECT_EQ(item.GetLapResults().GetTotalLapTime(), c.total) << c.lap;
        EXPECT_EQ(Sector(item, 0), c.sector0) << "the sectors are stored whatever the lap";
        EXPECT_EQ(Sector(item, 3), c.lapHistory ? 4.0f : 40.0f);
        EXPECT_EQ(item.GetDistanceRun(), 4200.0f);
        EXPECT_TRUE(item.GetParticipant().IsEqual(who)) << "the ids stay as the result set them";
    }
}

TEST(OLRaceResults, NoTimeAtASplitIsStoredAsNoneAndAnUnlistedPlayerIsRefused)
{
    OLRaceResults r;
    ASSERT_TRUE(r.CreateOLSingleStageItems(2));
    ASSERT_TRUE(r.AddParticipantResult(onlinetest::Player(7)));
    CAbsVehicleResults v = Vehicle(1, 80.0f);
    // A split of 0 means not reached. Stored as 0 it would look like an unbeatable sector, so it
    // becomes -1.
    v.fPartialRaceTime[1] = 0.0f;
    ASSERT_TRUE(r.SetResult(ParticipantId::ConstructFromGuid(7), ZUN::CObjectId(), v, false));
    EXPECT_EQ(Sector(*static_cast<OLSingleStageItemResult*>(r.GetResult(0)), 1), -1.0f);

    // The pool of 2 still has room, so the refusal comes from the unknown id: SetResult updates
    // listed participants and does not add new ones.
    EXPECT_FALSE(r.SetResult(ParticipantId::ConstructFromGuid(8), ZUN::CObjectId(), v, false));
    EXPECT_EQ(r.GetCount(), 1u);
}

TEST(OLRaceResults, ADisconnectedPlayerCountsAsFinishedAndIsMarkedInHisData)
{
    OLRaceResults r;
    ASSERT_TRUE(r.CreateOLSingleStageItems(2));
    ASSERT_TRUE(r.AddParticipantResult(onlinetest::Player(7)));
    // Lap 0 and bFinish false both say unfinished, so only the disconnection can make the record
    // finished.
    CAbsVehicleResults v = Vehicle(0, 30.0f);
    v.bFinish = false;
    v.bDisconnected = true;
    ASSERT_TRUE(r.SetResult(ParticipantId::ConstructFromGuid(7), ZUN::CObjectId(), v, false));
    const auto& item = *static_cast<OLSingleStageItemResult*>(r.GetResult(0));
    EXPECT_TRUE(item.IsFinished());
    EXPECT_TRUE(item.GetPlayer().m_bDisconnected);

    // The second SetResult writes to the same record that item refers to, and both marks must go
    // back: neither sticks from an earlier call.
    v.bDisconnected = false;
    ASSERT_TRUE(r.SetResult(ParticipantId::ConstructFromGuid(7), ZUN::CObjectId(), v, false));
    EXPECT_FALSE(item.IsFinished());
    EXPECT_FALSE(item.GetPlayer().m_bDisconnected);
}

TEST(OLSingleStageItemResult, RanksConnectedThenFinishedThenByTimeOrDistanceThenByParticipant)
{
    struct Case {
        const char* what;
        OLSingleStageItemResult a, b;
        bool aFirst;
    };
    // In the cases decided by connection, finish, time or distance, the expected winner mostly has
    // the larger id, so the participant tie-break alone would give the wrong answer. The pair
    // 0x100000000 and 0xFFFFFFFF needs all 64 bits compared: by the low halves, 0 would come
    // first.
    const Case cases[] = {
        {"connected unfinished before disconnected", Row(2, -1.0f, 500.0f), Row(1, 60.0f, 0.0f, true), true},
        {"disconnected after connected unfinished", Row(1, 60.0f, 0.0f, true), Row(2, -1.0f, 500.0f), false},
        {"finished before unfinished", Row(9, 90.0f), Row(1, -1.0f, 1.0f), true},
        {"a time short of the end is not finished", Row(1, 50.0f, 4.0f), Row(9, 90.0f), false},
        {"the lower time first", Row(9, 80.0f), Row(1, 80.5f), true},
        {"equal times: the smaller type first", Row(1, 80.0f, 0.0f, false, 1), Row(9, 80.0f, 0.0f, false, 0), false},
        {"equal times and types: the smaller id first", Row(0x0000000100000000ull, 80.0f), Row(0xFFFFFFFFull, 80.0f), false},
        {"3 m before 5 m from the end", Row(9, -1.0f, 3.0f), Row(1, -1.0f, 5.0f), true},
        {"5 m after 3 m from the end", Row(1, -1.0f, 5.0f), Row(9, -1.0f, 3.0f), false},
        {"distances within 0.00001: participant order", Row(1, -1.0f, 3.000001f), Row(9, -1.0f, 3.0f), true},
        {"two disconnected: by the same rules", Row(9, 70.0f, 0.0f, true), Row(1, 75.0f, 0.0f, true), true},
        {"the same record does not rank before itself", Row(1, 70.0f), Row(1, 70.0f), false},
    };
    for (const Case& c : cases) EXPECT_EQ(OLSingleStageItemResult::RanksBefore(c.a, c.b), c.aFirst) << c.what;
}

TEST(OLRaceResults, SortByRankOrdersTheRecordsOfARace)
{
    OLRaceResults r;
    // Player 2 has the best time, 70, but is disconnected and drops to last. Players 4 and 3
    // follow their times, 80 and 81, and player 1, still 40 m short, comes after them.
    onlinetest::FillRace(r, {Row(1, -1.0f, 40.0f), Row(2, 70.0f, 0.0f, true), Row(3, 81.0f), Row(4, 80.0f)});
    r.SortByRank();
    const uint64_t expected[] = {4, 3, 1, 2};
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<OLSingleStageItemResult*>(r.GetResult(i))->GetPlayer().m_uiPlayerId, expected[i]);
}

TEST(OLSingleStageItemResult, RowBitsArePinned)
{
    DB::Vehicle car;
    car.m_oId = ZUN::CObjectId::FromHash(0x1122334455667788ull);
    DB::Pilot driver;
    driver.m_oId = ZUN::CObjectId::FromHash(0x99AABBCCDDEEFF00ull);
    OLSingleStageItemResult row = Row(0xA1B2C3D4E5F60718ull, 75.5f, 2.25f, true, 1);
    row.GetPlayer().m_pCar = &car;
    row.GetPlayer().m_pDriver = &driver;
    // A key is an id with a participant type, and both must match. The row's key stands at index
    // 1, which is what gets written in place of the id.
    const OLParticipantKey list[] = {{0x10, 0}, {0xA1B2C3D4E5F60718ull, 1}, {0x20, 1}};

    NET::BitStream s;
    row.WriteToStream(s, list, 3);
    // 10 bits of index, 1 disconnected bit, two 64-bit ids and two 32-bit floats make 203 bits.
    // They fill 26 bytes, with 5 spare zero bits at the end.
    EXPECT_EQ(s.GetBitLength(), OLSingleStageItemResult::kRowBits);
    EXPECT_EQ(OLSingleStageItemResult::kRowBits, 203u);
    // Index 1 (8 + 2 bits), disconnected, car, driver, 75.5, 2.25.
    const std::vector<uint8_t> expected = {0x01, 0x31, 0x0E, 0xEC, 0xCA, 0xA8, 0x86, 0x64, 0x42, 0x20, 0x1F, 0xFD, 0xDB,
                                           0xB9, 0x97, 0x75, 0x53, 0x20, 0x00, 0x12, 0xE8, 0x40, 0x00, 0x02, 0x08, 0x00};
    // The second byte shows the packing: the index's last two bits 00, the disconnected bit 1,
    // then 10001, the top five bits of the car id's low byte 0x88, give 0x31.
    EXPECT_EQ(onlinetest::Written(s), expected);

    NET::BitStream unlisted;
    // With a length of 1 only the first key is searched, so the row's own key is not found and the
    // index written is 1.
    row.WriteToStream(unlisted, list, 1);
    EXPECT_EQ(unlisted.GetData()[0], 0x01) << "an unlisted participant is written with the list's length";
    NET::BitStream none;
    OLSingleStageItemResult().WriteToStream(none, list, 0);
    EXPECT_EQ(onlinetest::Written(none),
              onlinetest::BitPacker().Bits(0, 10).Bit(false).Bits(0, 64).Bits(0, 64).Float(-1.0f).Float(0.0f).Bytes())
        << "no car, no driver: zero ids";
}

// Reading a row turns the car and driver ids back into database records, so this test needs the
// vehicle and pilot lists loaded.
class OnlineRowsOnShippedData : public onlinetest::ShippedDatabase {};

TEST_F(OnlineRowsOnShippedData, ARowReadBackGivesTheSameParticipantRecordsAndTimesAndKeepsItsSectors)
{
    OLSingleStageItemResult sent = Row(0x20, 75.5f, 0.0f, true, 1);
    sent.GetPlayer().m_pCar = DB::FindVehicle(ZUN::CObjectId("CAR_ARDENA_A1"));
    sent.GetPlayer().m_pDriver = DB::FindPilot(ZUN::CObjectId("PILOT_AUBERT"));
    ASSERT_NE(sent.GetPlayer().m_pCar, nullptr);
    ASSERT_NE(sent.GetPlayer().m_pDriver, nullptr);
    const OLParticipantKey list[] = {{0x10, 0}, {0x20, 1}};
    NET::BitStream s;
    sent.WriteToStream(s, list, 2);

    OLSingleStageItemResult got;
    // Sectors and distance run are not part of a row. They get recognisable values first, so that
    // a reader clearing or overwriting them would be noticed.
    GameData::SectorTime sectors[4] = {GameData::SectorTime(11.0f), GameData::SectorTime(22.0f),
                                       GameData::SectorTime(33.0f), GameData::SectorTime(44.0f)};
    got.GetLapResults().SetTimes(sectors, 4, 1.0f);
    got.SetDistanceRun(99.0f);
    NET::BitStream in(s.GetData(), s.GetByteLength());
    const char* reason = nullptr;
    ASSERT_TRUE(got.ReadFromStream(in, list, 2, &reason)) << reason;
    // The row holds only index 1. The id 0x20 and type 1 come from the reader's list.
    EXPECT_EQ(got.GetParticipantKey(), (OLParticipantKey{0x20, 1}));
    EXPECT_TRUE(got.GetPlayer().m_bDisconnected);
    EXPECT_EQ(got.GetPlayer().m_pCar, sent.GetPlayer().m_pCar);
    EXPECT_EQ(got.GetPlayer().m_pDriver, sent.GetPlayer().m_pDriver);
    EXPECT_EQ(got.GetLapResults().GetTotalLapTime(), 75.5f);
    EXPECT_EQ(got.GetLapResults().GetDistanceToEnd(), 0.0f);
    for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(Sector(got, k), 11.0f * float(k + 1)) << "sectors are not sent";
    EXPECT_EQ(got.GetDistanceRun(), 99.0f);
}

TEST(OLSingleStageItemResult, ARowReaderRefusesShortAndNonFiniteRowsAndReadsAnIndexPastTheListAsNobody)
{
    const OLParticipantKey list[] = {{0x10, 0}, {0x20, 1}};
    OLSingleStageItemResult before = Row(0x10, 50.0f);

    // Index 2 of a list of 2: nobody.
    auto past = onlinetest::BitPacker().Bits(2, 10).Bit(false).Bits(0, 64).Bits(0, 64).Float(70.0f).Float(0.0f).Bytes();
    NET::BitStream pastIn(past.data(), uint32_t(past.size()));
    OLSingleStageItemResult row = before;
    // An index equal to the list's length is what a writer sends for an unlisted participant, so
    // it is accepted, and the times are still taken.
    ASSERT_TRUE(row.ReadFromStream(pastIn, list, 2));
    EXPECT_EQ(row.GetParticipantKey(), (OLParticipantKey{0, 0}));
    EXPECT_EQ(row.GetLapResults().GetTotalLapTime(), 70.0f);

    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    // Each bad value is tried in the total time and in the distance to the end, four rows in all.
    for (float f : bad)
        for (int field = 0; field < 2; ++field) {
            // Index 1 and the set disconnected bit differ from the record's own 0x10 and false, so
            // a reader that stored them before checking the floats would be caught.
            auto bytes = onlinetest::BitPacker()
                             .Bits(1, 10)
                             .Bit(true)
                             .Bits(0, 64)
                             .Bits(0, 64)
                             .Float(field == 0 ? f : 70.0f)
                             .Float(field == 1 ? f : 0.0f)
                             .Bytes();
            NET::BitStream in(bytes.data(), uint32_t(bytes.size()));
            row = before;
            const char* reason = nullptr;
            EXPECT_FALSE(row.ReadFromStream(in, list, 2, &reason));
            EXPECT_NE(reason, nullptr);
            EXPECT_EQ(row.GetParticipantKey(), before.GetParticipantKey()) << "a refused row changes nothing";
            EXPECT_FALSE(row.GetPlayer().m_bDisconnected);
        }

    NET::BitStream whole;
    before.WriteToStream(whole, list, 2);
    // A whole row is 26 bytes, so the sizes tried are 0, 5, 10, 15 and 20, which cut it in
    // different fields.
    for (uint32_t size = 0; size < whole.GetByteLength() - 1; size += 5) {
        NET::BitStream in(whole.GetData(), size);
        row = before;
        // The row on the wire carries 50, the same total as before, so 12 is set to make any
        // partial store visible.
        row.GetLapResults().SetTotalLapTime(12.0f);
        EXPECT_FALSE(row.ReadFromStream(in, list, 2)) << size;
        EXPECT_EQ(row.GetLapResults().GetTotalLapTime(), 12.0f);
    }
}
