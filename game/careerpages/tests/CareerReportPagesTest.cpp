// The career's report pages over the sample database: the garage's finished upgrades with
// their cars and levels, the office's contracts, four lines at most, the empty lines, the
// completion events the achievements hear, and the pages' creators.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fsm/FSMFactory.h"
#include "fsm/FSMTransitionHandler.h"
#include "game/career/CareerCarsModule.h"
#include "game/career/CareerOfficeModule.h"
#include "game/careerpages/CareerReportPRController.h"
#include "game/careerpages/CareerReportRDController.h"
#include "game/dataviews/CareerReportDataView.h"
#include "game/flow/director/GDController.h"
#include "game/flow/machine/MacroController.h"
#include "game/gamedata/career/CareerResearchContainer.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerOfficeRecords.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/db/progression/Unlockable.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/db/tests/EventCounterAchievement.h"
#include "libs/genericlib/Memory.h"
#include "libs/widget/PageFactory.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace career_report_pages_test {

using ZUN::CObjectId;

using dbtest::EventCounter;

// The office's finished work as the test sets it.
class Office : public CareerOfficeModule {
public:
    // The pointer leads to the live list, so a later Add or Clear is seen at a page's next
    // activation without registering the module again. Another department gets null, not an empty
    // list, and a page has to cope with both.
    const ZUN::CGrowableArray<GameData::CareerResearchInfo>* GetLatestResearchedItems(const CObjectId& category) const override
    {
        return category.EqualsName(department) ? &done : nullptr;
    }
    // The count must agree with the list above: 0 wherever the list is null, otherwise the number
    // of entries added so far.
    int32_t GetLatestResearchedCount(const CObjectId& category) const override
    {
        return category.EqualsName(department) ? int32_t(done.Count()) : 0;
    }
    // Entries keep the order of the calls, and the tests rely on it: the index of an entry is the
    // report line it belongs to. Without a car the extra parameter is a default-constructed id.
    void Add(const char* kind, const char* item, const char* car = "")
    {
        GameData::CareerResearchInfo info;
        info.ResearchedItemType = CObjectId(kind);
        info.ResearchedItemId = CObjectId(item);
        info.ExtraParam = *car ? CObjectId(car) : CObjectId();
        done.PushBack(info);
    }
    // Only one department has finished work at a time. Tests of the public relations page switch
    // this to "OFFICE" before they activate it.
    const char* department = "GARAGE";
    ZUN::CGrowableArray<GameData::CareerResearchInfo> done;
};

// Every car's upgrades stand at level 3, but the career's own A1's (the career keeps its
// cars' upgrades under their shop records) at 2.
class Cars : public CareerCarsModule {
public:
    // The upgrade id is ignored and the level depends on the car alone. A car the database lacks
    // would also get 3 here, so a 0 in the report can't come from this module.
    int32_t GetUpgradeLevel(const CObjectId& car, const CObjectId&) const override
    {
        return car.IsEqual(CObjectId("CAREER_CAR_A1")) ? 2 : 3;
    }
};

// Gives the pages the fixture's own report view, so a test can read what a page wrote. A request
// for another view gets null.
class Views : public Widgets::Descriptors::IDataViewSource {
public:
    Widgets::DataView::IModel* GetDataView(const CObjectId& classId) override
    {
        return classId.IsEqual(DataView::CareerReportDataView::ClassId()) ? report : nullptr;
    }
    // Not owned: it points at the fixture's report from SetUp on.
    Widgets::DataView::IModel* report = nullptr;
};

// The install root is set to "/", so file paths are given relative to it: "/data/sample" becomes
// "data/sample/". Dropping the first character supposes an absolute path with a single leading
// slash.
inline std::string FromRoot(const std::filesystem::path& path)
{
    return std::filesystem::weakly_canonical(path).string().substr(1) + "/";
}

