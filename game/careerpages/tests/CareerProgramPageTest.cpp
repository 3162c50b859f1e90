// The race programme page's content over the sample database and a new career: the focused
// programme's details (its unlock condition while locked) and a row per event, the rows
// past its events hidden, shown again on each focus.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fsm/tests/RecordingFlow.h"
#include "game/career/CareerMacroController.h"
#include "game/career/ICareerProgram.h"
#include "game/career/ICareerTutorial.h"
#include "game/careerpages/CareerProgramPageController.h"
#include "game/careerpages/CareerProgramSelectionController.h"
#include "game/careerpages/tests/SampleCareerDatabase.h"
#include "game/dataviews/CareerRaceProgramDataView.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "game/dialogs/DialogHelper.h"
#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "libs/contentbrowser/SlidingWindow.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/widget/NamedParameters.h"

namespace career_program_page_test {

using ZUN::CObjectId;

class Views : public Widgets::Descriptors::IDataViewSource {
public:
    Widgets::DataView::IModel* GetDataView(const CObjectId& classId) override
    {
        return classId.IsEqual(DataView::CareerRaceProgramDataView::ClassId()) ? &programme : nullptr;
    }
    DataView::CareerRaceProgramDataView programme;
};

std::string Narrow(const TextLib::TextEntry& text)
{
    std::string out;
    for (char16_t c : text.GetLiteralText()) out += char(c);
    return out;
}

class CareerProgramPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        database.Load(&views);
        career = CareerMacroController::Create();
        ASSERT_NE(career, nullptr);
    }
    void TearDown() override
    {
        career.reset();
        database.Unload();
    }
    Views views;
    SampleCareerDatabase database;
    std::unique_ptr<CareerMacroController> career;
};

// The sample's rookie programme: locked for a new career, its condition with the reputation
// level it asks, a row for each of its two events and the other five hidden.
TEST_F(CareerProgramPage, TheFocusedProgrammeShowsItsEventsAndItsLock)
{
    CareerProgramSelectionController page(nullptr, nullptr, nullptr, career.get());
    // Rows a longer programme left shown go.
    for (size_t k = 0; k < views.programme.Events.GetCount(); ++k) views.programme.Events.Row(k).Visible.Set(true);
    page.OnActivate();
    ASSERT_GT(page.GetProgrammes().Count(), page.GetFocused());
    const DB::CareerRaceProgram* record = DB::FindCareerRaceProgram(page.GetProgrammes()[page.GetFocused()]);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(views.programme.Name.Get().HasId(record->m_Name.GetId()));
    EXPECT_STREQ(views.programme.Preview.Get(), record->m_szPreview.c_str());
    EXPECT_EQ(Narrow(views.programme.ProgramNumber.Get()), std::to_string(page.GetFocused() + 1));
    ASSERT_TRUE(record->GetId().EqualsName("PROGRAM_ROOKIE"));
    EXPECT_TRUE(views.programme.Locked.Get()) << "the rookie programme waits for its token";
    EXPECT_TRUE(views.programme.Description.Get().HasId(record->m_CustomUnlockCondition.GetId()));
    EXPECT_EQ(views.programme.Description.Get().GetParamCount(), 1u);
    ASSERT_EQ(views.programme.Events.GetCount(), DataView::CareerRaceProgramDataView::kEvents);
    ASSERT_LT(record->m_aCareerEvent.Count(), DataView::CareerRaceProgramDataView::kEvents);
    for (size_t k = 0; k < views.programme.Events.GetCount(); ++k) {
        SCOPED_TRACE(k);
        const DataView::CareerRaceProgramEvent& row = views.programme.Events[k].Get();
        EXPECT_EQ(row.Visible.Get(), k < record->m_aCareerEvent.Count());
        if (!row.Visible.Get()) continue;
        const DB::CareerEvent* event = DB::FindCareerEvent(record->m_aCareerEvent[k]);
        ASSERT_NE(event, nullptr);
        EXPECT_TRUE(row.EventName.Get().HasId(event->m_Name.GetId()));
        EXPECT_EQ(Narrow(row.EventNum.Get()), std::to_string(k + 1));
        EXPECT_TRUE(row.EventInfo.Get().HasId(CObjectId("CAREER_RALLIES")));
        EXPECT_TRUE(row.BestResult.Get().HasId(CObjectId("CAREER_UNKNOWN_POSITION")));
        EXPECT_NE(row.Locked.Get(), row.NotLocked.Get());
    }
    // Past the list: nothing changes.
    views.programme.Name.Set(TextLib::TextEntry("MARK", 0));
    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(int32_t(page.GetProgrammes().Count())),
                      CObjectId());
    EXPECT_TRUE(views.programme.Name.Get().HasId(CObjectId("MARK")));
    // Focusing the programme again shows it; the menu bar's choice alone does not.
    page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(0), CObjectId());
    EXPECT_TRUE(views.programme.Name.Get().HasId(CObjectId("MARK")));
    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(0), CObjectId());
    EXPECT_FALSE(views.programme.Name.Get().HasId(CObjectId("MARK")));
}

