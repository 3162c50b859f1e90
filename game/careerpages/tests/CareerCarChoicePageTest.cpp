// The car page over the sample database and a new career: the cars of an event (the owned
// ones among those it allows, or of its category when it allows none by name) and of a
// category, the page's list and its first car's detail, the choice of the focused car and
// the clips rewound on each focus change of the menu bars, replayed a second later.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fsm/LayerMessage.h"
#include "fsm/tests/RecordingFlow.h"
#include "game/career/CareerMacroController.h"
#include "game/career/ICareerBuyableItemsModule.h"
#include "game/career/ICareerCars.h"
#include "game/career/ICareerProgram.h"
#include "game/careerpages/CareerDriverSelectionController.h"
#include "game/careerpages/CareerEditCarController.h"
#include "game/careerpages/CareerPreRaceController.h"
#include "game/careerpages/tests/ActionLogPage.h"
#include "game/careerpages/tests/SampleCareerDatabase.h"
#include "game/dataviews/CareerEditCarDataView.h"
#include "game/menu/controllers/VehicleInfoSheet.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/tests/DbTestSupport.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/text/tests/ScopedTestTexts.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/NamedParameters.h"
#include "libs/widget/NavBarDataView.h"

namespace career_car_choice_test {

using ZUN::CObjectId;

class Views : public Widgets::Descriptors::IDataViewSource {
public:
    Widgets::DataView::IModel* GetDataView(const CObjectId& classId) override
    {
        if (classId.IsEqual(DataView::CareerEditCarDataView::ClassId())) return &detail;
        if (classId.IsEqual(Widgets::DataView::DynamicMenuBarNewDataView::ClassId())) return &bar;
        if (classId.IsEqual(Widgets::DataView::NavBarDataView::ClassId())) return &nav;
        return nullptr;
    }
    DataView::CareerEditCarDataView detail;
    Widgets::DataView::DynamicMenuBarNewDataView bar;
    Widgets::DataView::NavBarDataView nav;
};

class CareerCarChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        database.Load(&views);
        career = CareerMacroController::Create();
        ASSERT_NE(career, nullptr);
        shop = career->GetModule<ICareerBuyableItemsModule>();
        cars = career->GetModule<ICareerCars>();
        ASSERT_NE(shop, nullptr);
        ASSERT_NE(cars, nullptr);
    }
    void TearDown() override
    {
        career.reset();
        database.Unload();
    }
    // An event of the sample with a list of allowed cars, and one without.
    const DB::CareerEvent* EventWithList(bool list) const
    {
        for (size_t i = 0; i < DB::GetCareerEventCount(); ++i)
            if (const DB::CareerEvent* event = DB::GetCareerEvent(i);
                event && (event->m_AllowedVehicles.GetItemCount() > 0) == list)
                return event;
        return nullptr;
    }

    static inline const CObjectId kA1{"CAREER_CAR_A1"};
    static inline const CObjectId kB4{"CAREER_CAR_B4"};
    static inline const CObjectId kS2{"CAREER_CAR_S2"};
    SampleCareerDatabase database;
    Views views;
    std::unique_ptr<CareerMacroController> career;
    ICareerBuyableItemsModule* shop = nullptr;
    ICareerCars* cars = nullptr;
};

TEST_F(CareerCarChoice, ACategoryOffersItsOwnedCars)
{
    using V = std::vector<CObjectId>;
    EXPECT_EQ(CareerDriverSelectionController::CategoryCars(CObjectId("QEL"), *shop), V{kA1});
    EXPECT_TRUE(CareerDriverSelectionController::CategoryCars(CObjectId("SQEL"), *shop).empty());
    EXPECT_TRUE(CareerDriverSelectionController::CategoryCars(CObjectId(), *shop).empty());
    career->GetConfig().PlayerState.Money = 1000000;
    ASSERT_TRUE(shop->Buy(ICareerBuyableItemsModule::kCar, kB4));
    EXPECT_EQ(CareerDriverSelectionController::CategoryCars(CObjectId("QEL"), *shop), (V{kA1, kB4}));
}