// The owner is declared after the modules and is therefore destroyed before them, so it does not
// outlive the objects registered with it. Keep that order when adding a module.
class CareerReportPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The XML manager is shared by the whole process, so its options are kept here for
        // TearDown to put back. The parse option is added to them, not set in their place.
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_AbsXmlMng::kOptionParseXml);
        // The root must be set before the database is loaded, because the paths below have lost
        // their leading slash.
        ZUN::SetInstallRoot("/");
        const std::string files = FromRoot(QEL_SAMPLE_FILES);
        DB::Database* db = DB::LoadGameDatabase((files + "Data/DB/").c_str(), files.c_str());
        ASSERT_NE(db, nullptr);
        // Each counter gets the address of its own map entry. Entries of a std::map do not move
        // when others are inserted, so the addresses stay valid, and operator[] starts each count
        // at 0.
        for (const char* event : {"CAREER_GARAGE_RESEARCH_COMPLETED", "CAREER_OFFICE_RESEARCH_COMPLETED",
                                  "CAREER_SPONSOR_14_RESEARCHED"})
            db->m_Achievements.Add(MemNew<EventCounter>(event, &heard[event]));
        Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(&views);
        views.report = &report;
        owner.RegisterModule(&office);
        owner.RegisterModule(&cars);
    }
    void TearDown() override
    {
        // The factory is shared and outlives the fixture, so the pointer to the fixture's views
        // has to be withdrawn before they are destroyed.
        Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(nullptr);
        DB::DestroyDatabase();
        GetXmlManager()->SetOptions(m_options);
    }
    // Every line filled with a marker first, so that a line left alone shows.
    void Mark()
    {
        // The car names in NewItemsT are not marked, so checks on that column start from the
        // view's initial text.
        for (size_t i = 0; i < DataView::CareerReportDataView::kLines; ++i) {
            report.NewItems[i].Set(TextLib::TextEntry("MARK", 0));
            report.NewItemsIcons[i].Set("mark.dds");
            report.ShowItems[i].Set(true);
        }
    }
    // An emptied line differs from a skipped one: the page has written the empty text and icon and
    // hidden the line, whereas a skipped line still holds the marker.
    void ExpectEmpty(size_t line)
    {
        SCOPED_TRACE(line);
        EXPECT_TRUE(report.NewItems[line].Get().HasId(CObjectId("EMPTY_STRING")));
        EXPECT_STREQ(report.NewItemsIcons[line].Get(), "");
        EXPECT_FALSE(report.ShowItems[line].Get());
    }

    uint32_t m_options = 0;
    std::map<std::string, int> heard;
    DataView::CareerReportDataView report;
    Views views;
    Office office;
    Cars cars;
    CMacroController owner;
};

