// The championship team page over the sample database and a new career: the share of a
// team's requirements the career reaches, the teams of the page with their locks, the
// focus taken from the focused slot's name, the signing of an open team (asked first, or
// at once in the dialogs mode), and the page's answer to the menus' team-name question for
// as long as it stands.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fsm/tests/RecordingFlow.h"
#include "game/career/CareerMacroController.h"
#include "game/career/ICareerState.h"
#include "game/career/ICareerProgram.h"
#include "game/careerpages/CareerQELTeamSelectionController.h"
#include "game/careerpages/tests/ActionLogPage.h"
#include "game/dialogs/DialogHelper.h"
#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/careerpages/tests/SampleCareerDatabase.h"
#include "game/dataviews/CareerQELTeamSelectionDataView.h"
#include "game/flow/modules/DataQueryModule.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/tests/DbTestSupport.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/widget/NamedParameters.h"
#include "libs/widget/NavBarDataView.h"

namespace career_qel_team_selection_test {

using ZUN::CObjectId;

class Views : public Widgets::Descriptors::IDataViewSource {
public:
    Widgets::DataView::IModel* GetDataView(const CObjectId& classId) override
    {
        if (classId.IsEqual(DataView::CareerQELTeamSelectionDataView::ClassId())) return &teams;
        if (classId.IsEqual(Widgets::DataView::NavBarDataView::ClassId())) return &nav;
        return nullptr;
    }
    DataView::CareerQELTeamSelectionDataView teams;
    Widgets::DataView::NavBarDataView nav;
};

TEST(CareerQELTeamShare, IsRoundedCappedAndFullWithoutRequirement)
{
    const struct {
        int32_t have;
        int32_t required;
        uint32_t percent;
    } cases[] = {{0, 0, 100},     {250, 0, 100},    {0, 1000, 0},    {500, 1000, 50}, {1000, 1000, 100},
                 {3000, 1000, 100}, {1, 3, 33},     {2, 3, 67},      {-5, 10, 0},     {7, -1, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.have) + " of " + std::to_string(c.required));
        EXPECT_EQ(CareerQELTeamSelectionController::ReachedPercentage(c.have, c.required), c.percent);
    }
}

class CareerQELTeams : public ::testing::Test {
protected:
    void SetUp() override
    {
        database.Load(&views);
        queries = std::make_unique<CMacroController>();
        queries->RegisterModule(&queryModule);
        career = CareerMacroController::Create();
        ASSERT_NE(career, nullptr);
        state = career->GetModule<ICareerState>();
        ASSERT_NE(state, nullptr);
        ASSERT_NE(DB::FindCareerTeamInfo(kArdenaInfo), nullptr);
    }
    void TearDown() override
    {
        career.reset();
        queries.reset();
        database.Unload();
    }
    // What the works team asks, handed to the career: its reputation and its maker's respect.
    void ReachArdena()
    {
        const DB::CareerQELTeamInfo* info = DB::FindCareerTeamInfo(kArdenaInfo);
        const DB::CareerVehicle* car = DB::FindCareerVehicle(info->m_oVehicle);
        const DB::Vehicle* vehicle = DB::FindVehicle(car->m_oVehicleKey);
        career->GetConfig().PlayerState.Reputation = info->m_iMinimumReputation;
        career->GetConfig().PlayerState.Respect.InsertOrAssign(vehicle->m_oManufacturer, info->m_iMinimumRespect);
    }

    static inline const CObjectId kArdenaInfo{"TEAM_INFO_ARDENA"};
    static inline const CObjectId kArdenaCar{"CAREER_CAR_A1"};
    static inline const CObjectId kBorealCar{"CAREER_CAR_B4"};
    SampleCareerDatabase database;
    Views views;
    DataQueryModule queryModule;
    std::unique_ptr<CMacroController> queries;
    std::unique_ptr<CareerMacroController> career;
    ICareerState* state = nullptr;
};

