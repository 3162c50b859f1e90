// The menus' shared data views of result and set-up pages: their fixed rows, what a fresh
// view has pending, their class ids, and the end-race banner of super special stages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/dataviews/BoxRally3dDataView.h"
#include "game/dataviews/CarShowroomDataView.h"
#include "game/dataviews/CategorySelectionDataView.h"
#include "game/dataviews/EndRaceDataView.h"
#include "game/dataviews/SocialShareDataView.h"
#include "game/dataviews/TimeAttackResultsDataView.h"
#include "game/dataviews/TournamentResultsDataView.h"
#include "game/dataviews/TournamentStandingsDataView.h"
#include "libs/widget/DataRequester.h"
#include "libs/widget/ModelPath.h"

using Widgets::DataView::FindModelByPath;
using Widgets::DataView::IModel;

namespace pagedataviews {

// Checks page views through path lookup, pending changes, class ids and the end-race banner.
// Models can hold a pending change from construction on, and CommitChanges tells the observers of
// those that do; one test records this by letting several observers append their names to one
// shared log. The banner tests fill an input with ranked rows and two ids, call
// ShowSuperSpecialResult and read the view's flags and texts afterwards. That call commits the
// view itself and reports through an output flag whether the player beat the opponent.
class Told : public IDataRequester {
public:
    // The log is borrowed, not owned, so the vector has to outlive the observer. Sharing one log
    // between observers keeps the order in which they were told.
    Told(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {}
    bool OnModelChanged(IModel*) override
    {
        m_log->push_back(m_name);
        return true;
    }

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

// The number of consecutive index names "0", "1" ... the list at that path answers.
size_t IndexedRows(IModel* root, const std::string& path)
{
    IModel* list = FindModelByPath(root, path);
    // A missing list counts as 0 rows, the same as an empty one, so a caller that must tell them
    // apart has to look the path up itself.
    if (!list) return 0;
    // Counting stops at the first index that is not answered: a list answering 0, 1 and 3 would
    // give 2.
    size_t n = 0;
    while (list->GetPropertyIndex(std::to_string(n))) ++n;
    return n;
}

TextLib::TextEntry EntryNamed(const char* name)
{
    TextLib::TextEntry entry;
    entry.SetFromName(name, 0);
    return entry;
}

} // namespace pagedataviews

using namespace pagedataviews;

TEST(PageDataViews, ListsHaveTheirFixedRowsAndNoPendingChangeOfTheirOwn)
{
    DataView::TimeAttackResultsDataView attack;
    DataView::TournamentStandingsDataView standings;
    DataView::TournamentResultsDataView results;
    DataView::CategorySelectionDataView category;
    DataView::BoxRally3dDataView box;
    struct Case {
        IModel* view;
        const char* path;
        size_t rows;
    };
    // The box view's Images has no rows of its own, yet the list must still be found, which the
    // null check in the loop confirms.
    for (const Case& c : {Case{&attack, "GhostMov/Sector", 5}, Case{&attack, "NoGhostMov/Sector", 5},
                          Case{&standings, "Phase1", 16}, Case{&standings, "Phase2", 16}, Case{&standings, "Phase3", 8},
                          Case{&standings, "Phase4", 4}, Case{&results, "Participants", 2},
                          Case{&category, "MovVisibility", 6}, Case{&category, "Images", 6}, Case{&box, "Images", 0}}) {
        EXPECT_EQ(IndexedRows(c.view, c.path), c.rows) << c.path;
        IModel* list = FindModelByPath(c.view, c.path);
        ASSERT_NE(list, nullptr) << c.path;
        // This asks the list alone. A row's members may still be pending, as the next test shows
        // for a bracket slot.
        EXPECT_FALSE(list->IsChanged()) << c.path;
    }
    // Paths must lead to the view's own member, so addresses are compared. Row 4 is the last of
    // the five sectors, and row 15 below the last of sixteen.
    EXPECT_EQ(FindModelByPath(&attack, "GhostMov/Sector/4/GapTime"), &attack.GhostMov.Sector.Row(4).GapTime);
    EXPECT_EQ(FindModelByPath(&standings, "Phase1/15/CarBrand"), &standings.Phase1.Row(15).CarBrand);
    // Winner is a single record, so its path has no index, while code reaches the members through
    // GetRecord.
    EXPECT_EQ(FindModelByPath(&standings, "Winner/Driver"), &standings.Winner.GetRecord().Driver);
    // A leading exclamation mark leads to the separate member that holds the opposite flag.
    EXPECT_EQ(FindModelByPath(&standings, "!NavBarVisible"), &standings.NotNavBarVisible);
}

TEST(PageDataViews, AFreshBracketSlotHasItsBrandAndFlagPending)
{
    std::vector<std::string> log;
    DataView::TournamentPhaseResults slot;
    Told brand(&log, "CarBrand"), flag(&log, "Flag"), driver(&log, "Driver"), player(&log, "IsPlayer");
    slot.CarBrand.AddObserver(&brand);
    slot.Flag.AddObserver(&flag);
    slot.Driver.AddObserver(&driver);
    slot.IsPlayer.AddObserver(&player);
    // Nothing was set on the slot, so whatever is announced here was pending since construction.
    // Driver and IsPlayer are observed too, and their absence from the log shows they were not.
    slot.CommitChanges();
    EXPECT_EQ(log, (std::vector<std::string>{"CarBrand", "Flag"}));
    // CarBrand was announced although its value is null: pending does not mean that there is
    // content.
    EXPECT_EQ(slot.CarBrand.Get(), nullptr);
    EXPECT_EQ(FindModelByPath(&slot, "!IsPhaseWinner"), &slot.NotIsPhaseWinner) << "the base's slot flags come along";

    // The same for the share button and the selection clip; nothing else of theirs.
    DataView::SocialShareDataView share;
    EXPECT_TRUE(share.ShareThisVisible.IsChanged());
    EXPECT_FALSE(share.ShareThisVisible.Get());
    DataView::CategorySelectionDataView category;
    EXPECT_TRUE(category.ActualMovSuffix.IsChanged());
    DataView::CarShowroomDataView showroom;
    // Being pending at the start is a matter of the single member, not of views in general; this
    // one starts settled.
    EXPECT_FALSE(showroom.ZoomInBitmap.IsChanged());
}

TEST(PageDataViews, EachViewIsKnownByTheIdOfItsClassName)
{
    // The id is made from the bare class name, without the DataView namespace that the records'
    // metadata names carry.
    EXPECT_TRUE(DataView::EndRaceDataView().GetClassId().IsEqual(ZUN::CObjectId("EndRaceDataView")));
    EXPECT_TRUE(DataView::TimeAttackResultsDataView().GetClassId().IsEqual(ZUN::CObjectId("TimeAttackResultsDataView")));
    EXPECT_TRUE(DataView::TournamentStandingsDataView().GetClassId().IsEqual(ZUN::CObjectId("TournamentStandingsDataView")));
    EXPECT_TRUE(DataView::TournamentResultsDataView().GetClassId().IsEqual(ZUN::CObjectId("TournamentResultsDataView")));
    EXPECT_TRUE(DataView::CategorySelectionDataView().GetClassId().IsEqual(ZUN::CObjectId("CategorySelectionDataView")));
    EXPECT_TRUE(DataView::BoxRally3dDataView().GetClassId().IsEqual(ZUN::CObjectId("BoxRally3dDataView")));
    EXPECT_TRUE(DataView::CarShowroomDataView().GetClassId().IsEqual(ZUN::CObjectId("CarShowroomDataView")));
    EXPECT_TRUE(DataView::SocialShareDataView().GetClassId().IsEqual(ZUN::CObjectId("SocialShareDataView")));
}

TEST(PageDataViews, TheBannerShowsTheBeatMessageOnlyWhenThePlayerPrecedesTheOpponent)
{
    using Row = DataView::EndRaceResultRow;
    struct Case {
        const char* what;
        std::vector<Row> rows;
        bool beat;
    };
    // A row gives a participant id and whether it is the player's, and the order of the rows is
    // the ranking. With 7 as the player and 3 as the opponent, rows 7, 3 are a win and rows 3, 7 a
    // loss.
    const Case cases[] = {
        {"player first", {{7, true}, {3, false}}, true},
        {"opponent first", {{3, false}, {7, true}}, false},
        {"no opponent row: its position counts as 0", {{7, true}, {4, false}}, false},
        {"the opponent's id on a row of the player's does not count", {{9, false}, {7, true}, {3, true}, {3, false}},
         true},
    };
    for (const Case& c : cases) {
        DataView::EndRaceDataView view;
        // Both position flags are switched on and committed first, so finding them off later
        // proves that the banner cleared them.
        view.IsPositionVisible.Set(true);
        view.IsFirstPosition.Set(true);
        view.CommitChanges();
        DataView::EndRaceBannerInput input;
        input.rows = c.rows;
        input.opponentId = 3;
        input.currentParticipantId = 7;
        // The flag starts as the opposite of the expected answer, so the check fails if the call
        // does not write it.
        bool beat = !c.beat;
        view.ShowSuperSpecialResult(input, &beat);
        EXPECT_EQ(beat, c.beat) << c.what;
        EXPECT_TRUE(view.IsSSS.Get()) << c.what;
        EXPECT_FALSE(view.IsPositionVisible.Get()) << c.what;
        EXPECT_FALSE(view.IsFirstPosition.Get()) << c.what;
        EXPECT_EQ(view.SSSText.Get(), EntryNamed(c.beat ? "END_RACE_SSS_BEAT_MSG" : "END_RACE_SSS_OPPONENT_MSG")) << c.what;
        EXPECT_EQ(view.ObjectiveText.Get(), EntryNamed("END_RACE_CAREER_MSG"));
        // The test does not commit after the call, so a view without pending changes means the
        // call did so.
        EXPECT_FALSE(view.IsDirty()) << "committed";
    }

    // No row of the player's current participant: the banner keeps what it showed.
    DataView::EndRaceDataView view;
    view.IsPositionVisible.Set(true);
    // Row 8 is marked as a player's but is not participant 7, so the mark alone does not make it
    // the current participant's row.
    const std::vector<Row> rows{{3, false}, {8, true}};
    DataView::EndRaceBannerInput input;
    input.rows = rows;
    input.opponentId = 3;
    input.currentParticipantId = 7;
    bool beat = true;
    view.ShowSuperSpecialResult(input, &beat);
    // Without a matching row the output is left as the caller set it, so a caller has to
    // initialise it.
    EXPECT_TRUE(beat);
    EXPECT_FALSE(view.IsSSS.Get());
    EXPECT_TRUE(view.IsPositionVisible.Get());
}

TEST(PageDataViews, TheObjectiveNeedsACareerProgram)
{
    const std::vector<DataView::EndRaceResultRow> rows{{7, true}, {3, false}}; // the player beats the opponent
    const bool yes = true, no = false;
    // The tutorial flag is a pointer because it has three states: null for not given, otherwise
    // yes or no.
    struct Case {
        bool program, career, answer;
        const bool* firstTutorial;
        bool shown;
    };
    // Without a program the objective is hidden. With one, but outside a career, the given answer
    // decides. In a career the result decides instead: the fifth case is shown although its answer
    // is false, and the last is hidden although its answer is true, because it is the first
    // tutorial.
    const Case cases[] = {
        {false, true, true, nullptr, false}, {false, false, true, nullptr, false}, // no program: hidden
        {true, false, true, nullptr, true},  {true, false, false, nullptr, false}, // the program's answer
        {true, true, false, nullptr, true},  {true, true, false, &no, true},       // career: beaten
        {true, true, true, &yes, false},                                           // not on the first tutorial
    };
    for (const Case& c : cases) {
        DataView::EndRaceDataView view;
        DataView::EndRaceBannerInput input;
        input.rows = rows;
        input.opponentId = 3;
        input.currentParticipantId = 7;
        input.hasCareerProgram = c.program;
        input.career = c.career;
        input.careerObjectiveAnswer = c.answer;
        input.firstTutorialEvent = c.firstTutorial;
        bool beat = false;
        view.ShowSuperSpecialResult(input, &beat);
        // In the failure message, -1 stands for a case without a tutorial pointer.
        EXPECT_EQ(view.IsObjectiveVisible.Get(), c.shown)
            << c.program << c.career << c.answer << (c.firstTutorial ? *c.firstTutorial : -1);
        EXPECT_FALSE(view.IsTimeAttack.Get());
    }
}