// The picture strip: the preview of every listed programme in the list's order, its window
// on the first; the season's recap page holds the career's current programme's alone. Its
// scroll action is its own.
TEST_F(CareerProgramPage, TheStripHoldsTheListedPreviewsOrTheCurrentOneOnTheRecap)
{
    ZUN::CGrowableArray<CObjectId> listed;
    DB::CollectCareerRacePrograms(listed);
    std::vector<std::string> previews;
    for (size_t i = 0; i < listed.Count(); ++i)
        previews.emplace_back(DB::FindCareerRaceProgram(listed[i])->m_szPreview.c_str());
    // The rookie season's, the cup season's and the Ardena cup season's (which show the same
    // picture).
    ASSERT_EQ(previews,
              (std::vector<std::string>{"ProgramRookieBig.dds", "ProgramRookieBig.dds", "ProgramRookieBig.dds"}))
        << "the first steps' programme is hidden";

    Widgets::NamedParameters params;
    params.Set("IsSeasonRecapPage", ZUN::GVariant::FromBool(false));
    CareerProgramPageController strip(nullptr, nullptr, nullptr, career.get());
    strip.SetParameters(&params);
    strip.OnActivate();
    EXPECT_EQ(strip.GetPictures(), previews);
    EXPECT_EQ(strip.GetWindow().GetItemCount(), previews.size());
    EXPECT_TRUE(strip.GetWindow().IsCovered(0));
    EXPECT_FALSE(strip.IsPictureLoaded(0)) << "no page, no textures";
    EXPECT_TRUE(bool(strip.GetParameterById(CObjectId("CareerProgramPageScroll")).run));
    EXPECT_FALSE(bool(strip.GetParameterById(CObjectId("CareerOfficeEventsScroll")).run));

    // The recap: the new career's current programme, the first steps'.
    const ICareerProgram* program = career->GetModule<ICareerProgram>();
    ASSERT_NE(program, nullptr);
    const DB::CareerRaceProgram* current = DB::FindCareerRaceProgram(program->GetSelectedProgram());
    ASSERT_NE(current, nullptr);
    params.Set("IsSeasonRecapPage", ZUN::GVariant::FromBool(true));
    strip.OnActivate();
    EXPECT_EQ(strip.GetPictures(), (std::vector<std::string>{"ProgramFirstStepsBig.dds"}));
    EXPECT_EQ(strip.GetPictures().front(), current->m_szPreview.c_str());
    // Without the programme module the recap keeps what it had.
    CareerProgramPageController bare(nullptr, nullptr, nullptr, nullptr);
    bare.SetParameters(&params);
    bare.OnActivate();
    EXPECT_TRUE(bare.GetPictures().empty());
}