// The sample's two championship cars make two teams, in database order, on one page that
// scrolls neither way; the rest of the page's slots are hidden. The works team of the new
// career's own car is the career's, and locked: a new career reaches none of what it asks.
// The second car's team asks nothing, so a new career finds it open.
TEST_F(CareerQELTeams, TheSampleTeamsFillOnePageWithTheirLocks)
{
    CareerQELTeamSelectionController page(nullptr, nullptr, nullptr, career.get());
    page.OnActivate();
    ASSERT_EQ(page.GetTeams().size(), 2u);
    EXPECT_TRUE(page.GetTeams()[0].car.IsEqual(kArdenaCar));
    EXPECT_TRUE(page.GetTeams()[0].info.IsEqual(kArdenaInfo));
    EXPECT_TRUE(page.GetTeams()[1].car.IsEqual(kBorealCar));
    EXPECT_FALSE(views.teams.CanScrollLeft.Get());
    EXPECT_FALSE(views.teams.CanScrollRight.Get());
    const DataView::CareerQELTeam& ardena = views.teams.TeamInfo.Row(0);
    EXPECT_TRUE(ardena.Visible.Get());
    EXPECT_TRUE(ardena.Locked.Get());
    EXPECT_EQ(ardena.Used.Get(), state->GetQelVehicle().IsEqual(kArdenaCar));
    EXPECT_EQ(ardena.Reputation.Get(), 0u);
    EXPECT_EQ(ardena.Respect.Get(), 0u);
    EXPECT_TRUE(ardena.Name.Get().GetId().IsEqual(CObjectId("DB_TEAM_ARDENA")));
    EXPECT_TRUE(ardena.ReputationText.Get().GetId().IsEqual(CObjectId("REPUTATION_BAR_TEXT")));
    const DataView::CareerQELTeam& boreal = views.teams.TeamInfo.Row(1);
    EXPECT_TRUE(page.GetTeams()[1].info.IsEqual(CObjectId("TEAM_INFO_BOREAL")));
    EXPECT_TRUE(boreal.Visible.Get());
    EXPECT_FALSE(boreal.Locked.Get());
    EXPECT_FALSE(boreal.Used.Get());
    EXPECT_EQ(boreal.Reputation.Get(), 100u);
    EXPECT_EQ(boreal.Respect.Get(), 100u);
    EXPECT_TRUE(boreal.Name.Get().GetId().IsEqual(CObjectId("DB_TEAM_BOREAL")));
    for (size_t slot = 2; slot < CareerQELTeamSelectionController::kTeamsPerPage; ++slot)
        EXPECT_FALSE(views.teams.TeamInfo.Row(slot).Visible.Get()) << slot;
    EXPECT_TRUE(views.nav.Description.Get().GetId().IsEqual(CObjectId("SCROLL_BAR_CAREER_QEL_TEAMS")));

    // One page: neither scroll moves it.
    page.HandleAction("SCROLL_RIGHT", ZUN::GVariant(), CObjectId());
    EXPECT_EQ(page.GetPage(), 0);
    page.HandleAction("SCROLL_LEFT", ZUN::GVariant(), CObjectId());
    EXPECT_EQ(page.GetPage(), 0);
}

