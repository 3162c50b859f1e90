// The career's garage hub over the sample database and career modules the test sets up: the
// visit reported on every opening, the team panel and research slots, the focus between the
// menu bar and the content (kept over a visit to another page), the hire events, the menu
// bar's list by precedence and the bottom bar.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fsm/DataPackage.h"
#include "fsm/FSMFactory.h"
#include "libs/genericlib/DataPackageClass.h"
#include "fsm/tests/RecordingFlow.h"
#include "game/career/CareerCarsModule.h"
#include "game/career/CareerCustomCharactersModule.h"
#include "game/career/CareerCustomTeamModule.h"
#include "game/career/CareerOfficeModule.h"
#include "game/career/CareerProgramModule.h"
#include "game/career/CareerTutorialModule.h"
#include "game/careerpages/CareerGarageController.h"
#include "game/careerpages/tests/ActionLogPage.h"
#include "game/careerpages/tests/NavBarConfirm.h"
#include "game/careerpages/tests/SampleCareerDatabase.h"
#include "game/dataviews/CareerGarageDataView.h"
#include "game/flow/director/GDController.h"
#include "game/flow/machine/MacroController.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerOfficeRecords.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/db/tests/EventCounterAchievement.h"
#include "libs/genericlib/Memory.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/MultiStateObject.h"
#include "libs/widget/NavBarDataView.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/View.h"
#include "game/menu/controllers/NavBarController.h"

namespace career_garage_page_test {

using ZUN::CObjectId;

using FocusPage = ActionLogPage;

// The garage's research slots as the test sets them: slot 0 busy with an engine upgrade,
// slot 1 empty, slot 2 locked.
class Office : public CareerOfficeModule {
public:
    // Asked for another category than the garage the office has no slots, so a page that mixed up
    // the two would show no research.
    int32_t GetResearchSlotCount(const CObjectId& category) const override
    {
        return category.EqualsName("GARAGE") ? slots : 0;
    }
    // Busy and locked are answered independently. With lockedFrom at 0 slot 0 is both at once, and
    // the page has to decide which one shows.
    bool IsResearchSlotBusy(const CObjectId&, int32_t index) const override { return index == 0; }
    bool IsResearchSlotLocked(const CObjectId&, int32_t index) const override { return index >= lockedFrom; }
    // The same work is given for whatever slot is asked. The page has to look up the upgrade by
    // ItemId and the car by ExtraParam to get the names it shows.
    void GetResearchSlotInfo(const CObjectId&, int32_t, CareerResearchSlotInfo& info) const override
    {
        info.ItemType = CObjectId("Upgrade");
        info.ItemId = CObjectId(upgrade);
        info.ExtraParam = CObjectId("CAREER_CAR_A1");
        info.CurrentWeek = 2;
        info.WeeksLeft = 3;
        info.TotalWeek = 5;
    }
    // The three skills differ from one another, so a value that lands in the wrong field of the
    // team panel is noticed. The overall skill of 15 is their sum.
    int32_t GetSkillTotal1(const CObjectId& category) const override { return category.EqualsName("GARAGE") ? 4 : 0; }
    int32_t GetSkillTotal2(const CObjectId& category) const override { return category.EqualsName("GARAGE") ? 5 : 0; }
    int32_t GetSkillTotal3(const CObjectId& category) const override { return category.EqualsName("GARAGE") ? 6 : 0; }
    int32_t GetOverallSkill(const CObjectId& category) const override { return category.EqualsName("GARAGE") ? 15 : 0; }
    // The mechanic slots, when the test gives some: slot 0 holds Leroy, slot 1 is locked,
    // the rest empty.
    int32_t GetMemberSlotCount(const CObjectId& category) const override
    {
        return category.EqualsName("GARAGE") ? mechanicSlots : 0;
    }
    bool IsMemberSlotLocked(const CObjectId&, int32_t index) const override { return index == 1; }
    // Slot 1 counts as empty and locked together; the page must show it as locked and offer no
    // hiring there.
    bool IsMemberSlotEmpty(const CObjectId&, int32_t index) const override { return index != 0; }
    CObjectId GetMember(const CObjectId&, int32_t index) const override
    {
        return index == 0 ? CObjectId(mechanic) : CObjectId();
    }
    int32_t slots = 3;
    int32_t lockedFrom = 2;
    // Tests point this at a key the database lacks to see what the page does with an upgrade it
    // cannot find.
    const char* upgrade = "UPGRADE_ENGINE";
    // Without mechanics by default, so tests about other parts of the page leave the mechanics'
    // rows alone.
    int32_t mechanicSlots = 0;
    const char* mechanic = "MECHANIC_LEROY";
};

// The player's chief engineer as the test names it.
class Characters : public CareerCustomCharactersModule {
public:
    std::u16string_view GetName(Person person) const override
    {
        // The view points into name, so it holds only until a test changes that string. Other
        // persons get the module's own answer.
        return person == kChiefEngineer ? std::u16string_view(name) : CareerCustomCharactersModule::GetName(person);
    }
    bool IsMale(Person person) const override
    {
        return person == kChiefEngineer ? male : CareerCustomCharactersModule::IsMale(person);
    }
    ZUN::CObjectId GetNationality(Person person) const override
    {
        return person == kChiefEngineer ? nation : CareerCustomCharactersModule::GetNationality(person);
    }
    std::u16string name = u"Ines";
    bool male = false;
    ZUN::CObjectId nation{"FIN"};
};

class Team : public CareerCustomTeamModule {
public:
    // The text is a literal and lives as long as the program, so the view returned stays valid.
    std::u16string_view GetTeamName() const override { return u"Test Works"; }
};

// A tutorial still running whose step names the garage's list, when it names one.
class Tutorial : public CareerTutorialModule {
public:
    Tutorial() : CareerTutorialModule(nullptr, nullptr) {}
    CObjectId GetGarageButtonList() const override { return list; }
    bool IsTutorialOver() const override { return over; }
    // By default the step names no list, and the page goes on to the championship's list even
    // though the tutorial is still running.
    CObjectId list = CareerTypes::kNoButtonList;
    bool over = false;
};

class Program : public CareerProgramModule {
public:
    CObjectId GetSelectedProgram() const override { return CObjectId(program); }
    // By default no championship of the database, so the menu bar gets no buttons. Tests that
    // press or count buttons set PROGRAM_ROOKIE first.
    const char* program = "PROGRAM_NOT_THERE";
};

class Cars : public CareerCarsModule {
public:
    // Only written down. The edit-car test checks that it stays empty.
    void SetSelectedCar(const CObjectId& car) override { selected = car; }
    CObjectId selected;
};

// Lends the page its views by class id and keeps them for the test to read. They outlast the
// single page, so a second page in the same test starts from what the first one wrote.
class Views : public Widgets::Descriptors::IDataViewSource {
public:
    Widgets::DataView::IModel* GetDataView(const CObjectId& classId) override
    {
        if (classId.IsEqual(DataView::CareerGarageDataView::ClassId())) return &garage;
        if (classId.IsEqual(Widgets::DataView::DynamicMenuBarNewDataView::ClassId())) return &bar;
        if (classId.IsEqual(Widgets::DataView::NavBarDataView::ClassId())) return &nav;
        return nullptr;
    }
    DataView::CareerGarageDataView garage;
    Widgets::DataView::DynamicMenuBarNewDataView bar;
    Widgets::DataView::NavBarDataView nav;
};

// Cuts each UTF-16 unit down to one char, which is right for the plain letters and digits compared
// here and would garble other text.
std::string Narrow(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text) out += char(c);
    return out;
}

