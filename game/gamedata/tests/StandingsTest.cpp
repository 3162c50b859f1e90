// Championship and tournament standings rebuilt from an event's history: points, then
// places, then who reached the place first; races won, then the local player.
#include "game/gamedata/results/Standings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "ResultsDatabase.h"
#include "game/gamedata/history/EventHistory.h"
#include "game/gamedata/results/ChampItemResults.h"
#include "game/gamedata/results/RallyItemResults.h"
#include "game/gamedata/results/TournamentItemResults.h"
#include "platform/engine/Allocator.h"

using GameData::EventHistory;
using GameData::EventResult;
using GameData::HistoryItems;

namespace {

// Builds event histories from short lists of names, has the standings rebuilt from them and
// compares the resulting order as a string. Championship and Tournament both fill their history
// first and then collect its items, which the ranking functions read up to a given last index. On
// empty standings the first event supplies the participants; after that, a ranking clears the old
// figures and counts again. The expected points come from the tables that the database fixture
// loads before a test.
const ZUN::CObjectId kStandingsDriver("STANDINGS_DRIVER");
ParticipantId Driver(const char* name) { return ParticipantId(ZUN::CObjectId(name)); }

// Ids keep no names: the participants of these tests by name.
std::string NameOf(const ParticipantId& participant)
{
    // A name has to be in this list to be recognised; a test that uses another one sees "?" in its
    // order string.
    for (const char* name : {"A", "B", "C", "X", "Y", "Z", "P1", "Player0", "W"})
        if (participant.GetId().EqualsName(name)) return name;
    return "?";
}

// A space follows the last name too, so the expected strings end in one.
std::string OrderOf(const EventResult& standings)
{
    std::string order;
    for (uint32_t i = 0; i < standings.GetCount(); ++i) order += NameOf(standings.GetResult(i)->GetParticipant()) + " ";
    return order;
}

// One rally's ranked result: participant names in finishing order; a name ending in '*'
// retired, one followed by a digit took that power-stage place ("A3": A, third on it).
struct RallyFinish {
    // The list doesn't own its elements, which live only as long as the declaration that spells
    // them out; the constructor must copy what it needs.
    std::initializer_list<const char*> order;
};

class Championship {
public:
    explicit Championship(std::initializer_list<RallyFinish> rallies) : m_history(14)
    {
        m_history.AddRallyRow(GameData::kRallyContainerType.GetId(), 14);
        int32_t slot = 0;
        for (const RallyFinish& rally : rallies) {
            // An empty rally takes its slot as well, so later rallies keep their index and the gap
            // can be tested.
            EventResult& result = m_history.SetHistoryItem(slot++, GameData::kRallyContainerType.GetId())->GetResults();
            for (const char* entry : rally.order) {
                std::string name(entry);
                bool retired = name.back() == '*';
                int32_t power = 0;
                if (retired) name.pop_back();
                // The star is already off, so "C2*" would be C, retired, with place 2. A name
                // ending in 1 to 9 can't be used here, as "P1" would become P with place 1;
                // "Player0" would stay whole.
                if (!name.empty() && name.back() >= '1' && name.back() <= '9') {
                    power = name.back() - '0';
                    name.pop_back();
                }
                result.AddResult(Driver(name.c_str()), kStandingsDriver);
                // AddResult puts a new participant at the end, so the last record is the one to
                // fill.
                auto* record = static_cast<GameData::RallyItemResults*>(result.GetResult(result.GetCount() - 1));
                record->SetRetired(retired);
                record->SetPowerStagePosition(power);
            }
        }
        // With no rallies this is -1, which the ranking takes as no finished event.
        m_last = slot - 1;
        m_history.GetHistoryItems(m_items);
        m_standings.CreateChampItems(21);
    }

