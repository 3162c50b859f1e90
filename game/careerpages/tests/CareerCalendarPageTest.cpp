// The career calendar's content over the sample database and a new career on the rookie
// programme: the nav bar's buttons for the focused entry, the two panels, the month grid,
// the event and rally panels' fill, the locked event's condition and the focus a skip moves
// one frame later.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fsm/tests/RecordingFlow.h"
#include "game/career/CareerMacroController.h"
#include "game/career/ICareerProgram.h"
#include "game/career/ICareerState.h"
#include "game/career/ICareerTutorial.h"
#include "game/careerpages/CareerCalendarController.h"
#include "game/careerpages/CareerPageLists.h"
#include "game/careerpages/tests/SampleCareerDatabase.h"
#include "game/dataviews/CareerCalendarDataView.h"
#include "game/gamedata/containers/CareerConfig.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/NavBarDataView.h"

namespace career_calendar_page_test {

using ZUN::CObjectId;
using Entry = CareerCalendarEntries::Entry;

class Views : public Widgets::Descriptors::IDataViewSource {
public:
    Widgets::DataView::IModel* GetDataView(const CObjectId& classId) override
    {
        if (classId.IsEqual(DataView::CareerCalendarDataView::ClassId())) return &calendar;
        if (barPresent && classId.IsEqual(Widgets::DataView::DynamicMenuBarNewDataView::ClassId())) return &bar;
        if (classId.IsEqual(Widgets::DataView::NavBarDataView::ClassId())) return &nav;
        return nullptr;
    }
    DataView::CareerCalendarDataView calendar;
    Widgets::DataView::DynamicMenuBarNewDataView bar;
    Widgets::DataView::NavBarDataView nav;
    bool barPresent = true;
};

std::string Narrow(const TextLib::TextEntry& text)
{
    std::string out;
    for (char16_t c : text.GetLiteralText()) out += char(c);
    return out;
}

class CareerCalendarPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        database.Load(&views);
        career = CareerMacroController::Create();
        ASSERT_NE(career, nullptr);
        program = career->GetModule<ICareerProgram>();
        ASSERT_NE(program, nullptr);
        program->SelectProgram(CObjectId("PROGRAM_ROOKIE"));
        page = std::make_unique<CareerCalendarController>(nullptr, nullptr, &flow, career.get());
        page->OnActivate();
        ASSERT_GE(page->GetEntries().size(), 2u);
    }
    void TearDown() override
    {
        page.reset();
        career.reset();
        database.Unload();
    }
    size_t Find(bool (*test)(const Entry&)) const
    {
        const auto& entries = page->GetEntries();
        return size_t(std::find_if(entries.begin(), entries.end(), test) - entries.begin());
    }
    void SelectEntry(size_t index)
    {
        page->HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(int32_t(index)), CObjectId());
    }
    Widgets::DataView::Button* NavButton(const char* name) { return views.nav.Buttons.FindButton(name); }
    const DataView::CareerCalendarInfo& RallyPanel() const { return views.calendar.Info.GetRecord(); }
    const DataView::CareerCalendarEventInfo& EventPanel() const { return views.calendar.EventInfo.GetRecord(); }

    Views views;
    SampleCareerDatabase database;
    std::unique_ptr<CareerMacroController> career;
    ICareerProgram* program = nullptr;
    RecordingFlow flow;
    std::unique_ptr<CareerCalendarController> page;
};