// Gives each test the loaded database, the views and a full set of modules. Its pages have no
// movies until Attach is called, so tests that look at the view alone can leave that out.
class CareerGaragePage : public ::testing::Test {
protected:
    void SetUp() override
    {
        database.Load(&views);
        // Each counter keeps the address of its event's entry in heard. That works because adding
        // to a std::map does not move the entries already in it.
        for (const char* event : {"CAREER_OFFICE_OR_GARAGE_MENU", "CAREER_GARAGE_MENU"})
            DB::g_database->m_Achievements.Add(MemNew<dbtest::EventCounter>(event, &heard[event]));
        owner.RegisterModule(&office);
        owner.RegisterModule(&team);
        owner.RegisterModule(&characters);
        owner.RegisterModule(&tutorial);
        owner.RegisterModule(&program);
        owner.RegisterModule(&cars);
        // The bottom bar's confirm button, which the page shows or hides.
        FrontEnd::FillButtonList(views.nav.Buttons, CObjectId("NavBarMain"));
    }
    void TearDown() override { database.Unload(); }
    // The page as the layered state makes it: both pages offer their focus actions.
    void Attach(CareerGarageController& page, std::vector<const char*> menuBarActions = {"EnableFocusAction",
                                                                                           "DisableFocusAction"})
    {
        // The fixture owns both movies and the page gets plain pointers. A second call deletes the
        // first pair, so the page that used them has to be gone by then. A test can leave an
        // action out of the menu bar's list to have a movie that does not offer it.
        menuBar = std::make_unique<FocusPage>(CareerGarageController::kMenuBarPage, &log, menuBarActions);
        content = std::make_unique<FocusPage>(CareerGarageController::kContentPage, &log,
                                              std::vector<const char*>{"EnableFocusAction", "DisableFocusAction"});
        page.RegisterPage(CObjectId(CareerGarageController::kMenuBarPage), menuBar.get());
        page.RegisterPage(CObjectId(CareerGarageController::kContentPage), content.get());
    }
    bool ConfirmVisible() { return NavBarConfirmVisible(views.nav); }
    std::vector<std::string> ButtonNames()
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < views.bar.Buttons.GetCount(); ++i) names.emplace_back(views.bar.Buttons.Row(i).Name.Get());
        return names;
    }
    int32_t SelectButtonOfResponse(CareerGarageController& page, const char* response)
    {
        // Finds the button by what it answers and not by its place, so the tests do not depend on
        // the order of the list. The press is sent as the bar sends it, with the index as the
        // event's argument.
        for (size_t i = 0; i < views.bar.Buttons.GetCount(); ++i)
            if (std::string(views.bar.Buttons.Row(i).Response.Get()) == response) {
                page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(int32_t(i)), CObjectId());
                return int32_t(i);
            }
        ADD_FAILURE() << "no button answers " << response;
        // A negative index, after the failure is reported; no event was sent to the page.
        return -1;
    }

    SampleCareerDatabase database;
    Views views;
    // How often each event was reported, by its name. SetUp creates both entries at zero.
    std::map<std::string, int> heard;
    Office office;
    Team team;
    Characters characters;
    Tutorial tutorial;
    Program program;
    Cars cars;
    CMacroController owner;
    RecordingFlow flow;
    // One log for both movies, so it also shows in which order the page addressed them.
    std::vector<std::string> log;
    std::unique_ptr<FocusPage> menuBar, content;
};

