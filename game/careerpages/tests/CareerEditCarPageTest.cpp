// The career's edit-car page over the sample database and career modules the test sets
// up: each upgrade category's row in exactly one state, the rows past the car's categories
// hidden, the information sheet's bars, the reveal a second after opening, the category
// handed on, the bottom bar, and the debug cheats while the page is open.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fsm/DataPackage.h"
#include "fsm/tests/RecordingFlow.h"
#include "game/career/CareerCarsModule.h"
#include "game/career/CareerOfficeModule.h"
#include "game/career/CareerTutorialModule.h"
#include "game/careerpages/CareerEditCarController.h"
#include "game/careerpages/CareerRDController.h"
#include "game/careerpages/CareerUpgradeRows.h"
#include "game/careerpages/tests/ActionLogPage.h"
#include "game/careerpages/tests/NavBarConfirm.h"
#include "game/careerpages/tests/SampleCareerDatabase.h"
#include "game/dataviews/CareerEditCarDataView.h"
#include "game/flow/machine/MacroController.h"
#include "game/menu/controllers/NavBarController.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CheatManager.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerOfficeRecords.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/genericlib/DataPackageClass.h"
#include "libs/widget/DynamicMenuBarDataView.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/MultiStateObject.h"
#include "libs/widget/NavBarDataView.h"

