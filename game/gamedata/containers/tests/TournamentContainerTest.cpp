// Tournaments on the sample game: the bracket's arithmetic, the first phase laid out from
// the configuration, matches with and without the player, winners moving on, the phase
// fields, and a bracket drawn from the roster without a configuration.
#include "game/gamedata/containers/TournamentContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContainerTestSupport.h"
#include "game/gamedata/history/EventHistoryItem.h"
#include "game/gamedata/results/TournamentItemResults.h"
#include "platform/engine/Threads.h"

using namespace containerstest;
using GameData::EventContainer;
using GameData::RaceEvent;
using GameData::TournamentContainer;

namespace {

// A frozen counter: each read succeeds with 99, so whatever is derived from the counter comes out
// the same on each run.
bool TournamentCounter(int64_t* count)
{
    *count = 99;
    return true;
}

// Holds one tournament with the pool, configuration and standings it is wired to. Tests with a
// fixed bracket call EightEntrants; tests of the draw do the wiring themselves and leave out
// SetEventConfig.
class TournamentGame : public SampleGame {
protected:
    void SetUp() override
    {
        SampleGame::SetUp();
        ZUN::SetPerformanceCounterSource(&TournamentCounter);
        // A match runs through a nested super single stage container, which the tournament finds
        // in this pool; one is enough because matches run one at a time.
        pool.AddContainers(GameData::kSuperSingleStageContainerType.GetId(), 1);
        ASSERT_TRUE(standings.CreateTournamentItems(21));
        // Without a configuration the drawn tournament takes its track from the player's choice,
        // which a later test checks against kLapTrack.
        choice.m_oTrackKey = kLapTrack;
    }
    // Undoes SetUp from the inside out: the tournament is reset while its pool, standings and the
    // sample game still exist, and the counter is released before the base tears down.
    void TearDown() override
    {
        tournament.Reset();
        ZUN::SetPerformanceCounterSource(nullptr);
        SampleGame::TearDown();
    }
    // The player (Aubert) and seven computer entrants "COM_1" ... in bracket order.
    void EightEntrants()
    {
        // The order of the calls is the bracket: neighbours 2k and 2k + 1 meet in match k, so the
        // player, at index 0, meets COM_1.
        config.AddParticipant(Player(0), kAubert);
        for (int32_t i = 1; i < 8; ++i) {
            // A computer entrant uses one id both as participant and as driver, so the tests may
            // recognise it by either.
            const ZUN::CObjectId id(("COM_" + std::to_string(i)).c_str());
            config.AddParticipant(ParticipantId(id), id);
        }
        config.SetTrack(kLapTrack);
        Wire(tournament, &standings);
        tournament.SetPool(&pool);
        tournament.SetEventConfig(&config);
    }
    // Matches are numbered straight through the phases: with eight entrants 0 to 3 are the first,
    // 4 and 5 the second and 6 the final. The reference is to the tournament's own results, so
    // writing through it changes the match.
    GameData::EventResult& Match(int32_t m) { return tournament.GetHistory().GetSlot(m)->GetResults(); }
    // The match in progress ends with the entrant at `winner` (0 or 1) first.
    void Finish(int32_t m, int32_t winner)
    {
        // A failed ASSERT here leaves only this helper, and the calling test carries on. Once both
        // results are written, EndRace is repeated until no event is in progress, because the
        // nested stage has to close before the match counts as over.
        GameData::EventResult& r = Match(m);
        ASSERT_EQ(r.GetCount(), 2u);
        for (uint32_t i = 0; i < 2; ++i) {
            // The loop goes by index while it writes, so it relies on the two entries keeping
            // their places until both are done. Participant and driver are copied out before
            // SetResult touches the entry they come from.
            const GameData::ItemResults* item = r.GetResult(i);
            const ParticipantId p = item->GetParticipant();
            const ZUN::CObjectId d = item->GetGameObjHash();
            CAbsVehicleResults v;
            // Both entrants finish, so time alone decides: 60 seconds beats 70.
            v.fRaceTime = int32_t(i) == winner ? 60.0f : 70.0f;
            v.bFinish = true;
            r.SetResult(p, d, v, false);
        }
        while (tournament.GetEventInProgress()) tournament.EndRace();
    }

