// The standings and results pages as the player sees them: the stage markers shown for the
// rally's stages only and coloured by the running one, the buttons the controller allows,
// the super-rally rows marked in red, the titles from the record, and a record missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/dataviews/ResultRecords.h"
#include "game/menu/views/ChallengeResultsView.h"
#include "game/menu/views/ChampionshipOverviewView.h"
#include "game/menu/views/ChampionshipStandingsView.h"
#include "game/menu/views/PartyStandingsView.h"
#include "game/menu/views/RallyOverviewView.h"
#include "game/menu/views/RallyStandingsView.h"
#include "game/menu/views/SpecialStageResultsView.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/plixplayer/ColorsDictionary.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/ActionController.h"
#include "libs/widget/Button.h"
#include "libs/widget/Label.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/Plugin.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/widget/PTK_AbstractObjectSet.h"
#include "libs/widget/PTK_TableRow.h"

namespace standings_views_test {

// What the special stage results page's controller publishes as "Controller".
struct StageController {
    // Filled by each test before the address of the controller goes into the registry context,
    // which is how the view under test gets to it.
    DataView::SpecialStageStandings Standings;
    bool EnableRestart = false;
    bool EnableReplay = false;
    bool ShowUploadButton = false;
    bool ArePowerStageResults = false;
    bool AreFinalResults = false;
    // Places of the rows to mark, not flags per row. An entry left at -1 marks nothing: the test
    // that sets two of the four expects two red rows.
    int32_t SuperRallyRuleRows[4] = {-1, -1, -1, -1};
    ZUN_METADATA_DECLARE(StageController);
};
// Members are published under the strings given here, apart from their C++ names, so a change to a
// string also changes what a view has to ask for.
ZUN_METADATA_DEFINE(StageController, "standings_views_test::StageController")
{
    c.Member("Standings", &StageController::Standings);
    c.Member("EnableRestart", &StageController::EnableRestart);
    c.Member("EnableReplay", &StageController::EnableReplay);
    c.Member("ShowUploadButton", &StageController::ShowUploadButton);
    c.Member("ArePowerStageResults", &StageController::ArePowerStageResults);
    c.Member("AreFinalResults", &StageController::AreFinalResults);
    c.Member("SuperRallyRuleRows", &StageController::SuperRallyRuleRows);
}

struct RallyController {
    DataView::RallyStandings Standings;
    bool EnableRestart = false;
    bool EnableReplay = false;
    ZUN_METADATA_DECLARE(RallyController);
};
ZUN_METADATA_DEFINE(RallyController, "standings_views_test::RallyController")
{
    c.Member("Standings", &RallyController::Standings);
    c.Member("EnableRestart", &RallyController::EnableRestart);
    c.Member("EnableReplay", &RallyController::EnableReplay);
}

struct PartyController {
    DataView::RallyPartyStandings Standings;
    // Counts from zero: 0 to 2 are the podium and bring up the congratulations, while -1 and 3
    // leave them hidden.
    int32_t FirstPlayerPos = -1;
    TextLib::TextEntry FirstPlayerName;
    ZUN_METADATA_DECLARE(PartyController);
};
ZUN_METADATA_DEFINE(PartyController, "standings_views_test::PartyController")
{
    c.Member("Standings", &PartyController::Standings);
    c.Member("FirstPlayerPos", &PartyController::FirstPlayerPos);
    c.Member("FirstPlayerName", &PartyController::FirstPlayerName);
}

struct OverviewController {
    DataView::RallyStandingsOverview Standings;
    ZUN_METADATA_DECLARE(OverviewController);
};
ZUN_METADATA_DEFINE(OverviewController, "standings_views_test::OverviewController")
{
    c.Member("Standings", &OverviewController::Standings);
}

struct ChampionshipOverviewController {
    DataView::ChampionshipOverview Standings;
    ZUN_METADATA_DECLARE(ChampionshipOverviewController);
};
ZUN_METADATA_DEFINE(ChampionshipOverviewController, "standings_views_test::ChampionshipOverviewController")
{
    c.Member("Standings", &ChampionshipOverviewController::Standings);
}

struct ChallengeController {
    DataView::ChallengeResults Results;
    ZUN_METADATA_DECLARE(ChallengeController);
};
ZUN_METADATA_DEFINE(ChallengeController, "standings_views_test::ChallengeController")
{
    c.Member("Results", &ChallengeController::Results);
}

// Stands in for a page's controller and keeps the names of the events in the order sent, dropping
// value and sender. A null name is stored as "", since a std::string can't be built from null.
// Names pile up, so the tests that loop over cases create a new recorder for each one.
class StandingsRecordingController : public Widgets::IActionController {
public:
    void SendEvent(const char* name, const ZUN::GVariant&, const ZUN::CObjectId&) override { events.emplace_back(name ? name : ""); }
    std::vector<std::string> events;
};

// Laid out as 0xAARRGGBB, the same layout Shown() returns. All three differ from each other and
// from 0, which Shown() keeps for a widget without a colour set, so a wrong choice can't pass as
// the right one.
constexpr uint32_t kSkin = 0xFF102030u;
constexpr uint32_t kGray = 0xFF808080u;
constexpr uint32_t kRed = 0xFFFF0000u;

// The colour a widget shows: its colour set, or 0 for its own colours.
uint32_t Shown(const Widgets::Widget& widget)
{
    // A colour counts as set when the widget's own red is multiplied away; the added part is then
    // the whole colour. With mul[0] at 0 and add at {0x10, 0x20, 0x30, 0xFF} the result is
    // 0xFF102030, which is kSkin.
    const auto& c = widget.GetColorTransform();
    if (c.mul[0] != 0) return 0;
    return (uint32_t(uint16_t(c.add[3])) << 24) | (uint32_t(c.add[0]) << 16) | (uint32_t(c.add[1]) << 8) |
           uint32_t(c.add[2]);
}

// A page with `markers` stage clips under "MOV_current", each with its number label, and
// the nav bar's buttons as plain widgets of the page.
template <typename PageView>
void AddMarkers(PageView& view, int markers)
{
    // Call this before OnShow(): the tests read the view's marker list right after that call, so
    // the clips have to be in place by then.
    auto* current = MemNew<Widgets::Widget>("MOV_current");
    for (int i = 0; i < markers; ++i) {
        char name[24];
        // Numbers start at 00 and are padded to two digits, so 24 markers run from MOV_stage00 to
        // MOV_stage23. The name takes 11 characters and its terminator, well inside the buffer.
        std::snprintf(name, sizeof name, "MOV_stage%02d", i);
        auto* marker = MemNew<Widgets::Widget>(name);
        marker->AddChild(MemNew<Widgets::Label>("TXT_stage"));
        current->AddChild(marker);
    }
    view.AddWidget(current);
    // The title labels sit on the view itself, beside the marker clip and not inside it.
    for (const char* label : {"TXT_title", "TXT_subtitle", "TXT_current_title"}) view.AddWidget(MemNew<Widgets::Label>(label));
}

// A player whose colour table knows the three names used by the tests. Declare it before the view
// that is given its address: locals are destroyed in reverse order, so the player then outlives
// the view.
struct Colours {
    Colours()
    {
        player.GetColorsDictionary().Set(ZUN::CObjectId("SKIN"), kSkin);
        player.GetColorsDictionary().Set(ZUN::CObjectId("GRAY"), kGray);
        player.GetColorsDictionary().Set(ZUN::CObjectId("RED"), kRed);
    }
    CXR_ZPlayer player;
};

} // namespace standings_views_test

