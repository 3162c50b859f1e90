// A game mode's per-player statistics: which entries a reset clears, what a race start
// and end write for the player whose turn it is, and the record the results pages read.
#include <gtest/gtest.h>

#include "game/gamedata/stats/GameStatsRecords.h"
#include "game/gamedata/stats/QelGameStats.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/genericlib/MetadataClass.h"
#include "libs/genericlib/MetadataProperty.h"
#include "libs/genericlib/MetadataRegistryContext.h"

namespace {

// A mode whose players, style and set-ups the test sets.
class TestMode : public QelGameStats::IModeInfo {
public:
    bool GetPlayers(int32_t& count, int32_t& current) const override
    {
        // Answering false leaves both outputs unwritten, so a caller must not use them in that
        // case.
        if (!hasChoices) return false;
        count = players;
        // The parameter hides the member of the same name, so the member has to be reached through
        // this.
        current = this->current;
        return true;
    }
    ZUN::CObjectId GetDrivingStyle() const override { return style; }
    bool DrivesOwnCarSetup(int32_t player) const override { return ownSetupOf == player; }

    bool hasChoices = true;
    int32_t players = 2;
    int32_t current = 0;
    ZUN::CObjectId style{"STYLE_PRO"};
    // With -1 no player counted from 0 matches, so by default nobody drives an own set-up.
    int32_t ownSetupOf = -1;
};

// The statistics container of the race, registered while the test runs.
struct RegisteredStatsContainer {
    // The registry is given the address of the member, so this object has to stay where it is
    // while it is registered.
    RegisteredStatsContainer()
    {
        dblib::GetGameStatsRegistry()->Register("GameStats_StatsContainer", &stats,
                                                GameStats::StatsContainer::GetMetaClass());
    }
    // A destructor's body runs before the members are destroyed, so the container is withdrawn
    // from the registry while it is still alive.
    ~RegisteredStatsContainer() { dblib::GetGameStatsRegistry()->Unregister(&stats, GameStats::StatsContainer::GetMetaClass()); }
    GameStats::StatsContainer stats;
};

// Plays one turn in the order reset, start, results, finish. The results go into the container
// before the finish, because OnPlayerFinished copies them from there into the entry of the player
// whose turn it is.
void Race(QelGameStats& stats, GameStats::StatsContainer& container, int32_t position, float time)
{
    stats.OnStatsReset();
    stats.OnRaceStarted();
    container.Race.Position = position;
    container.Race.RaceResultTime = time;
    stats.OnPlayerFinished(position, true);
}

} // namespace

TEST(QelGameStats, ASecondPlayersResetKeepsTheEarlierPlayersEntries)
{
    RegisteredStatsContainer race;
    TestMode mode;
    QelGameStats stats;
    stats.Attach(&mode);
    Race(stats, race.stats, 2, 95.0f);
    // The count comes from the mode at the race start, while the reset before it had put it to 0.
    EXPECT_EQ(stats.GetInfo().NumPlayers, 2);
    EXPECT_EQ(stats.GetInfo().StageWinnerPlayerIndex, -1) << "second place wins nothing";
    EXPECT_FLOAT_EQ(stats.GetInfo().GameStats[0].SpecialStageStats.RaceResultTime, 95.0f);
    EXPECT_EQ(stats.GetInfo().GameStats[0].DrivingStyle, ZUN::CObjectId("STYLE_PRO").Get64());

    // The second player's turn: the reset clears the counters only.
    mode.current = 1;
    // What is cleared depends on whose turn it is. For a current player above 0 the entries stay,
    // so the results pages can still compare the players of one round.
    stats.OnStatsReset();
    EXPECT_EQ(stats.GetInfo().NumPlayers, 0);
    EXPECT_EQ(stats.GetInfo().StageWinnerPlayerIndex, -1);
    EXPECT_FLOAT_EQ(stats.GetInfo().GameStats[0].SpecialStageStats.RaceResultTime, 95.0f);
    EXPECT_EQ(stats.GetInfo().GameStats[0].DrivingStyle, ZUN::CObjectId("STYLE_PRO").Get64());
    stats.OnRaceStarted();
    race.stats.Race.Position = 1;
    race.stats.Race.RaceResultTime = 90.0f;
    stats.OnPlayerFinished(1, true);
    // The winner is stored as the index of the player whose turn it is. First place by player 1
    // gives 1; the second place earlier left the -1 of the reset.
    EXPECT_EQ(stats.GetInfo().StageWinnerPlayerIndex, 1);
    EXPECT_FLOAT_EQ(stats.GetInfo().GameStats[1].SpecialStageStats.RaceResultTime, 90.0f);
    EXPECT_FLOAT_EQ(stats.GetInfo().GameStats[0].SpecialStageStats.RaceResultTime, 95.0f);

    // The first player's turn again: a new round, every entry emptied.
    mode.current = 0;
    // With the current player back at 0, the same call also empties the entries, including the
    // driving style, which becomes the value of an empty id.
    stats.OnStatsReset();
    for (size_t p = 0; p < QelGameStats::kPlayers; ++p) {
        EXPECT_FLOAT_EQ(stats.GetInfo().GameStats[p].SpecialStageStats.RaceResultTime, 0.0f) << p;
        EXPECT_EQ(stats.GetInfo().GameStats[p].DrivingStyle, ZUN::CObjectId().Get64()) << p;
    }
}