// The current entry to subscribe offers subscribe and skip with the event panel; another
// entry neither, with the event panel; the current one subscribed the confirm with the rally
// panel.
TEST_F(CareerCalendarPage, TheNavBarsButtonsFollowTheFocusedEntry)
{
    const size_t current = Find([](const Entry& e) { return e.current; });
    ASSERT_LT(current, page->GetEntries().size());
    ASSERT_FALSE(page->GetEntries()[current].locked);
    const size_t other = current == 0 ? 1 : 0;
    const struct {
        const char* step;
        CareerCalendarController::ButtonMode mode;
        bool confirm;
        const char* response;
        bool skip;
        const char* description;
        bool rallyPanel;
    } cases[] = {
        {"current", CareerCalendarController::kSubscribeMode, true, "SUBSCRIBE", true,
         "SCROLL_BAR_CAREER_EVENT_SUBSCRIPTION", false},
        {"other", CareerCalendarController::kOtherEntryMode, false, nullptr, false, "SCROLL_BAR_CAREER_RALLY_SELECTION",
         false},
        {"subscribed", CareerCalendarController::kSubscribedMode, true, "CONFIRM", false,
         "SCROLL_BAR_CAREER_RALLY_SELECTION", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        if (std::string(c.step) == "other") SelectEntry(other);
        else SelectEntry(current);
        if (std::string(c.step) == "subscribed") {
            page->HandleAction("SUBSCRIBE", ZUN::GVariant(), CObjectId());
            ASSERT_EQ(flow.labels, (std::vector<std::string>{"PRE_RACE"}));
            SelectEntry(current);
        }
        EXPECT_EQ(page->GetButtonMode(), c.mode);
        Widgets::DataView::Button* confirm = NavButton("PCBTN_confirm");
        Widgets::DataView::Button* skip = NavButton("PCBTN_extra1");
        ASSERT_TRUE(confirm && skip);
        EXPECT_EQ(confirm->Visible.Get(), c.confirm);
        if (c.response) EXPECT_STREQ(confirm->Response.Get(), c.response);
        EXPECT_EQ(skip->Visible.Get(), c.skip);
        if (c.skip) EXPECT_STREQ(skip->Response.Get(), "SKIP");
        EXPECT_TRUE(views.nav.Description.Get().HasId(CObjectId(c.description)));
        EXPECT_EQ(RallyPanel().Visible.Get(), c.rallyPanel);
        EXPECT_EQ(EventPanel().Visible.Get(), !c.rallyPanel);
    }
}

// A locked current entry offers the skip but no subscription, and both panels tell what
// opens the event.
TEST_F(CareerCalendarPage, ALockedEntryShowsItsConditionAndNoSubscription)
{
    const size_t locked = Find([](const Entry& e) { return e.locked; });
    ASSERT_LT(locked, page->GetEntries().size()) << "the rookie championship waits for its token";
    const DB::CareerEvent* event = DB::FindCareerEvent(page->GetEntries()[locked].event);
    ASSERT_NE(event, nullptr);
    SelectEntry(locked);
    EXPECT_TRUE(EventPanel().Locked.Get());
    const char* condition = event->m_iMinimumPR < 1 ? "CAREER_UNLOCK_REPUTATION" : "CAREER_OFFICE_EVENT_REQUIRED_SKILL";
    EXPECT_TRUE(EventPanel().Description.Get().HasId(CObjectId(condition)));
    EXPECT_TRUE(RallyPanel().Description.Get().HasId(CObjectId(condition)));
    EXPECT_EQ(EventPanel().Description.Get().GetParamCount(), 1u);
    // An open entry shows its event's description.
    const size_t open = Find([](const Entry& e) { return !e.locked; });
    ASSERT_LT(open, page->GetEntries().size());
    SelectEntry(open);
    EXPECT_FALSE(EventPanel().Locked.Get());
    const DB::CareerEvent* openEvent = DB::FindCareerEvent(page->GetEntries()[open].event);
    EXPECT_TRUE(EventPanel().Description.Get().HasId(openEvent->m_Description.GetId()));
}

// A subscribe sent on a locked current entry (its confirm hidden) subscribes nothing and
// leaves the page: no event runs and no label is fired; the same entry opened is subscribed.
TEST_F(CareerCalendarPage, ALockedCurrentEntryIsNotSubscribed)
{
    // The calendar at the programme's third event, the championship the office negotiates.
    program->AdvanceToNextEvent();
    program->AdvanceToNextEvent();
    page->OnActivate();
    const size_t current = Find([](const Entry& e) { return e.current; });
    ASSERT_LT(current, page->GetEntries().size());
    const Entry entry = page->GetEntries()[current];
    ASSERT_TRUE(entry.event.EqualsName("EVENT_QEL_CHAMP"));
    ASSERT_TRUE(entry.locked) << "not negotiated yet";
    SelectEntry(current);
    ASSERT_NE(NavButton("PCBTN_confirm"), nullptr);
    EXPECT_FALSE(NavButton("PCBTN_confirm")->Visible.Get());
    page->HandleAction("SUBSCRIBE", ZUN::GVariant(), CObjectId());
    EXPECT_FALSE(program->IsEventRunning(entry.event));
    EXPECT_TRUE(flow.labels.empty());
    EXPECT_EQ(page->GetButtonMode(), CareerCalendarController::kSubscribeMode);

    // Negotiated, the event opens and the same subscribe takes it.
    career->GetConfig().EventsState.Set(GameData::CareerIds::kResearched,
                                        int32_t(DB::GetCareerEventIndex(entry.event)), true);
    page->OnActivate();
    ASSERT_FALSE(page->GetEntries()[current].locked);
    SelectEntry(current);
    page->HandleAction("SUBSCRIBE", ZUN::GVariant(), CObjectId());
    EXPECT_TRUE(program->IsEventRunning(entry.event));
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"PRE_RACE"}));
}

