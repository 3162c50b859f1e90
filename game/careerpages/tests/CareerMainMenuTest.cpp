// The career's page classes as the director registers them, and the career main menu over
// the sample database and a new career: its cheats while it is open, the panel after a
// second's rest on a button, and the career summary; the edit-car page's suspension raise
// on the same career's car.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fsm/FSMFactory.h"
#include "game/career/CareerMacroController.h"
#include "fsm/tests/RecordingFlow.h"
#include "game/career/ICareerCars.h"
#include "game/career/ICareerProgram.h"
#include "game/career/ICareerTutorial.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/career/CareerUnlockableItemsModule.h"
#include "game/dialogs/DialogHelper.h"
#include "game/gamedata/career/CareerUnlockInfo.h"
#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "game/careerpages/CareerCalendarController.h"
#include "game/careerpages/CareerEditCarController.h"
#include "game/careerpages/CareerMainMenuController.h"
#include "game/careerpages/CareerPageLists.h"
#include "game/careerpages/CareerPageTypes.h"
#include "game/careerpages/CareerPreRaceController.h"
#include "libs/db/SpecialIds.h"
#include "game/dataviews/CareerMainMenuDataView.h"
#include "game/flow/director/GDController.h"
#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "game/gamedata/reflection/TypeDescriptors.h"
#include "game/menu/controllers/NavBarController.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/CheatManager.h"
#include "libs/db/Database.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/PropertiesRegister.h"
#include "libs/widget/DynamicMenuBarDataView.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/MultiStateObject.h"
#include "libs/widget/NamedParameters.h"
#include "libs/widget/NavBarDataView.h"
#include "libs/savesystem/SaveSystemLayer.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/View.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace career_main_menu_test {

using ZUN::CObjectId;

// The director's registrations: the page classes first, then the career's.
class CareerPageRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        director.RegisterPageCreators();
        director.RegisterCareerPageCreators();
    }
    CGDController director;
};

TEST_F(CareerPageRegistrationTest, ARegisteredNameMakesItsClassAndAnotherNone)
{
    CFSMFactory& flows = *CFSMFactory::GetInstance();
    for (const char* name : {"CareerMainMenuController", "CareerCalendarController", "CareerPreRaceController",
                             "CareerReportRDController", "CareerReportPRController", "CareerOfficeController",
                             "CareerStaffManagementController", "CareerOfficePalmaresController",
                             "CareerOfficeEventsMainController", "CareerOfficeSponsorsMainController",
                             "CareerMechanicsManagementController", "CareerOfficeEventsController",
                             "CareerOfficeSponsorsController", "CareerQELTeamSelectionController",
                             "CareerTeamCustomizationController", "CareerCharacterCustomizationController"}) {
        SCOPED_TRACE(name);
        ViewController* made = flows.CreateController(CObjectId(name), nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->GetTypeDescriptor()->GetId().EqualsName(name));
        EXPECT_TRUE(made->GetTypeDescriptor()->IsA(ViewController::kType));
        MemDeleteObject(made);
    }
    for (const char* name : {"CareerGarageView", "CareerMainMenuView", "CareerMainMenu"})
        EXPECT_EQ(flows.CreateController(CObjectId(name), nullptr, nullptr, nullptr, nullptr), nullptr) << name;

    Widgets::Descriptors::CPageFactory& pages = *Widgets::Descriptors::CPageFactory::GetInstance();
    for (const ZUN::TypeDescriptor* type : CareerPages::kViewTypes) {
        Widgets::Descriptors::ViewCreator create = pages.FindViewCreator(type->GetId());
        ASSERT_NE(create, nullptr);
        Widgets::View* view = create(nullptr, "Page", nullptr);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetTypeDescriptor(), type);
        EXPECT_TRUE(view->GetTypeDescriptor()->IsA(Widgets::View::kType));
        MemDeleteObject(view);
    }
    EXPECT_EQ(pages.FindViewCreator(CObjectId("CareerMainMenuController")), nullptr);
    Widgets::DataView::IModel* data = pages.CreateDataView(CObjectId("CareerMainMenuDataView"));
    ASSERT_NE(data, nullptr);
    EXPECT_NE(dynamic_cast<DataView::CareerMainMenuDataView*>(data), nullptr);
    MemDeleteObject(data);
    for (const char* name : {"CareerOfficeDataView", "CareerStaffMngDataView", "CareerOfficePalmaresDataView",
                             "CareerOfficeEventsDataView", "CareerOfficeSponsorsDataView", "CareerMechanicsMngDataView",
                             "CareerGarageDataView", "CareerEditCarDataView", "CareerQELTeamSelectionDataView",
                             "CareerTeamCustomizationDataView", "CareerCharacterCustomizationDataView"}) {
        Widgets::DataView::IModel* made = pages.CreateDataView(CObjectId(name));
        EXPECT_NE(made, nullptr) << name;
        if (made) MemDeleteObject(made);
    }
    EXPECT_EQ(pages.CreateDataView(CObjectId("CareerGarageController")), nullptr);
}

// A career view's descriptor sets the base view's properties as on a plain view.
TEST_F(CareerPageRegistrationTest, ACareerViewTakesTheViewsProperties)
{
    CPropertiesRegister& properties = Widgets::Descriptors::CPageFactory::GetInstance()->GetPropertiesRegister();
    const CPropertiesRegister::PropertyList* base = properties.FindClass(Widgets::View::kType.GetId());
    ASSERT_NE(base, nullptr);
    for (const ZUN::TypeDescriptor* type : CareerPages::kViewTypes) {
        const CPropertiesRegister::PropertyList* copied = properties.FindClass(type->GetId());
        ASSERT_NE(copied, nullptr);
        EXPECT_EQ(copied->size(), base->size());
    }
    Widgets::View* prizes = Widgets::Descriptors::CPageFactory::GetInstance()->FindViewCreator(
        CareerPages::kPrizesViewType.GetId())(nullptr, "Prizes", nullptr);
    ASSERT_NE(prizes, nullptr);
    EXPECT_EQ(properties.SetProperty(CareerPages::kPrizesViewType.GetId(), prizes, CObjectId("LayerType"), "dialog"),
              PropertyOutcome::kApplied);
    EXPECT_EQ(prizes->GetLayerType(), Widgets::View::kLayerDialog);
    EXPECT_EQ(properties.SetProperty(CareerPages::kPrizesViewType.GetId(), prizes, CObjectId("NoSuchKey"), "1"),
              PropertyOutcome::kUnknownProperty);
    MemDeleteObject(prizes);
}