    GameData::EventPool pool;
    // Members are destroyed in reverse order, so the standings and the configuration go before the
    // tournament that was given their addresses. TearDown resets the tournament ahead of that.
    TournamentContainer tournament;
    TournamentContainer::Config config;
    GameData::EventResult standings;
    RaceEvent* race = nullptr;
};

} // namespace

TEST_F(TournamentGame, BracketArithmetic)
{
    // The bracket is the largest power of two not above the entrants, but at least 2; the phases
    // are its base-2 logarithm and the matches one less than its size. 15 entrants give 8, 3 and
    // 7. With fewer than two entrants the bracket still reads 2 with one phase, but there are no
    // matches.
    struct Case {
        int32_t entrants;
        int32_t bracket, phases;
        uint32_t matches;
    } cases[] = {
        {8, 8, 3, 7}, {16, 16, 4, 15}, {2, 2, 1, 1},
        // No power of two: rounded down, the rest unpaired.
        {15, 8, 3, 7}, {6, 4, 2, 3}, {3, 2, 1, 1},
        {1, 2, 1, 0}, {0, 2, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entrants);
        config.ClearParticipants();
        // The same participant is added again and again, as only the number of entrants matters to
        // this arithmetic.
        for (int32_t i = 0; i < c.entrants; ++i) config.AddParticipant(ParticipantId(kVirta), kVirta);
        tournament.SetEventConfig(&config);
        EXPECT_EQ(tournament.GetBracketSize(), c.bracket);
        EXPECT_EQ(tournament.GetPhaseCount(), c.phases);
        EXPECT_EQ(tournament.GetEventCount(), c.matches);
    }
    // The last case left the configuration empty, so eight entrants are put back. SetEventConfig
    // is not repeated, because the tournament already points at this object.
    config.ClearParticipants();
    for (int32_t i = 0; i < 8; ++i) config.AddParticipant(ParticipantId(kVirta), kVirta);
    struct Next {
        int32_t match, next, side;
    } nexts[] = {{0, 4, 0}, {1, 4, 1}, {2, 5, 0}, {3, 5, 1}, {4, 6, 0}, {5, 6, 1}, {6, -1, -1}};
    // For eight entrants the winner of match m goes to match 4 + m / 2 on side m % 2: match 3 goes
    // to 5, side 1, and match 4 to 6, side 0. The final has nowhere to go, so both values are -1.
    for (const Next& n : nexts) {
        SCOPED_TRACE(n.match);
        int32_t side = -1;
        EXPECT_EQ(tournament.GetNextMatch(n.match, &side), n.next);
        EXPECT_EQ(side, n.side);
    }
}