// Eight teams fill one page, which scrolls neither way; a ninth opens a second page holding
// it alone, reached by the right scroll and left by the left one.
TEST_F(CareerQELTeams, EightTeamsMakeOnePage)
{
    const CObjectId pack("PACK_MORE_TEAMS");
    const struct {
        size_t extra;
        bool secondPage;
    } cases[] = {{6, false}, {7, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        std::string text = "<CareerVehicleList>";
        for (size_t i = 0; i < c.extra; ++i)
            text += "<CareerVehicle Key=\"CAREER_CAR_TEAM_" + std::to_string(i) +
                    "\"><VehicleKey>CAR_ARDENA_A1</VehicleKey><Category>QEL</Category></CareerVehicle>";
        dbtest::XmlText doc("MoreTeams.xml", text + "</CareerVehicleList>");
        ASSERT_NE(doc.Root(), nullptr);
        DB::g_database->m_CareerVehicleList.ReadPackage(doc.Root(), pack);
        CareerQELTeamSelectionController page(nullptr, nullptr, nullptr, career.get());
        page.OnActivate();
        const size_t teams = 2 + c.extra;
        ASSERT_EQ(page.GetTeams().size(), teams);
        EXPECT_FALSE(views.teams.CanScrollLeft.Get());
        EXPECT_EQ(views.teams.CanScrollRight.Get(), c.secondPage);
        for (size_t slot = 0; slot < CareerQELTeamSelectionController::kTeamsPerPage; ++slot)
            EXPECT_TRUE(views.teams.TeamInfo.Row(slot).Visible.Get()) << slot;
        page.HandleAction("SCROLL_RIGHT", ZUN::GVariant(), CObjectId());
        EXPECT_EQ(page.GetPage(), c.secondPage ? 1 : 0);
        if (c.secondPage) {
            EXPECT_TRUE(views.teams.CanScrollLeft.Get());
            EXPECT_FALSE(views.teams.CanScrollRight.Get());
            EXPECT_TRUE(views.teams.TeamInfo.Row(0).Visible.Get());
            for (size_t slot = 1; slot < CareerQELTeamSelectionController::kTeamsPerPage; ++slot)
                EXPECT_FALSE(views.teams.TeamInfo.Row(slot).Visible.Get()) << slot;
            page.HandleAction("EVENT_OBJECT_FOCUS_CHANGED", ZUN::GVariant::FromText("BTN_team00"), CObjectId());
            ASSERT_NE(page.GetFocusedTeam(), nullptr);
            EXPECT_TRUE(page.GetFocusedTeam()->car.IsEqual(page.GetTeams()[8].car));
            page.HandleAction("SCROLL_RIGHT", ZUN::GVariant(), CObjectId());
            EXPECT_EQ(page.GetPage(), 1) << "no third page";
            page.HandleAction("SCROLL_LEFT", ZUN::GVariant(), CObjectId());
            EXPECT_EQ(page.GetPage(), 0);
        }
        DB::g_database->m_CareerVehicleList.UnloadPackage(pack);
    }
}

// Half of what the team asks shows half bars; all of it opens the team.
TEST_F(CareerQELTeams, TheBarsFollowTheCareersStanding)
{
    const DB::CareerQELTeamInfo* info = DB::FindCareerTeamInfo(kArdenaInfo);
    career->GetConfig().PlayerState.Reputation = info->m_iMinimumReputation / 2;
    CareerQELTeamSelectionController page(nullptr, nullptr, nullptr, career.get());
    page.OnActivate();
    EXPECT_EQ(views.teams.TeamInfo.Row(0).Reputation.Get(), 50u);
    EXPECT_TRUE(views.teams.TeamInfo.Row(0).Locked.Get());
    ReachArdena();
    page.OnActivate();
    EXPECT_EQ(views.teams.TeamInfo.Row(0).Reputation.Get(), 100u);
    EXPECT_EQ(views.teams.TeamInfo.Row(0).Respect.Get(), 100u);
    EXPECT_FALSE(views.teams.TeamInfo.Row(0).Locked.Get());
}

// The focused slot comes from the two digits ending a "BTN_" name; other names, and slots
// past the page, leave it.
TEST_F(CareerQELTeams, TheFocusFollowsTheSlotsName)
{
    CareerQELTeamSelectionController page(nullptr, nullptr, nullptr, career.get());
    page.OnActivate();
    const struct {
        const char* object;
        int32_t slot;
    } steps[] = {{"BTN_team01", 1}, {"MOV_teams", 1}, {"team00", 1}, {"BTN_team09", 1},
                 {"BTN_teamXY", 1}, {"BTN_team00", 0}, {"BTN_team07", 7}};
    for (const auto& step : steps) {
        page.HandleAction("EVENT_OBJECT_FOCUS_CHANGED", ZUN::GVariant::FromText(step.object), CObjectId());
        EXPECT_EQ(page.GetFocusedSlot(), step.slot) << step.object;
    }
    EXPECT_EQ(page.GetFocusedTeam(), nullptr) << "the slot holds no team";
}

// A locked team cannot be signed; an open one is asked first ("TEAM_SELECTED"), and the
// yes signs the career with it and closes the change of team.
TEST_F(CareerQELTeams, AnOpenTeamIsAskedThenSigned)
{
    RecordingFlow flow;
    CareerQELTeamSelectionController page(nullptr, nullptr, &flow, career.get());
    page.OnActivate();
    page.HandleAction("EVENT_OBJECT_FOCUS_CHANGED", ZUN::GVariant::FromText("BTN_team00"), CObjectId());
    page.HandleAction("CONFIRM", ZUN::GVariant(), CObjectId());
    page.HandleAction("TEAM_SEL_YES", ZUN::GVariant(), CObjectId());
    EXPECT_TRUE(flow.labels.empty()) << "a locked team";

    ReachArdena();
    state->SetQelVehicle(CObjectId());
    state->SetCanChangeQelVehicle(true);
    page.OnActivate();
    page.HandleAction("CONFIRM", ZUN::GVariant(), CObjectId());
    EXPECT_EQ(flow.labels, std::vector<std::string>{"TEAM_SELECTED"});
    EXPECT_TRUE(state->GetQelVehicle().IsEmpty()) << "nothing signed before the answer";
    page.HandleAction("TEAM_SEL_YES", ZUN::GVariant(), CObjectId());
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"TEAM_SELECTED", "TEAM_SEL_YES"}));
    EXPECT_TRUE(state->GetQelVehicle().IsEqual(kArdenaCar));
    EXPECT_FALSE(state->CanChangeQelVehicle());
    page.HandleAction("NEW_CONTRACT_SIGNED", ZUN::GVariant(), CObjectId());
    EXPECT_EQ(flow.labels.back(), "NEW_CONTRACT_SIGNED");
}