// Every career page controller is a page controller, those of the picture strips too.
TEST(CareerPageTypes, EveryCareerControllerIsAPageControllerAndEveryViewAView)
{
    for (const ZUN::TypeDescriptor* type : CareerPages::kStripControllerTypes) {
        EXPECT_EQ(type->GetParentCount(), 1u);
        EXPECT_TRUE(type->IsA(ViewController::kType));
    }
    EXPECT_TRUE(CareerMainMenuController::kType.IsA(ViewController::kType));
    for (const ZUN::TypeDescriptor* type : CareerPages::kViewTypes) EXPECT_TRUE(type->IsA(Widgets::View::kType));
}

class Views : public Widgets::Descriptors::IDataViewSource {
public:
    Widgets::DataView::IModel* GetDataView(const CObjectId& classId) override
    {
        if (classId.IsEqual(DataView::CareerMainMenuDataView::ClassId())) return &menu;
        if (classId.IsEqual(Widgets::DataView::DynamicMenuBarNewDataView::ClassId())) return &bar;
        if (classId.IsEqual(Widgets::DataView::DynamicMenuBarDataView::ClassId())) return &plainBar;
        if (classId.IsEqual(Widgets::DataView::NavBarDataView::ClassId())) return &nav;
        return nullptr;
    }
    DataView::CareerMainMenuDataView menu;
    Widgets::DataView::DynamicMenuBarNewDataView bar;
    Widgets::DataView::DynamicMenuBarDataView plainBar;
    Widgets::DataView::NavBarDataView nav;
};

std::string Narrow(const TextLib::TextEntry& text)
{
    std::string out;
    for (const char16_t* c = text.GetLiteralText().c_str(); *c; ++c) out += char(*c);
    return out;
}

inline std::string FromRoot(const std::filesystem::path& path)
{
    return std::filesystem::weakly_canonical(path).string().substr(1) + "/";
}

class CareerMainMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_AbsXmlMng::kOptionParseXml);
        ZUN::SetInstallRoot("/");
        const std::string files = FromRoot(QEL_SAMPLE_FILES);
        ASSERT_NE(DB::LoadGameDatabase((files + "Data/DB/").c_str(), files.c_str()), nullptr);
        Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(&views);
        career = CareerMacroController::Create();
        ASSERT_NE(career, nullptr);
        views.bar.Buttons.Resize(4);
        const char* names[] = {"BTN_EVENTS", "BTN_GARAGE", "BTN_OFFICE", "BTN_SHOP"};
        for (size_t i = 0; i < 4; ++i) views.bar.Buttons.Row(i).Name.Set(names[i]);
    }
    void TearDown() override
    {
        career.reset();
        Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(nullptr);
        DB::DestroyDatabase();
        GetXmlManager()->SetOptions(m_options);
    }
    std::unique_ptr<CareerMacroController> career;
    Views views;
    uint32_t m_options = 0;
};

TEST_F(CareerMainMenu, TheSevenCheatsLiveAsLongAsThePage)
{
    {
        CareerMainMenuController page(nullptr, nullptr, nullptr, career.get());
        // Taken out and put back: each is there while the page is.
        for (int32_t number : CareerMainMenuController::kCheatNumbers) {
            EXPECT_TRUE(CheatManager::GetInstance().Unregister(number)) << number;
            CheatManager::GetInstance().Register(CheatAction(number, "", nullptr, nullptr, 0));
        }
    }
    for (int32_t number : CareerMainMenuController::kCheatNumbers)
        EXPECT_FALSE(CheatManager::GetInstance().Unregister(number)) << number << " left behind";
}

TEST_F(CareerMainMenu, TheCheatsGrantTheirRewardsAndBuyWhatTheMoneyCovers)
{
    CareerMainMenuController page(nullptr, nullptr, nullptr, career.get());
    ICareerState* state = career->GetModule<ICareerState>();
    ICareerBuyableItemsModule* shop = career->GetModule<ICareerBuyableItemsModule>();
    ASSERT_TRUE(state && shop);
    const DB::CareerReward* money = DB::GetCareerOrganizationReward(CObjectId("CheatMoneyReward"), 0);
    const DB::CareerReward* reputation = DB::GetCareerOrganizationReward(CObjectId("CheatReputationReward"), 0);
    ASSERT_TRUE(money && reputation);
    const int32_t before = state->GetMoney();
    page.RunCheat(13);
    EXPECT_EQ(state->GetMoney(), before + money->m_iCredits);
    const int32_t respectBefore = state->GetReputation();
    page.RunCheat(12);
    EXPECT_EQ(state->GetReputation(), respectBefore + reputation->m_iReputation);
    // Enough money now for every car of the list.
    page.RunCheat(24);
    for (size_t i = 0; i < DB::GetCareerVehicleCount(); ++i)
        EXPECT_TRUE(shop->IsBought(ICareerBuyableItemsModule::kCar, DB::GetCareerVehicle(i)->GetId())) << i;
    const int32_t left = state->GetMoney();
    page.RunCheat(24);
    EXPECT_EQ(state->GetMoney(), left) << "nothing bought twice";
}

// The respect cheat raises every maker's respect: twice over the reputation the works team
// asks, the team's respect threshold is crossed and its contract waits among the prizes.
TEST_F(CareerMainMenu, TheRespectCheatOpensTheTeamWhoseRespectItReaches)
{
    CareerMainMenuController page(nullptr, nullptr, nullptr, career.get());
    ICareerUnlockableItemsModule* unlocks = career->GetModule<ICareerUnlockableItemsModule>();
    ASSERT_TRUE(unlocks);
    page.RunCheat(12);
    page.RunCheat(12);
    page.RunCheat(14);
    const GameData::CareerUnlockInfo* prizes = unlocks->GetPendingPrizes();
    ASSERT_TRUE(prizes);
    EXPECT_EQ(prizes->QELTeamsCount, 0) << "half the works team's respect";
    page.RunCheat(14);
    ASSERT_EQ(prizes->QELTeamsCount, 1);
    EXPECT_EQ(prizes->GetQelTeam(0)->TeamID, CObjectId("TEAM_INFO_ARDENA"));
}