TEST_F(TournamentGame, MatchesRunAndWinnersMoveOn)
{
    EightEntrants();
    // Laying out and starting are separate calls: this one returns without a race, and the next
    // one starts match 0. Tests that need only the bracket stop after the first.
    EXPECT_EQ(tournament.StartNextRace(&race), EventContainer::kNoRace) << "the first call lays out the bracket";
    EXPECT_EQ(tournament.currentPhaseNumEvents, 4);
    EXPECT_EQ(tournament.currentPhaseFirstEvent, 0);
    ASSERT_EQ(standings.GetCount(), 8u) << "every entrant stands in the results";
    for (int32_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(Match(k).GetCount(), 2u);
        EXPECT_TRUE(Match(k).GetResult(0)->GetParticipant().IsEqual(config.GetParticipant(2 * k)->PartecipandId));
        EXPECT_TRUE(Match(k).GetResult(1)->GetParticipant().IsEqual(config.GetParticipant(2 * k + 1)->PartecipandId));
    }
    // Later matches stay empty until a feeding match has been counted.
    EXPECT_EQ(Match(4).GetCount(), 0u);

    // Match 0: the player against COM_1, driven.
    EXPECT_EQ(tournament.StartNextRace(&race), EventContainer::kRaceReady);
    // Starting the player's own match writes the other entrant into the player's choice.
    EXPECT_TRUE(choice.m_aoOpponent[0].EqualsName("COM_1"));
    EXPECT_FALSE(tournament.SuperSpecialStageConfig.SimulateRace);
    EventContainer* stage = tournament.FindInChain(GameData::kSuperSingleStageContainerType);
    ASSERT_NE(stage, nullptr);
    // Compared by address: the stage reads the tournament's own configuration object, which is
    // filled anew for each match, as the checks on match 1 show.
    EXPECT_EQ(stage->GetEventConfig(), &tournament.SuperSpecialStageConfig);
    Finish(0, 0);
    EXPECT_EQ(tournament.GetNextEvent(), 1);

    // Match 1: two computer drivers, simulated.
    EXPECT_EQ(tournament.StartNextRace(&race), EventContainer::kRaceSimulated);
    // The flag follows the entrants: false while the player is in the match, true when both are
    // computer drivers.
    EXPECT_TRUE(tournament.SuperSpecialStageConfig.SimulateRace);
    ASSERT_EQ(tournament.SuperSpecialStageConfig.GetParticipants().Count(), 2u);
    EXPECT_TRUE(tournament.SuperSpecialStageConfig.GetParticipants()[0].Driver.EqualsName("COM_2"));
    // Side 1 of match 1 is entrant 3, so COM_3 moves on and COM_2 is out.
    Finish(1, 1);
    // Match 2 goes to its first entrant, COM_4, and match 3 to its second, COM_7.
    for (int32_t m = 2; m < 4; ++m) {
        tournament.StartNextRace(&race);
        Finish(m, m == 3 ? 1 : 0);
    }
    // The phase fields move on while the last match of the phase is being ended, so no extra
    // StartNextRace is needed before match 4 can start.
    EXPECT_EQ(tournament.currentPhaseFirstEvent, 4) << "the first phase is over";
    EXPECT_EQ(tournament.currentPhaseNumEvents, 2);
    ASSERT_EQ(Match(4).GetCount(), 2u);
    // Sides come from the match numbers, not from times or from the order of finishing: even
    // matches feed side 0 and odd ones side 1.
    EXPECT_TRUE(Match(4).GetResult(0)->GetParticipant().IsEqual(Player(0))) << "match 0's winner, side 0";
    EXPECT_TRUE(Match(4).GetResult(1)->GetGameObjHash().EqualsName("COM_3")) << "match 1's winner, side 1";
    ASSERT_EQ(Match(5).GetCount(), 2u);
    EXPECT_TRUE(Match(5).GetResult(0)->GetGameObjHash().EqualsName("COM_4"));
    EXPECT_TRUE(Match(5).GetResult(1)->GetGameObjHash().EqualsName("COM_7"));

    tournament.StartNextRace(&race);
    Finish(4, 1); // the player loses to COM_3
    tournament.StartNextRace(&race);
    Finish(5, 1); // COM_7 wins
    EXPECT_EQ(tournament.currentPhaseFirstEvent, 6);
    EXPECT_EQ(tournament.currentPhaseNumEvents, 1);
    EXPECT_TRUE(Match(6).GetResult(0)->GetGameObjHash().EqualsName("COM_3"));
    EXPECT_TRUE(Match(6).GetResult(1)->GetGameObjHash().EqualsName("COM_7")) << "match 5's winner, side 1";
    tournament.StartNextRace(&race);
    Finish(6, 0);
    // Finish has already ended the final itself; this further call closes the tournament, and only
    // then is IsEnded expected to hold.
    EXPECT_EQ(tournament.EndRace(), EventContainer::kRaceEndProcessed);
    EXPECT_TRUE(tournament.IsEnded());
    // COM_3 won three matches, COM_7 two; the player and COM_4 one each, the player ahead.
    const auto* first = static_cast<const GameData::TournamentItemResults*>(standings.GetResult(0));
    EXPECT_TRUE(first->GetGameObjHash().EqualsName("COM_3"));
    // The three wins are match 1 against COM_2, match 4 against the player and match 6 against
    // COM_7.
    EXPECT_EQ(first->GetStageWon(), 3);
    EXPECT_EQ(first->GetStageLose(), 0);
    EXPECT_TRUE(standings.GetResult(1)->GetGameObjHash().EqualsName("COM_7"));
    // The player and COM_4 both stand at one win and one loss, so the wins cannot separate them.
    EXPECT_TRUE(standings.GetResult(2)->GetParticipant().IsEqual(Player(0))) << "the local player wins a tie";
    EXPECT_TRUE(standings.GetResult(3)->GetGameObjHash().EqualsName("COM_4"));
    // The cast holds because SetUp created these standings with CreateTournamentItems.
    EXPECT_EQ(static_cast<const GameData::TournamentItemResults*>(standings.GetResult(2))->GetStageLose(), 1);
}