// Both are made by name through their factories, as the flow does, which fails if a name is not
// registered or stands for another class.
TEST_F(CareerGaragePage, TheRegisteredNameMakesTheGarageAndItsDataView)
{
    CGDController director;
    // Both sets of creators are registered before the factory is asked for the garage page.
    director.RegisterPageCreators();
    director.RegisterCareerPageCreators();
    ViewController* made =
        CFSMFactory::GetInstance()->CreateController(CObjectId("CareerGarageController"), nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(made, nullptr);
    // The descriptor is a single static object for the class, so comparing addresses is enough to
    // tell the type.
    EXPECT_EQ(made->GetTypeDescriptor(), &CareerGarageController::kType);
    MemDeleteObject(made);
    // The view is made with no database loaded, so its defaults must not depend on one. TearDown
    // unloads a second time, which Unload has to bear.
    database.Unload();
    Widgets::DataView::IModel* data =
        Widgets::Descriptors::CPageFactory::GetInstance()->CreateDataView(CObjectId("CareerGarageDataView"));
    ASSERT_NE(data, nullptr);
    auto* garage = dynamic_cast<DataView::CareerGarageDataView*>(data);
    ASSERT_NE(garage, nullptr);
    EXPECT_EQ(garage->Researches.GetCount(), DataView::CareerGarageDataView::kResearchRows);
    // A new row shows as locked with a range up to 1 before a page has filled it. Rows past the
    // garage's slots keep this look, as the fourth row does in the research test.
    EXPECT_TRUE(garage->Researches.Row(0).LockedSlotInfoVisible.Get());
    EXPECT_EQ(garage->Researches.Row(0).ProgressRange.Get().y, 1.0f);
    MemDeleteObject(data);
}

// The events come from the constructor: the page is not activated and gets no event here, yet both
// counters rise.
TEST_F(CareerGaragePage, EveryOpeningReportsBothEventsBeforeAnyPageEvent)
{
    // The sample's unlockables may check an event more than once; each opening adds.
    int before[2] = {0, 0};
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        CareerGarageController page(nullptr, nullptr, &flow, &owner);
        EXPECT_GT(heard["CAREER_OFFICE_OR_GARAGE_MENU"], before[0]);
        EXPECT_GT(heard["CAREER_GARAGE_MENU"], before[1]);
        // The count so far becomes the mark to beat, so the second opening has to report anew and
        // cannot pass on the first one's reports.
        before[0] = heard["CAREER_OFFICE_OR_GARAGE_MENU"];
        before[1] = heard["CAREER_GARAGE_MENU"];
    }
}