// The month grid of each entry: as many cells as its month has days, its own days lit with
// its event's icon, each cell numbered.
TEST_F(CareerCalendarPage, TheMonthGridLightsTheEntrysDaysInItsMonth)
{
    const auto& entries = page->GetEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        SelectEntry(i);
        const Entry& entry = entries[i];
        const DataView::CareerCalendar& grid = views.calendar.Calendar.GetRecord();
        char month[32];
        std::snprintf(month, sizeof month, "CAREER_CALENDAR_MONTH_%02u", unsigned(entry.month));
        EXPECT_TRUE(grid.Month.Get().HasId(CObjectId(month)));
        ASSERT_EQ(grid.Days.GetCount(), DataView::CareerCalendar::kDays);
        const DB::CareerEvent* event = DB::FindCareerEvent(entry.event);
        ASSERT_NE(event, nullptr);
        size_t shown = 0;
        for (size_t cell = 1; cell <= grid.Days.GetCount(); ++cell) {
            const DataView::CareerCalendarItem& day = grid.Days[cell - 1].Get();
            shown += day.Visible.Get() ? 1 : 0;
            if (!day.Visible.Get()) continue;
            EXPECT_EQ(Narrow(day.Number.Get()), std::to_string(cell));
            const bool own = cell >= entry.day && cell < entry.day + entry.duration;
            EXPECT_EQ(day.HighLight.Get(), own) << cell;
            if (own) {
                EXPECT_TRUE(day.VisibleIcon.Get());
                EXPECT_FALSE(day.Normal.Get());
                EXPECT_STREQ(day.Icon.Get(), event->m_szPicture.c_str());
            } else {
                EXPECT_TRUE(day.Normal.Get());
            }
        }
        EXPECT_EQ(shown, CareerCalendarEntries::DaysInMonth(entry.month, entry.year));
    }
}

// The event panel's flags: one per rally of a championship with its stage count, the one of
// a rally event; the rally panel's stage lines by the tracks' names.
TEST_F(CareerCalendarPage, TheEventPanelHasAFlagPerRallyAndTheRallyPanelItsStages)
{
    const auto& entries = page->GetEntries();
    bool championshipSeen = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        // Lines a longer list left shown go.
        for (size_t s = 0; s < views.calendar.Info.GetRecord().Stages.GetCount(); ++s)
            views.calendar.Info.GetRecord().Stages.Row(s).Visible.Set(true);
        SelectEntry(i);
        const DB::CareerEvent* event = DB::FindCareerEvent(entries[i].event);
        ASSERT_NE(event, nullptr);
        EXPECT_TRUE(EventPanel().EventName.Get().HasId(event->m_Name.GetId()));
        std::vector<const DB::Rally*> rallies;
        if (event->m_oType.EqualsName("Championship")) {
            championshipSeen = true;
            const DB::Championship* championship = DB::FindChampionship(event->m_oChampionshipId);
            ASSERT_NE(championship, nullptr);
            for (size_t r = 0; r < championship->m_aRally.Count(); ++r)
                rallies.push_back(DB::FindRally(championship->m_aRally[r]));
        } else {
            rallies.push_back(DB::FindRally(event->m_oRallyId));
        }
        ASSERT_EQ(EventPanel().Flags.GetCount(), DataView::CareerCalendarEventInfo::kFlags);
        for (size_t f = 0; f < EventPanel().Flags.GetCount(); ++f) {
            const DataView::CareerCalendarFlag& flag = EventPanel().Flags[f].Get();
            EXPECT_EQ(flag.Visible.Get(), f < rallies.size()) << f;
            if (f >= rallies.size()) continue;
            ASSERT_NE(rallies[f], nullptr);
            EXPECT_TRUE(flag.NumberVisible.Get());
            EXPECT_EQ(Narrow(flag.Number.Get()), std::to_string(rallies[f]->m_aStage.Count()));
        }
        // The rally panel names the entry's rally and its stages.
        const DB::Rally* rally = DB::FindRally(entries[i].rally);
        ASSERT_NE(rally, nullptr);
        EXPECT_TRUE(RallyPanel().EventName.Get().HasId(rally->m_Name.GetId()));
        for (size_t s = 0; s < RallyPanel().Stages.GetCount(); ++s) {
            const DataView::CareerCalendarStage& line = RallyPanel().Stages[s].Get();
            const DB::Track* track = s < rally->m_aStage.Count() ? DB::FindTrack(rally->m_aStage[s]) : nullptr;
            EXPECT_EQ(line.Visible.Get(), track != nullptr) << s;
            if (track) EXPECT_TRUE(line.Text.Get().HasId(track->m_Texts.GetId())) << s;
        }
        EXPECT_TRUE(EventPanel().BetterResult.Get().HasId(CObjectId("EMPTY_STRING")));
        EXPECT_EQ(EventPanel().BetterResult.Get().GetRow(), 5);
    }
    EXPECT_TRUE(championshipSeen);
}