// Five entries meet four lines: 0 is a known upgrade and car, 1 a contract, 2 an unknown upgrade,
// 3 a known upgrade for an unknown car, and 4 is one too many.
TEST_F(CareerReportPages, TheResearchReportListsTheFirstFourUpgradesWithTheirCarsAndLevels)
{
    office.Add("Upgrade", "UPGRADE_ENGINE", "CAR_ARDENA_A1");
    office.Add("Sponsor", "SPONSOR_FUEL");
    office.Add("Upgrade", "UPGRADE_MISSING", "CAR_ARDENA_A1");
    office.Add("Upgrade", "UPGRADE_BRAKES", "CAR_NOT_THERE");
    office.Add("Upgrade", "UPGRADE_ENGINE", "CAR_ARDENA_A1");
    Mark();
    CareerReportRDController page(nullptr, nullptr, nullptr, &owner);
    page.OnActivate();

    EXPECT_TRUE(report.ShowMech.Get());
    // Only a positive count is asked for, so the test does not fix how often the event is sent
    // during one showing.
    EXPECT_GT(heard["CAREER_GARAGE_RESEARCH_COMPLETED"], 0);
    const TextLib::TextEntry& first = report.NewItems[0].Get();
    EXPECT_TRUE(first.HasId(CObjectId("CAREER_MECHANIC_PART")));
    EXPECT_STREQ(report.NewItemsIcons[0].Get(), "Engine.dds");
    EXPECT_TRUE(report.ShowItems[0].Get());
    EXPECT_FALSE(report.NewItemsT[0].Get().HasId(CObjectId())) << "the car's name";
    // A contract and an upgrade the database lacks leave their lines as they were.
    for (size_t line : {size_t(1), size_t(2)}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(report.NewItems[line].Get().HasId(CObjectId("MARK")));
        EXPECT_STREQ(report.NewItemsIcons[line].Get(), "mark.dds");
    }
    // A car the database lacks: the upgrade shows, at level 0, without a car name.
    EXPECT_TRUE(report.NewItems[3].Get().HasId(CObjectId("CAREER_MECHANIC_PART")));
    EXPECT_STREQ(report.NewItemsIcons[3].Get(), "Brakes.dds");
    EXPECT_EQ(report.NewItems.GetCount(), 4u) << "the fifth is not listed";

    // The level is the car's upgrade level; a missing car's is 0.
    TextLib::TextEntry level3("CAREER_MECHANIC_PART", 0), level0("CAREER_MECHANIC_PART", 0);
    const DB::CareerUpgrade* engine = DB::FindCareerUpgrade(CObjectId("UPGRADE_ENGINE"));
    const DB::CareerUpgrade* brakes = DB::FindCareerUpgrade(CObjectId("UPGRADE_BRAKES"));
    ASSERT_NE(engine, nullptr);
    ASSERT_NE(brakes, nullptr);
    // The expected texts are built with the entry's own setters, so the comparison does not depend
    // on how a number is turned into text.
    level3.SetParamEntry(u"TYPE", engine->m_Name);
    level3.SetParamUInt(u"LEVEL", 3);
    level0.SetParamEntry(u"TYPE", brakes->m_Name);
    level0.SetParamUInt(u"LEVEL", 0);
    for (const auto& [shown, expected] : {std::pair{&first, &level3}, std::pair{&report.NewItems[3].Get(), &level0}}) {
        ASSERT_NE(shown->FindParam(u"TYPE"), nullptr);
        ASSERT_NE(shown->FindParam(u"LEVEL"), nullptr);
        EXPECT_TRUE(*shown->FindParam(u"TYPE") == *expected->FindParam(u"TYPE"));
        EXPECT_TRUE(*shown->FindParam(u"LEVEL") == *expected->FindParam(u"LEVEL"));
    }
}

// What the garage researches is for a car of the career's shop: the report names that car's
// vehicle and the level the career's car now has.
TEST_F(CareerReportPages, AResearchForACareerCarNamesItsVehicleAndItsLevel)
{
    // The car here is a shop key, not a vehicle key. Cars gives 2 for this key only, so a page
    // that turned it into the vehicle's key before asking for the level would show 3.
    office.Add("Upgrade", "Suspensions", "CAREER_CAR_A1");
    CareerReportRDController page(nullptr, nullptr, nullptr, &owner);
    page.OnActivate();
    const DB::CareerVehicle* careerCar = DB::FindCareerVehicle(CObjectId("CAREER_CAR_A1"));
    ASSERT_NE(careerCar, nullptr);
    // The name takes two lookups: the shop record first, then the vehicle its key refers to.
    const DB::Vehicle* vehicle = DB::FindVehicle(careerCar->m_oVehicleKey);
    ASSERT_NE(vehicle, nullptr);
    EXPECT_TRUE(report.NewItemsT[0].Get().Equals(vehicle->m_Texts)) << "the car's vehicle's name";
    const TextLib::TextEntryParam* level = report.NewItems[0].Get().FindParam(u"LEVEL");
    ASSERT_NE(level, nullptr);
    // The text is narrowed character by character, which is enough for digits.
    EXPECT_EQ(std::string(level->text.begin(), level->text.end()), "2") << "the career car's level";
    EXPECT_STREQ(report.NewItemsIcons[0].Get(), "Suspensions.dds");
    EXPECT_TRUE(report.ShowItems[0].Get());
}