using namespace standings_views_test;

TEST(StandingsViews, StageMarkersShowTheRallysStagesColouredByTheRunningOne)
{
    // Covers a running stage in the middle, a single stage, the first stage running with others
    // ahead, and all 24 markers in use with the last one running.
    const struct {
        int32_t stages;
        int32_t current;
    } cases[] = {{10, 4}, {1, 0}, {3, 0}, {24, 23}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stages) + " stages, running " + std::to_string(c.current));
        Colours colours;
        SpecialStageResultsView view(nullptr, "StageResults", nullptr);
        view.SetPlayer(&colours.player);
        AddMarkers(view, 24);
        view.OnShow();
        ASSERT_EQ(view.GetMarkers().size(), 24u);
        ZUN::CXR_MetadataRegistryContext context;
        StageController controller;
        controller.Standings.StageNumber = c.stages;
        controller.Standings.CurrentStage.Number = c.current;
        context.InsertObject("Controller", &controller);
        view.BindDataRequesters(&context);
        view.ReceiveData(&context);
        for (int32_t i = 0; i < 24; ++i) {
            // A rally of one stage shows no marker at all. With 10 stages, markers 0 to 9 are
            // visible and 10 to 23 hidden.
            const bool shown = c.stages != 1 && i < c.stages;
            EXPECT_EQ(view.GetMarkers()[size_t(i)]->IsVisible(), shown) << "marker " << i;
            if (!shown) continue;
            // Stages behind the running one keep their own colours, which Shown() reports as 0.
            // For 10 stages with 4 running, numbers 0 to 3 give 0, number 4 gives kSkin and 5 to 9
            // give kGray.
            const uint32_t expected = i == c.current ? kSkin : i > c.current ? kGray : 0u;
            EXPECT_EQ(Shown(*view.GetMarkerNumbers()[size_t(i)]), expected) << "marker " << i;
        }
    }
}