// The team open to a new career is signed as it comes, from the office's page.
TEST_F(CareerQELTeams, ANewCareerSignsWithTheOpenTeam)
{
    RecordingFlow flow;
    CareerQELTeamSelectionController page(nullptr, nullptr, &flow, career.get());
    page.OnActivate();
    page.HandleAction("EVENT_OBJECT_FOCUS_CHANGED", ZUN::GVariant::FromText("BTN_team01"), CObjectId());
    page.HandleAction("CONFIRM", ZUN::GVariant(), CObjectId());
    page.HandleAction("TEAM_SEL_YES", ZUN::GVariant(), CObjectId());
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"TEAM_SELECTED", "TEAM_SEL_YES"}));
    EXPECT_TRUE(state->GetQelVehicle().IsEqual(kBorealCar));
    page.OnActivate();
    EXPECT_TRUE(views.teams.TeamInfo.Row(1).Used.Get());
    EXPECT_FALSE(views.teams.TeamInfo.Row(0).Used.Get());
}

// In the dialogs mode the confirm signs at once, and the change of team stays open.
TEST_F(CareerQELTeams, TheDialogsModeSignsOnTheConfirm)
{
    ReachArdena();
    state->SetQelVehicle(CObjectId());
    state->SetCanChangeQelVehicle(true);
    RecordingFlow flow;
    Widgets::NamedParameters params;
    params.Set("DisplayQELTeamDialogs", ZUN::GVariant::FromBool(true));
    CareerQELTeamSelectionController page(nullptr, nullptr, &flow, career.get());
    page.SetParameters(&params);
    page.OnActivate();
    EXPECT_TRUE(page.IsDialogsMode());
    page.HandleAction("CONFIRM", ZUN::GVariant(), CObjectId());
    EXPECT_EQ(flow.labels, std::vector<std::string>{"TEAM_SEL_YES"});
    EXPECT_TRUE(state->GetQelVehicle().IsEqual(kArdenaCar));
    EXPECT_TRUE(state->CanChangeQelVehicle());
}

// The page's back leaves it in either mode with nothing signed, even on an open team.
TEST_F(CareerQELTeams, TheBackLeavesSigningNothing)
{
    ReachArdena();
    for (const bool dialogsMode : {false, true}) {
        SCOPED_TRACE(dialogsMode);
        state->SetQelVehicle(CObjectId());
        state->SetCanChangeQelVehicle(true);
        RecordingFlow flow;
        Widgets::NamedParameters params;
        params.Set("DisplayQELTeamDialogs", ZUN::GVariant::FromBool(dialogsMode));
        CareerQELTeamSelectionController page(nullptr, nullptr, &flow, career.get());
        page.SetParameters(&params);
        page.OnActivate();
        page.HandleAction("EVENT_OBJECT_FOCUS_CHANGED", ZUN::GVariant::FromText("BTN_team00"), CObjectId());
        page.HandleAction("BACK", ZUN::GVariant(), CObjectId());
        EXPECT_EQ(flow.labels, std::vector<std::string>{"BACK"});
        EXPECT_TRUE(state->GetQelVehicle().IsEmpty());
        EXPECT_TRUE(state->CanChangeQelVehicle());
    }
}