namespace career_edit_car_page_test {

using ZUN::CObjectId;
using DataView::CareerEditCarDataView;

// The car Cars::selected starts with. In the sample it belongs to category QEL, with three engine
// levels and one level of brakes, and several expectations below rest on those numbers.
constexpr const char* kCar = "CAREER_CAR_A1";

// Each upgrade's state for the car as the test sets it.
struct UpgradeState {
    // Written in the tests as {offered, done, running, startable}, where flags left out keep these
    // defaults. So {true, true} is a finished upgrade, {false} one the car does not have, and {}
    // an offered one that is neither done, running nor able to start.
    bool offered = true, done = false, running = false, startable = false;
};

// Answers the page's questions from the states map by the upgrade's name. The car is ignored
// throughout, and the category counts only where a method names GARAGE, so a page that asks for
// the wrong category gets no research and no free slots.
class Office : public CareerOfficeModule {
public:
    bool IsItemUnlocked(const CObjectId&, const CObjectId& item, const CObjectId&) const override
    {
        return Of(item).offered;
    }
    bool IsItemObtained(const CObjectId&, const CObjectId& item, const CObjectId&) const override
    {
        return Of(item).done;
    }
    bool IsInResearch(const CObjectId&, const CObjectId& item, const CObjectId&) const override
    {
        return Of(item).running;
    }
    bool CanStartResearch(const CObjectId&, const CObjectId& item, const CObjectId&) const override
    {
        return Of(item).startable;
    }
    bool FindResearch(const CObjectId& category, const CObjectId& item, const CObjectId&,
                      CareerResearchSlotInfo& info) const override
    {
        // Only a running upgrade in the garage is found; otherwise info stays as the caller passed
        // it. The fixed 2 of 5 weeks gives the 0.4 of the progress image and the 3 weeks left that
        // ARunningLevelShowsItsProgressAndWeeks expects.
        if (!category.EqualsName("GARAGE") || !Of(item).running) return false;
        info.CurrentWeek = 2;
        info.WeeksLeft = 3;
        info.TotalWeek = 5;
        return true;
    }
    bool HasNextUpgradeLevel(const CObjectId&, const CObjectId& item, const CObjectId&) const override
    {
        // Follows from done alone and not from Cars::levels, so a test that wants an upgrade at
        // its top level has to set done as well as the level.
        return !Of(item).done;
    }
    int32_t GetFreeResearchSlotCount(const CObjectId& category) const override
    {
        return category.EqualsName("GARAGE") ? freeSlots : 0;
    }
    int32_t GetResearchDuration(const CObjectId&, const CObjectId&, const CObjectId&, const CObjectId&) const override
    {
        // Differs on purpose in value from FindResearch's total of 5 weeks, so a page that took
        // the duration from the wrong call would show 5 where AReadyLevelNamesItsCostAndWeeks
        // expects 6.
        return 6;
    }
    void StartResearch(const CObjectId& category, const CObjectId&, const CObjectId& item, const CObjectId&) override
    {
        // The call is written down and nothing else changes: the upgrade stays startable, no slot
        // fills and no level rises. A test can therefore start the same entry twice, or read the
        // unchanged office as one that refused the start.
        started.push_back(std::string(category.EqualsName("GARAGE") ? "GARAGE:" : "?:") +
                          (item.EqualsName("UPGRADE_ENGINE") ? "engine" : "other"));
    }
    // The map is keyed by text and the page asks by id, so each name is compared in turn. An
    // upgrade missing from the map gets the default state and so counts as offered; a test that
    // needs it gone must list it with {false}.
    UpgradeState Of(const CObjectId& item) const
    {
        for (const auto& [name, state] : states)
            if (item.EqualsName(name.c_str())) return state;
        return {};
    }
    // Tests replace the whole map before opening a page, or change one entry while the page is
    // open; the next question already sees the change, since Of returns a fresh copy of the state
    // each time.
    std::map<std::string, UpgradeState> states;
    int32_t freeSlots = 1;
    std::vector<std::string> started;
};

// The car's levels as the test sets them; the cheats' calls written down.
class Cars : public CareerCarsModule {
public:
    // The id is built from selected on each call, so a test can change the car between two
    // activations of one page.
    CObjectId GetSelectedCar() const override { return CObjectId(selected); }
    int32_t GetUpgradeLevel(const CObjectId&, const CObjectId& upgrade) const override
    {
        // An upgrade the test gives no level is at level 0, which makes level 1 its next one.
        for (const auto& [name, level] : levels)
            if (upgrade.EqualsName(name.c_str())) return level;
        return 0;
    }
    void RaiseUpgradeLevel(const CObjectId& car, const CObjectId& upgrade) override
    {
        // Kept as the id's 64-bit value, so the cheat test can tell two keys apart that differ by
        // a trailing blank. The levels map is not touched.
        raised.push_back(upgrade.Get64());
        raisedFor = car;
    }
    void SetAllUpgradesToFirstLevel(const CObjectId& car) override { reset.push_back(car.Get64()); }
    bool IsNextUpgradeLevelNew(const CObjectId& upgrade, const CObjectId&) const override
    {
        return upgrade.EqualsName(fresh.c_str());
    }
    void ClearUpgradeMark(const CObjectId& upgrade, const CObjectId&) override
    {
        // Clears the mark only for the upgrade that carries it. If the page cleared the mark of
        // another upgrade, fresh would keep its name and the test would notice.
        if (upgrade.EqualsName(fresh.c_str())) fresh.clear();
    }
    void SetCarProvider(const CObjectId& step) override { provider = step; }
    void ApplyProviderCar() override { ++applied; }
    const char* selected = kCar;
    std::map<std::string, int32_t> levels;
    std::vector<uint64_t> raised, reset;
    CObjectId raisedFor, provider;
    int applied = 0;
    // The name of the one upgrade marked as new. It has to be the upgrade's full key, such as
    // UPGRADE_BRAKES, because it is compared by name.
    std::string fresh;
};

// A running tutorial whose step waits for the component choice.
class Tutorial : public CareerTutorialModule {
public:
    Tutorial() : CareerTutorialModule(nullptr, nullptr) {}
    bool IsTutorialOver() const override { return false; }
    bool OnTag(const CObjectId& tag) override
    {
        tags.push_back(tag.Get64());
        // Tells the page whether the tag moved the tutorial on. The tests here leave it true, so
        // what decides if the page waits is whether the step was shown before.
        return advances;
    }
    bool IsCurrentStepShown() const override { return shown; }
    // The assignment is meant: it stores that the step was shown and returns true. From then on
    // IsCurrentStepShown answers true, which is why a second start does not hold the page again.
    bool MarkCurrentStepShown() override { return shown = true; }
    CObjectId GetCurrentStepId() const override { return CObjectId("STEP_RD_HINT"); }
    std::vector<uint64_t> tags;
    bool advances = true;
    bool shown = false;
};

// Owns the data views and lends them out by class id, null for an id it does not hold. The tests
// read the same objects the page writes, and their contents carry over from one page to the next
// within a test.
class Views : public Widgets::Descriptors::IDataViewSource {
public:
    Widgets::DataView::IModel* GetDataView(const CObjectId& classId) override
    {
        if (classId.IsEqual(CareerEditCarDataView::ClassId())) return &edit;
        if (classId.IsEqual(Widgets::DataView::DynamicMenuBarDataView::ClassId())) return &bar;
        if (classId.IsEqual(Widgets::DataView::DynamicMenuBarNewDataView::ClassId())) return &newBar;
        if (classId.IsEqual(Widgets::DataView::NavBarDataView::ClassId())) return &nav;
        return nullptr;
    }
    CareerEditCarDataView edit;
    Widgets::DataView::DynamicMenuBarDataView bar;
    Widgets::DataView::DynamicMenuBarNewDataView newBar;
    Widgets::DataView::NavBarDataView nav;
};

// Sets up the database, the views and the modules a page needs; each test makes its own page after
// filling office and cars. The owner is declared after the modules, so it is destroyed before the
// modules it was given by address.
class CareerEditCarPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        database.Load(&views);
        owner.RegisterModule(&office);
        owner.RegisterModule(&cars);
        FrontEnd::FillButtonList(views.nav.Buttons, CObjectId("NavBarMain"));
        // Every row shown first, so that a row the page hides shows.
        for (size_t i = 0; i < CareerEditCarDataView::kRows; ++i) {
            list().DevelopFully.Row(i).Visible.Set(true);
            list().DevelopReq.Row(i).Visible.Set(true);
            list().Develop.Row(i).Visible.Set(true);
        }
    }
    void TearDown() override { database.Unload(); }
    // The develop list is a record inside the edit view. Its three lists, DevelopFully, DevelopReq
    // and Develop, run in parallel: row i of each stands for the same upgrade.
    CareerEditCarDataView::MovDevelopList& list() { return views.edit.DevelopList.GetRecord(); }
    // The row of the upgrade in each list, by the upgrade's name text.
    size_t RowOf(const char* upgrade)
    {
        // The rows hold the upgrade's display name and not its id, so the record is looked up
        // first for the name to search. An unknown upgrade fails here, and the loop is then
        // skipped because record is null.
        const DB::CareerUpgrade* record = DB::FindCareerUpgrade(CObjectId(upgrade));
        EXPECT_NE(record, nullptr) << upgrade;
        for (size_t i = 0; record && i < CareerEditCarDataView::kRows; ++i)
            if (list().DevelopFully.Row(i).Component.Get() == record->m_Name) return i;
        ADD_FAILURE() << upgrade << " has no row";
        // A valid index even after the failure is reported, so the caller can go on reading rows
        // without leaving the list.
        return 0;
    }
    bool ConfirmVisible() { return NavBarConfirmVisible(views.nav); }

    SampleCareerDatabase database;
    Views views;
    Office office;
    Cars cars;
    CMacroController owner;
    RecordingFlow flow;
};