TEST(StandingsViews, AMissingMarkerClipIsSkippedAndANameMissingFromTheTableIsWhite)
{
    // Nothing is put in this player's colour table, so every colour name the view looks up is
    // missing from it.
    CXR_ZPlayer bare;
    SpecialStageResultsView view(nullptr, "StageResults", nullptr);
    view.SetPlayer(&bare);
    AddMarkers(view, 5);
    view.OnShow();
    // Just the clips that exist are listed, with no empty places for the others, so an index below
    // the list's size is a real marker.
    EXPECT_EQ(view.GetMarkers().size(), 5u);
    EXPECT_EQ(view.NamedColour("SKIN"), StandingsTableView::kOpaqueWhite);
    ZUN::CXR_MetadataRegistryContext context;
    StageController controller;
    controller.Standings.StageNumber = 5;
    controller.Standings.CurrentStage.Number = 2;
    context.InsertObject("Controller", &controller);
    view.ReceiveData(&context);
    // Marker 2 is the running stage and marker 4 is still ahead. They would differ in colour with
    // a full table; here both names are missing and both numbers turn white.
    EXPECT_EQ(Shown(*view.GetMarkerNumbers()[2]), StandingsTableView::kOpaqueWhite);
    EXPECT_EQ(Shown(*view.GetMarkerNumbers()[4]), StandingsTableView::kOpaqueWhite);
}

TEST(StandingsViews, SuperRallyRowsAreTakenModuloTheTableAndTheirTimeTurnsRed)
{
    Colours colours;
    SpecialStageResultsView view(nullptr, "StageResults", nullptr);
    view.SetPlayer(&colours.player);
    view.OnShow();
    ZUN::CXR_MetadataRegistryContext context;
    StageController controller;
    controller.Standings.StageNumber = 3;
    // The row is the entry modulo the table's row count. With eight rows, 9 becomes row 1 and 3
    // stays row 3, which are the two rows expected in red below. Entries 1 and 3 stay at -1, so an
    // unused entry between used ones is covered too.
    controller.SuperRallyRuleRows[0] = 9;
    controller.SuperRallyRuleRows[2] = 3;
    context.InsertObject("Controller", &controller);
    // There is no BindDataRequesters() call in this test: the red marking has to come from
    // ReceiveData() alone.
    view.ReceiveData(&context);
    for (uint32_t row = 0; row < view.GetTable().GetRowCount(); ++row) {
        Widgets::Label* time = view.GetRowTimeLabel(row);
        ASSERT_NE(time, nullptr) << row;
        EXPECT_EQ(Shown(*time), row == 1 || row == 3 ? kRed : 0u) << "row " << row;
    }
}

TEST(StandingsViews, APowerStagesFinalResultsShowTheMedalsOfTheFirstThreePlaces)
{
    // The game's medal converter is the game's registration's; this one shows the same places.
    Widgets::DynamicMetadataModel::RegisterWidgetConverter(
        ZUN::CObjectId(SpecialStageResultsView::kMedalConverter),
        [](const MetadataQuery& rows, const char* path, uint32_t row) {
            // The place is read as unsigned and counts from 1, so the lower bound keeps a place of
            // 0 from earning a medal.
            const uint32_t place = rows.GetItemUInt(path, row);
            return place >= 1 && place <= 3;
        });
    // Medals need both flags; each of the other two cases drops one of them.
    const struct Case {
        bool powerStage, final;
        bool medals;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "power stage " << c.powerStage << ", final " << c.final);
        SpecialStageResultsView view(nullptr, "StageResults", nullptr);
        view.OnShow();
        ZUN::CXR_MetadataRegistryContext context;
        StageController controller;
        // Places 1 to 5 land in rows 0 to 4, so the first three places are the rows below 3 in the
        // check at the end.
        for (int32_t place = 1; place <= 5; ++place) controller.Standings.Results.Result.EmplaceBack()->Position = place;
        controller.ArePowerStageResults = c.powerStage;
        controller.AreFinalResults = c.final;
        context.InsertObject("Controller", &controller);
        // Binding is the one step that hands the view its data here, so the results and both flags
        // have to be set before it.
        view.BindDataRequesters(&context);
        ASSERT_EQ(view.GetModel().GetRowCount(), 5u);
        for (int32_t row = 0; row < 5; ++row)
            EXPECT_EQ(view.GetModel().GetWidgetFlag(row, 0), c.medals && row < 3) << "row " << row;
    }
}