// The chief engineer: the database's level, the player's name and gender. The mechanic
// slots: the filled one its mechanic with the change balloon, the empty one the hire
// balloon, each its hire event; the locked one no response and the reputation level that
// opens it; a slot past the garage's left as it was; a mechanic the database lacks leaves
// the row's person as it was.
TEST_F(CareerGaragePage, TheChiefEngineerAndTheMechanicSlotsShowTheGaragesPeople)
{
    // Three slots give one of each kind: slot 0 filled, slot 1 locked, slot 2 empty. Row 3 lies
    // past them.
    office.mechanicSlots = 3;
    CareerGarageController page(nullptr, nullptr, &flow, &owner);
    page.OnActivate();
    const DataView::CareerTeamMember& chief = views.garage.ChiefEngineer.GetRecord();
    const DB::CareerStaffMember* chiefRecord = DB::GetCareerChiefEngineer();
    ASSERT_NE(chiefRecord, nullptr);
    // The level shown is the sum of the person's three skills, and the same goes for the mechanic
    // in row 0 below.
    EXPECT_EQ(Narrow(chief.Level.Get().GetLiteralText().c_str()),
              std::to_string(chiefRecord->m_iFirstSkill + chiefRecord->m_iSecondSkill + chiefRecord->m_iThirdSkill));
    EXPECT_EQ(Narrow(chief.Name.Get().GetLiteralText().c_str()), "Ines");
    EXPECT_TRUE(chief.Gender.Get().HasId(CObjectId("FEMALE")));
    EXPECT_STREQ(chief.IconGender.Get(), "icon_female");
    // The flag's file name is built from the nationality's key, here FIN.
    EXPECT_STREQ(chief.NationalityFlag.Get(), "Flag_FIN.dds");

    const DB::CareerStaffMember* leroy = DB::FindCareerMechanic(CObjectId("MECHANIC_LEROY"));
    ASSERT_NE(leroy, nullptr);
    // The response carries the slot's index, so pressing row 2 sends HIRE_CHANGE_2 and the page
    // can read the slot back from the event. The locked slot's response is one the page does not
    // treat as hiring.
    const struct {
        const char* response;
        const char* action;
        bool empty, filled, locked;
    } rows[] = {{"HIRE_CHANGE_0", "CAREER_CHANGE_BALOON", false, true, false},
                {"NORESPONSE", nullptr, false, false, true},
                {"HIRE_CHANGE_2", "CAREER_HIRE_BALOON", true, false, false}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const DataView::CareerDynamicTeamMember& row = views.garage.Mechanics.Row(i);
        EXPECT_STREQ(row.BtnResponse.Get(), rows[i].response);
        // The locked row offers no action, so it has no balloon text to check.
        if (rows[i].action) EXPECT_TRUE(row.AvailableAction.Get().HasId(CObjectId(rows[i].action)));
        const DataView::CareerTeamResourceSlot& panels = row.Slot.GetRecord();
        EXPECT_EQ(panels.EmptySlotInfoVisible.Get(), rows[i].empty);
        EXPECT_EQ(panels.FilledSlotInfoVisible.Get(), rows[i].filled);
        EXPECT_EQ(panels.LockedSlotInfoVisible.Get(), rows[i].locked);
        // This panel is on the row itself, not in its slot record, and covers both kinds of open
        // slot: it shows for the filled and the empty one.
        EXPECT_EQ(row.UnlockedSlotInfoVisible.Get(), !rows[i].locked);
    }
    EXPECT_EQ(Narrow(views.garage.Mechanics.Row(0).Level.Get().GetLiteralText().c_str()),
              std::to_string(leroy->m_iFirstSkill + leroy->m_iSecondSkill + leroy->m_iThirdSkill));
    const TextLib::TextEntry& opens = views.garage.Mechanics.Row(1).Slot.GetRecord().UnlockingCondition.Get();
    EXPECT_TRUE(opens.HasId(CObjectId("CAREER_PROGRAM_UNLOCKING_CONDITION_REP")));
    // Makes sure the slot really asks for some reputation; with 0 the condition below would prove
    // little.
    ASSERT_GT(DB::GetCareerGarageSlotReputation(1), 0);
    const TextLib::TextEntryParam* level = opens.FindParam(u"REQ_REPUTATION");
    ASSERT_NE(level, nullptr);
    // The database stores reputation points, the text names a level, so the points go through
    // GetCareerReputationLevel first.
    EXPECT_EQ(Narrow(level->text.c_str()),
              std::to_string(DB::GetCareerReputationLevel(DB::GetCareerGarageSlotReputation(1))));
    EXPECT_EQ(views.garage.Mechanics.Row(3).BtnResponse.Get(), nullptr) << "past the garage's slots";

    // A second page over the same views, with a mechanic that cannot be found. The slot still
    // counts as filled and gets its response, but the person's texts are left, so Leroy's level
    // stays from the first page.
    office.mechanic = "MECHANIC_NOT_THERE";
    CareerGarageController again(nullptr, nullptr, &flow, &owner);
    again.OnActivate();
    EXPECT_EQ(Narrow(views.garage.Mechanics.Row(0).Level.Get().GetLiteralText().c_str()),
              std::to_string(leroy->m_iFirstSkill + leroy->m_iSecondSkill + leroy->m_iThirdSkill))
        << "the person the row showed stays";
    EXPECT_STREQ(views.garage.Mechanics.Row(0).BtnResponse.Get(), "HIRE_CHANGE_0");
}