// The states are tried in the order done, running, ready: the running case is startable too and
// must still show the progress row, not the request row. What is neither done nor running lands in
// the request row, whose text depends on whether the level can start.
TEST_F(CareerEditCarPage, EachCategoryShowsInExactlyOneRowByItsState)
{
    const struct {
        const char* name;
        UpgradeState state;
        int32_t level;
        bool fully, request, develop;
        const char* requestText;
    } cases[] = {
        {"done", {true, true, false, false}, 3, true, false, false, nullptr},
        // A finished level is done even while a slot still names it.
        {"done and in a slot", {true, true, true, false}, 3, true, false, false, nullptr},
        {"running", {true, false, true, true}, 1, false, false, true, nullptr},
        {"ready", {true, false, false, true}, 1, false, true, false, "CAREER_EDIT_CARS_UPGRADE_READY"},
        {"out of reach", {true, false, false, false}, 1, false, true, false, "CAREER_EDIT_CARS_UPGRADES_REQ_SKILL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The brakes are taken out so they cannot take a row of their own; the engine is then
        // expected in row 0.
        office.states = {{"UPGRADE_ENGINE", c.state}, {"UPGRADE_BRAKES", {false}}};
        cars.levels = {{"UPGRADE_ENGINE", c.level}};
        // A new page for each case over the same views. The rows still hold what the case before
        // left, so the page must hide two of the three as well as show one.
        CareerEditCarController page(nullptr, nullptr, &flow, &owner);
        page.OnActivate();
        const size_t row = RowOf("UPGRADE_ENGINE");
        EXPECT_EQ(row, 0u);
        EXPECT_EQ(list().DevelopFully.Row(row).Visible.Get(), c.fully);
        EXPECT_EQ(list().DevelopReq.Row(row).Visible.Get(), c.request);
        EXPECT_EQ(list().Develop.Row(row).Visible.Get(), c.develop);
        // The done and running cases carry no text, as their request row is hidden and its content
        // is not under test.
        if (c.requestText) EXPECT_TRUE(list().DevelopReq.Row(row).Request.Get().HasId(CObjectId(c.requestText)));
        // The engine has three levels for the car's category in the sample.
        for (const CareerEditCarDataView::MovDevelopRow* shown :
             {static_cast<const CareerEditCarDataView::MovDevelopRow*>(&list().DevelopFully.Row(row)),
              static_cast<const CareerEditCarDataView::MovDevelopRow*>(&list().DevelopReq.Row(row)),
              static_cast<const CareerEditCarDataView::MovDevelopRow*>(&list().Develop.Row(row))}) {
            // The level and the marks are checked on all three rows, hidden ones included: the
            // page fills each of them and lets the visibility alone pick the one the player sees.
            EXPECT_EQ(shown->DevelopProgress.Get(), uint32_t(c.level));
            EXPECT_FALSE(shown->ShowDevelop1.Get());
            EXPECT_FALSE(shown->ShowDevelop2.Get());
            EXPECT_TRUE(shown->ShowDevelop3.Get());
        }
    }
}

// The number of levels the category has for the car picks one of the three level marks on
// every row, and the state picks the one row that shows: a category of two levels done at
// its second shows only the done row, with the two-level mark.
TEST_F(CareerEditCarPage, TheLevelCountPicksTheMarkAndTheStateTheRow)
{
    // Fill is called directly here, without a page. The records supply the names and the category,
    // while the level count comes from the state: the engine has three levels in the sample, yet
    // the cases pass two and one.
    const DB::CareerVehicle* car = DB::FindCareerVehicle(CObjectId(kCar));
    const DB::CareerUpgrade* upgrade = DB::FindCareerUpgrade(CObjectId("UPGRADE_ENGINE"));
    ASSERT_NE(car, nullptr);
    ASSERT_NE(upgrade, nullptr);
    // The state starts with the level reached and the number of levels: {2, 2, ...} is the second
    // of two and {0, 1, ...} none of one.
    const struct {
        const char* name;
        CareerUpgradeRows::State state;
        bool fully, request, develop;
    } cases[] = {{"two levels, done at the second", {2, 2, true, false, false}, true, false, false},
                 {"one level, running", {0, 1, false, true, false}, false, false, true},
                 {"three levels, waiting", {1, 3, false, false, true}, false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CareerEditCarDataView::MovDevelopFully fully;
        CareerEditCarDataView::MovDevelopReq request;
        CareerEditCarDataView::MovDevelop develop;
        // The three rows start visible, so the two that should not show have to be hidden by Fill
        // itself and not merely be left at a default.
        for (CareerEditCarDataView::MovDevelopRow* row :
             {static_cast<CareerEditCarDataView::MovDevelopRow*>(&fully),
              static_cast<CareerEditCarDataView::MovDevelopRow*>(&request),
              static_cast<CareerEditCarDataView::MovDevelopRow*>(&develop)})
            row->Visible.Set(true);
        CareerUpgradeRows::Fill(fully, request, develop, *car, *upgrade, c.state, office, CareerUpgradeRows::kReadyToDevelop);
        EXPECT_EQ(fully.Visible.Get(), c.fully);
        EXPECT_EQ(request.Visible.Get(), c.request);
        EXPECT_EQ(develop.Visible.Get(), c.develop);
        for (const CareerEditCarDataView::MovDevelopRow* row :
             {static_cast<const CareerEditCarDataView::MovDevelopRow*>(&fully),
              static_cast<const CareerEditCarDataView::MovDevelopRow*>(&request),
              static_cast<const CareerEditCarDataView::MovDevelopRow*>(&develop)}) {
            // Exactly one mark matches the level count: with two levels ShowDevelop2 is true and
            // the other two are false, on hidden rows as well.
            EXPECT_EQ(row->ShowDevelop1.Get(), c.state.levels == 1);
            EXPECT_EQ(row->ShowDevelop2.Get(), c.state.levels == 2);
            EXPECT_EQ(row->ShowDevelop3.Get(), c.state.levels == 3);
            EXPECT_EQ(row->DevelopProgress.Get(), uint32_t(c.state.level));
            EXPECT_EQ(row->Component.Get(), upgrade->m_Name);
        }
    }
}

// The request text carries the skill points of the next level, the one after the car's current
// level. At level 1 that is the entry for level 2, not the entry for the level already reached.
TEST_F(CareerEditCarPage, AnOutOfReachLevelNamesTheResearchSkillItNeeds)
{
    office.states = {{"UPGRADE_ENGINE", {true, false, false, false}}};
    cars.levels = {{"UPGRADE_ENGINE", 1}};
    CareerEditCarController page(nullptr, nullptr, &flow, &owner);
    page.OnActivate();
    const TextLib::TextEntry& request = list().DevelopReq.Row(RowOf("UPGRADE_ENGINE")).Request.Get();
    const TextLib::TextEntryParam* skill = request.FindParam(u"RESEARCH_SKILL");
    // The text can lack the parameter, and the pointer is read below, so the test has to stop here
    // if it is null.
    ASSERT_NE(skill, nullptr);
    // The sample's engine level 2 asks 5 research points.
    const DB::CareerUpgradeLevel* next =
        DB::FindCareerUpgradeLevelEntry(CObjectId("QEL"), CObjectId("UPGRADE_ENGINE"), 2);
    ASSERT_NE(next, nullptr);
    // Pins the sample's value, so that a changed sample fails on this line and not on the literal
    // 5 below.
    EXPECT_EQ(next->m_iUnlockSkillPoint, 5);
    // The parameter's text is UTF-16; copying it character by character to a narrow string is
    // enough for digits.
    EXPECT_EQ(std::string(skill->text.begin(), skill->text.end()), "5");
}

// The progress is the current week over the total: the office gives week 2 of 5, so 0.4, and the
// weeks left go into the text as a parameter.
TEST_F(CareerEditCarPage, ARunningLevelShowsItsProgressAndWeeks)
{
    office.states = {{"UPGRADE_ENGINE", {true, false, true, false}}, {"UPGRADE_BRAKES", {true, false, false, true}}};
    CareerEditCarController page(nullptr, nullptr, &flow, &owner);
    page.OnActivate();
    const CareerEditCarDataView::MovDevelop& running = list().Develop.Row(RowOf("UPGRADE_ENGINE"));
    EXPECT_FLOAT_EQ(running.ClippedImage.Get(), 0.4f);
    const TextLib::TextEntryParam* weeks = running.WeeksLeft.Get().FindParam(u"NUMBER_OF_WEEKS");
    ASSERT_NE(weeks, nullptr);
    EXPECT_EQ(std::string(weeks->text.begin(), weeks->text.end()), "3");
    // A row not running shows no progress; the brakes have one level for the car.
    const CareerEditCarDataView::MovDevelop& idle = list().Develop.Row(RowOf("UPGRADE_BRAKES"));
    // The brakes can start but are not running, so their progress row is hidden. It is filled all
    // the same, with zero progress and the mark for one level.
    EXPECT_FALSE(idle.Visible.Get());
    EXPECT_EQ(idle.ClippedImage.Get(), 0.0f);
    EXPECT_TRUE(idle.ShowDevelop1.Get());
    EXPECT_FALSE(idle.ShowDevelop3.Get());
}

// Rows are handed out only to the offered categories, without gaps, so a category's row depends on
// which ones before it are offered. SetUp showed every row, hence those from 1 on must be hidden
// by the page.
TEST_F(CareerEditCarPage, TheCarsCategoriesTakeTheFirstRowsAndTheRestHide)
{
    // Only the brakes are offered: they take row 0, the engine is not shown.
    office.states = {{"UPGRADE_ENGINE", {false}}, {"UPGRADE_BRAKES", {true, true, false, false}}, {"Suspensions", {false}}};
    CareerEditCarController page(nullptr, nullptr, &flow, &owner);
    page.OnActivate();
    EXPECT_EQ(RowOf("UPGRADE_BRAKES"), 0u);
    EXPECT_TRUE(list().DevelopFully.Row(0).Visible.Get());
    for (size_t i = 1; i < CareerEditCarDataView::kRows; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(list().DevelopFully.Row(i).Visible.Get());
        EXPECT_FALSE(list().DevelopReq.Row(i).Visible.Get());
        EXPECT_FALSE(list().Develop.Row(i).Visible.Get());
    }
    EXPECT_TRUE(views.edit.Visible.Get());
    EXPECT_TRUE(list().TitleDevelop.Get().HasId(CObjectId("CAREER_EDIT_CARS_DEVELOPMENT_STATUS")));
    // The part and the new component panel belong to the research and development page, which uses
    // this same view. The edit-car page has to hide them, or what that page showed would stay on
    // screen.
    EXPECT_FALSE(views.edit.DevelopPart.GetRecord().Visible.Get());
    EXPECT_FALSE(views.edit.NewComponent.GetRecord().Visible.Get());
    // The show room turns to the garage's car.
    EXPECT_TRUE(cars.provider.EqualsName("GarageStep"));
    // The provider is applied once for one activation; setting it alone does not count here, as
    // ApplyProviderCar is a call of its own.
    EXPECT_EQ(cars.applied, 1);
}

// The first activation takes the category from a known car. The second one finds no record and
// must give up before it writes anything, so the category and the rows from before survive it.
TEST_F(CareerEditCarPage, ACarTheDatabaseDoesNotHoldGetsNoRowsAndKeepsTheCategory)
{
    CareerEditCarController page(nullptr, nullptr, &flow, &owner);
    page.OnActivate();
    EXPECT_TRUE(page.GetSelectedCategory().EqualsName("QEL"));
    cars.selected = "CAREER_CAR_NOT_THERE";
    // The view is hidden and row 3 shown by hand, the reverse of what an ordinary activation
    // leaves. If the page did any of its usual work for the unknown car, one of the two would
    // flip.
    views.edit.Visible.Set(false);
    list().DevelopFully.Row(3).Visible.Set(true);
    page.OnActivate();
    EXPECT_FALSE(views.edit.Visible.Get());
    EXPECT_TRUE(list().DevelopFully.Row(3).Visible.Get()) << "the rows keep what they had";
    EXPECT_TRUE(page.GetSelectedCategory().EqualsName("QEL"));
    // The category is handed on to the next page.
    ZUN::Metadata::DataPackageClass output{"OutputDataPackage"};
    // The steps have a fixed order: the page declares its properties, the storage is allocated for
    // what was declared, and only then can the values be filled in.
    DataPackage package(&output);
    page.DeclareOutputPackage(package);
    ASSERT_TRUE(output.AllocateStorage());
    page.FillOutputPackage(package);
    // GetProperty hands back an untyped pointer, so the cast has to name the type the page
    // declared, here an id. Null means the property was not declared.
    const auto* category = static_cast<const CObjectId*>(package.GetProperty("SelectedCategory"));
    ASSERT_NE(category, nullptr);
    EXPECT_TRUE(category->EqualsName("QEL"));
}

TEST_F(CareerEditCarPage, TheSheetHalvesThreeBarsAndTruncatesEach)
{
    const DB::CareerVehicle* career = DB::FindCareerVehicle(CObjectId(kCar));
    ASSERT_NE(career, nullptr);
    // The loaded record itself is changed, because FillEditCarInfo gets only the car's id and
    // looks the vehicle up on its own.
    auto* vehicle = const_cast<DB::Vehicle*>(DB::FindVehicle(career->m_oVehicleKey));
    ASSERT_NE(vehicle, nullptr);
    vehicle->m_fAcceleration = 7.9f;
    vehicle->m_fHandling = 5.0f;
    vehicle->m_fMaxSpeed = 9.99f;
    vehicle->m_fOverall = 7.9f;
    // A sheet of its own, outside the views: the method is static and needs neither a page nor an
    // activation.
    DataView::CareerEditCarInfo info;
    CareerEditCarController::FillEditCarInfo(info, CObjectId(kCar));
    EXPECT_EQ(info.AccelerateDifficultyBar.Get(), 3u);
    EXPECT_EQ(info.HandlingDifficultyBar.Get(), 2u);
    EXPECT_EQ(info.MaxSpeedDifficultyBar.Get(), 4u);
    EXPECT_EQ(info.OverallDifficultyBar.Get(), 7u);
    EXPECT_EQ(info.CarName.Get(), vehicle->m_Texts);
    EXPECT_STREQ(info.Category.Get(), DB::FindCategory(career->m_oCategory)->m_szMainLogo.c_str());
    EXPECT_STREQ(info.CarBrandPic.Get(),
                 DB::FindManufacturer(vehicle->m_oManufacturer)->m_szBrandTextureNamePicLeft.c_str());
    // A car whose maker is missing leaves the whole sheet.
    vehicle->m_oManufacturer = CObjectId("MAKER_NOT_THERE");
    // A second value that would show as 2 if the sheet were written. It stays at 7, so the maker
    // is checked before the first bar is set, not when the brand picture is reached.
    vehicle->m_fOverall = 2.0f;
    CareerEditCarController::FillEditCarInfo(info, CObjectId(kCar));
    EXPECT_EQ(info.OverallDifficultyBar.Get(), 7u);
}

// The lists appear once a second has gone by since the page was made. The time adds up over the
// updates: 0.5 is too little, 2.5 passes the mark, and one frame that jumps well past it still
// reveals both lists a single time.
TEST_F(CareerEditCarPage, OneLongFrameRevealsTheListsOnce)
{
    std::vector<std::string> log;
    // Stands in for the movie and writes each action it is asked for into the log. It is declared
    // before the page and so outlives it, as the page keeps using it through the registration.
    ActionLogPage movie(CareerEditCarController::kPage, &log, {"GoToFrameAction"});
    CareerEditCarController page(nullptr, nullptr, &flow, &owner);
    page.RegisterPage(CObjectId(CareerEditCarController::kPage), &movie);
    page.Update(0.5f);
    EXPECT_TRUE(log.empty());
    page.Update(2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"CareerEditCar:GoToFrameAction(MOV_develop_list,1)",
                                             "CareerEditCar:GoToFrameAction(MOV_info_list,1)"}));
    EXPECT_FALSE(page.IsRevealPending());
    page.Update(2.0f);
    // The reveal is no longer pending, so more time adds no further actions.
    EXPECT_EQ(log.size(), 2u);
}