// An event open to one car names that car; one open to several shows its category.
TEST_F(CareerCalendarPage, AnEventForOneCarNamesItAndAnotherShowsItsCategory)
{
    const auto& entries = page->GetEntries();
    size_t singles = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        SelectEntry(i);
        const DB::CareerEvent* event = DB::FindCareerEvent(entries[i].event);
        size_t cars = 0;
        const DB::CareerVehicle* only = nullptr;
        for (size_t a = 0; a < event->m_AllowedVehicles.GetItemCount(); ++a) {
            const DB::VehicleEntry* item = event->m_AllowedVehicles.GetItem(a);
            const DB::CareerVehicle* car =
                item ? CareerPageLists::FindAllowedCareerVehicle(item->GetId()) : nullptr;
            if (car) ++cars, only = car;
        }
        EXPECT_EQ(EventPanel().EligibleCarIsASingleCar.Get(), cars == 1);
        if (cars == 1) {
            ++singles;
            const DB::Vehicle* vehicle = DB::FindVehicle(only->m_oVehicleKey);
            ASSERT_NE(vehicle, nullptr);
            EXPECT_TRUE(EventPanel().EligibleCarName.Get().HasId(vehicle->m_Texts.GetId()));
            const DB::Manufacturer* maker = DB::FindManufacturer(vehicle->m_oManufacturer);
            ASSERT_NE(maker, nullptr);
            EXPECT_STREQ(EventPanel().EligibleCarImage.Get(), maker->m_szBrandTextureName.c_str());
        }
    }
    EXPECT_GT(singles, 0u) << "the sample rally is open to the team car alone";
}

// "SWITCH_INFO" turns both panels over, whatever they were.
TEST_F(CareerCalendarPage, SwitchInfoTurnsBothPanelsOver)
{
    const struct {
        bool rally, event;
    } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (const auto& c : cases) {
        views.calendar.Info.GetRecord().Visible.Set(c.rally);
        views.calendar.EventInfo.GetRecord().Visible.Set(c.event);
        page->HandleAction("SWITCH_INFO", ZUN::GVariant(), CObjectId());
        EXPECT_EQ(RallyPanel().Visible.Get(), !c.rally);
        EXPECT_EQ(EventPanel().Visible.Get(), !c.event);
    }
}

// The nav bar: the tutorial's list while the first steps run (no format switch), the
// calendar's after them.
TEST_F(CareerCalendarPage, TheNavBarIsTheTutorialsWhileItRuns)
{
    ICareerTutorial* tutorial = career->GetModule<ICareerTutorial>();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_FALSE(tutorial->IsTutorialOver());
    EXPECT_EQ(NavButton("PCBTN_extra2"), nullptr);
    ASSERT_NE(NavButton("PCBTN_extra1"), nullptr);
    tutorial->MarkTutorialEnd();
    ASSERT_TRUE(tutorial->IsTutorialOver());
    page->OnActivate();
    ASSERT_NE(NavButton("PCBTN_extra2"), nullptr);
    EXPECT_FALSE(NavButton("PCBTN_extra2")->Visible.Get()) << "no length choice in the sample";
}

