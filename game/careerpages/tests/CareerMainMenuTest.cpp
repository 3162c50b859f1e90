// The career's page classes as the director registers them, and the career main menu over
// the sample database and a new career: its cheats while it is open, the panel after a
// second's rest on a button, and the career summary.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fsm/FSMFactory.h"
#include "game/career/CareerMacroController.h"
#include "fsm/tests/RecordingFlow.h"
#include "game/careerpages/CareerCalendarController.h"
#include "game/careerpages/CareerMainMenuController.h"
#include "game/careerpages/CareerPageLists.h"
#include "game/careerpages/CareerPageTypes.h"
#include "game/dataviews/CareerMainMenuDataView.h"
#include "game/flow/director/GDController.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/CheatManager.h"
#include "libs/db/Database.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/PropertiesRegister.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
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
    for (const char* name : {"CareerMainMenuController", "CareerCalendarController", "CareerReportRDController",
                             "CareerReportPRController"}) {
        SCOPED_TRACE(name);
        ViewController* made = flows.CreateController(CObjectId(name), nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->GetTypeDescriptor()->GetId().EqualsName(name));
        EXPECT_TRUE(made->GetTypeDescriptor()->IsA(ViewController::kType));
        MemDeleteObject(made);
    }
    for (const char* name : {"CareerGarageController", "CareerMainMenuView", "CareerMainMenu"})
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
    EXPECT_EQ(pages.CreateDataView(CObjectId("CareerGarageDataView")), nullptr);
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
        return nullptr;
    }
    DataView::CareerMainMenuDataView menu;
    Widgets::DataView::DynamicMenuBarNewDataView bar;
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
    EXPECT_EQ(cars.Count(), 0u) << "a new career has bought none";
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
    const DB::CareerEvent* champ = DB::FindCareerEvent(CObjectId("EVENT_QEL_CHAMP"));
    ASSERT_NE(champ, nullptr);
    const DB::Championship* championship = DB::FindChampionship(champ->m_oChampionshipId);
    ASSERT_NE(championship, nullptr);
    const std::vector<CareerCalendarEntries::Entry> entries =
        CareerCalendarController::BuildEntries(CObjectId("PROGRAM_ROOKIE"), career->GetModule<ICareerUnlockableItemsModule>());
    ASSERT_EQ(entries.size(), 1 + championship->m_aRally.Count());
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

} // namespace career_main_menu_test
