// The final standings a career keeps of a championship once its containers are gone: what is
// copied from a results module holding the championship, what the copy answers for it and
// for anything else, and a source without a championship leaving nothing kept.
#include <gtest/gtest.h>

#include <string>

#include "game/flow/modules/ChampionshipStandingsSnapshot.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/ParticipantId.h"

namespace {

using GameData::EventResult;

const ZUN::CObjectId kChamp("ChampionshipContainer");
const ZUN::CObjectId kRally("RallyContainer");

ParticipantId Driver(int i) { return ParticipantId(ZUN::CObjectId(("D" + std::to_string(i)).c_str())); }

// Fills `out` with the first `count` drivers.
bool Field(EventResult& out, int count)
{
    for (int d = 0; d < count; ++d)
        if (!out.AddResult(Driver(d), Driver(d).GetId())) return false;
    return true;
}

// A results module holding a championship of two rallies, over: four drivers in its
// standings, one more after each rally (so each copy tells which it was), the rallies' own
// results of two and three drivers.
class EndedChampionship : public InRaceResultsModule {
public:
    bool hasChampionship = true;
    bool standingsCopied = true;
    bool HasContainer(const ZUN::CObjectId& c) const override { return hasChampionship && c.IsEqual(kChamp); }
    int32_t GetCompletedRaceCount(const ZUN::CObjectId& c) const override { return HasContainer(c) ? 2 : 0; }
    int32_t GetRaceCount(const ZUN::CObjectId& c) const override { return HasContainer(c) ? 2 : 0; }
    bool IsFinished(const ZUN::CObjectId& c) const override { return HasContainer(c); }
    bool GetStandings(const ZUN::CObjectId& c, EventResult& out) const override
    {
        return HasContainer(c) && standingsCopied && Field(out, 4);
    }
    bool ComputeStandingsAfter(const ZUN::CObjectId& c, EventResult& out, int32_t race,
                               const GameData::HistoryItems*) const override
    {
        return HasContainer(c) && race >= 0 && race < 2 && Field(out, race + 1);
    }
    bool GetRaceResults(const ZUN::CObjectId& c, EventResult& out, int32_t race, bool) const override
    {
        return HasContainer(c) && race >= 0 && race < 2 && Field(out, race + 2);
    }
};

uint32_t CountAfter(const ChampionshipStandingsSnapshot& s, int32_t race, const ZUN::CObjectId& c = kChamp)
{
    EventResult out;
    out.CreateChampItems(21);
    return s.ComputeStandingsAfter(c, out, race, nullptr) ? out.GetCount() : 0u;
}

TEST(ChampionshipStandingsSnapshot, KeepsTheChampionshipsStandingsAfterEachRallyAndAnswersForItAlone)
{
    EndedChampionship source;
    ChampionshipStandingsSnapshot snapshot;
    ASSERT_TRUE(snapshot.Take(source, 21));
    EXPECT_TRUE(snapshot.IsTaken());
    EXPECT_TRUE(snapshot.HasContainer(kChamp));
    EXPECT_FALSE(snapshot.HasContainer(kRally));
    EXPECT_EQ(snapshot.GetRaceCount(kChamp), 2);
    EXPECT_EQ(snapshot.GetCompletedRaceCount(kChamp), 2);
    EXPECT_TRUE(snapshot.IsFinished(kChamp));
    EXPECT_EQ(snapshot.GetRaceCount(kRally), 0);

    EventResult standings;
    standings.CreateChampItems(21);
    ASSERT_TRUE(snapshot.GetStandings(kChamp, standings));
    EXPECT_EQ(standings.GetCount(), 4u);
    EXPECT_EQ(CountAfter(snapshot, 0), 1u);
    EXPECT_EQ(CountAfter(snapshot, 1), 2u);
    EventResult rally;
    rally.CreateRallyItems(21);
    ASSERT_TRUE(snapshot.GetRaceResults(kChamp, rally, 1, false));
    EXPECT_EQ(rally.GetCount(), 3u);

    // Outside what was taken: nothing.
    const struct {
        const char* what;
        int32_t race;
        ZUN::CObjectId container;
    } outside[] = {{"before the first rally", -1, kChamp}, {"past the last", 2, kChamp}, {"another container", 0, kRally}};
    for (const auto& c : outside) EXPECT_EQ(CountAfter(snapshot, c.race, c.container), 0u) << c.what;
    GameData::HistoryItems races;
    EventResult other;
    other.CreateChampItems(21);
    EXPECT_FALSE(snapshot.ComputeStandingsAfter(kChamp, other, 0, &races)) << "only the championship's own rallies";

    snapshot.Clear();
    EXPECT_FALSE(snapshot.IsTaken());
    EXPECT_FALSE(snapshot.HasContainer(kChamp));
    EXPECT_EQ(CountAfter(snapshot, 0), 0u);
}

// A source without the championship, or whose standings cannot be copied, leaves nothing
// kept, not even what an earlier take kept.
TEST(ChampionshipStandingsSnapshot, ASourceWithoutTheChampionshipsStandingsLeavesNothingKept)
{
    const struct {
        const char* what;
        bool hasChampionship;
        bool standingsCopied;
    } cases[] = {{"no championship", false, true}, {"standings not copied", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChampionshipStandingsSnapshot snapshot;
        EndedChampionship good;
        ASSERT_TRUE(snapshot.Take(good, 21));
        EndedChampionship bad;
        bad.hasChampionship = c.hasChampionship;
        bad.standingsCopied = c.standingsCopied;
        EXPECT_FALSE(snapshot.Take(bad, 21));
        EXPECT_FALSE(snapshot.IsTaken());
        EXPECT_FALSE(snapshot.HasContainer(kChamp));
        EXPECT_EQ(snapshot.GetRaceCount(kChamp), 0);
        EXPECT_EQ(CountAfter(snapshot, 0), 0u);
    }
}

} // namespace
