// The rows handed on when a race ends: the slots with per-vehicle data copied, the
// participants after the ghosts made from their configurations, the ghosts' rows empty, and
// never a row past the participant list.
#include <gtest/gtest.h>

#include "game/flow/race/ParticipantRow.h"
#include "game/flow/tests/RaceStepTestSupport.h"

namespace ParticipantRowTest {

using RaceStepTest::ScriptedRace;

struct Field : ::testing::Test {
    // t participants, the first n with per-vehicle data.
    void Make(int total, int vehicles, int ghosts)
    {
        for (int i = 0; i < total; ++i) {
            CVehicleCfg* cfg = settings.AddParticipant();
            cfg->SetPilot(ZUN::CObjectId(("Pilot" + std::to_string(i)).c_str()));
            cfg->SetParticipantId(ParticipantId(ZUN::CObjectId(("Driver" + std::to_string(i)).c_str())));
            cfg->Flags = i == 0 ? CVehicleCfg::kFlagHuman : 0;
        }
        settings.NumVehicles = vehicles;
        race.SetComponentsFile(nullptr);
        ASSERT_TRUE(race.Init(&settings)) << race.GetInitError();
        settings.NumGhosts = ghosts;
    }
    CAbsRaceSettings settings;
    ScriptedRace race;
    ZUN::CGrowableArray<ParticipantRow> rows;
};

TEST_F(Field, AllVehiclesRacedEveryRowIsCopied)
{
    Make(3, 3, 0);
    CollectRaceParticipantRows(rows, &race);
    ASSERT_EQ(rows.Count(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i].participant.GetId(), settings.Partecipant[i]->ParticipantHash.GetId());
        EXPECT_EQ(rows[i].vehicle, race.GetVData(i)->vehicle);
        EXPECT_EQ(rows[i].configuration, nullptr) << "copied, not made";
    }
}

TEST_F(Field, TheGhostsRowsStayEmptyAndTheRestAreMadeFromConfigurations)
{
    Make(5, 2, 1);
    CollectRaceParticipantRows(rows, &race);
    ASSERT_EQ(rows.Count(), 5u);
    EXPECT_EQ(rows[1].participant.GetId(), ZUN::CObjectId("Driver1"));
    // Entry 2 is the ghost: entries 3 and 4 make rows 2 and 3.
    for (int row : {2, 3}) {
        const CVehicleCfg* cfg = settings.Partecipant[size_t(row + 1)];
        EXPECT_EQ(rows[row].configuration, cfg);
        EXPECT_EQ(rows[row].id, *cfg->GetPilot());
        EXPECT_EQ(rows[row].participant.GetId(), cfg->ParticipantHash.GetId());
        EXPECT_EQ(rows[row].vehicle, nullptr);
        EXPECT_EQ(rows[row].controller, -1);
        EXPECT_EQ(rows[row].results, &cfg->Results);
        EXPECT_EQ(rows[row].index, row);
    }
    EXPECT_EQ(rows[4].participant.GetId(), ZUN::CObjectId()) << "the last row: empty";
    EXPECT_EQ(rows[4].configuration, nullptr);
}

TEST_F(Field, MoreVehiclesThanParticipantsNeverWritesPastTheList)
{
    // Three slots with per-vehicle data, but the list cut to two afterwards: the rows' storage
    // is exactly two rows, so a third copy would run past it (the address build reports it).
    Make(3, 3, 0);
    CVehicleCfg* third = settings.Partecipant.Back();
    settings.Partecipant.PopBack();
    CollectRaceParticipantRows(rows, &race);
    EXPECT_EQ(rows.Count(), 2u);
    EXPECT_EQ(rows.Capacity(), 2u);
    settings.NumVehicles = 4;
    CollectRaceParticipantRows(rows, &race);
    EXPECT_EQ(rows.Count(), 2u);
    // The settings free the participants they list.
    settings.Partecipant.PushBack(third);
    settings.NumVehicles = 2;
    settings.NumGhosts = 5;
    CollectRaceParticipantRows(rows, &race);
    EXPECT_EQ(rows.Count(), 3u);
    EXPECT_EQ(rows[2].participant.GetId(), ZUN::CObjectId()) << "more ghosts than entries: nothing made";
    CollectRaceParticipantRows(rows, nullptr);
    EXPECT_EQ(rows.Count(), 3u) << "no race: the rows stay";
}

} // namespace ParticipantRowTest