// This page takes the focused button from the bar's CurrentFocus, so the events carry no index. A
// locked button hides confirm but still shows its description, and both events lead to the same
// refresh.
TEST_F(CareerEditCarPage, TheBottomBarShowsTheFocusedButton)
{
    FrontEnd::FillButtonList(views.bar.Buttons, CObjectId("CareerPreRaceMenu"));
    // Rows 0 and 1 are used below; without two buttons the test stops here instead of reading past
    // the bar.
    ASSERT_GE(views.bar.Buttons.GetCount(), 2u);
    views.bar.Buttons.Row(1).State.Set(CXR_ZOMultiStateObject::kLocked);
    CareerEditCarController page(nullptr, nullptr, &flow, &owner);
    views.bar.CurrentFocus.Set(1);
    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant(), CObjectId());
    EXPECT_FALSE(ConfirmVisible());
    EXPECT_EQ(views.nav.Description.Get(), views.bar.Buttons.Row(1).Description.Get());
    views.bar.CurrentFocus.Set(0);
    page.HandleAction("VIEW_DISPLAYED", ZUN::GVariant(), CObjectId());
    EXPECT_TRUE(ConfirmVisible());
    EXPECT_EQ(views.nav.Description.Get(), views.bar.Buttons.Row(0).Description.Get());
    // A focus past the bar changes nothing.
    views.bar.CurrentFocus.Set(9);
    page.HandleAction("VIEW_DISPLAYED", ZUN::GVariant(), CObjectId());
    EXPECT_EQ(views.nav.Description.Get(), views.bar.Buttons.Row(0).Description.Get());
    page.HandleAction("BACK", ZUN::GVariant(), CObjectId());
    // Back is passed to the flow under its own name, and it is the one label the whole test
    // produces: the focus events send none.
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"BACK"}));
}