// On showing, the page's focus goes to its first slot and off the office's menu bar; in the
// dialogs mode one first-time dialog opens: a championship season's programme tells of the
// new season, or at the first team selection of the selection (which clears the mark), any
// other programme of the new contract. Outside the dialogs mode none opens.
TEST_F(CareerQELTeams, TheDialogsModeOpensItsFirstTimeDialogAndTheFocusGoesToTheTeams)
{
    const struct {
        bool dialogsMode;
        const char* program;
        bool first;
        const char* dialog; // none for null
        bool firstAfter;
    } cases[] = {{true, "PROGRAM_ROOKIE", true, "FirstTimeQelTeamSelect", false},
                 {true, "PROGRAM_ROOKIE", false, "DialogCareerNewQelSeason", false},
                 {true, "Race_Program_00", true, "FirstTimeNewQelContract", true},
                 {false, "PROGRAM_ROOKIE", true, nullptr, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + (c.dialogsMode ? " dialogs" : ""));
        ICareerProgram* program = career->GetModule<ICareerProgram>();
        ASSERT_NE(program, nullptr);
        career->GetConfig().SelectedProgram = CObjectId(c.program);
        ASSERT_TRUE(program->GetSelectedProgram().IsEqual(CObjectId(c.program)));
        program->SetFirstQelProgram(c.first);
        ScriptedMessageDispatcher dispatcher;
        DialogHelper helper;
        helper.SetDispatcher(&dispatcher);
        for (const char* trigger : {"FirstTimeQelTeamSelect", "DialogCareerNewQelSeason", "FirstTimeNewQelContract"})
            helper.SetDialog(trigger, (std::string("DLG_") + trigger).c_str());
        std::vector<std::string> log;
        ActionLogPage teams(CareerQELTeamSelectionController::kPage, &log, {"EnableFocusAction"});
        ActionLogPage office(CareerQELTeamSelectionController::kOfficeMenuBar, &log, {"DisableFocusAction"});
        RecordingFlow flow;
        Widgets::NamedParameters params;
        params.Set("DisplayQELTeamDialogs", ZUN::GVariant::FromBool(c.dialogsMode));
        CareerQELTeamSelectionController page(nullptr, nullptr, &flow, career.get());
        page.SetParameters(&params);
        page.SetDialogHelper(&helper);
        page.RegisterPage(CObjectId(CareerQELTeamSelectionController::kPage), &teams);
        page.RegisterPage(CObjectId(CareerQELTeamSelectionController::kOfficeMenuBar), &office);
        page.OnActivate();
        EXPECT_EQ(log, (std::vector<std::string>{"CareerQELTeamSelection:EnableFocusAction(BTN_team00)",
                                                 "StaticMenuBarNewBaloonGarage:DisableFocusAction()"}));
        if (c.dialog) {
            ASSERT_EQ(dispatcher.GetRequests().size(), 1u);
            EXPECT_TRUE(dispatcher.GetRequests()[0].dialog.IsEqual(CObjectId(std::string("DLG_") + c.dialog)));
        } else {
            EXPECT_TRUE(dispatcher.GetRequests().empty());
        }
        EXPECT_EQ(program->IsFirstQelProgram(), c.firstAfter);
        page.SetDialogHelper(nullptr);
    }
}

// The page answers the team-name question (in any case) for as long as it stands, and only
// that question; a page without a data-query module leaves the module's providers alone.
TEST_F(CareerQELTeams, ThePageAnswersTheTeamNameWhileItStands)
{
    const size_t before = queryModule.GetProviderCount();
    std::u16string answer;
    EXPECT_FALSE(queryModule.Query("QEL_TEAM_NAME", answer));
    {
        CareerQELTeamSelectionController page(nullptr, nullptr, nullptr, career.get());
        EXPECT_EQ(queryModule.GetProviderCount(), before + 1);
        page.OnActivate();
        EXPECT_TRUE(queryModule.Query("qel_team_name", answer));
        EXPECT_FALSE(queryModule.Query("QEL_TEAM_LOGO", answer));
        {
            CareerQELTeamSelectionController lone(nullptr, nullptr, nullptr, nullptr);
            lone.OnActivate();
        }
        EXPECT_EQ(queryModule.GetProviderCount(), before + 1) << "the page without a module took nothing away";
        EXPECT_TRUE(queryModule.Query("QEL_TEAM_NAME", answer));
    }
    EXPECT_EQ(queryModule.GetProviderCount(), before);
    EXPECT_FALSE(queryModule.Query("QEL_TEAM_NAME", answer));
}

} // namespace career_qel_team_selection_test