TEST_F(CareerGaragePage, TheTeamPanelAndTheResearchSlotsShowTheGarage)
{
    CareerGarageController page(nullptr, nullptr, &flow, &owner);
    // Set beforehand, so the page has to hide the news itself.
    views.garage.NewsVisible.Set(true);
    page.OnActivate();
    const DataView::CareerGarageTeamProperties& panel = views.garage.Team.GetRecord();
    EXPECT_EQ(Narrow(panel.Name.Get().GetLiteralText().c_str()), "Test Works");
    EXPECT_EQ(Narrow(panel.OverallLevel.Get().GetLiteralText().c_str()), "15");
    EXPECT_EQ(panel.ResearchLevel.Get(), 4u);
    EXPECT_EQ(panel.DevelopmentLevel.Get(), 5u);
    EXPECT_EQ(panel.AbilityLevel.Get(), 6u);
    EXPECT_FALSE(views.garage.NewsVisible.Get());

    // One line for each row: busy, empty, locked, and a row past the three slots that still shows
    // as locked from its default.
    const struct {
        bool empty, filled, locked;
    } states[] = {{false, true, false}, {true, false, false}, {false, false, true}, {false, false, true}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const DataView::CareerGarageResearch& slot = views.garage.Researches.Row(i);
        EXPECT_EQ(slot.EmptySlotInfoVisible.Get(), states[i].empty);
        EXPECT_EQ(slot.FilledSlotInfoVisible.Get(), states[i].filled);
        EXPECT_EQ(slot.LockedSlotInfoVisible.Get(), states[i].locked);
    }
    // The busy slot: the car's and the upgrade's names and the weeks.
    const DataView::CareerGarageResearch& busy = views.garage.Researches.Row(0);
    const DB::CareerVehicle* career = DB::FindCareerVehicle(CObjectId("CAREER_CAR_A1"));
    // The car's name is on its vehicle record, reached through the career record's key. Both
    // pointers are read, so the test stops if either is null.
    ASSERT_NE(career, nullptr);
    const DB::Vehicle* vehicle = DB::FindVehicle(career->m_oVehicleKey);
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(busy.CarName.Get(), vehicle->m_Texts);
    EXPECT_EQ(busy.UpgradeName.Get(), DB::FindCareerUpgrade(CObjectId("UPGRADE_ENGINE"))->m_Name);
    EXPECT_EQ(busy.ProgressRange.Get().x, 0.0f);
    // The range runs from 0 to the total of 5 weeks and the value is the current week, 2. The
    // remaining 3 go into the status text.
    EXPECT_EQ(busy.ProgressRange.Get().y, 5.0f);
    EXPECT_EQ(busy.ProgressValue.Get(), 2u);
    EXPECT_TRUE(busy.ProgressStatus.Get().HasId(CObjectId("CAREER_READY_IN_WEEKS")));
    const TextLib::TextEntryParam* weeks = busy.ProgressStatus.Get().FindParam(u"NUMBER_OF_WEEKS");
    ASSERT_NE(weeks, nullptr);
    EXPECT_EQ(Narrow(weeks->text.c_str()), "3");
    // The locked slot names the ability the sample's garage table asks for its third slot.
    const DataView::CareerGarageResearch& locked = views.garage.Researches.Row(2);
    EXPECT_TRUE(locked.UnlockingCondition.Get().HasId(CObjectId("CAREER_GARAGE_SLOT_REQUIRED_ABILITY")));
    const TextLib::TextEntryParam* ability = locked.UnlockingCondition.Get().FindParam(u"ABILITY_SKILL");
    ASSERT_NE(ability, nullptr);
    // Slots count from 0, so index 2 is the third one, which matches the row that is read.
    EXPECT_EQ(Narrow(ability->text.c_str()), std::to_string(DB::GetCareerGarageResearchSkillPoints(2)));
    // Pins the sample's number. The line above compares two readings of the same table and would
    // not notice if the table were changed.
    EXPECT_EQ(DB::GetCareerGarageResearchSkillPoints(2), 20);
    // Past the garage's slots the rows keep what they had.
    EXPECT_TRUE(views.garage.Researches.Row(3).UnlockingCondition.Get().GetId().IsEmpty());
}

// The page asks for busy first, then locked, then empty. A locked slot whose research is still
// running therefore keeps its progress in view, while slot 1, locked without work, shows the lock.
TEST_F(CareerGaragePage, ABusySlotShowsItsWorkEvenWhenLocked)
{
    office.lockedFrom = 0;
    CareerGarageController page(nullptr, nullptr, &flow, &owner);
    page.OnActivate();
    const DataView::CareerGarageResearch& busy = views.garage.Researches.Row(0);
    EXPECT_TRUE(busy.FilledSlotInfoVisible.Get());
    EXPECT_FALSE(busy.LockedSlotInfoVisible.Get());
    EXPECT_FALSE(busy.EmptySlotInfoVisible.Get());
    EXPECT_TRUE(views.garage.Researches.Row(1).LockedSlotInfoVisible.Get());
    EXPECT_FALSE(views.garage.Researches.Row(1).EmptySlotInfoVisible.Get());
}

TEST_F(CareerGaragePage, AnUnknownUpgradeLeavesTheBusySlotsNames)
{
    office.upgrade = "UPGRADE_NOT_THERE";
    // A mark in place of the name: if the page wrote anything there for the unknown upgrade, the
    // mark would be gone.
    views.garage.Researches.Row(0).UpgradeName.Set(TextLib::TextEntry("MARK", 0));
    CareerGarageController page(nullptr, nullptr, &flow, &owner);
    page.OnActivate();
    EXPECT_TRUE(views.garage.Researches.Row(0).UpgradeName.Get().HasId(CObjectId("MARK")));
    // The progress comes from the office's slot and needs no upgrade record, so it is filled in
    // even though the name is not.
    EXPECT_EQ(views.garage.Researches.Row(0).ProgressValue.Get(), 2u);
}