// The page's events that leave it, each on a page opened afresh: the nav bar's back goes back
// ("BACK"), the confirm to the pre-race page; an event the page does not know fires nothing.
TEST_F(CareerCalendarPage, TheBackAndTheConfirmLeaveThePage)
{
    const struct {
        const char* event;
        std::vector<std::string> labels;
    } cases[] = {
        {"BACK", {"BACK"}},
        {"CONFIRM", {"PRE_RACE"}},
        {"GO_BACK", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        flow.labels.clear();
        page->OnActivate();
        page->HandleAction(c.event, ZUN::GVariant(), CObjectId());
        EXPECT_EQ(flow.labels, c.labels);
    }
}

// A skip asks the menu bar's focus for the next frame, once; without the menu bar the
// request is dropped.
TEST_F(CareerCalendarPage, ASkipMovesTheMenuBarsFocusOneFrameLater)
{
    const DB::CareerRaceProgram* rookie = DB::FindCareerRaceProgram(CObjectId("PROGRAM_ROOKIE"));
    ASSERT_NE(rookie, nullptr);
    ASSERT_GE(rookie->m_aCareerEvent.Count(), 2u);
    page->HandleAction("CONFIRM_SKIP", ZUN::GVariant(), CObjectId());
    ASSERT_TRUE(std::find(flow.labels.begin(), flow.labels.end(), "GOTO_SEASON_END") == flow.labels.end());
    EXPECT_TRUE(page->IsFocusPending());
    views.bar.InitialFocus.Set(-7);
    page->Update(0.016f);
    EXPECT_FALSE(page->IsFocusPending());
    EXPECT_EQ(views.bar.InitialFocus.Get(), int32_t(page->GetSelected()));
    EXPECT_TRUE(page->GetEntries()[page->GetSelected()].current);
    views.bar.InitialFocus.Set(-7);
    page->Update(0.016f);
    EXPECT_EQ(views.bar.InitialFocus.Get(), -7) << "asked once";
}

TEST_F(CareerCalendarPage, AFocusAskedWithoutTheMenuBarIsDropped)
{
    views.barPresent = false;
    views.bar.InitialFocus.Set(-7);
    page->HandleAction("CONFIRM_SKIP", ZUN::GVariant(), CObjectId());
    ASSERT_TRUE(page->IsFocusPending()) << "the rookie programme's first event skipped, its second to come";
    page->Update(0.016f);
    EXPECT_FALSE(page->IsFocusPending());
    views.barPresent = true;
    page->Update(0.016f);
    EXPECT_EQ(views.bar.InitialFocus.Get(), -7) << "not kept for later";
    // The programme's last event skipped ends the season: no focus asked.
    const DB::CareerRaceProgram* rookie = DB::FindCareerRaceProgram(CObjectId("PROGRAM_ROOKIE"));
    ASSERT_NE(rookie, nullptr);
    for (size_t skipped = 1; skipped < rookie->m_aCareerEvent.Count(); ++skipped) {
        page->Update(0.016f);
        page->HandleAction("CONFIRM_SKIP", ZUN::GVariant(), CObjectId());
    }
    ASSERT_FALSE(flow.labels.empty());
    EXPECT_EQ(flow.labels.back(), "GOTO_SEASON_END");
    EXPECT_FALSE(page->IsFocusPending());
}

// The skip of the programme's last event ends the season; with the garage or the office
// having something to report, the reports come first: the calendar asks for them alone, their
// end leads on to the season's end (a second label in the same frame would take the reports'
// place in the flow). Before the last event a skip asks for the reports and stays.
TEST_F(CareerCalendarPage, TheSkipOfTheLastEventEndsTheSeasonAfterItsReports)
{
    const DB::CareerRaceProgram* rookie = DB::FindCareerRaceProgram(CObjectId("PROGRAM_ROOKIE"));
    ASSERT_NE(rookie, nullptr);
    const int32_t last = int32_t(rookie->m_aCareerEvent.Count()) - 1;
    ASSERT_GE(last, 1);
    const struct {
        const char* what;
        int32_t index; // the events taken before the skip, less one
        int32_t garage, office;
        std::vector<std::string> labels;
    } cases[] = {
        {"the last event, nothing to report", last - 1, 0, 0, {"GOTO_SEASON_END"}},
        {"the last event, the garage's report", last - 1, 1, 0, {"CC_REPORT_CHECK"}},
        {"the last event, the office's report", last - 1, 0, 2, {"CC_REPORT_CHECK"}},
        {"the last event, both", last - 1, 1, 1, {"CC_REPORT_CHECK"}},
        {"an event before the last, a report", -1, 1, 0, {"CC_REPORT_CHECK"}},
        {"an event before the last, nothing", -1, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameData::CareerConfig& config = career->GetConfig();
        config.SelectProgram(CObjectId("PROGRAM_ROOKIE"));
        config.CurrentEventIndex = c.index;
        GameData::CareerResearchContainer& research = config.m_CareerOffice.ResearchContainer;
        research.FindDepartment(GameData::CareerIds::kGarage)->LatestResearchedItemsCount = c.garage;
        research.FindDepartment(GameData::CareerIds::kOffice)->LatestResearchedItemsCount = c.office;
        page->OnActivate();
        flow.labels.clear();
        page->HandleAction("CONFIRM_SKIP", ZUN::GVariant(), CObjectId());
        EXPECT_EQ(flow.labels, c.labels);
        EXPECT_EQ(program->IsSeasonOver(), c.index == last - 1);
    }
}

} // namespace career_calendar_page_test