// An event's list keeps the owned cars it allows, in its order; an event that allows none
// by name offers the owned cars of its category.
TEST_F(CareerCarChoice, AnEventOffersTheOwnedCarsItAllows)
{
    const DB::CareerEvent* listed = EventWithList(true);
    ASSERT_NE(listed, nullptr);
    std::vector<CObjectId> owned;
    for (size_t i = 0; i < listed->m_AllowedVehicles.GetItemCount(); ++i)
        if (const DB::CareerVehicle* car = DB::FindCareerVehicleByLinkedId(listed->m_AllowedVehicles.GetItem(i)->GetId());
            car && shop->IsBought(ICareerBuyableItemsModule::kCar, car->GetId()))
            owned.push_back(car->GetId());
    EXPECT_FALSE(owned.empty());
    EXPECT_EQ(CareerDriverSelectionController::EventCars(listed->GetId(), *shop), owned);
    EXPECT_TRUE(CareerDriverSelectionController::EventCars(CObjectId("NO_SUCH_EVENT"), *shop).empty());

    const DB::AllowedVehicles none;
    career->GetConfig().PlayerState.Money = 1000000;
    ASSERT_TRUE(shop->Buy(ICareerBuyableItemsModule::kCar, kS2));
    EXPECT_EQ(CareerDriverSelectionController::AllowedCars(none, CObjectId("SQEL"), *shop), std::vector<CObjectId>{kS2});
    EXPECT_EQ(CareerDriverSelectionController::AllowedCars(none, CObjectId("QEL"), *shop), std::vector<CObjectId>{kA1});
    EXPECT_EQ(CareerDriverSelectionController::AllowedCars(listed->m_AllowedVehicles, CObjectId("SQEL"), *shop), owned)
        << "a list wins over the category";
}

// The titles and the weight of the cars' sheets as the texts draw them.
constexpr const char* kSheetTexts = "GENERIC_TITLE = [%%text%%]\n"
                                    "OL_TITLE_WEIGHT = WEIGHT\n"
                                    "CAR_WEIGHT_PARAM = %%param%% kg\n";

std::u16string SheetOf(const DB::Vehicle* car)
{
    VehicleInfoSheet sheet;
    TextLib::TextEntry text;
    EXPECT_TRUE(sheet.Build(text, car));
    return std::u16string(text.GetLiteralText().c_str());
}

std::u16string Shown(const TextLib::TextEntry& text) { return std::u16string(text.GetLiteralText().c_str()); }

// Without a category handed in the page offers the category of the car the career drives,
// shows the first car's detail and its sheet in the nav bar; the press drives the focused car.
TEST_F(CareerCarChoice, ThePageOffersTheCurrentCarsCategoryAndDrivesTheChoice)
{
    ScopedTestTexts texts(kSheetTexts);
    career->GetConfig().PlayerState.Money = 1000000;
    ASSERT_TRUE(shop->Buy(ICareerBuyableItemsModule::kCar, kB4));
    cars->SetSelectedCar(kA1);
    RecordingFlow flow;
    CareerDriverSelectionController page(nullptr, nullptr, &flow, career.get());
    page.OnActivate();
    ASSERT_EQ(page.GetCars(), (std::vector<CObjectId>{kA1, kB4}));
    EXPECT_EQ(CareerDriverSelectionController::GetOpen(), &page);
    EXPECT_EQ(views.bar.Buttons.GetCount(), 2u);
    EXPECT_EQ(views.bar.CurrentFocus.Get(), 0);
    const DB::Vehicle* a1 = DB::FindVehicle(DB::FindCareerVehicle(kA1)->m_oVehicleKey);
    const DB::Vehicle* b4 = DB::FindVehicle(DB::FindCareerVehicle(kB4)->m_oVehicleKey);
    EXPECT_TRUE(views.detail.InfoList.GetRecord().CarName.Get().GetId().IsEqual(a1->m_Texts.GetId()));
    EXPECT_EQ(Shown(views.nav.Description.Get()), SheetOf(a1));
    EXPECT_NE(Shown(views.nav.Description.Get()).find(u"[WEIGHT]1230 kg"), std::u16string::npos)
        << "the sheet's figures, not the car's name alone";

    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(1), CObjectId());
    EXPECT_EQ(page.GetFocused(), 1);
    EXPECT_TRUE(views.detail.InfoList.GetRecord().CarName.Get().GetId().IsEqual(b4->m_Texts.GetId()));
    EXPECT_NE(Shown(views.nav.Description.Get()).find(u"[WEIGHT]1250 kg"), std::u16string::npos);
    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(5), CObjectId());
    EXPECT_EQ(page.GetFocused(), 1) << "past the list";
    page.HandleAction("MenuBarItemSelected", ZUN::GVariant(), CObjectId());
    EXPECT_TRUE(cars->GetSelectedCar().IsEqual(kB4));
    EXPECT_EQ(flow.labels, std::vector<std::string>{"CAR_SELECTED"});
}