// Cheats 18 to 22 each raise one upgrade of the selected car, 23 sets all of them back to the
// first level. The page registers the numbers when it is made and takes them away when it is
// destroyed, so the inner scope below marks the page's lifetime.
TEST_F(CareerEditCarPage, TheCheatsRaiseTheirUpgradeByItsExactKeyAndGoWithThePage)
{
    {
        CareerEditCarController page(nullptr, nullptr, &flow, &owner);
        // Two of the keys end in a blank. The id is made from the exact text, so trimming a key
        // would name another upgrade.
        const struct {
            int32_t number;
            const char* key;
        } raises[] = {{18, "Suspensions"}, {19, "Brakes"}, {20, "Aerodynamics "}, {21, "Gear Box "}, {22, "Engine"}};
        for (const auto& r : raises) {
            SCOPED_TRACE(r.number);
            // Emptied for each number, so the count of one below proves that a cheat raises its
            // own upgrade and no second one.
            cars.raised.clear();
            page.RunCheat(r.number);
            ASSERT_EQ(cars.raised.size(), 1u);
            EXPECT_EQ(cars.raised[0], CObjectId(r.key).Get64());
            EXPECT_TRUE(cars.raisedFor.EqualsName(kCar));
        }
        // The trailing blank is part of the key.
        page.RunCheat(20);
        EXPECT_NE(cars.raised.back(), CObjectId("Aerodynamics").Get64());
        page.RunCheat(23);
        EXPECT_EQ(cars.reset, (std::vector<uint64_t>{CObjectId(kCar).Get64()}));
        // Unregister returns true only for a number that was registered, which proves the page had
        // registered it. As that also removes it, an empty cheat is put in its place, so the
        // page's end again has something to take away.
        for (int32_t number : CareerEditCarController::kCheatNumbers) {
            EXPECT_TRUE(CheatManager::GetInstance().Unregister(number)) << number;
            CheatManager::GetInstance().Register(CheatAction(number, "", nullptr, nullptr, 0));
        }
    }
    // With the page gone each number must be free. Had the page left them, the empty cheats from
    // the loop above would still be found and Unregister would return true.
    for (int32_t number : CareerEditCarController::kCheatNumbers)
        EXPECT_FALSE(CheatManager::GetInstance().Unregister(number)) << number << " left behind";
}