// A stand-in for the strip beside the programme page: the items its scroll action is sent.
class ScrollSpy : public ViewController {
public:
    ScrollSpy() : ViewController(nullptr, nullptr, nullptr, nullptr)
    {
        m_scroll.run = [this](const Widgets::ActionArguments& values) {
            scrolled.push_back(values.empty() ? -1 : values[0].GetInt());
        };
    }
    const Widgets::Action& GetParameterById(const CObjectId& id) const override
    {
        return id.IsEqual(CObjectId("CareerProgramPageScroll")) ? m_scroll : ViewController::GetParameterById(id);
    }
    std::vector<int32_t> scrolled;

private:
    Widgets::Action m_scroll;
};

// The focus scrolls the strip to the focused programme; the menu bar's choice alone does not.
TEST_F(CareerProgramPage, TheFocusScrollsTheStripToTheFocusedProgramme)
{
    CareerProgramSelectionController page(nullptr, nullptr, nullptr, career.get());
    ScrollSpy strip;
    page.RegisterController(CObjectId("CareerProgramPageController"), &strip);
    page.OnActivate();
    EXPECT_TRUE(strip.scrolled.empty());
    page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(0), CObjectId());
    EXPECT_TRUE(strip.scrolled.empty());
    for (int32_t index : {0, 3}) page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(index), CObjectId());
    EXPECT_EQ(strip.scrolled, (std::vector<int32_t>{0, 3}));
    page.UnregisterController(CObjectId("CareerProgramPageController"));
}

// The page's back button leaves it for the flow's way back, choosing no programme; the
// confirm of the locked rookie season fires nothing.
TEST_F(CareerProgramPage, TheBackLeavesThePageChoosingNothing)
{
    RecordingFlow flow;
    CareerProgramSelectionController page(nullptr, nullptr, &flow, career.get());
    page.OnActivate();
    ICareerProgram* program = career->GetModule<ICareerProgram>();
    ASSERT_NE(program, nullptr);
    const CObjectId before = program->GetSelectedProgram();
    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(0), CObjectId());
    page.HandleAction("CONFIRM", ZUN::GVariant(), CObjectId());
    EXPECT_TRUE(flow.labels.empty()) << "the rookie season is locked for a new career";
    page.HandleAction("BACK", ZUN::GVariant(), CObjectId());
    EXPECT_EQ(flow.labels, std::vector<std::string>{"BACK"});
    EXPECT_TRUE(program->GetSelectedProgram().IsEqual(before));
}

// The confirm of an open programme chooses it and goes on ("PROGRAM_SELECTED"). With the first
// steps' rally raced to its end and the season's end not run, the choice pays the staff's
// yearly contracts; members dismissed for want of money are told of first
// ("ContractsDismissedDialog"), the label waiting for the dialog's ok.
TEST_F(CareerProgramPage, TheConfirmChoosesAndTellsTheMembersTheContractsDismissed)
{
    const CObjectId rookie("PROGRAM_ROOKIE");
    const DB::CareerRaceProgram* record = DB::FindCareerRaceProgram(rookie);
    ASSERT_NE(record, nullptr);
    const struct {
        const char* what;
        int32_t money;
        std::vector<std::string> labels;
        size_t dialogs;
    } cases[] = {
        {"the contracts paid", 5000, {"PROGRAM_SELECTED"}, 0},
        {"the office's member dismissed", 1100, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        career = CareerMacroController::Create();
        ASSERT_NE(career, nullptr);
        GameData::CareerConfig& config = career->GetConfig();
        for (const CObjectId& token : record->m_aTokenDependency)
            config.UnlockableTokensStatus.Set(GameData::CareerIds::kUnlocked, int32_t(DB::GetCareerTokenIndex(token)),
                                              true);
        config.IsFirstEventCompleted = true;
        config.CurrentEventIndex = 0; // the first steps' rally taken
        ASSERT_TRUE(config.IsProgramFinished());
        config.m_CareerOffice.Staffs.Hire(GameData::CareerIds::kOffice, CObjectId("STAFF_DUPONT"), 0);
        config.m_CareerOffice.Staffs.Hire(GameData::CareerIds::kGarage, CObjectId("MECHANIC_LEROY"), 0);
        config.PlayerState.Money = c.money;
        ScriptedMessageDispatcher dispatcher;
        DialogHelper helper;
        dispatcher.SetAnswerDelay(0);
        helper.SetDispatcher(&dispatcher);
        helper.SetDialog("ContractsDismissedDialog", "DLG_CONTRACTS_DISMISSED");
        ZUN::CXR_MetadataRegistryContext context;
        RecordingFlow flow;
        CareerProgramSelectionController page(nullptr, &context, &flow, career.get());
        page.SetDialogHelper(&helper);
        page.OnActivate();
        size_t at = 0;
        while (at < page.GetProgrammes().Count() && !page.GetProgrammes()[at].IsEqual(rookie)) ++at;
        ASSERT_LT(at, page.GetProgrammes().Count());
        page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(int32_t(at)), CObjectId());
        page.HandleAction("CONFIRM", ZUN::GVariant(), CObjectId());
        EXPECT_TRUE(career->GetModule<ICareerProgram>()->GetSelectedProgram().IsEqual(rookie));
        EXPECT_EQ(flow.labels, c.labels);
        ASSERT_EQ(dispatcher.GetRequests().size(), c.dialogs);
        if (c.dialogs) EXPECT_TRUE(dispatcher.GetRequests()[0].dialog.IsEqual(CObjectId("DLG_CONTRACTS_DISMISSED")));
    }
}