TEST_F(CareerReportPages, ThePublicRelationsReportListsContractsAndAnEmptyReportHearsNothing)
{
    office.department = "OFFICE";
    office.Add("Sponsor", "SPONSOR_FUEL");
    office.Add("Event", "EVENT_QEL_CHAMP");
    Mark();
    // Set to true first, so that the false below proves the page wrote it.
    report.ShowMech.Set(true);
    CareerReportPRController page(nullptr, nullptr, nullptr, &owner);
    page.OnActivate();
    EXPECT_FALSE(report.ShowMech.Get());
    EXPECT_GT(heard["CAREER_OFFICE_RESEARCH_COMPLETED"], 0);
    // The general office event is sent for this list, but the sponsor's own event needs that very
    // sponsor among the entries.
    EXPECT_EQ(heard["CAREER_SPONSOR_14_RESEARCHED"], 0) << "another sponsor";
    const DB::CareerSponsor* fuel = DB::FindCareerSponsor(CObjectId("SPONSOR_FUEL"));
    const DB::CareerEvent* champ = DB::FindCareerEvent(CObjectId("EVENT_QEL_CHAMP"));
    ASSERT_NE(fuel, nullptr);
    ASSERT_NE(champ, nullptr);
    EXPECT_TRUE(report.NewItems[0].Get().Equals(fuel->m_Name));
    EXPECT_STREQ(report.NewItemsIcons[0].Get(), "FuelBig.dds") << "the sponsor's picture";
    EXPECT_TRUE(report.NewItems[1].Get().Equals(champ->m_Name));
    EXPECT_STREQ(report.NewItemsIcons[1].Get(), champ->m_szPicture.c_str());
    EXPECT_TRUE(report.ShowItems[1].Get());
    ExpectEmpty(2);
    ExpectEmpty(3);

    // Nothing finished: four empty lines and no event, on either page.
    office.done.Clear();
    // The first half has already raised this count, so it is compared with its value here and not
    // with 0. The two pages also meet different kinds of nothing: the office page gets an empty
    // list, the research page a null one, as the department is still "OFFICE".
    const int officeHeard = heard["CAREER_OFFICE_RESEARCH_COMPLETED"];
    Mark();
    page.OnActivate();
    CareerReportRDController research(nullptr, nullptr, nullptr, &owner);
    research.OnActivate();
    for (size_t line = 0; line < DataView::CareerReportDataView::kLines; ++line) ExpectEmpty(line);
    EXPECT_EQ(heard["CAREER_OFFICE_RESEARCH_COMPLETED"], officeHeard);
    EXPECT_EQ(heard["CAREER_GARAGE_RESEARCH_COMPLETED"], 0);
}

// The sample's watched sponsor: its contract is reported each time the report shows it.
TEST_F(CareerReportPages, TheWatchedSponsorOfTheSampleIsHeardEachTimeItsContractIsShown)
{
    // Checked first, because without this record the event could never be heard and the test would
    // fail for the wrong reason.
    const DB::CareerSponsor* watched = DB::FindCareerSponsor(CObjectId("Sponsor_14"));
    ASSERT_NE(watched, nullptr) << "the sample has the sponsor";
    office.department = "OFFICE";
    office.Add("Sponsor", "SPONSOR_FUEL");
    office.Add("Sponsor", "Sponsor_14");
    CareerReportPRController page(nullptr, nullptr, nullptr, &owner);
    // Holds how often one showing sends the event. If the first showing sends it once, the second
    // must bring the total to 2; if twice, to 4.
    int once = 0;
    for (int shown = 1; shown <= 2; ++shown) {
        SCOPED_TRACE(shown);
        Mark();
        page.OnActivate();
        if (shown == 1) once = heard["CAREER_SPONSOR_14_RESEARCHED"];
        EXPECT_GT(once, 0);
        EXPECT_EQ(heard["CAREER_SPONSOR_14_RESEARCHED"], shown * once);
        EXPECT_TRUE(report.NewItems[1].Get().Equals(watched->m_Name));
        EXPECT_STREQ(report.NewItemsIcons[1].Get(), "Sponsor14Big.dds");
        EXPECT_TRUE(report.ShowItems[1].Get());
    }
    // Once the list no longer holds it, it is not heard again.
    office.done.Clear();
    office.Add("Sponsor", "SPONSOR_FUEL");
    page.OnActivate();
    // The list still holds a contract, so the page does its normal work, and the total stays at
    // that of the two showings.
    EXPECT_EQ(heard["CAREER_SPONSOR_14_RESEARCHED"], 2 * once);
}

