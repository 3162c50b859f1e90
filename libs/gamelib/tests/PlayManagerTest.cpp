// The play manager: the standings and neighbours, places gained and overtakes marked,
// ghosts, the sectors of the racing line, the standings record and when the race is over.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PlayTestSupport.h"
#include "libs/network/base/BitStream.h"

namespace RaceTest {
namespace {

// Three vehicles on a straight stage at these heights up it, started and stepped once.
struct ThreeOnAStage : PlayRig {
    // The heights are metres up the stage, so the defaults 30, 20 and 10 give the order 0, 1, 2.
    // The line is drawn and its records updated before the vehicles are placed and the race
    // starts, because the standings are judged along that line. The closing step gives a test
    // settled standings to begin with.
    explicit ThreeOnAStage(float z0 = 30.0f, float z1 = 20.0f, float z2 = 10.0f) : PlayRig(3)
    {
        DrawStage(play->EditTrackSpline(0), 400.0f);
        play->UpdateSplineRecords();
        Place(0, {0.0f, 0.0f, z0});
        Place(1, {0.0f, 0.0f, z1});
        Place(2, {0.0f, 0.0f, z2});
        play->StartRace();
        Step();
    }
    // Vehicle indices with the leader first, read afresh from the standings at each call, so a
    // test has to step the rig or read a record before it sees a new order.
    std::vector<int> Order() const
    {
        std::vector<int> order;
        for (int k = 0; k < play->GetRacingCount(); ++k) order.push_back(play->GetStanding(k).vehicle);
        return order;
    }
};

TEST(PlayManager, NeighboursInTheStandingsWrapOnlyWhenAsked)
{
    // The heights are chosen so that vehicle index and place differ for every car. A mix-up of the
    // two would fail here, while the default heights would hide it.
    ThreeOnAStage rig(10.0f, 30.0f, 20.0f);
    ASSERT_EQ(rig.Order(), (std::vector<int>{1, 2, 0}));
    struct Case {
        int vehicle;
        bool wrap;
        int behind, ahead;
    } cases[] = {
        {1, false, 2, -1}, {1, true, 2, 0}, {2, false, 0, 1}, {0, false, -1, 2}, {0, true, 1, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.vehicle * 10 + k.wrap);
        EXPECT_EQ(rig.play->GetBehind(k.vehicle, k.wrap), k.behind);
        EXPECT_EQ(rig.play->GetAhead(k.vehicle, k.wrap), k.ahead);
    }
    // This is the order turned round: indexed by vehicle, holding places. With the order 1, 2, 0,
    // vehicle 0 is third (2), vehicle 1 leads (0) and vehicle 2 is second (1), which gives 2, 0,
    // 1.
    int32_t places[3] = {-1, -1, -1};
    EXPECT_EQ(rig.play->FillOrder(places), 3);
    EXPECT_EQ(std::vector<int>(places, places + 3), (std::vector<int>{2, 0, 1}));
}

TEST(PlayManager, StageDistanceCountsFromEachCarsGridSlotAndTheOtherDistancesKeepTheirs)
{
    ThreeOnAStage rig(30.0f, 20.0f, 10.0f);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(rig.plays[i].GetStageDistance(), 0.0f, 1.0f) << "nothing covered on the grid";
    }
    // Both baselines are read before the car moves. They count down while the stage distance
    // counts up: going from 30 m to 130 m adds 100 to the one and takes 100 off each of the
    // others.
    const float toFinish = rig.plays[0].GetDistanceToFinish();
    const float lap = rig.plays[0].GetLapDistance();
    rig.Place(0, {0.0f, 0.0f, 130.0f});
    rig.Step();
    EXPECT_NEAR(rig.plays[0].GetStageDistance(), 100.0f, 1.0f);
    EXPECT_NEAR(rig.plays[0].GetDistanceToFinish(), toFinish - 100.0f, 1.0f) << "still what is left";
    EXPECT_NEAR(rig.plays[0].GetLapDistance(), lap - 100.0f, 1.0f) << "still counted towards the line";
    EXPECT_NEAR(rig.plays[1].GetStageDistance(), 0.0f, 1.0f);
}

TEST(PlayManager, ACircuitHasNoSectorsAStageKeepsItsLines)
{
    struct Case {
        bool closed;
        int sectors;
        std::vector<int> marks; // sectors of samples 0, 30, 60, 90
    } cases[] = {{true, 0, {0, 0, 0, 0}}, {false, 1, {0, 0, 1, 1}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.closed);
        CXR_PlayManager play;
        // Samples from 50 on are marked sector 1, so of the four samples read, 0 and 30 lie before
        // the change and 60 and 90 after it. The circuit is drawn with the same marks and must
        // read 0 at all four.
        auto half = [](int i) { return uint8_t(i >= 50 ? 1 : 0); };
        if (k.closed) Circuit{}.Draw(play.EditTrackSpline(0), half);
        else DrawStage(play.EditTrackSpline(0), 198.0f, half);
        play.UpdateSplineRecords();
        EXPECT_EQ(play.GetSectorCount(), k.sectors);
        std::vector<int> marks;
        for (int i : {0, 30, 60, 90}) marks.push_back(play.GetTrackSpline(0)->GetSample(i).m_ucSector);
        EXPECT_EQ(marks, k.marks);
    }
}

// Split s belongs to the first sample of sector s + 1, so sector 0 makes no split. A skipped
// sector still takes up an index: with sectors 0, 1 and 3 the count is 3 and split 1 lies at 0. A
// return to sector 0 at sample 45 does not move the split found at 40. With i / 8 the marks run up
// to 12, yet the count stops at 10 and split 10 reads 0.
TEST(PlayManager, ASplitLiesWhereTheStageFirstEntersItsSector)
{
    struct Case {
        const char* what;
        bool closed;
        std::function<uint8_t(int)> sector; // by sample index (100 samples)
        int count;
        std::vector<int> firstSamples; // of splits 0, 1, ...; -1: lies at 0
    } cases[] = {
        {"five sectors", false, [](int i) { return uint8_t(i / 20); }, 4, {20, 40, 60, 80, -1}},
        {"sector 2 skipped", false, [](int i) { return uint8_t(i < 30 ? 0 : (i < 60 ? 1 : 3)); }, 3, {30, -1, 60}},
        {"a split line crossed twice", false, [](int i) { return uint8_t(i < 40 || (i >= 45 && i < 48) ? 0 : 1); }, 1, {40}},
        {"unmarked samples", false, [](int i) { return uint8_t(i < 10 ? 255 : (i < 50 ? 0 : 1)); }, 1, {50}},
        {"twelve sectors", false, [](int i) { return uint8_t(i / 8); }, 10, {8, 16, 24, 32, 40, 48, 56, 64, 72, 80, -1}},
        {"a circuit", true, [](int i) { return uint8_t(i / 20); }, 0, {-1}},
    };
    // One manager for every line: a new line forgets the splits of the one before.
    CXR_PlayManager play;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        if (k.closed) Circuit{}.Draw(play.EditTrackSpline(0), k.sector);
        else DrawStage(play.EditTrackSpline(0), 198.0f, k.sector);
        play.UpdateSplineRecords();
        EXPECT_EQ(play.GetSplitMarkerCount(), k.count);
        // Some lists run one entry past the count, to check that a split which does not exist
        // reads 0.
        for (size_t s = 0; s < k.firstSamples.size(); ++s) {
            const int at = k.firstSamples[s];
            // Splits are kept as distance left to the end, not distance from the start. Sample 20
            // lies 40 m up the 198 m stage, so split 0 of the five sectors is at 158.
            const float expected = at < 0 ? 0.0f : play.GetTrackSpline(0)->GetSample(at).m_fDistanceToEnd;
            EXPECT_EQ(play.GetSplitMarker(int(s)), expected) << "split " << s;
            // Zero also stands for a missing split, so an expected value of 0 would let the
            // comparison above pass without a split having been found.
            if (at >= 0) EXPECT_GT(expected, 0.0f);
        }
        EXPECT_EQ(play.GetSplitMarker(-1), 0.0f);
    }
}