// The research and development page over the same view.
class CareerRDPage : public CareerEditCarPage {
protected:
    // Returns the word missing for an absent parameter and not a null, so the comparison in the
    // test fails with a readable text.
    std::string Param(const TextLib::TextEntry& text, const char16_t* name)
    {
        const TextLib::TextEntryParam* param = text.FindParam(name);
        return param ? std::string(param->text.begin(), param->text.end()) : "missing";
    }
};

// The collected list is replaced, not added to: the second call leaves two entries and not three,
// although the array still held the brakes from the first. The order is that of the upgrades in
// the database.
TEST_F(CareerRDPage, TheListHoldsOnlyTheCarsCategoriesPackedInDatabaseOrder)
{
    office.states = {{"UPGRADE_ENGINE", {false}}, {"UPGRADE_BRAKES", {true}}, {"Suspensions", {false}}};
    ZUN::CGrowableArray<CObjectId> upgrades;
    CareerRDController::CollectCarUpgrades(upgrades, CObjectId(kCar), office);
    ASSERT_EQ(upgrades.Count(), 1u);
    EXPECT_TRUE(upgrades[0].EqualsName("UPGRADE_BRAKES"));
    office.states = {{"UPGRADE_ENGINE", {true}}, {"UPGRADE_BRAKES", {true}}, {"Suspensions", {false}}};
    CareerRDController::CollectCarUpgrades(upgrades, CObjectId(kCar), office);
    ASSERT_EQ(upgrades.Count(), 2u);
    EXPECT_EQ(upgrades[0].Get64(), DB::GetCareerUpgrade(0)->GetId().Get64());
    EXPECT_EQ(upgrades[1].Get64(), DB::GetCareerUpgrade(1)->GetId().Get64());
    // A car the database does not hold leaves the list as it was.
    office.states = {{"UPGRADE_ENGINE", {false}}, {"UPGRADE_BRAKES", {true}}};
    // For a known car these states would leave one entry. The count stays at two, so the list is
    // not even emptied when the car is missing.
    CareerRDController::CollectCarUpgrades(upgrades, CObjectId("CAREER_CAR_NOT_THERE"), office);
    EXPECT_EQ(upgrades.Count(), 2u);
}