TEST(QelGameStats, OwnSetUpsAreMarkedForThePlayerWhoseTurnItIs)
{
    RegisteredStatsContainer race;
    TestMode mode;
    QelGameStats stats;
    stats.Attach(&mode);
    mode.ownSetupOf = 1;
    mode.current = 1;
    // The mark is written at the race start, not at the finish, by asking the mode about the
    // current player only.
    stats.OnRaceStarted();
    EXPECT_TRUE(stats.GetInfo().GameStats[1].HasCustomCarSettings);
    EXPECT_FALSE(stats.GetInfo().GameStats[0].HasCustomCarSettings);
    mode.ownSetupOf = -1;
    // No reset happens between the two starts, so the start itself has to write false and not just
    // set true.
    stats.OnRaceStarted();
    EXPECT_FALSE(stats.GetInfo().GameStats[1].HasCustomCarSettings) << "every start decides afresh";
}

TEST(QelGameStats, MissingChoicesOrContainerAndTurnsPastTheEntriesWriteNothing)
{
    TestMode mode;
    QelGameStats stats;
    stats.Attach(&mode);
    QelGameStats::PlayerGameStats& first = stats.GetInfo().GameStats[0];
    // A time that no race here produces, so any write to the first entry shows in the checks
    // below.
    first.SpecialStageStats.RaceResultTime = 50.0f;

    // No statistics container: the end of a race changes nothing.
    stats.OnPlayerFinished(1, true);
    EXPECT_EQ(stats.GetInfo().StageWinnerPlayerIndex, -1);
    EXPECT_FLOAT_EQ(first.SpecialStageStats.RaceResultTime, 50.0f);

    RegisteredStatsContainer race;
    race.stats.Race.RaceResultTime = 70.0f;
    // A mode without player choices: the counters reset, nothing else moves.
    mode.hasChoices = false;
    // The odd count shows that the reset still works without player choices. The start that
    // follows leaves it at 0 and does not take the mode's 2.
    stats.GetInfo().NumPlayers = 3;
    stats.OnStatsReset();
    EXPECT_EQ(stats.GetInfo().NumPlayers, 0);
    stats.OnRaceStarted();
    stats.OnPlayerFinished(1, true);
    EXPECT_EQ(stats.GetInfo().NumPlayers, 0);
    EXPECT_EQ(stats.GetInfo().StageWinnerPlayerIndex, -1);
    EXPECT_FLOAT_EQ(first.SpecialStageStats.RaceResultTime, 50.0f);

    // A turn past the four entries has no entry to write to.
    mode.hasChoices = true;
    // 4 is the first index past the entries, 7 lies further out and -1 lies below them, so both
    // ends of the range are tried.
    for (int32_t turn : {4, 7, -1}) {
        mode.current = turn;
        stats.OnRaceStarted();
        stats.OnPlayerFinished(1, true);
        // The list must not grow to make room for a turn it has no entry for.
        EXPECT_EQ(stats.GetInfo().GameStats.Count(), QelGameStats::kPlayers) << turn;
        EXPECT_EQ(stats.GetInfo().StageWinnerPlayerIndex, -1) << turn;
        // The container holds 70, so finding 50 in the first entry and 0 in the others proves that
        // it was copied nowhere.
        for (size_t p = 0; p < QelGameStats::kPlayers; ++p)
            EXPECT_FLOAT_EQ(stats.GetInfo().GameStats[p].SpecialStageStats.RaceResultTime, p == 0 ? 50.0f : 0.0f)
                << turn;
    }
}

TEST(QelGameStats, TheRecordIsPublishedForTheResultsPagesWhileItsOwnerLives)
{
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    {
        QelGameStats first;
        // Building the object publishes its record under this name; no further call is needed.
        const ZUN::RegistryBinding* bound = registry->Find("QelGameStats");
        ASSERT_NE(bound, nullptr);
        // The registry holds the address of the record itself, so readers see later changes
        // without publishing again.
        EXPECT_EQ(bound->pObject, &first.GetInfo());
        EXPECT_EQ(bound->pClass, QelGameStats::GameStatsInfo::GetMetaClass());
        {
            // A second mode's statistics take the name; the first going later must not
            // withdraw them.
            QelGameStats second;
            // The name is looked up anew, because the latest object built takes it over from the
            // one before.
            EXPECT_EQ(registry->Find("QelGameStats")->pObject, &second.GetInfo());
        }
        // When the second goes it withdraws its own record. The first is still alive here, but its
        // record does not come back under the name.
        EXPECT_EQ(registry->Find("QelGameStats"), nullptr);
        QelGameStats third;
        // Made on the heap so that the test can choose when it goes. Despite its name it is built
        // after the third, so it holds the name until the delete.
        QelGameStats* earlier = new QelGameStats();
        EXPECT_EQ(registry->Find("QelGameStats")->pObject, &earlier->GetInfo());
        delete earlier;
        EXPECT_EQ(registry->Find("QelGameStats"), nullptr);
    }
    EXPECT_EQ(registry->Find("QelGameStats"), nullptr);
}