TEST(PlayManager, WithGhostsThereAreNoGapsAndNeighboursFollowTheArray)
{
    ThreeOnAStage rig(10.0f, 30.0f, 20.0f);
    CXR_BaseVehicle* list[3] = {rig.manager->GetVehicle(0), rig.manager->GetVehicle(1), rig.manager->GetVehicle(2)};
    // Two of the three now race and the third is a ghost. The neighbours become array neighbours,
    // wrapping at the ends: ahead of i is (i + 2) % 3 and behind is (i + 1) % 3, although the
    // track order is still 1, 2, 0.
    rig.play->SetVehicles(list, 2, 3);
    rig.Step();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(rig.plays[i].Gap()[j], 0.0f) << i << " to " << j;
    const int ahead[3] = {2, 0, 1}, behind[3] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rig.plays[i].GetNeighbourAhead(), ahead[i]) << i;
        EXPECT_EQ(rig.plays[i].GetNeighbourBehind(), behind[i]) << i;
    }
    // Without ghosts the same three have gaps along the track.
    rig.play->SetVehicles(list, 3, 3);
    rig.Step();
    // A gap is positive when the other car is ahead: 30 - 10 = 20 seen from vehicle 0, and the
    // same distance negated seen from vehicle 1.
    EXPECT_NEAR(rig.plays[0].Gap()[1], 20.0f, 0.01f) << "vehicle 1 is 20 m ahead";
    EXPECT_NEAR(rig.plays[1].Gap()[0], -20.0f, 0.01f);
    EXPECT_EQ(rig.plays[1].GetNeighbourAhead(), 0) << "the leader's neighbour ahead wraps to the last";
}