// Before a race the page offers the coming event's cars.
TEST_F(CareerCarChoice, BeforeARaceThePageOffersTheEventsCars)
{
    Widgets::NamedParameters params;
    params.Set("PreRace", ZUN::GVariant::FromBool(true));
    CareerDriverSelectionController page(nullptr, nullptr, nullptr, career.get());
    page.SetParameters(&params);
    page.OnActivate();
    const ICareerProgram* program = career->GetModule<ICareerProgram>();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(page.GetCars(), CareerDriverSelectionController::EventCars(program->GetCurrentEventId(), *shop));
}

// The car chosen before a race is also the one the coming event is entered with (its races
// are driven in it); a choice in the garage leaves the event's entry as it was.
TEST_F(CareerCarChoice, TheChoiceBeforeARaceEntersTheEventWithIt)
{
    career->GetConfig().PlayerState.Money = 1000000;
    ASSERT_TRUE(shop->Buy(ICareerBuyableItemsModule::kCar, kB4));
    ICareerProgram* program = career->GetModule<ICareerProgram>();
    ASSERT_NE(program, nullptr);
    // The coming event: one of the sample's, with the cars it allows.
    const DB::CareerEvent* event = EventWithList(true);
    ASSERT_NE(event, nullptr);
    program->StartEvent(event->GetId());
    ASSERT_TRUE(program->GetCurrentEventId().IsEqual(event->GetId()));
    for (const bool preRace : {true, false}) {
        SCOPED_TRACE(preRace);
        program->SetEventEntry(CObjectId());
        Widgets::NamedParameters params;
        params.Set("PreRace", ZUN::GVariant::FromBool(preRace));
        RecordingFlow flow;
        CareerDriverSelectionController page(nullptr, nullptr, &flow, career.get());
        page.SetParameters(&params);
        page.OnActivate();
        ASSERT_FALSE(page.GetCars().empty());
        const int32_t last = int32_t(page.GetCars().size()) - 1;
        page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(last), CObjectId());
        page.HandleAction("MenuBarItemSelected", ZUN::GVariant(), CObjectId());
        const CObjectId chosen = page.GetCars()[size_t(last)];
        EXPECT_TRUE(cars->GetSelectedCar().IsEqual(chosen));
        if (preRace) EXPECT_TRUE(program->GetEventEntry().IsEqual(chosen));
        else EXPECT_TRUE(program->GetEventEntry().IsEmpty());
        EXPECT_EQ(flow.labels, std::vector<std::string>{"CAR_SELECTED"});
    }
}