TEST_F(TournamentGame, WithoutConfigTheBracketIsDrawnFromTheRosterAndRepeats)
{
    choice.m_iMaxNumParticipants = 4;
    // Runs one complete draw and returns the driver ids joined in drawn order, so comparing two
    // strings compares both who was drawn and where. The seed has to be set before StartNextRace,
    // since that call makes the draw.
    auto drawn = [&](int32_t seed) {
        tournament.Reset();
        Wire(tournament, &standings);
        tournament.SetPool(&pool);
        tournament.SetRandomSeed(seed);
        tournament.StartNextRace(&race);
        std::string order;
        for (const auto& p : tournament.TournamentDefaultConfig.Participants)
            order += std::to_string(p.DriverId.Get64()) + ",";
        return order;
    };
    const std::string first = drawn(7);
    // With no configuration set, the tournament fills its own default one and reports that as its
    // event configuration.
    EXPECT_EQ(tournament.GetEventConfig(), &tournament.TournamentDefaultConfig);
    ASSERT_EQ(tournament.TournamentDefaultConfig.NumPartecipants, 4);
    EXPECT_TRUE(tournament.TournamentDefaultConfig.Track.IsEqual(kLapTrack));
    bool player = false;
    for (const auto& p : tournament.TournamentDefaultConfig.Participants) {
        player = player || p.PartecipandId.IsEqual(Player(0));
        // The inner loop also meets the entry itself, so a driver drawn once counts 1 and a
        // repeated one 2 or more.
        int32_t same = 0;
        for (const auto& q : tournament.TournamentDefaultConfig.Participants) same += q.DriverId.IsEqual(p.DriverId);
        EXPECT_EQ(same, 1) << "each driver once";
    }
    EXPECT_TRUE(player) << "the player enters first";
    EXPECT_EQ(tournament.GetEventCount(), 3u);
    // The second draw rewrites the default configuration, but the first order was kept as a string
    // and can still be compared.
    EXPECT_EQ(drawn(7), first) << "the same seed draws the same bracket";
}

// The drawn field is a bracket's size (the most the roster and the event allow, down to a
// power of two): no entrant stands in the standings without a duel of his.
TEST_F(TournamentGame, TheDrawnFieldKeepsToABracketsSize)
{
    struct Case {
        const char* roster;
        int32_t max;
        int32_t entrants;
    };
    // The first case is held down by the roster, the others by the event: a maximum of 5 is
    // rounded down to 4, and 3 to 2.
    for (const Case& c : {Case{"ROSTER_PARTY", 8, 4}, Case{"ROSTER_PARTY", 5, 4}, Case{"ROSTER_QEL", 4, 4},
                          Case{"ROSTER_QEL", 3, 2}}) {
        SCOPED_TRACE(std::string(c.roster) + " max " + std::to_string(c.max));
        choice.m_oCurrentRosterKey = ZUN::CObjectId(c.roster);
        choice.m_iMaxNumParticipants = c.max;
        tournament.Reset();
        // The same standings serve all the cases, so they are emptied first; otherwise entrants of
        // the previous draw could add to the count checked below.
        standings.Clear(false);
        Wire(tournament, &standings);
        tournament.SetPool(&pool);
        tournament.SetRandomSeed(7);
        tournament.StartNextRace(&race);
        EXPECT_EQ(tournament.TournamentDefaultConfig.NumPartecipants, c.entrants);
        EXPECT_EQ(tournament.GetBracketSize(), c.entrants);
        EXPECT_EQ(standings.GetCount(), uint32_t(c.entrants)) << "the standings hold the bracket's entrants";
        // Each match puts out one entrant, so a bracket of n takes n - 1 matches: 3 for four
        // entrants, 1 for two.
        EXPECT_EQ(tournament.GetEventCount(), uint32_t(c.entrants - 1));
    }
}