TEST(StandingsViews, TheRallyPagesTitlesComeFromItsRecordAndNothingChangesWithoutOne)
{
    Colours colours;
    RallyStandingsView view(nullptr, "RallyStandings", nullptr);
    view.SetPlayer(&colours.player);
    AddMarkers(view, 24);
    view.OnShow();
    ZUN::CXR_MetadataRegistryContext empty;
    // The context holds no "Controller", so the view finds no record and must leave the markers as
    // OnShow() left them.
    view.ReceiveData(&empty);
    auto* title = dynamic_cast<Widgets::Label*>(view.FindWidget("TXT_title"));
    auto* subtitle = dynamic_cast<Widgets::Label*>(view.FindWidget("TXT_subtitle"));
    // The cast gives null both for a missing widget and for one that is no label. The test stops
    // here in either case, before the pointers are used.
    ASSERT_TRUE(title && subtitle);
    EXPECT_TRUE(view.GetMarkers()[3]->IsVisible()) << "no record: the markers stay as they were";

    RallyController controller;
    controller.Standings.CurrentRally.Name.SetText(u"Coast Rally");
    controller.Standings.CurrentStage.Name.SetText(u"Cliff Road");
    // The number of stages comes from the length of this list, so five empty records are enough to
    // show five markers.
    for (int i = 0; i < 5; ++i) controller.Standings.CurrentRally.Stages.Stage.EmplaceBack();
    controller.Standings.CurrentStageNum = 1;
    ZUN::CXR_MetadataRegistryContext context;
    context.InsertObject("Controller", &controller);
    view.BindDataRequesters(&context);
    view.ReceiveData(&context);
    EXPECT_EQ(std::u16string(title->GetText().GetText(nullptr)), u"Coast Rally");
    EXPECT_EQ(std::u16string(subtitle->GetText().GetText(nullptr)), u"Cliff Road");
    for (int32_t i = 0; i < 24; ++i) EXPECT_EQ(view.GetMarkers()[size_t(i)]->IsVisible(), i < 5) << i;
    // The running stage is 1, counted from zero: marker 0 is behind it, marker 1 is the running
    // one and marker 4 is ahead.
    EXPECT_EQ(Shown(*view.GetMarkerNumbers()[0]), 0u);
    EXPECT_EQ(Shown(*view.GetMarkerNumbers()[1]), kSkin);
    EXPECT_EQ(Shown(*view.GetMarkerNumbers()[4]), kGray);
}

TEST(StandingsViews, TheChampionshipMarksItsRalliesAndKeepsItsRowsShown)
{
    Colours colours;
    ChampionshipStandingsView view(nullptr, "ChampionshipStandings", nullptr);
    view.SetPlayer(&colours.player);
    AddMarkers(view, 32);
    view.OnShow();
    EXPECT_EQ(view.GetMarkers().size(), 32u);
    // Receives the object sets present in a row. The count is checked before sets[0] is used,
    // because the array starts out null and a row without sets would leave it so.
    PTK_TableObjectSet* sets[4] = {};
    ASSERT_GT(view.GetTable().GetRow(0).GetPresentSets(sets), 0u);
    EXPECT_TRUE(sets[0]->IsVisible()) << "the championship's rows are not hidden at first";
    // OnShow() is not called on this view: its rows must be hidden from construction. The array is
    // used again, so the count check also makes sure that sets[0] belongs to this view and is not
    // left from the one above.
    SpecialStageResultsView stage(nullptr, "StageResults", nullptr);
    ASSERT_GT(stage.GetTable().GetRow(0).GetPresentSets(sets), 0u);
    EXPECT_FALSE(sets[0]->IsVisible()) << "the other pages' rows are";
}