// The edit-car page's suspension raise (its debug action 18) on the new career's car: a
// level a press up to the top level of the car's category, which the next press leaves.
TEST_F(CareerMainMenu, TheEditCarPagesSuspensionRaiseStopsAtTheTopLevel)
{
    CareerEditCarController page(nullptr, nullptr, nullptr, career.get());
    ICareerCars* cars = career->GetModule<ICareerCars>();
    ASSERT_TRUE(cars);
    // The garage's choice: the career's starting car, of the category "QEL".
    const CObjectId car("CAREER_CAR_A1");
    cars->SetSelectedCar(car);
    ASSERT_EQ(cars->GetSelectedCar(), car);
    const CObjectId suspensions("Suspensions");
    ASSERT_EQ(cars->GetUpgradeLevel(car, suspensions), 1);
    const CObjectId engine("UPGRADE_ENGINE");
    const int32_t engineBefore = cars->GetUpgradeLevel(car, engine);
    page.RunCheat(18);
    EXPECT_EQ(cars->GetUpgradeLevel(car, suspensions), 2);
    EXPECT_EQ(cars->GetUpgradeLevel(car, engine), engineBefore) << "the suspensions alone";
    page.RunCheat(18);
    EXPECT_EQ(cars->GetUpgradeLevel(car, suspensions), 2) << "the category's top level";
    page.RunCheat(23);
    EXPECT_EQ(cars->GetUpgradeLevel(car, suspensions), 1) << "the reset brings it back";
}

TEST_F(CareerMainMenu, APanelShowsAfterASecondOnItsButtonAndAMoveRestartsIt)
{
    using Kind = CareerMainMenuController::PanelKind;
    const struct {
        int32_t button;
        Kind kind;
        bool event, slots;
    } cases[] = {
        {0, CareerMainMenuController::kEventPanel, true, false},
        {1, CareerMainMenuController::kResearchPanel, false, true},
        {2, CareerMainMenuController::kNegotiationPanel, false, true},
        {3, CareerMainMenuController::kNoPanel, false, false},
        {9, CareerMainMenuController::kNoPanel, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Past the first steps: the bar keeps the hub's four buttons, none locked.
        career->GetModule<ICareerTutorial>()->MarkTutorialEnd();
        CareerMainMenuController page(nullptr, nullptr, nullptr, career.get());
        page.OnActivate();
        EXPECT_FALSE(views.menu.EventMovVisible.Get());
        EXPECT_FALSE(views.menu.ResearchesVisible.Get());
        // Another button first, left before its second is up.
        page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(c.button == 0 ? 1 : 0), CObjectId());
        page.Update(0.9f);
        page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(c.button), CObjectId());
        EXPECT_EQ(page.GetPanelKind(), c.kind);
        page.Update(0.6f);
        EXPECT_FALSE(views.menu.EventMovVisible.Get());
        EXPECT_FALSE(views.menu.ResearchesVisible.Get());
        EXPECT_TRUE(page.IsPanelPending());
        page.Update(0.4f);
        EXPECT_EQ(views.menu.EventMovVisible.Get(), c.event);
        EXPECT_EQ(views.menu.ResearchesVisible.Get(), c.slots);
        EXPECT_FALSE(page.IsPanelPending());
        if (c.kind == CareerMainMenuController::kNegotiationPanel)
            EXPECT_TRUE(views.menu.ResearchesTitle.Get().HasId(CObjectId("CAREER_OFFICE_NEGOTIATION_STATUS")));
    }
}

TEST_F(CareerMainMenu, TheSummaryShowsTheSeasonCounterAndTheReputationLevel)
{
    ICareerProgram* program = career->GetModule<ICareerProgram>();
    ICareerState* state = career->GetModule<ICareerState>();
    ASSERT_TRUE(program && state);
    CareerMainMenuController page(nullptr, nullptr, nullptr, career.get());
    page.OnActivate();
    // A season counter and a reputation level that differ, and neither a 0.
    career->GetConfig().StartNextSeason();
    page.RunCheat(12);
    page.RunCheat(12);
    page.RunCheat(12);
    ASSERT_NE(DB::GetCareerReputationLevel(state->GetReputation()), program->GetSeasonIndex());
    ASSERT_GT(program->GetSeasonIndex(), 0);
    page.OnActivate();
    EXPECT_EQ(Narrow(views.menu.SeasonName.Get()), std::to_string(program->GetSeasonIndex()));
    EXPECT_EQ(Narrow(views.menu.ReputationNumber.Get()),
              std::to_string(DB::GetCareerReputationLevel(state->GetReputation())));
    EXPECT_TRUE(views.menu.CareerCompletion.Get().HasId(CObjectId("PERCENTAGE_TYPE")));
}

// A rally's stages for a length: all of them for 0; for a length the first ones, null ids
// past the last, then the super special stage, also when it is among the first.
TEST_F(CareerMainMenu, TheRallyStageListsForALength)
{
    const struct {
        const char* rally;
        size_t count;
        std::vector<const char*> stages; // "" for the null id
    } cases[] = {
        {"RALLY_SAMPLE", 0, {"TRACK_TEST_UP", "TRACK_TEST_SSS", "TRACK_TEST_DOWN"}},
        {"RALLY_SAMPLE", 3, {"TRACK_TEST_UP", "TRACK_TEST_SSS", "TRACK_TEST_DOWN", "TRACK_TEST_SSS"}},
        {"RALLY_SAMPLE", 1, {"TRACK_TEST_UP", "TRACK_TEST_SSS"}},
        {"RALLY_SAMPLE", 5, {"TRACK_TEST_UP", "TRACK_TEST_SSS", "TRACK_TEST_DOWN", "", "", "TRACK_TEST_SSS"}},
        {"NO_SUCH_RALLY", 3, {"MARK"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rally) + " " + std::to_string(c.count));
        ZUN::CGrowableArray<CObjectId> stages;
        stages.PushBack(CObjectId("MARK"));
        CareerPageLists::CollectRallyStageIds(stages, CObjectId(c.rally), c.count);
        ASSERT_EQ(stages.Count(), c.stages.size());
        for (size_t i = 0; i < c.stages.size(); ++i)
            EXPECT_TRUE(*c.stages[i] ? stages[i].EqualsName(c.stages[i]) : stages[i].IsEqual(CObjectId())) << i;
    }
}