TEST_F(TournamentGame, TheMatchSimulationFillsMissingEntrantsFromTheirFeeders)
{
    EightEntrants();
    // One call only lays out the first phase, so matches 4 to 6 have no entrants when the
    // simulation starts.
    tournament.StartNextRace(&race);
    GameData::HistoryItems items;
    tournament.GetHistoryItems(items);
    GameData::PlayerChoiceInformations info;
    info.m_pPlayerChoice = &choice;
    info.m_pRaceOptions = &raceOptions;
    info.m_pEventConfig = &config;
    // The range covers all seven matches. The later ones can be filled only from the winners of
    // the earlier ones, so this single call has to settle the feeders before the matches they
    // feed.
    tournament.GetEventListFunctor()(info, items, 0, 7);
    for (int32_t m = 0; m < 7; ++m) {
        SCOPED_TRACE(m);
        ASSERT_EQ(Match(m).GetCount(), 2u) << "two entrants in every match";
    }
    // Match 4 is fed by the winners of 0 and 1; the final by those of 4 and 5.
    const struct {
        // Match m is fed by 2 * (m - 4) and the one after it: 5 by matches 2 and 3, and 6 by
        // matches 4 and 5.
        int32_t match, feeder;
    } feeds[] = {{4, 0}, {4, 1}, {5, 2}, {5, 3}, {6, 4}, {6, 5}};
    for (const auto& f : feeds) {
        // Packs both numbers into one trace value: match 5 with feeder 3 shows as 53.
        SCOPED_TRACE(f.match * 10 + f.feeder);
        const GameData::ItemResults* winner = Match(f.feeder).GetResult(0);
        // Result 0 is the feeder's winner, and an absent participant has index -1, so any index
        // from 0 up proves that the winner was passed on, on whichever side.
        EXPECT_GE(Match(f.match).FindResultIndex(winner->GetParticipant()), 0);
    }
}

// The player's match as the race leaves it: beside the two entrants the ghost of the
// player's run (entered by the results page under its own participant) stands in the
// match's results, faster than both. Booked, the match holds its two entrants, the winner
// first, and sends the winner on, not the ghost.
TEST_F(TournamentGame, ABookedMatchHoldsItsTwoEntrantsAlone)
{
    EightEntrants();
    tournament.StartNextRace(&race);
    // The second call puts match 0 in progress, which the EndRace loop further down needs.
    ASSERT_EQ(tournament.StartNextRace(&race), EventContainer::kRaceReady);
    GameData::EventResult& match = Match(0);
    const ParticipantId ghost(ZUN::CObjectId("PHANTOM_0"));
    CAbsVehicleResults run;
    run.bFinish = true;
    run.fRaceTime = 58.0f;
    // The ghost shares the player's driver and differs only in its participant, so the participant
    // is what must tell the two apart.
    ASSERT_TRUE(match.AddResult(ghost, kAubert));
    match.SetResult(ghost, kAubert, run, false);
    // The times are 58 for the ghost, 60 for COM_1 and 61 for the player. Ranked with the ghost
    // left in, it would be first and would move on in place of COM_1.
    run.fRaceTime = 61.0f;
    match.SetResult(Player(0), kAubert, run, false);
    run.fRaceTime = 60.0f;
    match.SetResult(ParticipantId(ZUN::CObjectId("COM_1")), ZUN::CObjectId("COM_1"), run, false);
    // Finish cannot be used with three entries, since it asserts two, so this test ends the race
    // with a loop of its own.
    ASSERT_EQ(match.GetCount(), 3u);
    EXPECT_TRUE(GameData::IsMatchRun(match, standings));
    while (tournament.GetEventInProgress()) tournament.EndRace();

    ASSERT_EQ(Match(0).GetCount(), 2u) << "the ghost's entry is gone";
    EXPECT_TRUE(Match(0).GetResult(0)->GetGameObjHash().EqualsName("COM_1")) << "the faster entrant first";
    EXPECT_TRUE(Match(0).GetResult(1)->GetParticipant().IsEqual(Player(0)));
    EXPECT_EQ(Match(0).FindResultIndex(ghost), -1);
    // Only one entrant is here yet, because match 1, which feeds the other side, has not been run.
    ASSERT_EQ(Match(4).GetCount(), 1u);
    EXPECT_TRUE(Match(4).GetResult(0)->GetGameObjHash().EqualsName("COM_1")) << "the winner goes on";
    const auto* player = standings.FindTournamentResult(Player(0));
    ASSERT_NE(player, nullptr);
    // The loss is booked to the player although the ghost of the same driver was the fastest of
    // the three.
    EXPECT_EQ(player->GetStageWon(), 0);
    EXPECT_EQ(player->GetStageLose(), 1);
    EXPECT_EQ(standings.FindResult(ghost), nullptr) << "the ghost never stands in the tournament";
}