TEST(PlayManager, PlacesGainedAreToldAndMarkOvertakesToConfirm)
{
    ThreeOnAStage rig;
    ASSERT_EQ(rig.Order(), (std::vector<int>{0, 1, 2}));
    // Drops whatever the start and first step logged, so that the checks below see the events of
    // one step at a time.
    rig.log.events.clear();
    rig.Step();
    EXPECT_TRUE(rig.Data(CXR_PlayManager::kEventOrderChanged).empty()) << "nothing changed";
    // Vehicle 2 goes past both, 5 m clear of the leader.
    rig.Place(2, {0.0f, 0.0f, 35.0f});
    rig.Step();
    EXPECT_EQ(rig.Order(), (std::vector<int>{2, 0, 1}));
    // One event for the step, though vehicle 2 gained two places in it.
    EXPECT_EQ(rig.Data(CXR_PlayManager::kEventOrderChanged).size(), 1u);
    EXPECT_EQ(rig.plays[2].GetPosition(), 0);
    // Bit n stands for vehicle n, so passing 0 and 1 gives 1 + 2 = 3. The mark is set on the step
    // that changes the order; the overtake itself is counted on the next one, which also clears
    // the bits.
    EXPECT_EQ(rig.plays[2].GetVehiclesAhead(), 0x3u) << "2 is to confirm passing 0 and 1";
    EXPECT_EQ(rig.plays[0].GetVehiclesAhead(), 0u);
    rig.log.events.clear();
    rig.Step();
    EXPECT_TRUE(rig.Data(CXR_PlayManager::kEventOrderChanged).empty()) << "only a step with a place gained tells";
    // One event for each car passed, both carrying the overtaker's index. The log was cleared
    // before this step, so neither was sent while the order was changing.
    EXPECT_EQ(rig.Data(CXR_PlayComponent::kEventOvertake), (std::vector<long>{2, 2}));
    EXPECT_EQ(rig.plays[2].GetVehiclesAhead(), 0u);
    EXPECT_EQ(rig.Results(2).iNOfOvertakes, 2);
    EXPECT_EQ(rig.Results(0).iNOfSufferedOvertakes, 1);
    // Vehicle 0 drops behind 1: 1 is to confirm passing it.
    rig.Place(0, {0.0f, 0.0f, 15.0f});
    rig.Step();
    EXPECT_EQ(rig.Order(), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(rig.plays[1].GetVehiclesAhead(), 0x1u);
}

TEST(PlayManager, AVehicleKeptOutOfOvertakesNeverGainsOrLosesBits)
{
    ThreeOnAStage rig;
    // Set once the race is running and before the first change of place, so both passes below
    // happen with overtakes ruled out for vehicle 2.
    rig.Physics(2).SetStateBits(CXR_PlayComponent::kStateNoOvertakes);
    rig.plays[2].SetVehiclesAhead(0x1u); // a mark about vehicle 0, which stays ahead of it
    // Vehicle 2 goes past 1, then drops behind it again.
    rig.Place(2, {0.0f, 0.0f, 25.0f});
    rig.Step();
    EXPECT_EQ(rig.Order(), (std::vector<int>{0, 2, 1}));
    rig.Place(2, {0.0f, 0.0f, 15.0f});
    rig.Step();
    EXPECT_EQ(rig.Order(), (std::vector<int>{0, 1, 2}));
    // Passing vehicle 1 would otherwise have added bit 1 (0x2). The bit set by hand is there to
    // show that existing marks are left alone too.
    EXPECT_EQ(rig.plays[2].GetVehiclesAhead(), 0x1u) << "neither gained nor lost";
    // Vehicle 1 did regain a place from vehicle 2, which would otherwise mark bit 2 (0x4) in it.
    EXPECT_EQ(rig.plays[1].GetVehiclesAhead(), 0u) << "and it marks nothing in others";
    EXPECT_EQ(rig.plays[0].GetVehiclesAhead(), 0u);
}

TEST(PlayManager, StandingsRecordPinsItsBitsAndTakesTheStreamOrderWithTrackNeighbours)
{
    ThreeOnAStage a(20.0f, 10.0f, 30.0f);
    ASSERT_EQ(a.Order(), (std::vector<int>{2, 0, 1}));
    a.play->SetStandingsValue(90.0f);
    NET::BitStream out(64);
    a.play->WriteStandings(out);
    // 2, 0, 1 in 5 bits each; 90 (0x55A0) and -1 (0xBC00) as halves, low byte first.
    const std::vector<uint8_t> expected{0x10, 0x03, 0x40, 0xAA, 0x01, 0x78};
    // Values are packed from the highest bit down: 00010 00000 00001, then A0 55 and 00 BC. The
    // first eight bits are 00010000 (0x10) and the next eight 00000011 (0x03). The 47 bits fill
    // six bytes, with one zero bit of padding at the end. Both ends of a connection must agree on
    // this layout, so a change to it has to show here.
    EXPECT_EQ(std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetByteLength()), expected);

    // This rig's own order is 0, 1, 2, unlike the stream's, so standings and track disagree after
    // the read and the checks can tell which of the two each value follows.
    ThreeOnAStage b;
    NET::BitStream in(expected.data(), uint32_t(expected.size()));
    b.log.events.clear();
    ASSERT_TRUE(b.play->ReadStandings(in));
    EXPECT_EQ(b.Order(), (std::vector<int>{2, 0, 1})) << "the stream's order";
    EXPECT_EQ(b.plays[2].GetPosition(), 0);
    EXPECT_EQ(b.plays[1].GetPosition(), 2);
    EXPECT_EQ(b.play->GetReferenceLap(), 90.0f);
    EXPECT_EQ(b.play->GetFastestLap(), -1.0f);
    EXPECT_EQ(b.Data(CXR_PlayManager::kEventOrderChanged).size(), 1u);
    // On b's track 0 leads, then 1, then 2.
    EXPECT_EQ(b.plays[0].GetNeighbourBehind(), 1);
    EXPECT_EQ(b.plays[1].GetNeighbourAhead(), 0);
    // Vehicle 2 is last on this track, so its neighbour behind wraps round to the leader, although
    // the stream has it first.
    EXPECT_EQ(b.plays[2].GetNeighbourBehind(), 0);
}