TEST_F(CareerReportPages, WithoutTheOfficeThePageStopsAfterTheMechanicColumn)
{
    Mark();
    // With no owner the page can reach neither the office nor the cars. It still finds the report
    // view, which comes from the page factory.
    CareerReportRDController page(nullptr, nullptr, nullptr, nullptr);
    page.OnActivate();
    EXPECT_TRUE(report.ShowMech.Get());
    EXPECT_TRUE(report.NewItems[0].Get().HasId(CObjectId("MARK"))) << "nothing else written";
    // "CONFIRM" without a page to play changes nothing; the creators are filed by class name.
    page.HandleAction("CONFIRM", ZUN::GVariant(), CObjectId());
    // A factory of the test's own, filled by RegisterPages alone, so the result does not depend on
    // what the shared factory holds.
    CFSMFactory factory;
    CareerReportController::RegisterPages(factory);
    for (const char* name : {"CareerReportRDController", "CareerReportPRController"}) {
        SCOPED_TRACE(name);
        ViewController* made = factory.CreateController(CObjectId(name), nullptr, nullptr, nullptr, &owner);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->GetTypeDescriptor()->GetId().EqualsName(name));
        // The caller owns a page the factory makes and has to delete it.
        MemDeleteObject(made);
    }
}

// The confirm of either page tells the flow "CONFIRM" once, whatever page it has; any other
// event tells it nothing.
TEST(CareerReportConfirm, OnlyTheConfirmLeadsTheFlowOn)
{
    // Records the labels in the order they are fired. A null label is kept as an empty string, so
    // even that would show up as a call.
    class Labels : public IFSMTransitionHandler {
    public:
        int32_t FireLabel(const char* label) override
        {
            fired.push_back(label ? label : "");
            return 1;
        }
        void ExitDialogState(const char*) override {}
        std::vector<std::string> fired;
    };
    struct Case {
        const char* event;
        std::vector<std::string> fired;
    };
    // The name must match as a whole: "CONFIRM_SKIP" begins with "CONFIRM" and still fires
    // nothing.
    const Case cases[] = {{"CONFIRM", {"CONFIRM"}}, {"BACK", {}}, {"CONFIRM_SKIP", {}}, {"", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        Labels rd;
        Labels pr;
        // Each page has its own recorder, so a label from one can't hide silence from the other.
        // Neither has an owner or is activated: confirming needs only the transition handler.
        CareerReportRDController research(nullptr, nullptr, &rd, nullptr);
        CareerReportPRController office(nullptr, nullptr, &pr, nullptr);
        research.HandleAction(c.event, ZUN::GVariant(), CObjectId());
        office.HandleAction(c.event, ZUN::GVariant(), CObjectId());
        EXPECT_EQ(rd.fired, c.fired);
        EXPECT_EQ(pr.fired, c.fired);
    }
    Labels none;
    CareerReportPRController office(nullptr, nullptr, &none, nullptr);
    // A null event name must be accepted and match nothing.
    office.HandleAction(nullptr, ZUN::GVariant(), CObjectId());
    EXPECT_TRUE(none.fired.empty()) << "no name, nothing told";
}

// The rows this library added when it was loaded are what the director runs with the
// career's registrations: both report pages come out of them, nothing else of the career.
TEST(CareerReportPageRows, TheDirectorsCareerRegistrationMakesBothReportPages)
{
    CGDController director;
    director.RegisterCareerPageCreators();
    // The director files its creators in this shared factory, not in one of its own, so the pages
    // are looked up here.
    CFSMFactory& factory = *CFSMFactory::GetInstance();
    for (const char* name : {"CareerReportRDController", "CareerReportPRController"}) {
        SCOPED_TRACE(name);
        ViewController* made = factory.CreateController(CObjectId(name), nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->GetTypeDescriptor()->GetId().EqualsName(name));
        MemDeleteObject(made);
    }
    // A name without a creator gives null. This check fails as soon as anything else in the
    // process files a creator under that name.
    EXPECT_EQ(factory.CreateController(CObjectId("CareerGarageView"), nullptr, nullptr, nullptr, nullptr), nullptr);
}

} // namespace career_report_pages_test