// Each focus change of the menu bars (and each focus step on the page) rewinds the clips; a
// second of frame time later they replay, once.
TEST_F(CareerCarChoice, TheClipsRestartOnEachFocusChange)
{
    std::vector<std::string> log;
    ActionLogPage detail(CareerEditCarController::kPage, &log, {"GoToFrameAction"});
    CareerDriverSelectionController page(nullptr, nullptr, nullptr, career.get());
    page.RegisterPage(CObjectId(CareerEditCarController::kPage), &detail);
    page.OnActivate();
    EXPECT_FALSE(page.IsReplayPending());
    const std::string frame = std::string(CareerEditCarController::kPage) + ":GoToFrameAction(";
    const std::vector<std::string> rewound = {frame + "MOV_develop_list,0)", frame + "MOV_info_list,0)"};
    const std::vector<std::string> replayed = {frame + "MOV_develop_list,1)", frame + "MOV_info_list,1)"};
    LayerMessage message;
    message.message = CObjectId("MENU_BAR_FOCUS_CHANGED");
    page.OnLayerMessage(message);
    EXPECT_TRUE(page.IsReplayPending());
    EXPECT_EQ(log, rewound);
    page.Update(0.6f);
    EXPECT_TRUE(page.IsReplayPending());
    page.OnLayerMessage(message);
    EXPECT_EQ(log.size(), 4u) << "rewound again";
    page.Update(0.6f);
    EXPECT_TRUE(page.IsReplayPending()) << "the second change started the delay again";
    EXPECT_EQ(log.size(), 4u);
    page.Update(0.5f);
    EXPECT_FALSE(page.IsReplayPending());
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(log.begin() + 4, log.end()), replayed);
    page.Update(5.0f);
    EXPECT_EQ(log.size(), 6u) << "replayed once";
    message.message = CObjectId("SOMETHING_ELSE");
    page.OnLayerMessage(message);
    EXPECT_FALSE(page.IsReplayPending());
    EXPECT_EQ(log.size(), 6u);
    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(0), CObjectId());
    EXPECT_TRUE(page.IsReplayPending());
    EXPECT_EQ(std::vector<std::string>(log.begin() + 6, log.end()), rewound);
}

// Before a race of an event that names no car, the page lists the owned cars of the
// event's category, and the race is open with one of them; without one it is locked.
TEST_F(CareerCarChoice, BeforeARaceOfAnEventWithoutAListThePageOffersItsCategorysOwnedCars)
{
    const CObjectId pack("PACK_OPEN_EVENTS");
    dbtest::XmlText doc("OpenEvents.xml",
                        "<CareerEventList>"
                        "<CareerEvent Key=\"EVENT_OPEN_QEL\"><Type>Rally</Type><RallyId>RALLY_SAMPLE</RallyId>"
                        "<Category>QEL</Category></CareerEvent>"
                        "<CareerEvent Key=\"EVENT_OPEN_SQEL\"><Type>Rally</Type><RallyId>RALLY_SAMPLE</RallyId>"
                        "<Category>SQEL</Category></CareerEvent>"
                        "</CareerEventList>");
    ASSERT_NE(doc.Root(), nullptr);
    DB::g_database->m_CareerEventList.ReadPackage(doc.Root(), pack);
    ICareerProgram* program = career->GetModule<ICareerProgram>();
    ASSERT_NE(program, nullptr);
    const struct {
        const char* event;
        bool buyS2;
        std::vector<CObjectId> cars;
    } cases[] = {{"EVENT_OPEN_QEL", false, {kA1}}, {"EVENT_OPEN_SQEL", false, {}}, {"EVENT_OPEN_SQEL", true, {kS2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.event) + (c.buyS2 ? " with the S2" : ""));
        const DB::CareerEvent* event = DB::FindCareerEvent(CObjectId(c.event));
        ASSERT_NE(event, nullptr);
        ASSERT_EQ(event->m_AllowedVehicles.GetItemCount(), 0u);
        if (c.buyS2) {
            career->GetConfig().PlayerState.Money = 1000000;
            ASSERT_TRUE(shop->Buy(ICareerBuyableItemsModule::kCar, kS2));
        }
        program->StartEvent(event->GetId());
        ASSERT_TRUE(program->GetCurrentEventId().IsEqual(event->GetId()));
        Widgets::NamedParameters params;
        params.Set("PreRace", ZUN::GVariant::FromBool(true));
        CareerDriverSelectionController page(nullptr, nullptr, nullptr, career.get());
        page.SetParameters(&params);
        page.OnActivate();
        EXPECT_EQ(page.GetCars(), c.cars);
        EXPECT_EQ(views.bar.Buttons.GetCount(), c.cars.size());
        EXPECT_EQ(CareerPreRaceController::HasOwnedEligibleCar(event->GetId(), shop), !c.cars.empty());
    }
    DB::g_database->m_CareerEventList.UnloadPackage(pack);
}

} // namespace career_car_choice_test