TEST(PlayManager, ABadStandingsRecordIsRefusedWithNothingChanged)
{
    // Builds a record field by field, so that values WriteStandings would not produce can be
    // tried: 20 fits in 5 bits but is no vehicle here, and as half floats 0x7E00 is not a number
    // and 0x7C00 is infinity.
    auto record = [](std::vector<uint32_t> order, uint16_t reference, uint16_t fastest) {
        NET::BitStream s(64);
        for (uint32_t v : order) s.WriteUInt32Bits(v, 5);
        s.WriteUInt32Bits(reference, 16);
        s.WriteUInt32Bits(fastest, 16);
        return std::vector<uint8_t>(s.GetData(), s.GetData() + s.GetByteLength());
    };
    const std::vector<uint8_t> good = record({1, 2, 0}, 0x55A0, 0xBC00);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 2)},
        {"a vehicle index past the count", record({1, 20, 0}, 0x55A0, 0xBC00)},
        {"an index at the count", record({1, 3, 0}, 0x55A0, 0xBC00)},
        {"a vehicle twice", record({1, 1, 0}, 0x55A0, 0xBC00)},
        {"a reference lap that is not a number", record({1, 2, 0}, 0x7E00, 0xBC00)},
        {"an infinite fastest lap", record({1, 2, 0}, 0x55A0, 0x7C00)},
    };
    // The cut record keeps 32 bits, enough for the order (15) and the reference lap (16) but not
    // the fastest lap. Reading therefore fails after a valid order has been seen, and nothing may
    // be applied until the whole record has been checked.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ThreeOnAStage rig;
        // Differs from the 90 in the records, so a reference lap taken from a refused record would
        // show.
        rig.play->SetStandingsValue(12.0f);
        rig.log.events.clear();
        NET::BitStream in(k.bytes.data(), uint32_t(k.bytes.size()));
        EXPECT_FALSE(rig.play->ReadStandings(in));
        EXPECT_EQ(rig.Order(), (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(rig.plays[0].GetPosition(), 0);
        EXPECT_EQ(rig.play->GetReferenceLap(), 12.0f);
        EXPECT_TRUE(rig.log.events.empty());
    }
    ThreeOnAStage rig;
    NET::BitStream in(good.data(), uint32_t(good.size()));
    EXPECT_TRUE(rig.play->ReadStandings(in)) << "the same record whole is taken";
}