TEST_F(CareerMainMenu, TheOwnedCarsOfACategoryInListOrder)
{
    ICareerBuyableItemsModule* shop = career->GetModule<ICareerBuyableItemsModule>();
    ASSERT_NE(shop, nullptr);
    ZUN::CGrowableArray<CObjectId> cars;
    cars.PushBack(CObjectId("MARK"));
    CareerPageLists::CollectOwnedCareerVehiclesOfCategory(cars, CObjectId("QEL"), *shop);
    ASSERT_EQ(cars.Count(), 1u) << "a new career owns the car it starts in, no other";
    EXPECT_TRUE(cars[0].EqualsName("CAREER_CAR_A1"));
    CareerMainMenuController page(nullptr, nullptr, nullptr, career.get());
    page.RunCheat(13);
    page.RunCheat(24);
    CareerPageLists::CollectOwnedCareerVehiclesOfCategory(cars, CObjectId("QEL"), *shop);
    ASSERT_EQ(cars.Count(), 2u);
    EXPECT_TRUE(cars[0].EqualsName("CAREER_CAR_A1"));
    EXPECT_TRUE(cars[1].EqualsName("CAREER_CAR_B4"));
    CareerPageLists::CollectOwnedCareerVehiclesOfCategory(cars, CObjectId("OTHER"), *shop);
    EXPECT_EQ(cars.Count(), 0u);
}

// The sample programme's entries: its rally event's rally and each rally of its
// championship, by date.
TEST_F(CareerMainMenu, TheCalendarListsEveryRallyOfTheProgrammeByDate)
{
    // The rookie programme: the sample rally, then two championships (each a row a rally).
    const DB::CareerRaceProgram* rookie = DB::FindCareerRaceProgram(CObjectId("PROGRAM_ROOKIE"));
    ASSERT_NE(rookie, nullptr);
    size_t rallies = 0, championships = 0;
    for (const CObjectId& id : rookie->m_aCareerEvent) {
        const DB::CareerEvent* event = DB::FindCareerEvent(id);
        ASSERT_NE(event, nullptr);
        const DB::Championship* championship =
            event->m_oType.IsEqual(DB::kChampionshipId) ? DB::FindChampionship(event->m_oChampionshipId) : nullptr;
        championships += championship ? 1 : 0;
        rallies += championship ? championship->m_aRally.Count() : 1;
    }
    ASSERT_EQ(championships, 2u);
    ASSERT_GT(rallies, rookie->m_aCareerEvent.Count()) << "a championship of more than one rally";
    const std::vector<CareerCalendarEntries::Entry> entries =
        CareerCalendarController::BuildEntries(CObjectId("PROGRAM_ROOKIE"), career->GetModule<ICareerUnlockableItemsModule>());
    ASSERT_EQ(entries.size(), rallies);
    const DB::CareerEvent* champ = DB::FindCareerEvent(CObjectId("EVENT_ROOKIE_CHAMP"));
    ASSERT_NE(champ, nullptr);
    const DB::Championship* championship = DB::FindChampionship(champ->m_oChampionshipId);
    ASSERT_NE(championship, nullptr);
    size_t fromChampionship = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_TRUE(entries[i].kind.EqualsName("Rally"));
        EXPECT_GT(entries[i].month, 0) << "every rally has its date";
        fromChampionship += entries[i].event.IsEqual(champ->GetId());
        if (i == 0) continue;
        const auto key = [](const CareerCalendarEntries::Entry& e) { return e.year * 10000 + e.month * 100 + e.day; };
        EXPECT_LE(key(entries[i - 1]), key(entries[i])) << i;
    }
    EXPECT_EQ(fromChampionship, championship->m_aRally.Count());
    EXPECT_TRUE(CareerCalendarController::BuildEntries(CObjectId("NO_PROGRAMME"), nullptr).empty());
}

// Skipping the programme's events: the last one skipped ends the season.
TEST_F(CareerMainMenu, SkippingTheLastEventOfTheProgrammeEndsTheSeason)
{
    ICareerProgram* program = career->GetModule<ICareerProgram>();
    ASSERT_NE(program, nullptr);
    program->SelectProgram(CObjectId("PROGRAM_ROOKIE"));
    RecordingFlow flow;
    CareerCalendarController page(nullptr, nullptr, &flow, career.get());
    page.OnActivate();
    ASSERT_FALSE(page.GetEntries().empty());
    page.HandleAction("CONFIRM", ZUN::GVariant(), CObjectId());
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"PRE_RACE"}));
    flow.labels.clear();
    const DB::CareerRaceProgram* rookie = DB::FindCareerRaceProgram(CObjectId("PROGRAM_ROOKIE"));
    ASSERT_NE(rookie, nullptr);
    // Each skip but the last leaves the season running.
    for (size_t skip = 1; skip < rookie->m_aCareerEvent.Count(); ++skip) {
        page.HandleAction("CONFIRM_SKIP", ZUN::GVariant(), CObjectId());
        EXPECT_TRUE(std::find(flow.labels.begin(), flow.labels.end(), "GOTO_SEASON_END") == flow.labels.end()) << skip;
    }
    page.HandleAction("CONFIRM_SKIP", ZUN::GVariant(), CObjectId());
    ASSERT_FALSE(flow.labels.empty());
    EXPECT_EQ(flow.labels.back(), "GOTO_SEASON_END");
}

// The hub's own bar: the chosen button's response goes to the flow, and its back too.
TEST_F(CareerMainMenu, TheHubSendsTheChosenButtonsResponseToTheFlow)
{
    RecordingFlow flow;
    CareerMainMenuController page(nullptr, nullptr, &flow, career.get());
    page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromText("EVENTS"), CObjectId());
    page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromText(""), CObjectId());
    page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(2), CObjectId());
    page.HandleAction("BACK", ZUN::GVariant(), CObjectId());
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"EVENTS", "BACK"}));
}

