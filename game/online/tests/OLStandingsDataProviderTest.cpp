// The online split standings read the race's online participant records: the list filled
// once, ranked by the time at a split (a lap's own time in sector mode) with those without
// a time after the rest by slot and id, the local player kept in the table's last row, and
// the standings table showing those rows.
#include "game/online/race/OLStandingsDataProvider.h"

#include <gtest/gtest.h>

#include <vector>

#include "OnlineRaceRecords.h"
#include "game/overprints/SingleStageStandingsController.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/gamelib/VData.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/widget/racing/Standings.h"

namespace OnlineRecordsTest {

// The participants in the order the rows give them.
std::vector<uint64_t> Rows(OLStandingsDataProvider& p, OnlineField& field, int split, int rows)
{
    std::vector<uint64_t> out;
    for (int r = 0; r < rows; ++r)
        if (const CVehicleCfg* c = p.GetEntry(r, split, rows)) {
            for (int i = 0; i < int(field.race.records.size()); ++i)
                if (field.Config(i) == c) out.push_back(PlayerId(i));
        }
    return out;
}

TEST(OLStandings, TheListIsFilledOnceAndRankedByTheTimeAtTheSplitThoseWithoutAfter)
{
    OnlineField field(4, 0);
    field.Record(1).splitTimes[0] = 31.0f;
    field.Record(2).splitTimes[0] = 30.0f;
    OLStandingsDataProvider p;
    p.Refresh();
    ASSERT_EQ(p.GetList().Count(), 4u);
    EXPECT_EQ(Rows(p, field, 0, 4), (std::vector<uint64_t>{PlayerId(2), PlayerId(1), PlayerId(0), PlayerId(3)}));
    OnlineParticipantRecord late;
    late.playerId = PlayerId(9);
    field.race.records.push_back(late);
    p.Refresh();
    EXPECT_EQ(p.GetList().Count(), 4u) << "filled once";
    // Later times are read when the list is sorted again.
    field.Record(3).splitTimes[0] = 29.0f;
    EXPECT_EQ(Rows(p, field, 0, 4).front(), PlayerId(3));
}

TEST(OLStandings, ParticipantsWithoutATimeKeepTheirOrderBySlotThenById)
{
    OnlineField field(3, 0);
    field.Record(0).slot = 7;
    field.Record(1).slot = 2;
    field.Record(2).slot = 2;
    field.Record(1).playerId = 0x9000;
    field.Record(2).playerId = 0x8000;
    // The configurations carry the same ids.
    field.Config(1)->SetParticipantId(ParticipantId::ConstructFromGuid(0x9000));
    field.Config(2)->SetParticipantId(ParticipantId::ConstructFromGuid(0x8000));
    OLStandingsDataProvider p;
    p.Refresh();
    for (int split = 0; split < 3; ++split) {
        EXPECT_EQ(p.GetEntry(0, split, 3), field.Config(2)) << split;
        EXPECT_EQ(p.GetEntry(1, split, 3), field.Config(1)) << split;
        EXPECT_EQ(p.GetEntry(2, split, 3), field.Config(0)) << split;
    }
}

TEST(OLStandings, WithFiveRowsAndTheLocalPlayerEighthTheRowsShowTheLeaderThenFiveToEight)
{
    OnlineField field(9, 4);
    // Participant i's time; the local player (4) has the eighth best.
    const float times[] = {12, 11, 13, 14, 18, 15, 16, 17, 19};
    for (int i = 0; i < 9; ++i) field.Record(i).splitTimes[1] = times[i];
    OLStandingsDataProvider p;
    p.Refresh();
    EXPECT_EQ(Rows(p, field, 1, 5),
              (std::vector<uint64_t>{PlayerId(1), PlayerId(5), PlayerId(6), PlayerId(7), PlayerId(4)}));
    EXPECT_EQ(p.GetEntry(6, 1, 5), nullptr) << "past the list";
    EXPECT_EQ(p.GetPosition(field.Config(4), 1), 8);
    EXPECT_EQ(p.GetPosition(field.Config(1), 1), 1);
    EXPECT_EQ(p.GetRosterIndex(field.Config(4)), 4);
    CVehicleCfg stranger;
    EXPECT_EQ(p.GetPosition(&stranger, 1), 0);
    EXPECT_EQ(p.GetRosterIndex(&stranger), -1);
    EXPECT_EQ(p.GetShowDelay(), 500);
}

TEST(OLStandings, TimesAreSplitTimesOrInSectorModeTheLapsOwnTimes)
{
    OnlineField field(2, 0);
    OnlineParticipantRecord& r = field.Record(1);
    r.splitTimes[0] = 30.0f;
    r.sectorTimes[0] = 61.0f;
    r.progressCounter = 1;
    OLStandingsDataProvider p;
    p.Refresh();
    EXPECT_TRUE(p.HasTime(field.Config(1), 0));
    EXPECT_FALSE(p.HasTime(field.Config(1), 1));
    EXPECT_EQ(p.GetTime(field.Config(1), 0), 30.0f);
    p.SetSuperSpecialStage(true);
    p.Sort(0);
    EXPECT_TRUE(p.HasTime(field.Config(1), 0)) << "one lap done";
    EXPECT_EQ(p.GetTime(field.Config(1), 0), 61.0f);
    EXPECT_FALSE(p.HasTime(field.Config(0), 0));
    EXPECT_EQ(p.GetTime(nullptr, 0), 0.0f);
}

TEST(OLStandings, WithoutARaceTheListStaysEmpty)
{
    ASSERT_EQ(CurrentRace.Get(), nullptr);
    OLStandingsDataProvider p;
    p.Refresh();
    EXPECT_EQ(p.GetList().Count(), 0u);
    EXPECT_EQ(p.GetEntry(0, 0, 5), nullptr);
}

TEST(OLStandings, TheStandingsTableShowsTheRowsTheRecordsGive)
{
    ScopedManualClock clock;
    OnlineField field(9, 0);
    const float times[] = {18, 11, 13, 14, 12, 15, 16, 17, 19};
    for (int i = 0; i < 9; ++i) field.Record(i).splitTimes[0] = times[i];
    // What the table reads of the player's own row comes from the race's results.
    Widgets::Racing::Standings table("TABLE", 5);
    OLStandingsDataProvider p;
    SingleStageStandingsController controller;
    controller.SetWidget(&table);
    controller.SetTarget(field.race.GetVehicleManager()->GetVehicle(0));
    controller.SetProvider(&p);
    controller.RefreshProvider();
    RacePartialEvent e{field.race.GetVData(0), 0};
    field.race.Notify(RaceEvent_PartialTime, uintptr_t(&e));
    controller.Update(0.02f);
    EXPECT_EQ(table.IsRowShown(0), false) << "the table waits for the refresh period";
    clock.AdvanceMs(501);
    controller.Update(0.02f);
    std::vector<int> shown;
    for (int r = 0; r < table.GetRowCount(); ++r)
        if (table.IsRowShown(r)) shown.push_back(table.GetRow(r).position);
    EXPECT_EQ(shown, (std::vector<int>{1, 5, 6, 7, 8}));
    EXPECT_TRUE(table.GetRow(4).isPlayer);
    EXPECT_FLOAT_EQ(table.GetRow(0).time, 11.0f) << "the leader's time";
    EXPECT_EQ(table.GetRow(0).rosterIndex, 1);
    EXPECT_FLOAT_EQ(table.GetRow(4).time, 7.0f) << "the local player's gap to the leader";
}

} // namespace OnlineRecordsTest