TEST(StandingsViews, ThePartysCongratulationsShowOnlyForAPodiumPlace)
{
    // 0 and 2 are the ends of the podium range, 3 is the first place past it and -1 stands for no
    // place. Each place gets a new view, so a panel shown for one can't carry over to the next.
    for (const int32_t place : {0, 2, 3, -1}) {
        SCOPED_TRACE(place);
        PartyStandingsView view(nullptr, "PartyStandings", nullptr);
        auto* panel = MemNew<Widgets::Widget>("MOV_congratulations");
        panel->AddChild(MemNew<Widgets::Label>("TXT_num_pos"));
        panel->AddChild(MemNew<Widgets::Label>("TXT_player"));
        view.AddWidget(panel);
        view.OnShow();
        // OnShow() hides the panel before any data comes, so a visible panel below is the work of
        // the binding.
        EXPECT_FALSE(panel->IsVisible());
        PartyController controller;
        controller.FirstPlayerPos = place;
        controller.FirstPlayerName.SetText(u"Laine");
        ZUN::CXR_MetadataRegistryContext context;
        context.InsertObject("Controller", &controller);
        view.BindDataRequesters(&context);
        EXPECT_EQ(panel->IsVisible(), place >= 0 && place < 3);
        if (place >= 0 && place < 3) {
            auto* name = dynamic_cast<Widgets::Label*>(panel->FindChild("TXT_player"));
            EXPECT_EQ(std::u16string(name->GetText().GetText(nullptr)), u"Laine");
        }
    }
}

TEST(StandingsViews, TheRallyOverviewOffersTheRallysStagesAndLeftAndRightChooseOne)
{
    const struct {
        // In the first case the selected stage 3 is not before the current stage 2, so
        // "MOV_no_players" shows. In the other two the selected stage 0 lies before the current
        // one and the clip stays hidden.
        int32_t count, selected, current;
    } cases[] = {{5, 3, 2}, {1, 0, 1}, {13, 0, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " stages");
        RallyOverviewView view(nullptr, "RallyOverview", nullptr);
        auto* current = MemNew<Widgets::Widget>("MOV_current");
        for (int i = 0; i < 13; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "BTN_stage%02d", i);
            current->AddChild(MemNew<Widgets::Button>(name));
        }
        view.AddWidget(current);
        view.AddWidget(MemNew<Widgets::Widget>("MOV_no_players"));
        StandingsRecordingController events;
        view.SetController(&events);
        view.OnShow();
        ASSERT_EQ(view.GetMarkers().size(), 13u);
        OverviewController controller;
        controller.Standings.StageCount = c.count;
        controller.Standings.SelectedStage = c.selected;
        controller.Standings.CurrentStage = c.current;
        ZUN::CXR_MetadataRegistryContext context;
        context.InsertObject("Controller", &controller);
        view.BindDataRequesters(&context);
        view.ReceiveData(&context);
        for (size_t i = 0; i < 13; ++i) {
            // As with the markers of the results pages, a single stage offers no choice: none of
            // the 13 buttons is visible or enabled.
            const bool offered = c.count != 1 && int32_t(i) < c.count;
            EXPECT_EQ(view.GetMarkers()[i]->IsVisible(), offered) << i;
            EXPECT_EQ(view.GetMarkers()[i]->IsEnabled(), offered) << i;
        }
        EXPECT_EQ(view.FindWidget("MOV_no_players")->IsVisible(), c.selected >= c.current);
        SInputMessage left;
        // Code 8 has to send the left event and code 3 the right one.
        left.code = 8;
        SInputMessage right;
        right.code = 3;
        // Both presses return false although each sends its event, and this holds in the case with
        // a single stage too.
        EXPECT_FALSE(view.OnInputPress(left));
        EXPECT_FALSE(view.OnInputPress(right));
        // The whole list is compared, so showing the page, binding and receiving data must not
        // have sent anything either.
        EXPECT_EQ(events.events, (std::vector<std::string>{"SELECT_STAGE_LEFT", "SELECT_STAGE_RIGHT"}));
    }
}