// The tutorial step's dialog on the calendar and the pre-race page: the step is shown once,
// whichever page shows it first.
TEST_F(CareerMainMenu, TheTutorialStepIsShownOnceByTheFirstCareerPageDisplayed)
{
    ICareerTutorial* tutorial = career->GetModule<ICareerTutorial>();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_FALSE(tutorial->IsCurrentStepShown());
    CareerCalendarController calendar(nullptr, nullptr, nullptr, career.get());
    calendar.HandleAction("VIEW_DISPLAYED", ZUN::GVariant(), CObjectId());
    EXPECT_TRUE(tutorial->IsCurrentStepShown());
    // A new step, shown by the pre-race page.
    tutorial->AdvanceStep();
    ASSERT_FALSE(tutorial->IsCurrentStepShown());
    CareerPreRaceController preRace(nullptr, nullptr, nullptr, career.get());
    preRace.HandleAction("VIEW_DISPLAYED", ZUN::GVariant(), CObjectId());
    EXPECT_TRUE(tutorial->IsCurrentStepShown());
}

// The current entry is subscribed once, with a car that may enter its event, and the page
// goes on to the pre-race page; another entry, or the current one without such a car, is
// not subscribed.
TEST_F(CareerMainMenu, TheCurrentEventIsSubscribedOnceWithACarThatMayEnterIt)
{
    ICareerProgram* program = career->GetModule<ICareerProgram>();
    ICareerState* state = career->GetModule<ICareerState>();
    ASSERT_TRUE(program && state);
    program->SelectProgram(CObjectId("PROGRAM_ROOKIE"));
    RecordingFlow flow;
    CareerCalendarController page(nullptr, nullptr, &flow, career.get());
    page.OnActivate();
    const std::vector<CareerCalendarEntries::Entry>& entries = page.GetEntries();
    ASSERT_GE(entries.size(), 2u);
    const auto current = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.current; });
    ASSERT_NE(current, entries.end());
    const int32_t currentIndex = int32_t(current - entries.begin());
    const CObjectId event = current->event;
    EXPECT_EQ(page.GetSelected(), size_t(currentIndex)) << "the current entry is selected first";

    const auto subscribe = [&] { page.HandleAction("SUBSCRIBE", ZUN::GVariant(), CObjectId()); };
    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(currentIndex == 0 ? 1 : 0), CObjectId());
    subscribe();
    EXPECT_TRUE(flow.labels.empty()) << "not the current entry";
    EXPECT_FALSE(program->IsEventRunning(event));

    // The sample rally allows one car, a team's: without the team, the car bought is not enough.
    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(currentIndex), CObjectId());
    const CObjectId teamCar = state->GetQelVehicle();
    ASSERT_FALSE(teamCar.IsEmpty());
    state->SetQelVehicle(CObjectId());
    subscribe();
    EXPECT_TRUE(flow.labels.empty()) << "no car may enter";
    EXPECT_FALSE(program->IsEventRunning(event));

    state->SetQelVehicle(teamCar);
    subscribe();
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"PRE_RACE"}));
    EXPECT_TRUE(program->IsEventRunning(event));
    subscribe();
    EXPECT_EQ(flow.labels.size(), 1u) << "subscribed once";
}