// A match is raced once both of its entrants have their result in; a ghost's entry beside
// them counts for nothing.
TEST_F(TournamentGame, AMatchIsRacedOnceBothEntrantsHaveTheirResult)
{
    // IsMatchRun takes the standings as well as the match. They are filled when the bracket is
    // laid out, so that has to come first; they then hold the player and COM_1 but not the ghost.
    EightEntrants();
    tournament.StartNextRace(&race);
    struct Entry {
        const char* who; // "P" the player, "COM_1", or "PHANTOM_0" the ghost of the player's run
        float time;      // < 0: entered, no result yet
        bool finished;
        bool wrecked;
    };
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        bool raced;
    } cases[] = {
        {"laid out, not run", {{"P", -1.0f, false, false}, {"COM_1", -1.0f, false, false}}, false},
        {"both timed", {{"P", 61.0f, true, false}, {"COM_1", 60.0f, true, false}}, true},
        {"the player retired, the opponent timed", {{"P", 0.0f, false, false}, {"COM_1", 60.0f, true, false}}, true},
        {"the opponent wrecked", {{"P", 61.0f, true, false}, {"COM_1", 70.0f, true, true}}, true},
        {"the opponent without a result", {{"P", 61.0f, true, false}, {"COM_1", -1.0f, false, false}}, false},
        {"the player alone, timed", {{"P", 61.0f, true, false}}, false},
        {"the player and his ghost timed", {{"P", 61.0f, true, false}, {"PHANTOM_0", 58.0f, true, false}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds a match of its own outside the tournament's history, so no case sees
        // the entries of another.
        GameData::EventResult match;
        ASSERT_TRUE(match.CreateSuperSingleStageItems(4));
        for (const Entry& e : c.entries) {
            const bool player = std::string(e.who) == "P";
            const ParticipantId who = player ? Player(0) : ParticipantId(ZUN::CObjectId(e.who));
            // The ghost is entered with the player's driver, so a check that went by driver would
            // take it for an entrant.
            const ZUN::CObjectId driver = player || std::string(e.who) == "PHANTOM_0" ? kAubert : ZUN::CObjectId(e.who);
            ASSERT_TRUE(match.AddResult(who, driver));
            // A negative time leaves the entry without a result. The retired player has time 0.0,
            // which is not negative, so his result is written, and the match counts as raced
            // although he did not finish.
            if (e.time < 0.0f) continue;
            CAbsVehicleResults run;
            run.fRaceTime = e.time;
            run.bFinish = e.finished;
            run.bWreck = e.wrecked;
            match.FindResult(who)->SetFromVehicleResults(who, driver, run);
        }
        // In the last case two entries have times, yet the answer is false: only one of them
        // belongs to an entrant, so counting results alone would not do.
        EXPECT_EQ(GameData::IsMatchRun(match, standings), c.raced);
    }
}

// Kept to its entrants, a match is ranked: the faster entrant first whatever the order the
// race wrote them in.
TEST_F(TournamentGame, KeepingAMatchToItsEntrantsRanksThem)
{
    EightEntrants();
    tournament.StartNextRace(&race);
    GameData::EventResult match;
    ASSERT_TRUE(match.CreateSuperSingleStageItems(4));
    const ParticipantId com(ZUN::CObjectId("COM_1"));
    const ParticipantId ghost(ZUN::CObjectId("PHANTOM_0"));
    // The slower entrant is put in first on purpose. Merely removing the ghost would leave the
    // player with 62 ahead of COM_1 with 61, so the expected order shows that ranking takes place
    // too.
    const ParticipantId order[] = {Player(0), ghost, com};
    const float times[] = {62.0f, 59.0f, 61.0f};
    for (size_t i = 0; i < 3; ++i) {
        // All three entries, COM_1's included, carry the same driver, so the entrants can be
        // picked out only by participant.
        ASSERT_TRUE(match.AddResult(order[i], kAubert));
        CAbsVehicleResults run;
        run.bFinish = true;
        run.fRaceTime = times[i];
        match.FindResult(order[i])->SetFromVehicleResults(order[i], kAubert, run);
    }
    GameData::KeepMatchEntrants(match, standings);
    ASSERT_EQ(match.GetCount(), 2u);
    EXPECT_TRUE(match.GetResult(0)->GetParticipant().IsEqual(com));
    EXPECT_TRUE(match.GetResult(1)->GetParticipant().IsEqual(Player(0)));
}

// The draw stays as laid out: a match counted is ranked, its winner first, while the drawn
// entrants keep each first-level pair's sides.
TEST_F(TournamentGame, TheDrawnEntrantsKeepThePairsSidesOnceAMatchIsCounted)
{
    EightEntrants();
    tournament.StartNextRace(&race);
    ASSERT_EQ(tournament.StartNextRace(&race), EventContainer::kRaceReady);
    // An upset is needed here: had the first drawn entrant won, the ranked order and the drawn
    // order of match 0 would be the same and the test would show nothing.
    Finish(0, 1); // COM_1, drawn second, wins
    ASSERT_TRUE(Match(0).GetResult(0)->GetGameObjHash().EqualsName("COM_1")) << "the count ranks the match";
    ZUN::CGrowableArray<ParticipantId> drawn;
    // Match 0 now lists COM_1 before the player, so its results read in order would give the pair
    // the wrong way round; the drawn list must still put the player at 0 and COM_1 at 1.
    tournament.GetDrawnEntrants(drawn);
    ASSERT_EQ(drawn.Count(), 8u);
    EXPECT_TRUE(drawn[0].IsEqual(Player(0)));
    EXPECT_TRUE(drawn[1].IsEqual(ParticipantId(ZUN::CObjectId("COM_1"))));
    // Entrant 2 * k + side is the given side of pair k, so the last one compared, k 3 and side 1,
    // is entrant 7.
    for (uint32_t k = 0; k < 4; ++k)
        for (uint32_t side = 0; side < 2; ++side)
            EXPECT_TRUE(drawn[2 * k + side].IsEqual(config.GetParticipant(int32_t(2 * k + side))->PartecipandId))
                << k << " " << side;
}

// Without a configuration the bracket is drawn: the drawn entrants are the first level's
// pairs as the draw laid them into the matches.
TEST_F(TournamentGame, TheDrawnEntrantsAreTheFirstLevelsPairsOfADrawnBracket)
{
    // This is only an upper limit: the roster may allow fewer, so the checks take the number of
    // pairs from the bracket size instead of assuming four.
    choice.m_iMaxNumParticipants = 8;
    Wire(tournament, &standings);
    tournament.SetPool(&pool);
    tournament.SetRandomSeed(11);
    tournament.StartNextRace(&race);
    ZUN::CGrowableArray<ParticipantId> drawn;
    tournament.GetDrawnEntrants(drawn);
    const int32_t pairs = tournament.GetBracketSize() / 2;
    ASSERT_GE(pairs, 1);
    // Guards the indexing below, which reads up to 2 * pairs - 1; a bracket of 4 has two pairs and
    // needs four drawn entrants.
    ASSERT_GE(drawn.Count(), size_t(2 * pairs));
    for (int32_t k = 0; k < pairs; ++k) {
        // No match has been raced yet, so the results still stand in the order of the draw and can
        // be compared side by side.
        ASSERT_EQ(Match(k).GetCount(), 2u) << k;
        EXPECT_TRUE(Match(k).GetResult(0)->GetParticipant().IsEqual(drawn[size_t(2 * k)])) << k;
        EXPECT_TRUE(Match(k).GetResult(1)->GetParticipant().IsEqual(drawn[size_t(2 * k + 1)])) << k;
    }
}