    void Rank(int32_t last) { GameData::ChampionshipStandings(m_items, last, m_standings); }
    void Rank() { Rank(m_last); }
    std::string Order() const { return OrderOf(m_standings); }
    int32_t Points(const char* name) const
    {
        const auto* record = static_cast<const GameData::ChampItemResults*>(m_standings.FindResult(Driver(name)));
        // -1 tells a participant who isn't listed from one who has 0 points.
        return record ? record->GetPoints() : -1;
    }

    EventHistory m_history;
    HistoryItems m_items;
    EventResult m_standings;
    int32_t m_last = -1;
};

} // namespace

class Standings : public resultstest::ResultsDatabase {};

TEST_F(Standings, ChampionshipRanksByPointsAddedOverEveryFinishedRally)
{
    Championship c({{{"A", "B", "C*"}}, {{"C", "B2", "A"}}});
    c.Rank();
    // A has a first and a third place, 40. B is second twice and second on the power stage, 18 +
    // 18 + 2 = 38. C gets the retirement value 2 instead of the 15 for third place, then 25 for
    // the win, 27 in all.
    EXPECT_EQ(c.Points("A"), 25 + 15);
    EXPECT_EQ(c.Points("B"), 18 + 18 + 2);
    EXPECT_EQ(c.Points("C"), resultstest::kChampionshipRetire + 25);
    EXPECT_EQ(c.Order(), "A B C ");

    c.Rank();
    EXPECT_EQ(c.Points("A"), 40) << "standings are rebuilt, not added to";
    c.Rank(0);
    EXPECT_EQ(c.Points("C"), resultstest::kChampionshipRetire) << "only up to the last index";
}

TEST_F(Standings, EqualPointsGoToMorePlacesThenToWhoReachedThemFirst)
{
    // A: fifth and third on the power stage, then two wins = 61; B: a win, two seconds = 61.
    Championship moreWins({{{"B", "X", "Y", "Z", "A3"}}, {{"A", "B", "X", "Y", "Z"}}, {{"A", "B", "X", "Y", "Z"}}});
    moreWins.Rank();
    // The tie is asserted first: with other points the order below would prove nothing about equal
    // scores. A has 10 + 1 + 25 + 25, B has 25 + 18 + 18.
    ASSERT_EQ(moreWins.Points("A"), 61);
    ASSERT_EQ(moreWins.Points("B"), 61);
    EXPECT_EQ(moreWins.Order(), "A B X Y Z ") << "two wins before one";

    // All three have one first, one second and one third place and 58 points; X won first,
    // then B, then A.
    Championship earlier({{{"X", "A", "B"}}, {{"B", "X", "A"}}, {{"A", "B", "X"}}});
    earlier.Rank();
    ASSERT_EQ(earlier.Points("A"), 58);
    ASSERT_EQ(earlier.Points("B"), 58);
    ASSERT_EQ(earlier.Points("X"), 58);
    EXPECT_EQ(earlier.Order(), "X B A ");
}

TEST_F(Standings, WithoutAFinishedEventTheStandingsAreSeededAndClearedOnly)
{
    Championship c({{{"B", "A"}}, {{"A", "B"}}});
    c.Rank(-1);
    EXPECT_EQ(c.Order(), "B A ") << "seeded in the first event's order";
    // A was seeded at index 1. The 99 stands for points left from an earlier ranking, which the
    // next call has to wipe even without a finished event.
    static_cast<GameData::ChampItemResults*>(c.m_standings.GetResult(1))->SetPoints(99);
    c.Rank(-1);
    EXPECT_EQ(c.Points("A"), 0) << "cleared";
    EXPECT_EQ(c.Order(), "B A ") << "not ranked";
}