// Whether a car the player owns may enter an event: one of its allowed cars bought outside
// the team category, or the player's team car.
TEST_F(CareerMainMenu, AnEventIsOpenToABoughtCarOutsideTheTeamCategoryOrToTheTeamCar)
{
    ICareerBuyableItemsModule* shop = career->GetModule<ICareerBuyableItemsModule>();
    ICareerState* state = career->GetModule<ICareerState>();
    ASSERT_TRUE(shop && state);
    const CObjectId rally("EVENT_SAMPLE_RALLY"), champ("EVENT_QEL_CHAMP");
    const struct {
        const char* name;
        const char* teamCar; // "" for none
        const CObjectId* event;
        bool withModules;
        bool eligible;
    } cases[] = {
        {"the team car listed", "CAREER_CAR_A1", &rally, true, true},
        {"a bought team-category car alone", "", &rally, true, false},
        {"another team's car", "CAREER_CAR_B4", &rally, true, false},
        {"the team car among two", "CAREER_CAR_A1", &champ, true, true},
        {"no such event", "CAREER_CAR_A1", nullptr, true, false},
        {"without the modules", "CAREER_CAR_A1", &rally, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state->SetQelVehicle(CObjectId(c.teamCar));
        const CObjectId event = c.event ? *c.event : CObjectId("NO_SUCH_EVENT");
        EXPECT_EQ(CareerCalendarController::HasEligibleOwnedCar(event, c.withModules ? shop : nullptr,
                                                               c.withModules ? state : nullptr),
                  c.eligible);
    }
}

// The calendar's menu bar: today on the current entry, the others by their date and event
// and disabled, the first focus on the current one.
TEST_F(CareerMainMenu, TheCalendarsBarShowsTodayOnTheCurrentEntryAndTheOthersByDateAndEvent)
{
    career->GetModule<ICareerProgram>()->SelectProgram(CObjectId("PROGRAM_ROOKIE"));
    CareerCalendarController page(nullptr, nullptr, nullptr, career.get());
    page.OnActivate();
    const std::vector<CareerCalendarEntries::Entry>& entries = page.GetEntries();
    ASSERT_EQ(views.bar.Buttons.GetCount(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        const Widgets::DataView::ButtonNewObject& button = views.bar.Buttons.Row(i);
        const TextLib::TextEntry& text = button.Text.Get();
        EXPECT_TRUE(button.Visible.Get());
        if (entries[i].current) {
            EXPECT_TRUE(text.HasId(CObjectId("BALOON_CAREER_TODAY")));
            EXPECT_EQ(views.bar.InitialFocus.Get(), int32_t(i));
        } else {
            EXPECT_TRUE(text.HasId(CObjectId("CAREER_CALENDAR_ROW")));
        }
        const auto expected = entries[i].locked    ? CXR_ZOMultiStateObject::kLocked
                              : entries[i].current ? CXR_ZOMultiStateObject::kDefault
                                                   : CXR_ZOMultiStateObject::kDisabled;
        EXPECT_EQ(button.State.Get(), expected);
    }
}

// The rally format's switch: the long format's six stages, the short one's three, each
// followed by the rally's super special stage; twice back to the first list.
TEST_F(CareerMainMenu, TheRallyFormatSwitchesBetweenTheLongAndTheShortStageList)
{
    ICareerProgram* program = career->GetModule<ICareerProgram>();
    ASSERT_NE(program, nullptr);
    program->SelectProgram(CObjectId("PROGRAM_ROOKIE"));
    CareerCalendarController page(nullptr, nullptr, nullptr, career.get());
    page.OnActivate();
    ASSERT_FALSE(page.GetEntries().empty());
    EXPECT_EQ(page.GetShownStages().Count(), 3u) << "every stage of the sample rally";
    const bool longFirst = program->IsLongRally();
    const size_t expected[] = {CareerCalendarController::kShortRallyStages + 1,
                               CareerCalendarController::kLongRallyStages + 1};
    for (int flip = 1; flip <= 2; ++flip) {
        page.HandleAction("CHANGE_RALLY_DURATION", ZUN::GVariant(), CObjectId());
        const bool isLong = longFirst != (flip % 2 == 1);
        EXPECT_EQ(program->IsLongRally(), isLong) << flip;
        ASSERT_EQ(page.GetShownStages().Count(), expected[isLong ? 1 : 0]) << flip;
        EXPECT_TRUE(page.GetShownStages()[page.GetShownStages().Count() - 1].EqualsName("TRACK_TEST_SSS")) << flip;
    }
}

// The pre-race page: the race button open with an allowed car bought, locked without one;
// the car choice locked in a team event; the race confirmed prepares the event's race.
TEST_F(CareerMainMenu, ThePreRacePageLocksWhatIsNotAvailableAndStartsTheRace)
{
    ICareerProgram* program = career->GetModule<ICareerProgram>();
    ASSERT_NE(program, nullptr);
    program->SelectProgram(CObjectId("PROGRAM_ROOKIE"));
    ASSERT_GE(program->StartEvent(CObjectId("EVENT_SAMPLE_RALLY")), GameData::EventContainer::kNoRace);
    views.plainBar.Buttons.Resize(0);
    RecordingFlow flow;
    CareerPreRaceController page(nullptr, nullptr, &flow, career.get());
    // Without a button list the bar stays empty; filled from the database's list by hand.
    ASSERT_TRUE(FrontEnd::FillButtonList(views.plainBar.Buttons, CObjectId("CareerPreRaceMenu")));
    page.OnActivate();
    EXPECT_TRUE(page.IsTeamEvent());
    ASSERT_EQ(views.plainBar.Buttons.GetCount(), 4u);
    EXPECT_EQ(views.plainBar.Buttons.Row(0).State.Get(), CXR_ZOMultiStateObject::kDefault) << "the car is owned";
    EXPECT_EQ(views.plainBar.Buttons.Row(1).State.Get(), CXR_ZOMultiStateObject::kLocked) << "a team event";
    EXPECT_STREQ(views.plainBar.Buttons.Row(1).Response.Get(), "");
    ASSERT_EQ(page.GetEligibleCars().Count(), 1u);
    EXPECT_TRUE(page.GetEligibleCars()[0].EqualsName("CAREER_CAR_A1"));

    // Another button's choice is the flow's (the sponsors' and the objectives' pages), a
    // locked one and one past the bar nothing; the race prepares the stage.
    page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(2), CObjectId());
    page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(1), CObjectId());
    page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(3), CObjectId());
    page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(7), CObjectId());
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"SPONSORS", "OBJECTIVES"}));
    page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(0), CObjectId());
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"SPONSORS", "OBJECTIVES", "GOTORACE"}));
    EXPECT_TRUE(program->IsCurrentContainerOfKind(GameData::kRallyContainerType.GetId()));

    // The car not owned: the race is locked and chosen does nothing.
    GameData::CareerConfig& config = career->GetConfig();
    config.VehiclesState.Set(GameData::CareerIds::kBought,
                             int32_t(DB::GetCareerVehicleIndex(CObjectId("CAREER_CAR_A1"))), false);
    EXPECT_FALSE(CareerPreRaceController::HasOwnedEligibleCar(CObjectId("EVENT_SAMPLE_RALLY"),
                                                              career->GetModule<ICareerBuyableItemsModule>()));
    ASSERT_TRUE(FrontEnd::FillButtonList(views.plainBar.Buttons, CObjectId("CareerPreRaceMenu")));
    page.OnActivate();
    EXPECT_EQ(views.plainBar.Buttons.Row(0).State.Get(), CXR_ZOMultiStateObject::kLocked);
    flow.labels.clear();
    page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(0), CObjectId());
    EXPECT_TRUE(flow.labels.empty());
    EXPECT_TRUE(page.GetEligibleCars().Count() == 0);
}

// The hub's dialogs: one for each display of the page, the tutorial step's first, then the
// first respect's and the first team championship's, each once; none after them.
TEST_F(CareerMainMenu, EachDisplayOpensOneFirstTimeDialogAtMost)
{
    ICareerTutorial* tutorial = career->GetModule<ICareerTutorial>();
    ASSERT_NE(tutorial, nullptr);
    const CObjectId step = tutorial->GetDialog();
    ASSERT_FALSE(step.IsEmpty()) << "the sample's first step welcomes the player";
    career->GetConfig().ApplyRespectCount = 1;
    career->GetConfig().HasQelChampionshipWin = true;
    ScriptedMessageDispatcher dispatcher;
    DialogHelper helper;
    dispatcher.SetAnswer("Ok");
    dispatcher.SetAnswerDelay(0);
    helper.SetDispatcher(&dispatcher);
    helper.SetDialog("DIALOG_WELCOME", "DLG_WELCOME");
    helper.SetDialog("FirstTimeQelRespect", "DLG_FIRST_RESPECT");
    helper.SetDialog("FirstTimeQelChampion", "DLG_FIRST_CHAMPION");
    ZUN::CXR_MetadataRegistryContext context;
    CareerMainMenuController page(nullptr, &context, nullptr, career.get());
    page.SetDialogHelper(&helper);
    const std::vector<const char*> expected{"DLG_WELCOME", "DLG_FIRST_RESPECT", "DLG_FIRST_CHAMPION"};
    for (size_t display = 0; display < expected.size() + 1; ++display) {
        SCOPED_TRACE(display);
        page.HandleAction("VIEW_DISPLAYED", ZUN::GVariant(), CObjectId());
        ASSERT_EQ(dispatcher.GetRequests().size(), std::min(display + 1, expected.size()));
        if (display < expected.size())
            EXPECT_TRUE(dispatcher.GetRequests().back().dialog.IsEqual(CObjectId(expected[display])));
        // The player answers before the page shows again.
        dispatcher.ProcessQueue();
        DialogHelper::DialogOutcome outcome;
        helper.Poll(&outcome);
        ASSERT_FALSE(helper.IsWaiting());
    }
    EXPECT_TRUE(tutorial->IsCurrentStepShown());
}