TEST(PlayManager, RaceIsOverAtTheTimeLimitOrAtAFinish)
{
    struct Case {
        const char* what;
        float maxRaceTime, clock;
        bool finished, over;
    } cases[] = {
        {"no limit (0), nobody finished", 0.0f, 10.0f, false, false},
        {"no limit (-1), nobody finished", -1.0f, 10.0f, false, false},
        {"no limit, a vehicle finished", 0.0f, 10.0f, true, true},
        {"within the limit", 30.0f, 10.0f, true, false},
        {"the limit ran out", 30.0f, 30.0f, false, true},
    };
    // A finish ends the race when there is no limit. With a limit running it does not: at 10 s of
    // 30 the race goes on though vehicle 1 has finished.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ThreeOnAStage rig;
        rig.settings.MaxRaceTime = k.maxRaceTime;
        // Zero and negative settings both mean no limit, and are handed to the race as -1.
        rig.race.SetTimeLimit(k.maxRaceTime > 0.0f ? k.maxRaceTime : -1.0f);
        rig.race.RestoreRaceClock(k.clock, 0);
        if (k.finished) rig.play->RecordFinish(0, rig.manager->GetVehicle(1));
        rig.Step();
        EXPECT_EQ(rig.play->IsRaceOver(), k.over);
    }
}

TEST(PlayManager, AFinishedVehicleStaysAheadOfThoseStillRunning)
{
    ThreeOnAStage rig;
    // The first argument is the finishing place, counted from 0. Vehicle 2 is last on the track at
    // 10 m, so its move to the front in the next step can come only from the recorded finish.
    rig.play->RecordFinish(0, rig.manager->GetVehicle(2));
    EXPECT_TRUE(rig.Physics(2).IsRaceFinished());
    EXPECT_EQ(rig.play->GetRecordedFinish(2), 0);
    rig.Step();
    EXPECT_EQ(rig.Order(), (std::vector<int>{2, 0, 1}));
    // It is no longer judged: driving back does not move it.
    rig.Place(2, {0.0f, 0.0f, 2.0f});
    // At 2 m it is now behind both others, who stand at 30 m and 20 m, so judging by distance
    // would put it last.
    rig.Step();
    EXPECT_EQ(rig.Order(), (std::vector<int>{2, 0, 1}));
}

} // namespace
} // namespace RaceTest
