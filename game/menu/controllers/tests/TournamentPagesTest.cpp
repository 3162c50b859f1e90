// The tournament's pages on the sample installation's database: the bracket of an 8-driver
// knockout (the small table, no second-phase list), the winner once the final is decided,
// the races resolved for the complete bracket, every entry drawn in full again for a new
// tournament of the run; the duel's results with the winner's zero gap and no row left
// showing an earlier duel's driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventSetupTestSupport.h"
#include "ResultsTestModules.h"
#include "game/dataviews/TournamentResultsDataView.h"
#include "game/dataviews/TournamentStandingsDataView.h"
#include "game/gamedata/results/SingleStageItemResults.h"
#include "game/menu/controllers/DataViewFiller.h"
#include "game/menu/controllers/TournamentStandingsController.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Pilot.h"
#include "libs/widget/TimeGapText.h"

using EventSetupTest::EventSetupPages;
using ResultsTest::TableResults;

namespace {

// An 8-driver knockout, the human player (#P0) in it: the first level's four duels, then
// the semi-finals and the final, the final won by the player.
const std::vector<std::pair<std::string, std::string>> kDuels = {
    {"#P0", "T1"}, {"T2", "T3"}, {"T4", "T5"}, {"T6", "T7"}, {"#P0", "T2"}, {"T4", "T6"}, {"#P0", "T4"}};
const std::vector<TableResults::Standing> kDecided = {{"#P0", 3, 0}, {"T4", 2, 1}, {"T2", 1, 1}, {"T6", 1, 1},
                                                      {"T1", 0, 1},  {"T3", 0, 1}, {"T5", 0, 1}, {"T7", 0, 1}};
const std::vector<TableResults::Standing> kUnplayed = {{"#P0"}, {"T1"}, {"T2"}, {"T3"},
                                                       {"T4"},  {"T5"}, {"T6"}, {"T7"}};

} // namespace