// The names of the buttons of a list, in order.
template <typename List>
std::vector<std::string> ButtonNames(List& buttons)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < buttons.GetCount(); ++i)
        names.emplace_back(buttons.Row(i).Name.Get() ? buttons.Row(i).Name.Get() : "");
    return names;
}

// The hub's bars from the database: the nav bar's list by the autosave state (a switch
// swaps it on the next frame), the tutorial step's menu bar before the standings list, its
// first button locked (the cursor starts on the first open one; no confirm and no panel on a
// locked one), and once the first
// steps are over no championship's standings for a new career.
TEST_F(CareerMainMenu, TheBarsComeFromTheDatabaseByTheAutosaveAndTheTutorial)
{
    SaveSystem::SaveSystemLayer& saves = *SaveSystem::SaveSystemLayer::GetInstance();
    Widgets::NamedParameters params;
    params.Set("DynMenuBarButtonListStandings", ZUN::GVariant::FromText("CareerOfficeMenu"));
    ICareerTutorial* tutorial = career->GetModule<ICareerTutorial>();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(tutorial->GetMainMenuButtonList().EqualsName("CAREER_MAIN_TUTORIAL"));
    CareerMainMenuController page(nullptr, nullptr, nullptr, career.get());
    page.SetParameters(&params);
    page.OnActivate();
    const std::vector<std::string> saving{"PCBTN_confirm", "PCBTN_back"};
    EXPECT_EQ(ButtonNames(views.nav.Buttons), saving);
    EXPECT_EQ(ButtonNames(views.bar.Buttons),
              (std::vector<std::string>{"BTN_EVENTS", "BTN_GARAGE", "BTN_OFFICE", "BTN_SHOP"}))
        << "the tutorial's list, not the standings";
    EXPECT_EQ(views.bar.Buttons.Row(0).State.Get(), CXR_ZOMultiStateObject::kLocked);
    const auto confirmShown = [&] { return views.nav.Buttons.FindButton("PCBTN_confirm")->Visible.Get(); };
    // The cursor starts on the office, the first open button: its confirm and its panel.
    EXPECT_EQ(views.bar.CurrentFocus.Get(), 2);
    EXPECT_EQ(page.GetSelectedButton(), 2u);
    EXPECT_TRUE(confirmShown());
    EXPECT_EQ(page.GetPanelKind(), CareerMainMenuController::kNegotiationPanel);
    page.Update(1.5f);
    EXPECT_FALSE(views.menu.EventMovVisible.Get()) << "the locked events show no panel";

    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(2), CObjectId());
    EXPECT_TRUE(confirmShown());
    EXPECT_EQ(page.GetPanelKind(), CareerMainMenuController::kNegotiationPanel);
    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(1), CObjectId());
    EXPECT_FALSE(confirmShown());
    EXPECT_EQ(page.GetPanelKind(), CareerMainMenuController::kNoPanel) << "locked while the first steps run";

    // Autosave switched off, then on again: the next frame swaps the list each time.
    saves.SetAutosaveEnabled(false, true);
    EXPECT_EQ(ButtonNames(views.nav.Buttons), saving);
    page.Update(0.0f);
    EXPECT_EQ(ButtonNames(views.nav.Buttons), (std::vector<std::string>{"PCBTN_confirm", "PCBTN_back", "PCBTN_extra1"}));
    EXPECT_FALSE(confirmShown()) << "the selected button is still locked";
    saves.SetAutosaveEnabled(true, false);
    page.Update(0.0f);
    EXPECT_EQ(ButtonNames(views.nav.Buttons), saving);

    // The first steps over: a new career runs no championship, the bar keeps its buttons.
    tutorial->MarkTutorialEnd();
    views.bar.Buttons.Row(0).Name.Set("KEPT");
    page.OnActivate();
    EXPECT_EQ(ButtonNames(views.bar.Buttons).front(), "KEPT");
}