TEST(StandingsViews, TheChampionshipOverviewsFlagsFollowTheFirstRowsColumns)
{
    ChampionshipOverviewView view(nullptr, "ChampionshipOverview", nullptr);
    auto* current = MemNew<Widgets::Widget>("MOV_current");
    for (int i = 0; i < 13; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "MOV_rally%02d", i);
        auto* rally = MemNew<Widgets::Widget>(name);
        rally->AddChild(MemNew<Widgets::Bitmap>("IMG_flag"));
        current->AddChild(rally);
    }
    view.AddWidget(current);
    view.OnShow();
    ASSERT_EQ(view.GetFlags().size(), 13u);
    ChampionshipOverviewController controller;
    DataView::ChampionshipOverviewRow* row = controller.Standings.Results.Standing.EmplaceBack();
    // An empty name and a null one both count as no flag. The four columns cover flags 0 to 3; the
    // other nine have no column and must be hidden.
    const char* flags[] = {"flag_fin", "", nullptr, "flag_ita"};
    for (const char* flag : flags) row->Columns.Column.EmplaceBack()->RallyFlag = flag;
    ZUN::CXR_MetadataRegistryContext context;
    context.InsertObject("Controller", &controller);
    view.BindDataRequesters(&context);
    view.ReceiveData(&context);
    const bool shown[] = {true, false, false, true};
    // The test of i < 4 comes first because shown has four entries; past them the second operand
    // is not evaluated.
    for (size_t i = 0; i < 13; ++i) EXPECT_EQ(view.GetFlags()[i]->IsVisible(), i < 4 && shown[i]) << i;
}

TEST(StandingsViews, AChallengesOutcomeShowsItsBarAndTheConfirmGoesToThatBarsButton)
{
    for (const bool passed : {false, true}) {
        SCOPED_TRACE(passed ? "passed" : "failed");
        ChallengeResultsView view(nullptr, "ChallengeResults", nullptr);
        for (const char* clip : {"MOV_won", "MOV_fail", "MOV_victory", "MOV_mastered"}) view.AddWidget(MemNew<Widgets::Widget>(clip));
        // Both bars get a button with the same name, so the response is the one thing that tells
        // which bar answered the confirm.
        for (const auto& [barName, response] : {std::pair{"NavBarWin", "NEXT_CHALLENGE"}, std::pair{"NavBarFail", "RETRY"}}) {
            Widgets::Plugin* bar = Widgets::Descriptors::CreatePluginObject<Widgets::Plugin>(barName, &view);
            auto* buttons = MemNew<Widgets::Widget>("MOV_BTN_NAV");
            auto* confirm = MemNew<Widgets::Button>("PCBTN_confirm");
            confirm->SetResponse(response);
            buttons->AddChild(confirm);
            bar->AddWidget(buttons);
            view.AddPlugin(bar);
        }
        // Created anew for each outcome, so the list checked at the end holds the events of one
        // outcome.
        StandingsRecordingController events;
        view.SetController(&events);
        view.OnShow();
        ChallengeController controller;
        controller.Results.Passed = passed;
        controller.Results.Mastered = passed;
        controller.Results.TimeToBeat = 83.25f;
        ZUN::CXR_MetadataRegistryContext context;
        context.InsertObject("Controller", &controller);
        // Binding alone has to switch the bars and clips; ReceiveData() is not called in this
        // test.
        view.BindDataRequesters(&context);
        EXPECT_EQ(view.FindPlugin("NavBarWin")->IsVisible(), passed);
        EXPECT_EQ(view.FindPlugin("NavBarFail")->IsVisible(), !passed);
        EXPECT_EQ(view.FindWidget("MOV_won")->IsVisible(), passed);
        EXPECT_EQ(view.FindWidget("MOV_fail")->IsVisible(), !passed);
        EXPECT_EQ(view.FindWidget("MOV_mastered")->IsVisible(), passed);
        view.Update(0.1f);
        EXPECT_FALSE(view.WasVictoryPlayed()) << "no clip bound to play";
        CXR_ZTransitionSlot slot;
        // Written in another case than the button's "PCBTN_confirm" on purpose: the name must
        // match whatever its case.
        slot.Set("pcbtn_CONFIRM", 60, nullptr);
        EXPECT_EQ(view.OnTransition(slot), 0);
        // One event and no more: the hidden bar has a matching button as well, and it must not
        // answer.
        EXPECT_EQ(events.events, (std::vector<std::string>{passed ? "NEXT_CHALLENGE" : "RETRY"}));
    }
}