TEST(TournamentBracket, TheRacesOfALevelFollowThoseOfTheLevelsAboveIt)
{
    const struct Case {
        int32_t n, race, level;
    } cases[] = {{8, 0, 3}, {8, 3, 3}, {8, 4, 2}, {8, 5, 2}, {8, 6, 1}, {8, 7, 0}, {16, 7, 4}, {16, 8, 3},
                 {16, 14, 1}, {16, 15, 0}, {6, 0, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(DataViewFiller::TournamentLevelOfRace(c.race, c.n), c.level) << c.n << " race " << c.race;
    EXPECT_EQ(DataViewFiller::TournamentFirstRaceOfLevel(3, 8), 0);
    EXPECT_EQ(DataViewFiller::TournamentFirstRaceOfLevel(2, 8), 4);
    EXPECT_EQ(DataViewFiller::TournamentFirstRaceOfLevel(1, 8), 6);
    EXPECT_EQ(DataViewFiller::TournamentFirstRaceOfLevel(0, 8), 7);
    EXPECT_EQ(DataViewFiller::TournamentFirstRaceOfLevel(1, 16), 14);
}

TEST_F(EventSetupPages, AnEightDriverBracketUsesTheSmallTableAndADecidedFinalNamesTheWinner)
{
    TableResults results;
    results.Tournament(kDecided, kDuels).completed = 6; // the final is the race just run
    choices.players = 1;
    DataView::TournamentStandingsDataView view;
    // What an earlier visit could have left in the second-phase list.
    view.Phase2.Row(0).IsPhaseWinner.Set(true);
    DataViewFiller().FillTournamentStandings(view, &results, choices, false);
    EXPECT_TRUE(view.IsTableSmallEnabled.Get());
    EXPECT_FALSE(view.IsTableBigEnabled.Get());
    for (size_t i = 0; i < view.Phase2.GetCount(); ++i) {
        EXPECT_FALSE(view.Phase2.Row(i).IsPhaseWinner.Get()) << i;
        EXPECT_FALSE(view.Phase2.Row(i).IsPlayer.Get()) << i;
    }
    ASSERT_TRUE(view.IsFinished.Get());
    EXPECT_FALSE(view.NotIsFinished.Get());
    const DB::IPilot* champion = DB::FindPilot(ZUN::CObjectId("PILOT_AUBERT"));
    ASSERT_NE(champion, nullptr);
    const DataView::TournamentPhaseResults& winner = view.Winner.GetRecord();
    EXPECT_EQ(winner.Driver.Get(), champion->GetCompleteName());
    EXPECT_TRUE(winner.IsPlayer.Get());
    EXPECT_TRUE(winner.IsPhaseWinner.Get());
    // The first level: the player's pair first, him through, his opponent faded.
    EXPECT_TRUE(view.Phase1.Row(0).IsPlayer.Get());
    EXPECT_TRUE(view.Phase1.Row(0).IsPhaseWinner.Get());
    EXPECT_TRUE(view.Phase1.Row(1).NotIsPhaseWinner.Get());
    EXPECT_EQ(view.Phase1.Row(1).Alpha.Get(), DataViewFiller::kFadedAlpha);
    EXPECT_EQ(view.Phase1.Row(0).Alpha.Get(), DataViewFiller::kEntryAlpha);
    // The semi-finals' list (level 2) holds who went through from the first level's races,
    // in order, until a race the first level's rule leaves undecided: it counts every race
    // lost, so T2, beaten later, has no decided first race, and the walk ends there.
    EXPECT_TRUE(view.Phase3.Row(0).IsPhaseWinner.Get()) << "the player won the first quarter-final";
    EXPECT_TRUE(view.Phase3.Row(1).NotIsPhaseWinner.Get());
    EXPECT_FALSE(view.Phase3.Row(2).IsPhaseWinner.Get());
    EXPECT_FALSE(view.Phase3.Row(2).NotIsPhaseWinner.Get());
    EXPECT_FALSE(view.Phase4.Row(0).IsPhaseWinner.Get());
    EXPECT_TRUE(view.Phase1.Row(2).NotIsPhaseWinner.Get());
    EXPECT_TRUE(view.Phase1.Row(3).NotIsPhaseWinner.Get());

    // A second tournament of the run: nobody has raced, nobody is drawn faded.
    TableResults next;
    next.Tournament(kUnplayed, kDuels, false).completed = 0;
    DataViewFiller().FillTournamentStandings(view, &next, choices, false);
    EXPECT_FALSE(view.IsFinished.Get());
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(view.Phase1.Row(i).Alpha.Get(), DataViewFiller::kEntryAlpha) << i;
    EXPECT_EQ(view.Winner.GetRecord().Alpha.Get(), DataViewFiller::kEntryAlpha);
    EXPECT_FALSE(view.Phase3.Row(0).IsPhaseWinner.Get()) << "the earlier tournament's flags are gone";
}

TEST_F(EventSetupPages, TheCompleteBracketResolvesOnlyTheCurrentLevelWhileThePlayerIsStillIn)
{
    const struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> duels;
        int32_t completed;
        int32_t target;
    } cases[] = {
        {"the player drives the next race of the first level", {{"T1", "T2"}, {"T3", "T4"}, {"#P0", "T5"}, {"T6", "T7"},
                                                                {"T1", "T3"}, {"#P0", "T6"}, {"T1", "#P0"}},
         2, 4},
        {"the player is out", kDuels, 2, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableResults results;
        results.Tournament(kUnplayed, c.duels).completed = c.completed;
        DataView::TournamentStandingsDataView view;
        DataViewFiller().FillTournamentStandings(view, &results, choices, true);
        EXPECT_EQ(results.prepared, std::vector<int32_t>{c.target});
    }
}

TEST_F(EventSetupPages, TheDuelsResultsShowTheWinnersZeroGapAndClearRowsPastTheDuel)
{
    TableResults results;
    results.Tournament(kDecided, kDuels).completed = 6;
    choices.players = 1;
    DataView::TournamentResultsDataView view;
    ASSERT_EQ(view.Participants.GetCount(), 2u);
    DataViewFiller().FillTournamentResults(view, results, choices);
    const DataView::TournamentParticipantResults& won = view.Participants.Row(0);
    EXPECT_TRUE(won.IsPlayer.Get());
    EXPECT_FALSE(won.IsNotPlayer.Get());
    TextLib::TextEntry zero, behind;
    Widgets::FormatTimeDifference(zero, 60.0f, 60.0f, 2, false);
    Widgets::FormatTimeDifference(behind, 61.5f, 60.0f, 2, false);
    EXPECT_EQ(won.Gap.Get(), zero);
    EXPECT_EQ(view.Participants.Row(1).Gap.Get(), behind);
    EXPECT_FALSE(view.Participants.Row(1).IsPlayer.Get());

    // A duel with one result left: the second row shows nobody, not the earlier duel's
    // driver.
    view.Participants.Row(1).Driver.Set(TextLib::TextEntry("EARLIER_DRIVER", 0));
    view.Participants.Row(1).ImageLeft.Set("earlier_car");
    TableResults lone;
    TableResults::Container& t = lone.Tournament(kDecided, {{"#P0", "T1"}});
    t.completed = 0;
    t.duels[0]->GetResults().RemoveResult(ResultsTest::Driver("T1"));
    DataViewFiller().FillTournamentResults(view, lone, choices);
    EXPECT_FALSE(view.Participants.Row(1).Driver.Get().HasId(ZUN::CObjectId("EARLIER_DRIVER")));
    EXPECT_EQ(view.Participants.Row(1).ImageLeft.Get(), nullptr);
    EXPECT_TRUE(view.Participants.Row(1).IsNotPlayer.Get());
    EXPECT_TRUE(view.Participants.Row(0).IsPlayer.Get());
}

namespace {

// The first duel of an unplayed bracket as the race has just left it, not booked yet: the
// player (62 s) and T1 (61 s) in starting order, and beside them the ghost of the player's
// run that the results page entered (59 s).
TableResults::Container& FirstDuelJustRaced(TableResults& results)
{
    TableResults::Container& t = results.Tournament(kUnplayed, kDuels, false);
    t.completed = 0;
    GameData::EventResult& duel = t.duels[0]->GetResults();
    duel.Clear(false);
    ResultsTest::FillStage(duel, {{"#P0", 62.0f}, {"T1", 61.0f}, {"PHANTOM_0", 59.0f}});
    return t;
}

} // namespace

TEST_F(EventSetupPages, TheDuelJustRacedIsOnTheBracketBeforeTheModeBooksIt)
{
    TableResults results;
    TableResults::Container& t = FirstDuelJustRaced(results);
    choices.players = 1;
    DataView::TournamentStandingsDataView view;
    DataViewFiller().FillTournamentStandings(view, &results, choices, false);
    // The first pair (the results tell no draw: in the duel's ranked order): the winner
    // first, through; the player beaten and faded. No third entry (the ghost) takes a place
    // in it.
    EXPECT_FALSE(view.Phase1.Row(0).IsPlayer.Get());
    EXPECT_TRUE(view.Phase1.Row(0).IsPhaseWinner.Get());
    EXPECT_TRUE(view.Phase1.Row(1).IsPlayer.Get());
    EXPECT_TRUE(view.Phase1.Row(1).NotIsPhaseWinner.Get());
    EXPECT_FALSE(view.Phase1.Row(1).IsPhaseWinner.Get());
    // The duels still to run are undecided.
    for (size_t i = 2; i < 8; ++i) {
        EXPECT_FALSE(view.Phase1.Row(i).IsPhaseWinner.Get()) << i;
        EXPECT_FALSE(view.Phase1.Row(i).NotIsPhaseWinner.Get()) << i;
    }
    EXPECT_FALSE(view.IsFinished.Get());
    // The page read the race's results and left them as they were for the booking.
    const GameData::EventResult& duel = t.duels[0]->GetResults();
    ASSERT_EQ(duel.GetCount(), 3u);
    EXPECT_TRUE(duel.GetResult(0)->GetParticipant().IsEqual(ResultsTest::Driver("#P0")));

    // Before the duel is raced the bracket shows nobody through.
    TableResults before;
    before.Tournament(kUnplayed, kDuels, false).completed = 0;
    DataView::TournamentStandingsDataView fresh;
    DataViewFiller().FillTournamentStandings(fresh, &before, choices, false);
    EXPECT_FALSE(fresh.Phase1.Row(0).IsPhaseWinner.Get());
    EXPECT_FALSE(fresh.Phase1.Row(0).NotIsPhaseWinner.Get());
    EXPECT_FALSE(fresh.Phase1.Row(1).IsPhaseWinner.Get());
}

TEST_F(EventSetupPages, AFirstLevelPairKeepsTheSidesItWasDrawnWithOnceItsDuelIsRun)
{
    const std::vector<std::string> draw = {"#P0", "T1", "T2", "T3", "T4", "T5", "T6", "T7"};
    const struct Case {
        const char* what;
        bool booked;
        std::vector<std::string> drawn;
        bool playerOnTop;
    } cases[] = {
        // The count ranks the duel, T1 (the winner) first.
        {"the duel counted, won by the driver drawn second", true, draw, true},
        {"the duel just raced, before it is counted", false, draw, true},
        // Nothing better to go by than the duel's own order.
        {"a container that tells no draw", true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableResults results;
        TableResults::Container* t = nullptr;
        if (c.booked) {
            t = &results.Tournament({{"T1", 1, 0}, {"#P0", 0, 1}, {"T2"}, {"T3"}, {"T4"}, {"T5"}, {"T6"}, {"T7"}},
                                    kDuels, false);
            GameData::EventResult& duel = t->duels[0]->GetResults();
            duel.Clear(false);
            ResultsTest::FillStage(duel, {{"T1", 60.0f}, {"#P0", 61.5f}});
            t->completed = 1;
        } else {
            t = &FirstDuelJustRaced(results);
        }
        t->drawn = c.drawn;
        choices.players = 1;
        DataView::TournamentStandingsDataView view;
        DataViewFiller().FillTournamentStandings(view, &results, choices, false);
        const size_t player = c.playerOnTop ? 0 : 1, opponent = 1 - player;
        EXPECT_TRUE(view.Phase1.Row(player).IsPlayer.Get());
        EXPECT_TRUE(view.Phase1.Row(player).NotIsPhaseWinner.Get()) << "the player lost his duel";
        EXPECT_FALSE(view.Phase1.Row(opponent).IsPlayer.Get());
        EXPECT_TRUE(view.Phase1.Row(opponent).IsPhaseWinner.Get());
        // The next pair, not raced yet, is undecided.
        EXPECT_FALSE(view.Phase1.Row(2).IsPhaseWinner.Get());
        EXPECT_FALSE(view.Phase1.Row(3).IsPhaseWinner.Get());
    }
}

TEST_F(EventSetupPages, TheDuelsResultsRankItsTwoDriversWinnerFirstWithoutTheGhost)
{
    TableResults results;
    FirstDuelJustRaced(results);
    choices.players = 1;
    DataView::TournamentResultsDataView view;
    ASSERT_EQ(view.Participants.GetCount(), 2u);
    DataViewFiller().FillTournamentResults(view, results, choices);
    TextLib::TextEntry winnerTime, loserTime, zero, behind;
    TextLib::TextEntry::SetRaceTime(winnerTime, 61.0f, 2, "TIME_FORMAT_2");
    TextLib::TextEntry::SetRaceTime(loserTime, 62.0f, 2, "TIME_FORMAT_2");
    Widgets::FormatTimeDifference(zero, 61.0f, 61.0f, 2, false);
    Widgets::FormatTimeDifference(behind, 62.0f, 61.0f, 2, false);
    const DataView::TournamentParticipantResults& first = view.Participants.Row(0);
    const DataView::TournamentParticipantResults& second = view.Participants.Row(1);
    EXPECT_FALSE(first.IsPlayer.Get()) << "the faster driver first, the player behind him";
    EXPECT_EQ(first.Time.Get(), winnerTime);
    EXPECT_EQ(first.Gap.Get(), zero);
    EXPECT_TRUE(second.IsPlayer.Get());
    EXPECT_EQ(second.Time.Get(), loserTime);
    EXPECT_EQ(second.Gap.Get(), behind) << "the gap to the winner, not to the ghost";
}

// A driver who retired from the duel shows "DNF" and no gap, not his record's no-time mark;
// the one who drove on keeps his time.
TEST_F(EventSetupPages, TheDuelsResultsShowARetiredDriverAsNotFinished)
{
    TableResults results;
    TableResults::Container& t = FirstDuelJustRaced(results);
    GameData::ItemResults* item = t.duels[0]->GetResults().FindResult(ResultsTest::Driver("#P0"));
    auto* player = dynamic_cast<GameData::SingleStageItemResults*>(item);
    ASSERT_NE(player, nullptr);
    player->SetRetired(true);
    choices.players = 1;
    DataView::TournamentResultsDataView view;
    DataViewFiller().FillTournamentResults(view, results, choices);
    TextLib::TextEntry winnerTime;
    TextLib::TextEntry::SetRaceTime(winnerTime, 61.0f, 2, "TIME_FORMAT_2");
    const DataView::TournamentParticipantResults& first = view.Participants.Row(0);
    const DataView::TournamentParticipantResults& second = view.Participants.Row(1);
    EXPECT_EQ(first.Time.Get(), winnerTime);
    EXPECT_TRUE(second.IsPlayer.Get());
    EXPECT_TRUE(second.Time.Get().HasId(ZUN::CObjectId("DNF")));
    EXPECT_EQ(second.Gap.Get(), TextLib::TextEntry());
}

// A career's tournament names the duel's page: the choices' rally is the tournament, whose
// name and picture the page shows, and the stage is its track.
TEST_F(EventSetupPages, TheDuelsPageNamesTheTournamentAndItsStage)
{
    const DB::CareerTournament* cup = DB::FindCareerTournament(ZUN::CObjectId("TOURNAMENT_CUP"));
    ASSERT_NE(cup, nullptr);
    const DB::Track* track = DB::FindTrack(cup->m_oTrack);
    ASSERT_NE(track, nullptr);
    choices.rally = cup->GetId();
    choices.track = cup->m_oTrack;
    TableResults results;
    results.Tournament(kDecided, kDuels).completed = 6;
    DataView::TournamentResultsDataView view;
    DataViewFiller().FillTournamentResults(view, results, choices);
    EXPECT_EQ(view.RallyName.Get(), cup->m_Name);
    ASSERT_NE(view.RallyLogo.Get(), nullptr);
    EXPECT_STREQ(view.RallyLogo.Get(), cup->m_szPicture.c_str());
    EXPECT_EQ(view.StageName.Get(), track->m_Texts);
}

// The bracket page's way on: its confirm and its way back go to the flow under their own
// names; its other events fire nothing.
TEST_F(EventSetupPages, TheBracketPagesConfirmAndWayBackAreTheFlowsLabels)
{
    struct Case {
        const char* event;
        std::vector<std::string> labels;
    };
    for (const Case& c : {Case{"CONFIRM", {"CONFIRM"}}, Case{"BACK", {"BACK"}}, Case{"VIEW_DISPLAYED", {}},
                          Case{"CONFIRM_CHANGES", {}}}) {
        SCOPED_TRACE(c.event);
        RecordingFlow labels;
        TournamentStandingsController page(nullptr, &registry, &labels, &owner);
        page.HandleEvent(c.event, ZUN::GVariant());
        EXPECT_EQ(labels.labels, c.labels);
    }
}