// Button i, entry i of GetUpgrades and the part belong together: the buttons list the offered
// upgrades, and the part shows the one in focus, the first after opening.
TEST_F(CareerRDPage, TheButtonsStandForTheEntriesAndThePartShowsTheFirst)
{
    // The engine out of reach with a level to come, the brakes done at their top level.
    office.states = {{"UPGRADE_ENGINE", {true, false, false, false}}, {"UPGRADE_BRAKES", {true, true, false, false}}, {"Suspensions", {false}}};
    cars.levels = {{"UPGRADE_ENGINE", 1}, {"UPGRADE_BRAKES", 1}};
    cars.fresh = "UPGRADE_BRAKES";
    office.freeSlots = 2;
    CareerRDController page(nullptr, nullptr, &flow, &owner);
    page.OnActivate();
    ASSERT_EQ(views.newBar.Buttons.GetCount(), 2u);
    const DB::CareerUpgrade* engine = DB::FindCareerUpgrade(page.GetUpgrades()[0]);
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->GetId().EqualsName("UPGRADE_ENGINE"));
    // The sample's engine upgrade gives no information: its row is named by its name.
    ASSERT_TRUE(engine->m_Info.Equals(TextLib::TextEntry()));
    EXPECT_EQ(views.newBar.Buttons.Row(0).Text.Get(), engine->m_Name);
    // The engine has a next level it cannot start and so is locked. The brakes cannot start
    // either, but they are done, and a finished upgrade keeps the default state.
    EXPECT_EQ(views.newBar.Buttons.Row(0).State.Get(), CXR_ZOMultiStateObject::kLocked);
    EXPECT_EQ(views.newBar.Buttons.Row(1).State.Get(), CXR_ZOMultiStateObject::kDefault);
    EXPECT_FALSE(views.newBar.Buttons.Row(0).NewObjectVisible.Get());
    EXPECT_TRUE(views.newBar.Buttons.Row(1).NewObjectVisible.Get());
    // The part shows the engine out of reach; the edit-car list is hidden.
    const CareerEditCarDataView::MovDevelopPart& part = views.edit.DevelopPart.GetRecord();
    EXPECT_TRUE(part.Visible.Get());
    EXPECT_TRUE(part.DevelopReq.GetRecord().Visible.Get());
    EXPECT_FALSE(part.DevelopFully.GetRecord().Visible.Get());
    EXPECT_TRUE(part.DevelopReq.GetRecord().Request.Get().HasId(CObjectId("CAREER_EDIT_CARS_UPGRADES_REQ_SKILL")));
    // Both pages write to one view, so this page hides the edit-car rows that SetUp had shown.
    for (size_t i = 0; i < CareerEditCarDataView::kRows; ++i) EXPECT_FALSE(list().DevelopReq.Row(i).Visible.Get());
    EXPECT_TRUE(views.edit.NewComponent.GetRecord().Visible.Get());
    // The number of free slots set above, asked of the office for the garage.
    EXPECT_EQ(Param(views.edit.NewComponent.GetRecord().Text.Get(), u"numslots"), "2");
    // The done brakes: only the fully row, and their new mark is cleared once seen.
    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(1), CObjectId());
    EXPECT_TRUE(part.DevelopFully.GetRecord().Visible.Get());
    EXPECT_FALSE(part.DevelopReq.GetRecord().Visible.Get());
    EXPECT_FALSE(part.Develop.GetRecord().Visible.Get());
    // The mark goes from the button and, through ClearUpgradeMark, from the cars module as well.
    // Were it cleared on the button alone, it would be back at the next opening.
    EXPECT_FALSE(views.newBar.Buttons.Row(1).NewObjectVisible.Get());
    EXPECT_TRUE(cars.fresh.empty());
    EXPECT_EQ(views.newBar.CurrentFocus.Get(), 1);
    // Past the list nothing changes.
    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(2), CObjectId());
    // The list has two entries, so index 2 is the first one past it and the focus stays on 1.
    EXPECT_EQ(views.newBar.CurrentFocus.Get(), 1);
}

// Once the next level can start, the request names its price and duration in place of the skill it
// needs. The engine is at level 1, so both are for level 2.
TEST_F(CareerRDPage, AReadyLevelNamesItsCostAndWeeks)
{
    office.states = {{"UPGRADE_ENGINE", {true, false, false, true}}, {"UPGRADE_BRAKES", {false}}};
    cars.levels = {{"UPGRADE_ENGINE", 1}};
    CareerRDController page(nullptr, nullptr, &flow, &owner);
    page.OnActivate();
    const TextLib::TextEntry& request = views.edit.DevelopPart.GetRecord().DevelopReq.GetRecord().Request.Get();
    EXPECT_TRUE(request.HasId(CObjectId("CAREER_EDIT_CARS_UPGRADES_COST_DURATION")));
    const DB::CareerUpgradeLevel* next =
        DB::FindCareerUpgradeLevelEntry(CObjectId("QEL"), CObjectId("UPGRADE_ENGINE"), 2);
    ASSERT_NE(next, nullptr);
    // Compared with the record and not with a number, so the sample's price may change without
    // breaking the test.
    EXPECT_EQ(Param(request, u"COST"), std::to_string(next->m_iCost));
    EXPECT_EQ(Param(request, u"DURATION"), "6");
    EXPECT_EQ(views.newBar.Buttons.Row(0).State.Get(), CXR_ZOMultiStateObject::kDefault) << "it can start";
    page.HandleAction("VIEW_DISPLAYED", ZUN::GVariant(), CObjectId());
    // Confirm shows here because the level can start and the office has one free slot; the next
    // test takes the slot away.
    EXPECT_TRUE(ConfirmVisible());
}