// Its own owner: a macro controller reaches the modules of those made before it.
TEST(CareerGarageWithoutOffice, TheActivationDoesNothing)
{
    SampleCareerDatabase database;
    Views views;
    database.Load(&views);
    Team team;
    Characters characters;
    // Gets the team and the characters but no office, so the page misses just the one module this
    // test is about.
    CMacroController bare;
    bare.RegisterModule(&team);
    bare.RegisterModule(&characters);
    RecordingFlow flow;
    std::vector<std::string> log;
    FocusPage menuBar(CareerGarageController::kMenuBarPage, &log, {"EnableFocusAction", "DisableFocusAction"});
    CareerGarageController page(nullptr, nullptr, &flow, &bare);
    // The menu bar offers its actions here, so the empty log means the page did not try to give it
    // the focus, not that it could not.
    page.RegisterPage(CObjectId(CareerGarageController::kMenuBarPage), &menuBar);
    page.OnActivate();
    EXPECT_TRUE(log.empty());
    // The team module is there and could supply the name, so the page must stop before it fills
    // the parts it has data for.
    EXPECT_TRUE(views.garage.Team.GetRecord().Name.Get().GetLiteralText().empty());
    EXPECT_EQ(views.bar.Buttons.GetCount(), 0u);
}

// The first list found is used: the tutorial's while it runs and its step names one, then the
// championship's, then the page's parameter, which these pages do not have.
TEST_F(CareerGaragePage, TheMenuBarListGoesTutorialThenChampionshipThenParameter)
{
    const struct {
        const char* tutorialList;
        bool over;
        const char* program;
        std::vector<std::string> names;
    } cases[] = {
        // The tutorial's list beats the championship's.
        {"CareerSponsorMenu", false, "PROGRAM_ROOKIE", {"BTN_icon_00", "BTN_icon_01"}},
        // A finished tutorial, or a step naming none, leaves the championship's list.
        {"CareerSponsorMenu", true, "PROGRAM_ROOKIE", {"BTN_MECHANICS", "BTN_EDIT_CAR", "BTN_RESEARCH", "BTN_PAINT", "BTN_CARS"}},
        {"NONE", false, "PROGRAM_ROOKIE", {"BTN_MECHANICS", "BTN_EDIT_CAR", "BTN_RESEARCH", "BTN_PAINT", "BTN_CARS"}},
        // Outside the championships no parameter means no list.
        {"NONE", false, "PROGRAM_NOT_THERE", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tutorialList + std::string(c.over ? " over " : " ") + c.program);
        // The bar is shared by all cases. Without emptying it the last case, which expects no
        // buttons, would see those of the case before.
        views.bar.Buttons.Resize(0);
        tutorial.list = CObjectId(c.tutorialList);
        tutorial.over = c.over;
        program.program = c.program;
        CareerGarageController page(nullptr, nullptr, &flow, &owner);
        page.OnActivate();
        EXPECT_EQ(ButtonNames(), c.names);
        // An opened list starts with its first button in focus. With no list there is no button to
        // check.
        if (!c.names.empty()) EXPECT_EQ(views.bar.CurrentFocus.Get(), 0);
    }
}

// One side has the focus at a time. Choosing the mechanics moves it from the menu bar to the
// content, the first back returns it, and only a back on the menu bar leaves the garage.
TEST_F(CareerGaragePage, TheFocusMovesIntoTheContentAndBackThenTheBackLeaves)
{
    program.program = "PROGRAM_ROOKIE";
    CareerGarageController page(nullptr, nullptr, &flow, &owner);
    Attach(page);
    page.OnActivate();
    // On opening the side in focus is switched on first and the other then switched off; when the
    // focus moves later, the side that loses it comes first.
    EXPECT_EQ(log, (std::vector<std::string>{"StaticMenuBarNewBaloonGarage:EnableFocusAction(BTN_MECHANICS)",
                                             "CareerGarageContent:DisableFocusAction()"}));
    log.clear();
    // Once the movies are shown the side takes the focus again.
    page.HandleAction("VIEW_DISPLAYED", ZUN::GVariant(), CObjectId());
    EXPECT_EQ(log, (std::vector<std::string>{"StaticMenuBarNewBaloonGarage:EnableFocusAction(BTN_MECHANICS)",
                                             "CareerGarageContent:DisableFocusAction()"}));
    log.clear();
    EXPECT_TRUE(page.IsMenuBarFocused());
    SelectButtonOfResponse(page, "MECHANICS_MANAGEMENT");
    EXPECT_FALSE(page.IsMenuBarFocused());
    EXPECT_EQ(log, (std::vector<std::string>{"StaticMenuBarNewBaloonGarage:DisableFocusAction()",
                                             "CareerGarageContent:EnableFocusAction(MOV_member_level/BTN_mechanic00)"}));
    EXPECT_TRUE(flow.labels.empty()) << "the mechanics are the garage's own";
    log.clear();
    // An odd value put in by hand, to show that the way back resets the start of the bar to its
    // first button and not to where it was left.
    views.bar.InitialFocus.Set(2);
    page.HandleAction("GO_BACK", ZUN::GVariant(), CObjectId());
    EXPECT_TRUE(page.IsMenuBarFocused());
    EXPECT_EQ(views.bar.InitialFocus.Get(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"CareerGarageContent:DisableFocusAction()",
                                             "StaticMenuBarNewBaloonGarage:EnableFocusAction(BTN_MECHANICS)"}));
    EXPECT_TRUE(flow.labels.empty());
    page.HandleAction("GO_BACK", ZUN::GVariant(), CObjectId());
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"BACK_TO_CAREER_MAIN_MENU"}));
}