TEST(QelGameStats, RecordsListTheirMembersAndTheEntriesResizeAsWholeRecords)
{
    const ZUN::Metadata::Class* player = QelGameStats::PlayerGameStats::GetMetaClass();
    const ZUN::Metadata::Class* info = QelGameStats::GameStatsInfo::GetMetaClass();
    EXPECT_EQ(ZUN::Metadata::FindClass("PlayerGameStats"), player);
    EXPECT_EQ(ZUN::Metadata::FindClass("GameStatsInfo"), info);
    ASSERT_NE(player->FindProperty("DrivingStyle"), nullptr);
    ASSERT_NE(player->FindProperty("HasCustomCarSettings"), nullptr);
    const ZUN::Metadata::Property* special = player->FindProperty("SpecialStageStats");
    ASSERT_NE(special, nullptr);
    // The reflected member has to point to the record type of the race results, so a reader can
    // walk into the nested fields.
    EXPECT_EQ(special->psStruct, GameStats::RaceStats::GetMetaClass());
    ASSERT_NE(info->FindProperty("NumPlayers"), nullptr);
    ASSERT_NE(info->FindProperty("StageWinnerPlayerIndex"), nullptr);
    const ZUN::Metadata::Property* entries = info->FindProperty("GameStats");
    ASSERT_NE(entries, nullptr);
    EXPECT_EQ(entries->psStruct, player);

    QelGameStats stats;
    QelGameStats::GameStatsInfo& record = stats.GetInfo();
    // Count and resize take the owning record, not the list: the property finds the list inside
    // it.
    EXPECT_EQ(entries->GetElementCount(&record), 4u);
    // The last entry is filled so that leftovers would show. Cutting to 2 drops entries 2 and 3,
    // and growing back to 4 must make them fresh, not uncover the old values.
    record.GameStats[3].SpecialStageStats.RaceResultTime = 33.0f;
    record.GameStats[3].HasCustomCarSettings = true;
    ASSERT_TRUE(entries->Resize(&record, 2));
    EXPECT_EQ(record.GameStats.Count(), 2u);
    ASSERT_TRUE(entries->Resize(&record, 4));
    EXPECT_FLOAT_EQ(record.GameStats[3].SpecialStageStats.RaceResultTime, 0.0f) << "made anew";
    EXPECT_FALSE(record.GameStats[3].HasCustomCarSettings);
    EXPECT_EQ(record.GameStats[3].DrivingStyle, ZUN::CObjectId().Get64());
}

TEST(QelGameStats, CapturingTheStageAnswersWhetherItCopiedAndTheFlagNamesTheWinner)
{
    TestMode mode;
    mode.current = 1;
    QelGameStats stats;
    stats.Attach(&mode);
    // Even with the flag at 1 no winner is named, because nothing could be copied.
    EXPECT_EQ(stats.CaptureStats(1), 0) << "no statistics container";
    EXPECT_EQ(stats.GetInfo().StageWinnerPlayerIndex, -1);

    RegisteredStatsContainer race;
    race.stats.Race.RaceResultTime = 88.0f;
    // The flag has no say in the copying: the time reaches the current player's entry with 0 as
    // well as with 1.
    EXPECT_EQ(stats.CaptureStats(0), 1);
    EXPECT_FLOAT_EQ(stats.GetInfo().GameStats[1].SpecialStageStats.RaceResultTime, 88.0f);
    EXPECT_EQ(stats.GetInfo().StageWinnerPlayerIndex, -1) << "flag 0 names nobody";
    EXPECT_EQ(stats.CaptureStats(1), 1);
    EXPECT_EQ(stats.GetInfo().StageWinnerPlayerIndex, 1);

    // Index 4 is refused before anything is written, so the winner stays 1 from the capture
    // before, although the flag is 1 again.
    mode.current = 4;
    // The time differs from the 88 copied earlier, so a copy into a wrong entry would be noticed.
    race.stats.Race.RaceResultTime = 99.0f;
    EXPECT_EQ(stats.CaptureStats(1), 0) << "a fifth player has no entry";
    EXPECT_EQ(stats.GetInfo().StageWinnerPlayerIndex, 1);
    for (size_t p = 0; p < QelGameStats::kPlayers; ++p)
        EXPECT_NE(stats.GetInfo().GameStats[p].SpecialStageStats.RaceResultTime, 99.0f) << p;
}