// The confirm button depends on the free slots, but the choice itself does not: the page checks
// that the level can start and leaves it to the office to take or refuse it.
TEST_F(CareerRDPage, WithEverySlotBusyConfirmHidesButTheStartIsStillAsked)
{
    office.states = {{"UPGRADE_ENGINE", {true, false, false, true}}, {"UPGRADE_BRAKES", {false}}};
    office.freeSlots = 0;
    Tutorial tutorial;
    // The step counts as shown already, so the choice does not make the page wait for the tutorial
    // and the entry is selected again at once.
    tutorial.shown = true;
    owner.RegisterModule(&tutorial);
    CareerRDController page(nullptr, nullptr, &flow, &owner);
    page.OnActivate();
    page.HandleAction("VIEW_DISPLAYED", ZUN::GVariant(), CObjectId());
    EXPECT_FALSE(ConfirmVisible());
    // The office refuses the start (no free slot; the level stays as it was): the page still
    // tells the tutorial of the choice and selects the entry again.
    views.newBar.CurrentFocus.Set(-1);
    // Focus and description are cleared beforehand, so finding them set afterwards shows that the
    // page selected the entry anew.
    views.nav.Description.Set(TextLib::TextEntry());
    page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(0), CObjectId());
    EXPECT_EQ(office.started, (std::vector<std::string>{"GARAGE:engine"}));
    EXPECT_EQ(tutorial.tags, (std::vector<uint64_t>{CObjectId("TUTORIAL_COMPONENT_SELECTED").Get64()}));
    EXPECT_EQ(views.newBar.CurrentFocus.Get(), 0);
    EXPECT_EQ(views.nav.Description.Get(), views.newBar.Buttons.Row(0).Description.Get());
    EXPECT_FALSE(ConfirmVisible());
    // An entry past the list starts nothing; a level that cannot start neither.
    page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(5), CObjectId());
    // Changed while the page is open: the page must ask the office again on the choice and not
    // rely on what it read when it opened.
    office.states["UPGRADE_ENGINE"].startable = false;
    page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(0), CObjectId());
    EXPECT_EQ(office.started.size(), 1u);
}

// After a start the page sends the tutorial its tag. If that moves the tutorial on and the new
// step was not shown yet, the page marks it as shown and waits; TUTORIAL_PROCEED then ends the
// wait and leaves by BACK.
TEST_F(CareerRDPage, AStartTellsTheTutorialWhichMayHoldThePageUntilItProceeds)
{
    Tutorial tutorial;
    owner.RegisterModule(&tutorial);
    office.states = {{"UPGRADE_ENGINE", {true, false, false, true}}, {"UPGRADE_BRAKES", {false}}};
    CareerRDController page(nullptr, nullptr, &flow, &owner);
    page.OnActivate();
    page.HandleAction("TUTORIAL_PROCEED", ZUN::GVariant(), CObjectId());
    // The event counts only while the page waits, so it must not leave the page here.
    EXPECT_TRUE(flow.labels.empty()) << "no hint was shown yet";
    page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(0), CObjectId());
    EXPECT_EQ(tutorial.tags, (std::vector<uint64_t>{CObjectId("TUTORIAL_COMPONENT_SELECTED").Get64()}));
    EXPECT_TRUE(tutorial.shown);
    EXPECT_TRUE(page.IsWaitingForTutorial());
    page.HandleAction("TUTORIAL_PROCEED", ZUN::GVariant(), CObjectId());
    EXPECT_FALSE(page.IsWaitingForTutorial());
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"BACK"}));
    // A step already shown holds nothing.
    page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(0), CObjectId());
    EXPECT_FALSE(page.IsWaitingForTutorial());
    // The tag is sent for the second start too; what changed is that the step is already shown, so
    // there is no wait.
    EXPECT_EQ(tutorial.tags.size(), 2u);
}

// The time since the last move decides, not the time since opening. After 0.6 the move hides the
// part and starts the count anew; another 0.6 makes 1.2 since opening but too little since the
// move, and the further 0.5 brings it to 1.1 and shows the part.
TEST_F(CareerRDPage, AMoveHidesThePartAtOnceAndShowsItASecondLater)
{
    std::vector<std::string> log;
    ActionLogPage movie(CareerRDController::kPage, &log, {"GoToFrameAction"});
    office.states = {{"UPGRADE_ENGINE", {true}}, {"UPGRADE_BRAKES", {true}}};
    CareerRDController page(nullptr, nullptr, &flow, &owner);
    page.RegisterPage(CObjectId(CareerRDController::kPage), &movie);
    page.OnActivate();
    // On opening the info list is shown and the edit-car list put away at once; the part itself
    // waits for the second to pass.
    EXPECT_EQ(log, (std::vector<std::string>{"CareerEditCar:GoToFrameAction(MOV_info_list,1)",
                                             "CareerEditCar:GoToFrameAction(MOV_develop_list,0)"}));
    log.clear();
    page.Update(0.6f);
    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(1), CObjectId());
    EXPECT_EQ(log, (std::vector<std::string>{"CareerEditCar:GoToFrameAction(MOV_development_part,0)"}));
    page.Update(0.6f);
    EXPECT_EQ(log.size(), 1u) << "the reset restarted the second";
    page.Update(0.5f);
    EXPECT_EQ(log.back(), "CareerEditCar:GoToFrameAction(MOV_development_part,1)");
    // The count has ended, so later updates have nothing left to show until the next move.
    EXPECT_FALSE(page.IsPartPending());
}

} // namespace career_edit_car_page_test