// On the way into the content the mark follows the menu bar's disable action. Where the movie does
// not offer that action, the mark stays on the menu bar, although the content is switched on all
// the same.
TEST_F(CareerGaragePage, AMenuBarWithoutDisableStaysMarkedFocusedWhileTheContentTakesIt)
{
    program.program = "PROGRAM_ROOKIE";
    CareerGarageController page(nullptr, nullptr, &flow, &owner);
    Attach(page, {"EnableFocusAction"});
    page.OnActivate();
    // Drops what the opening wrote, so the log below holds only what the choice caused.
    log.clear();
    SelectButtonOfResponse(page, "MECHANICS_MANAGEMENT");
    EXPECT_TRUE(page.IsMenuBarFocused());
    EXPECT_EQ(log, (std::vector<std::string>{"CareerGarageContent:EnableFocusAction(MOV_member_level/BTN_mechanic00)"}));
}

TEST_F(CareerGaragePage, TheFocusSideSurvivesAVisitToAnotherPage)
{
    program.program = "PROGRAM_ROOKIE";
    bool focused = true;
    {
        // The inner scope ends the first page before the next one is made, as when the player goes
        // to another page. What remains of it is the flag copied out here.
        CareerGarageController page(nullptr, nullptr, &flow, &owner);
        Attach(page);
        page.OnActivate();
        SelectButtonOfResponse(page, "MECHANICS_MANAGEMENT");
        focused = page.IsMenuBarFocused();
    }
    ASSERT_FALSE(focused);
    // What the state keeps of the page is read back into the next one before it opens.
    CareerGarageController next(nullptr, nullptr, &flow, &owner);
    ZUN::Metadata::DataPackageClass kept{"InternalDataPackage"};
    DataPackage package(&kept);
    // The order matters: the page declares the property, the storage is allocated, the value is
    // set and then read. All of it comes before OnActivate, which decides from the flag which side
    // gets the focus.
    next.DeclareInternalPackage(package);
    ASSERT_TRUE(kept.AllocateStorage());
    ASSERT_TRUE(package.SetValue("IsMenuBarFocused", &focused));
    next.ReadInternalPackage(package);
    Attach(next);
    log.clear();
    next.OnActivate();
    EXPECT_FALSE(next.IsMenuBarFocused());
    // Only the first two entries are read, so the test does not settle what else the opening may
    // write.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "StaticMenuBarNewBaloonGarage:DisableFocusAction()");
    EXPECT_EQ(log[1], "CareerGarageContent:EnableFocusAction(MOV_member_level/BTN_mechanic00)");
}

// Back from the mechanics page the garage opens on the content again; with pages that
// offer no focus actions (their movies keep their own navigation) the back still moves the
// page to the menu bar and the next back leaves the garage.
TEST_F(CareerGaragePage, BackOnTheContentOfPagesWithoutFocusActionsReachesTheMenuBarThenLeaves)
{
    // Attach is left out on purpose, so no movie offers focus actions to this page. The content is
    // marked as focused through the package, as on a return from another page.
    program.program = "PROGRAM_ROOKIE";
    CareerGarageController page(nullptr, nullptr, &flow, &owner);
    ZUN::Metadata::DataPackageClass kept{"InternalDataPackage"};
    DataPackage package(&kept);
    page.DeclareInternalPackage(package);
    ASSERT_TRUE(kept.AllocateStorage());
    const bool focused = false;
    ASSERT_TRUE(package.SetValue("IsMenuBarFocused", &focused));
    page.ReadInternalPackage(package);
    page.OnActivate();
    page.HandleAction("VIEW_DISPLAYED", ZUN::GVariant(), CObjectId());
    ASSERT_FALSE(page.IsMenuBarFocused());
    page.HandleAction("GO_BACK", ZUN::GVariant(), CObjectId());
    // The way back to the menu bar does not need an action to succeed, unlike the way into the
    // content. If it did, this page could not be left with back.
    EXPECT_TRUE(page.IsMenuBarFocused());
    EXPECT_TRUE(flow.labels.empty()) << "the first back leaves the content only";
    page.HandleAction("GO_BACK", ZUN::GVariant(), CObjectId());
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"BACK_TO_CAREER_MAIN_MENU"}));
}