// The page's hints over the sample: the rookie season, a team programme, is offered (its
// official championship is never looked at), so each display opens one hint at most, the
// page's own first, then the team programmes'; a hint whose dialog cannot open is used up
// all the same and the next one opens at once.
TEST_F(CareerProgramPage, EachDisplayOpensOneFirstTimeHintAtMost)
{
    ASSERT_NE(career->GetModule<ICareerTutorial>(), nullptr);
    const struct {
        bool pageHintShown;
        std::vector<const char*> expected;
    } cases[] = {{true, {"DLG_FIRST_PROGRAM", "DLG_UNLOCK_QEL"}}, {false, {"DLG_UNLOCK_QEL"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pageHintShown);
        career = CareerMacroController::Create();
        ASSERT_NE(career, nullptr);
        ScriptedMessageDispatcher dispatcher;
        DialogHelper helper;
        dispatcher.SetAnswer("Ok");
        dispatcher.SetAnswerDelay(0);
        helper.SetDispatcher(&dispatcher);
        if (c.pageHintShown) helper.SetDialog("FirstTimeRaceprogram", "DLG_FIRST_PROGRAM");
        helper.SetDialog("FirstTimeUnlockQel", "DLG_UNLOCK_QEL");
        helper.SetDialog("FirstTimeUnlockSupport", "DLG_UNLOCK_SUPPORT");
        ZUN::CXR_MetadataRegistryContext context;
        CareerProgramSelectionController page(nullptr, &context, nullptr, career.get());
        page.SetDialogHelper(&helper);
        page.OnActivate();
        EXPECT_TRUE(page.IsQelProgrammeOffered());
        EXPECT_FALSE(page.IsOfficialEventOffered()) << "the championship belongs to a team programme";
        for (size_t display = 0; display < c.expected.size() + 2; ++display) {
            SCOPED_TRACE(display);
            page.HandleAction("VIEW_DISPLAYED", ZUN::GVariant(), CObjectId());
            ASSERT_EQ(dispatcher.GetRequests().size(), std::min(display + 1, c.expected.size()));
            if (display < c.expected.size())
                EXPECT_TRUE(dispatcher.GetRequests().back().dialog.IsEqual(CObjectId(c.expected[display])));
            dispatcher.ProcessQueue();
            DialogHelper::DialogOutcome outcome;
            helper.Poll(&outcome);
            ASSERT_FALSE(helper.IsWaiting());
        }
    }
}

} // namespace career_program_page_test