TEST_F(Standings, AnEmptyHistoryOrSlotIsSkipped)
{
    Championship none({});
    none.Rank(3);
    EXPECT_EQ(none.m_standings.GetCount(), 0u) << "nothing to seed from";

    Championship gap({{{"B", "A"}}, {{}}, {{"A", "B"}}, {{"A", "B"}}});
    // The last index lies beyond the 14 slots of the history, so the ranking has to stop at what
    // is there.
    gap.Rank(20);
    EXPECT_EQ(gap.Points("A"), 18 + 25 + 25) << "the empty slot and the slots past the history add nothing";
    EXPECT_EQ(gap.Order(), "A B ");

    // Seeding needs the first slot; a later event still adds to participants seeded before.
    Championship late({{{}}, {{"A", "B"}}});
    // The first slot is empty, so nobody is seeded although the second one lists A and B.
    late.Rank();
    EXPECT_EQ(late.m_standings.GetCount(), 0u);
    ASSERT_TRUE(late.m_standings.AddResult(Driver("B"), kStandingsDriver));
    late.Rank();
    EXPECT_EQ(late.Points("B"), 18);
}

TEST_F(Standings, ChampionshipStandingsAllocateNothing)
{
    Championship c({{{"A", "B", "C"}}, {{"C", "B", "A"}}, {{"B", "A", "C"}}});
    // The first ranking seeds the standings, so it runs before the count is taken; the calls
    // measured are pure rebuilds.
    c.Rank();
    const uint64_t before = ZUN::GetAllocatorStats().allocations;
    c.Rank();
    GameData::TournamentStandings(c.m_items, c.m_last, c.m_standings);
    EXPECT_EQ(ZUN::GetAllocatorStats().allocations, before);
}

namespace {

// Head-to-head heats of a tournament: each heat's winner first.
struct Tournament {
    // Adds the names in the order given and sets no times: the first record of a heat is its
    // winner, and the others count as losers.
    explicit Tournament(std::initializer_list<std::initializer_list<const char*>> heats) : history(32)
    {
        history.AddSuperSingleStageRowWithParticipants(GameData::kSuperSingleStageContainerType.GetId(), 2, 32);
        int32_t slot = 0;
        for (const auto& heat : heats) {
            EventResult& result =
                history.SetHistoryItem(slot++, GameData::kSuperSingleStageContainerType.GetId())->GetResults();
            for (const char* name : heat) result.AddResult(Driver(name), kStandingsDriver);
        }
        last = slot - 1;
        history.GetHistoryItems(items);
    }

    EventHistory history;
    HistoryItems items;
    int32_t last = -1;
};

} // namespace

TEST_F(Standings, TournamentRanksByWinsAndTheLocalPlayerWinsTies)
{
    // Seeding reads the first heat only, so that heat lists all three participants and the later
    // ones are pairs.
    Tournament t({{"W", "P1", "Player0"}, {"Player0", "P1"}, {"P1", "W"}, {"W", "Player0"}});
    EventResult standings;
    ASSERT_TRUE(standings.CreateTournamentItems(21));
    GameData::TournamentStandings(t.items, -1, standings);
    EXPECT_EQ(OrderOf(standings), "W P1 Player0 ") << "seeded only: no tie is settled yet";
    GameData::TournamentStandings(t.items, t.last, standings);
    // W wins the first and last heats. P1 was seeded ahead of Player0, so only the rule for the
    // local player can swap the two.
    EXPECT_EQ(OrderOf(standings), "W Player0 P1 ") << "W won twice; Player0 and P1 once each";
    const auto* p1 = standings.FindTournamentResult(Driver("P1"));
    ASSERT_NE(p1, nullptr);
    EXPECT_EQ(p1->GetStageWon(), 1);
    // P1 lost the first heat, where he came second of three, and the one against Player0.
    EXPECT_EQ(p1->GetStageLose(), 2);
    EXPECT_EQ(standings.GetTournamentResult(0)->GetStageWon(), 2);

    Tournament seeded({{"P1", "W"}, {"W", "P1"}, {"W", "P1"}});
    EventResult other;
    ASSERT_TRUE(other.CreateChampItems(21));
    GameData::TournamentStandings(seeded.items, seeded.last, other);
    // By wins W would lead with two to one, so the seeded order shows that no ranking took place.
    EXPECT_EQ(OrderOf(other), "P1 W ") << "standings of another record class keep their order";
}