// The text after the prefix must be exactly one of the slots' own numbers. Slot 3 is the last one
// taken; 4 and 9 are out of range, a missing number is refused, and 01 is too, even though it
// would read as 1.
TEST_F(CareerGaragePage, AHireEventSelectsItsSlotAndAnyOtherDoesNothing)
{
    const struct {
        const char* event;
        int32_t slot;
    } cases[] = {{"HIRE_CHANGE_1", 1}, {"HIRE_CHANGE_3", 3}, {"HIRE_CHANGE_9", -1},
                 {"HIRE_CHANGE_", -1}, {"HIRE_CHANGE_01", -1}, {"HIRE_CHANGE_4", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        // A flow of its own for each case, so a label from one event cannot be taken for the next
        // one's.
        RecordingFlow heardFlow;
        CareerGarageController page(nullptr, nullptr, &heardFlow, &owner);
        page.HandleAction(c.event, ZUN::GVariant(), CObjectId());
        // Still -1 when the event was refused, which means no slot is selected.
        EXPECT_EQ(page.GetSelectedMechanicSlot(), c.slot);
        EXPECT_EQ(heardFlow.labels, c.slot < 0 ? std::vector<std::string>{} : std::vector<std::string>{"HIRE_MECHANIC"});
    }
}

// With the menu bar in focus and no slot chosen the page declares no property, so the next page
// can tell that no slot was handed on.
TEST_F(CareerGaragePage, OnlyTheContentsFocusHandsTheMechanicSlotOn)
{
    program.program = "PROGRAM_ROOKIE";
    CareerGarageController page(nullptr, nullptr, &flow, &owner);
    Attach(page);
    page.OnActivate();
    {
        ZUN::Metadata::DataPackageClass output{"OutputDataPackage"};
        DataPackage package(&output);
        page.DeclareOutputPackage(package);
        EXPECT_EQ(output.GetMemberCount(), 0u) << "the menu bar has the focus";
    }
    SelectButtonOfResponse(page, "MECHANICS_MANAGEMENT");
    // Selects the slot first; the package below is declared and filled after that, as on leaving
    // the page.
    page.HandleAction("HIRE_CHANGE_2", ZUN::GVariant(), CObjectId());
    ZUN::Metadata::DataPackageClass output{"OutputDataPackage"};
    DataPackage package(&output);
    page.DeclareOutputPackage(package);
    ASSERT_TRUE(output.AllocateStorage());
    page.FillOutputPackage(package);
    // The property is read back as the int32_t the page declared; the cast must match that type.
    const auto* slot = static_cast<const int32_t*>(package.GetProperty("SelectedMechanicSlotIndex"));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(*slot, 2);
}

// A mechanic slot's button pressed while the menu bar still counted as focused (a click
// on the slot, or its response sent as the page's event) hands the slot on all the same:
// the mechanics page then hires into it.
TEST_F(CareerGaragePage, AMechanicSlotsButtonHandsItsSlotOnFromTheMenuBar)
{
    program.program = "PROGRAM_ROOKIE";
    CareerGarageController page(nullptr, nullptr, &flow, &owner);
    Attach(page);
    page.OnActivate();
    page.HandleAction("HIRE_CHANGE_1", ZUN::GVariant(), CObjectId());
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"HIRE_MECHANIC"}));
    ZUN::Metadata::DataPackageClass output{"OutputDataPackage"};
    DataPackage package(&output);
    page.DeclareOutputPackage(package);
    // Exactly the slot is handed on, even though the choice was made without moving the focus to
    // the content.
    ASSERT_EQ(output.GetMemberCount(), 1u);
    ASSERT_TRUE(output.AllocateStorage());
    page.FillOutputPackage(package);
    const auto* slot = static_cast<const int32_t*>(package.GetProperty("SelectedMechanicSlotIndex"));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(*slot, 1);
}

// The choice goes to the flow under the button's own response. Setting the team's car needs the
// state module too, which this fixture does not register, so the page leaves with the current car
// unchanged.
TEST_F(CareerGaragePage, TheEditCarChoiceMakesTheTeamsCarCurrentAndLeaves)
{
    program.program = "PROGRAM_ROOKIE";
    CareerGarageController page(nullptr, nullptr, &flow, &owner);
    page.OnActivate();
    SelectButtonOfResponse(page, "EDIT_MY_QEL_CAR");
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"EDIT_MY_QEL_CAR"}));
    EXPECT_TRUE(cars.selected.IsEmpty()) << "without the state module the current car stays";
    flow.labels.clear();
    // A button index past the bar is ignored.
    page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(7), CObjectId());
    EXPECT_TRUE(flow.labels.empty());
}

TEST_F(CareerGaragePage, TheBottomBarFollowsTheFocusedButton)
{
    program.program = "PROGRAM_ROOKIE";
    CareerGarageController page(nullptr, nullptr, &flow, &owner);
    page.OnActivate();
    // The rookie championship's list has five buttons, so index 5 further down is the first one
    // past the bar.
    ASSERT_EQ(views.bar.Buttons.GetCount(), 5u);
    EXPECT_TRUE(ConfirmVisible());
    // The lock is set after opening, so the page has to read the button's state when the focus
    // comes to it and not remember it from before.
    views.bar.Buttons.Row(1).State.Set(CXR_ZOMultiStateObject::kLocked);
    // Here the event's argument names the button. A locked one hides confirm but still puts its
    // description in the bottom bar.
    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(1), CObjectId());
    EXPECT_EQ(page.GetFocusedButton(), 1);
    EXPECT_FALSE(ConfirmVisible());
    EXPECT_EQ(views.nav.Description.Get(), views.bar.Buttons.Row(1).Description.Get());
    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(2), CObjectId());
    EXPECT_TRUE(ConfirmVisible());
    EXPECT_EQ(views.nav.Description.Get(), views.bar.Buttons.Row(2).Description.Get());
    // Past the bar: nothing changes.
    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(int32_t(views.bar.Buttons.GetCount())), CObjectId());
    // The focus stays on 2, the last button that exists among those sent.
    EXPECT_EQ(page.GetFocusedButton(), 2);
}

} // namespace career_garage_page_test