// The hub's menu bar is the list of the career's moment, from the database: the first
// steps' own (the office alone open) while their first step runs, the state's list once
// the step names none or the first steps are over, a championship's standings list while
// one runs; each load clears the old marks and marks the areas with new items, and a
// chosen row leads to its response unless locked; the cursor starts on the first open row.
TEST_F(CareerMainMenu, TheHubsBarIsTheListOfTheCareersMomentWithItsMarks)
{
    auto* unlocks = static_cast<CareerUnlockableItemsModule*>(career->GetModule<ICareerUnlockableItemsModule>());
    ICareerTutorial* tutorial = career->GetModule<ICareerTutorial>();
    ASSERT_NE(unlocks, nullptr);
    ASSERT_NE(tutorial, nullptr);
    Widgets::NamedParameters params;
    params.Set("DynMenuBarButtonList", ZUN::GVariant::FromText("MenuBarCareerMainMenu"));
    params.Set("DynMenuBarButtonListStandings", ZUN::GVariant::FromText("MenuBarCareerMainMenuChampionship"));
    const std::vector<std::string> areas{"BTN_EVENTS", "BTN_GARAGE", "BTN_OFFICE", "BTN_SHOP"};
    const std::vector<std::string> whole{"BTN_EVENTS", "BTN_GARAGE", "BTN_OFFICE", "BTN_SHOP", "BTN_STANDINGS"};
    enum Moment { kFirstStep, kNextStep, kOver, kChampionship };
    const struct {
        Moment moment;
        int32_t newKind;
        std::vector<std::string> names;
        std::vector<bool> locks;
        std::vector<bool> marks;
        std::vector<std::string> labels; // of a press on each row, then one past the bar
        const char* lastText;            // the last button's text
    } cases[] = {
        {kFirstStep, ICareerUnlockableItemsModule::kCar, areas, {true, true, false, true}, {false, false, false, true},
         {"OFFICE"}, "CAREER_MENU_SHOP"},
        {kFirstStep, ICareerUnlockableItemsModule::kSponsor, areas, {true, true, false, true},
         {false, false, true, false}, {"OFFICE"}, "CAREER_MENU_SHOP"},
        {kNextStep, ICareerUnlockableItemsModule::kMechanic, whole, {false, false, false, false, false},
         {false, true, false, false, false}, {"EVENTS", "GARAGE", "OFFICE", "SHOP", "STANDINGS"},
         "CAREER_MENU_RESULTS"},
        {kOver, ICareerUnlockableItemsModule::kStaffMember, whole, {false, false, false, false, false},
         {false, false, true, false, false}, {"EVENTS", "GARAGE", "OFFICE", "SHOP", "STANDINGS"},
         "CAREER_MENU_RESULTS"},
        {kChampionship, ICareerUnlockableItemsModule::kCar, whole, {false, false, false, false, false},
         {false, false, false, true, false}, {"EVENTS", "GARAGE", "OFFICE", "SHOP", "STANDINGS"},
         "CAREER_MENU_STANDINGS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.moment));
        if (c.moment != kFirstStep && tutorial->GetCurrentStepId().EqualsName("Step_00"))
            ASSERT_NE(tutorial->AdvanceStep(), nullptr);
        if (c.moment == kOver) tutorial->MarkTutorialEnd();
        ASSERT_EQ(tutorial->IsTutorialOver(), c.moment >= kOver);
        if (c.moment == kChampionship) {
            ICareerProgram* program = career->GetModule<ICareerProgram>();
            ASSERT_NE(program, nullptr);
            program->SelectProgram(CObjectId("PROGRAM_ROOKIE"));
            ASSERT_GE(program->StartEvent(CObjectId("EVENT_QEL_CHAMP")), GameData::EventContainer::kNoRace);
            program->StartNextRace(CObjectId("EVENT_QEL_CHAMP"));
            ASSERT_TRUE(program->IsCurrentContainerOfKind(CObjectId("ChampionshipContainer")));
        }
        unlocks->ClearAllNewFlags();
        unlocks->MarkNew(c.newKind);
        // What another page left on the shared bar goes: its rows and its marks.
        views.bar.Buttons.Resize(7);
        for (size_t i = 0; i < views.bar.Buttons.GetCount(); ++i) views.bar.Buttons.Row(i).NewObjectVisible.Set(true);
        RecordingFlow flow;
        CareerMainMenuController page(nullptr, nullptr, &flow, career.get());
        page.SetParameters(&params);
        page.OnActivate();
        EXPECT_EQ(ButtonNames(views.bar.Buttons), c.names);
        std::vector<bool> locks, marks;
        for (size_t i = 0; i < views.bar.Buttons.GetCount(); ++i) {
            locks.push_back(views.bar.Buttons.Row(i).State.Get() == CXR_ZOMultiStateObject::kLocked);
            marks.push_back(views.bar.Buttons.Row(i).NewObjectVisible.Get());
        }
        EXPECT_EQ(locks, c.locks);
        EXPECT_EQ(marks, c.marks);
        // The cursor starts on the first row the player may open.
        const int32_t firstOpen = int32_t(std::find(c.locks.begin(), c.locks.end(), false) - c.locks.begin());
        EXPECT_EQ(views.bar.CurrentFocus.Get(), firstOpen);
        EXPECT_EQ(views.bar.InitialFocus.Get(), firstOpen);
        ASSERT_FALSE(views.bar.Buttons.GetCount() == 0);
        EXPECT_TRUE(views.bar.Buttons.Row(views.bar.Buttons.GetCount() - 1).Text.Get().GetId().EqualsName(c.lastText));
        for (int32_t i = 0; i <= int32_t(c.names.size()); ++i)
            page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(i), CObjectId());
        EXPECT_EQ(flow.labels, c.labels);
    }
}

// The areas' new marks on the hub's buttons: the garage's new mechanics, the office's new
// staff or sponsors, the shop's new cars and, once the first steps reach the shop's step
// that opens its paint, its new liveries; a new event marks no area, and a button of no
// area keeps its mark.
TEST_F(CareerMainMenu, TheNewMarksShowTheAreasWithNewItems)
{
    auto* unlocks = static_cast<CareerUnlockableItemsModule*>(career->GetModule<ICareerUnlockableItemsModule>());
    ASSERT_NE(unlocks, nullptr);
    views.bar.Buttons.Resize(5);
    views.bar.Buttons.Row(4).Name.Set("BTN_STANDINGS");
    using Unlocks = ICareerUnlockableItemsModule;
    const struct {
        int32_t kind;
        bool shopStep;
        std::vector<bool> marks;
    } cases[] = {
        {Unlocks::kSponsor, false, {true, false, true, false, true}},
        {Unlocks::kStaffMember, false, {true, false, true, false, true}},
        {Unlocks::kMechanic, false, {true, true, false, false, true}},
        {Unlocks::kCar, false, {true, false, false, true, true}},
        {Unlocks::kLivery, false, {true, false, false, false, true}},
        {Unlocks::kEvent, false, {true, false, false, false, true}},
        {Unlocks::kLivery, true, {true, false, false, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        if (c.shopStep) {
            ICareerTutorial* tutorial = career->GetModule<ICareerTutorial>();
            while (!tutorial->IsShopLiveryColorAvailable()) ASSERT_NE(tutorial->AdvanceStep(), nullptr);
        }
        unlocks->ClearAllNewFlags();
        unlocks->MarkNew(c.kind);
        for (size_t i = 0; i < views.bar.Buttons.GetCount(); ++i) views.bar.Buttons.Row(i).NewObjectVisible.Set(true);
        CareerMainMenuController page(nullptr, nullptr, nullptr, career.get());
        page.MarkNewButtons();
        std::vector<bool> marks;
        for (size_t i = 0; i < views.bar.Buttons.GetCount(); ++i)
            marks.push_back(views.bar.Buttons.Row(i).NewObjectVisible.Get());
        EXPECT_EQ(marks, c.marks);
    }
}

} // namespace career_main_menu_test
