// The career's information strip over the sample database and a new career: what it shows
// of the player, the team, the money, the season and the date, its refresh on the career's
// changes and on "REFRESH_CFG", and the career state's listener it holds and gives up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fsm/FSMFactory.h"
#include "game/career/CareerMacroController.h"
#include "game/career/ICareerCustomCharactersModule.h"
#include "game/career/ICareerCustomTeamModule.h"
#include "game/career/ICareerProgram.h"
#include "game/career/ICareerState.h"
#include "game/career/ICareerTutorial.h"
#include "game/careerpages/CareerInfoOverlayController.h"
#include "game/careerpages/tests/SampleCareerDatabase.h"
#include "game/dataviews/CareerInfoOverlayDataView.h"
#include "game/flow/director/GDController.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/Queries.h"
#include "libs/db/Team.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/genericlib/Memory.h"
#include "libs/widget/PageFactory.h"

namespace career_info_overlay_test {

using ZUN::CObjectId;

// Answers with one data view and null for all others. The strip lives here, not in a controller,
// so a test can still read the last written values after the controller that wrote them is gone.
class Views : public Widgets::Descriptors::IDataViewSource {
public:
    Widgets::DataView::IModel* GetDataView(const CObjectId& classId) override
    {
        if (present && classId.IsEqual(DataView::CareerInfoOverlayDataView::ClassId())) return &strip;
        return nullptr;
    }
    DataView::CareerInfoOverlayDataView strip;
    // Set to false, it makes the source answer null even for the strip's own id, as on a page that
    // has no such view.
    bool present = true;
};

// Cuts each UTF-16 unit down to one char, so the result is only right for ASCII text. Entries that
// are chosen by id are compared with HasId instead.
std::string Narrow(const TextLib::TextEntry& text)
{
    std::string out;
    for (char16_t c : text.GetLiteralText()) out += char(c);
    return out;
}

// Controllers get a bare pointer to the career, so the tests keep them as locals of the test body:
// they are gone before TearDown destroys the career. The views are declared first and so are
// destroyed last, after the database they were passed to.
class CareerInfoOverlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        database.Load(&views);
        // The career is made after the database is loaded, and TearDown undoes the two in reverse
        // order. If an assertion here fails, gtest skips the test body but still runs TearDown,
        // where resetting an empty pointer does nothing.
        career = CareerMacroController::Create();
        ASSERT_NE(career, nullptr);
        state = career->GetModule<ICareerState>();
        program = career->GetModule<ICareerProgram>();
        ASSERT_TRUE(state && program);
    }
    void TearDown() override
    {
        career.reset();
        database.Unload();
    }
    Views views;
    SampleCareerDatabase database;
    std::unique_ptr<CareerMacroController> career;
    ICareerState* state = nullptr;
    ICareerProgram* program = nullptr;
};

// Uses no fixture: neither a database nor a career is needed, since the registered creators must
// work with null arguments alone.
TEST(CareerInfoOverlayRegistration, TheDirectorMakesTheStripsControllerAndDataView)
{
    CGDController director;
    director.RegisterPageCreators();
    director.RegisterCareerPageCreators();
    ViewController* made = CFSMFactory::GetInstance()->CreateController(CObjectId("CareerInfoOverlayController"),
                                                                         nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTypeDescriptor(), &CareerInfoOverlayController::kType);
    EXPECT_TRUE(made->GetTypeDescriptor()->IsA(ViewController::kType));
    // What the factories make belongs to the caller, so the controller here and the data view
    // below are each deleted by hand.
    MemDeleteObject(made);
    Widgets::DataView::IModel* data =
        Widgets::Descriptors::CPageFactory::GetInstance()->CreateDataView(CObjectId("CareerInfoOverlayDataView"));
    ASSERT_NE(data, nullptr);
    EXPECT_NE(dynamic_cast<DataView::CareerInfoOverlayDataView*>(data), nullptr);
    MemDeleteObject(data);
}

TEST_F(CareerInfoOverlay, TheStripShowsTheMoneyTheSeasonFromOneAndTheDate)
{
    // A season counter, a reputation level and a date that tell themselves apart.
    career->GetConfig().StartNextSeason();
    // With no listener set while the date and the reputation change, the values checked below must
    // come from OnActivate's own reading.
    state->SetChangeListener(nullptr);
    career->GetConfig().SetCurrentDate(GameData::DynamicDate().Set(17, 3, 2027));
    career->GetConfig().PlayerState.AddReputation(5000);
    CareerInfoOverlayController strip(nullptr, nullptr, nullptr, career.get());
    strip.OnActivate();
    EXPECT_EQ(Narrow(views.strip.Credits.Get()), std::to_string(state->GetMoney()));
    // The program's index counts from zero and the strip adds one, so index 1 shows as "2". The
    // career main menu's summary shows the same index without the addition.
    EXPECT_EQ(Narrow(views.strip.Season.Get()), std::to_string(program->GetSeasonIndex() + 1));
    EXPECT_EQ(Narrow(views.strip.Day.Get()), "17");
    EXPECT_TRUE(views.strip.Month.Get().HasId(CObjectId("CALENDAR_MONTH_ABB_03")));
    EXPECT_EQ(Narrow(views.strip.Reputation.Get()),
              std::to_string(DB::GetCareerReputationLevel(state->GetReputation())));
    // Guards the check above: with a level of 0, a strip that ignored the reputation and wrote 0
    // would pass too.
    EXPECT_NE(DB::GetCareerReputationLevel(state->GetReputation()), 0);
    const TextLib::TextEntry& completion = views.strip.CareerCompletion.Get();
    EXPECT_TRUE(completion.HasId(CObjectId("PERCENTAGE_TYPE")));
    // Checks only the form of the entry, its row and its single parameter, not the percentage
    // itself.
    EXPECT_EQ(completion.GetRow(), 1);
    EXPECT_EQ(completion.GetParamCount(), 1u);
}

// Day and month are replaced separately: 0/12 shows day 1 of month 12, and 31/0 shows day 31 of
// month 1.
TEST_F(CareerInfoOverlay, ADateOfDayAndMonthZeroShowsTheFirstOfTheFirstMonth)
{
    const struct {
        uint8_t day, month;
        const char* shownDay;
        const char* shownMonth;
    } cases[] = {
        {0, 0, "1", "CALENDAR_MONTH_ABB_01"},
        {0, 12, "1", "CALENDAR_MONTH_ABB_12"},
        {31, 0, "31", "CALENDAR_MONTH_ABB_01"},
        {9, 10, "9", "CALENDAR_MONTH_ABB_10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.day) + "/" + std::to_string(c.month));
        career->GetConfig().CurrentDate.Set(c.day, c.month, 2027);
        // Proves that the program hands on the zero unchanged, so the 1 that is shown is the
        // strip's doing.
        ASSERT_EQ(program->GetCurrentDate().m_ucDay, c.day);
        CareerInfoOverlayController strip(nullptr, nullptr, nullptr, career.get());
        // Refresh fills the strip without OnActivate.
        strip.Refresh();
        EXPECT_EQ(Narrow(views.strip.Day.Get()), c.shownDay);
        EXPECT_TRUE(views.strip.Month.Get().HasId(CObjectId(c.shownMonth)));
    }
}

TEST_F(CareerInfoOverlay, ThePlayerAndTheTeamByNameAndTheTutorialsTeamSwitch)
{
    auto* people = career->GetModule<ICareerCustomCharactersModule>();
    auto* team = career->GetModule<ICareerCustomTeamModule>();
    ICareerTutorial* tutorial = career->GetModule<ICareerTutorial>();
    ASSERT_TRUE(people && team && tutorial);
    people->SetName(ICareerCustomCharactersModule::kDriver, u"Ada");
    people->SetSurname(ICareerCustomCharactersModule::kDriver, u"Brandt");
    team->SetTeamName(u"Gravel Owls");
    // The player's own team while no team car is held.
    state->SetQelVehicle(CObjectId());
    CareerInfoOverlayController strip(nullptr, nullptr, nullptr, career.get());
    strip.Refresh();
    // The first name is cut to its initial: "Ada" and "Brandt" give "A. Brandt".
    EXPECT_EQ(Narrow(views.strip.PlayerName.Get()), "A. Brandt");
    EXPECT_EQ(Narrow(views.strip.TeamName.Get()), "Gravel Owls");
    // While the tutorial runs its step says whether the team shows (the sample's welcome and
    // first event show it, the shop's step not); after it, always.
    ASSERT_TRUE(tutorial->IsTutorialActive() && !tutorial->IsTutorialOver());
    // These assertions on the tutorial check the sample data, not the strip. If the sample's steps
    // change, the test stops here or below instead of blaming the strip.
    ASSERT_TRUE(tutorial->ShowTeamName());
    EXPECT_TRUE(views.strip.ShowTeam.Get());
    ASSERT_NE(tutorial->AdvanceStep(), nullptr);
    ASSERT_NE(tutorial->AdvanceStep(), nullptr);
    ASSERT_FALSE(tutorial->IsTutorialOver());
    ASSERT_FALSE(tutorial->ShowTeamName());
    strip.Refresh();
    EXPECT_FALSE(views.strip.ShowTeam.Get());
    // The last step reached hid the team, so the name coming back shows that the end of the
    // tutorial outweighs that step.
    tutorial->MarkTutorialEnd();
    ASSERT_TRUE(tutorial->IsTutorialOver());
    strip.Refresh();
    EXPECT_TRUE(views.strip.ShowTeam.Get());
}

TEST_F(CareerInfoOverlay, InATeamEventTheTeamOfTheTeamCarIsNamed)
{
    auto* team = career->GetModule<ICareerCustomTeamModule>();
    ASSERT_NE(team, nullptr);
    team->SetTeamName(u"Gravel Owls");
    ASSERT_TRUE(program->IsNextEventQel()) << "the sample's new career starts with a team event";
    const CObjectId car = state->GetQelVehicle();
    ASSERT_FALSE(car.IsEmpty());
    // The expected team is found in two steps: the team car's id leads to its career vehicle
    // record, and that record's vehicle key leads to the team.
    const DB::CareerVehicle* record = DB::FindCareerVehicle(car);
    ASSERT_NE(record, nullptr);
    const DB::ITeam* racing = DB::FindTeamByRecordId(record->m_oVehicleKey);
    ASSERT_NE(racing, nullptr);
    CareerInfoOverlayController strip(nullptr, nullptr, nullptr, career.get());
    strip.Refresh();
    EXPECT_TRUE(views.strip.TeamName.Get().HasId(racing->GetText().GetId()));
    // The player's own team name was set above so that showing it by mistake would be noticed
    // here.
    EXPECT_NE(Narrow(views.strip.TeamName.Get()), "Gravel Owls");
}

TEST_F(CareerInfoOverlay, TheCareersChangesAndRefreshCfgInAnyCaseFillTheStripAgain)
{
    CareerInfoOverlayController strip(nullptr, nullptr, nullptr, career.get());
    strip.OnActivate();
    // OnActivate takes the career state's listener, which is why the changes below reach the strip
    // without a call to Refresh.
    EXPECT_EQ(state->GetChangeListener(), strip.GetListener());
    const int32_t money = state->GetMoney();
    // Told by the career: money earned, a new date, a new season (a strip kept on from the
    // calendar to the next season's programme page counts it).
    career->GetConfig().PlayerState.AddMoney(1234);
    EXPECT_EQ(Narrow(views.strip.Credits.Get()), std::to_string(money + 1234));
    career->GetConfig().SetCurrentDate(GameData::DynamicDate().Set(4, 7, 2027));
    EXPECT_EQ(Narrow(views.strip.Day.Get()), "4");
    EXPECT_TRUE(views.strip.Month.Get().HasId(CObjectId("CALENDAR_MONTH_ABB_07")));
    const uint32_t season = program->GetSeasonIndex();
    EXPECT_EQ(Narrow(views.strip.Season.Get()), std::to_string(season + 1));
    career->GetConfig().StartNextSeason();
    EXPECT_EQ(Narrow(views.strip.Season.Get()), std::to_string(season + 2));
    // Asked by the page: in any case; another event changes nothing.
    state->SetChangeListener(nullptr);
    // With the listener taken away, the strip falls behind by 100. Only then can the checks below
    // tell a refresh by event from one by notice.
    career->GetConfig().PlayerState.AddMoney(100);
    EXPECT_EQ(Narrow(views.strip.Credits.Get()), std::to_string(money + 1234));
    strip.HandleEvent("REFRESH", ZUN::GVariant());
    EXPECT_EQ(Narrow(views.strip.Credits.Get()), std::to_string(money + 1234));
    strip.HandleEvent("Refresh_Cfg", ZUN::GVariant());
    EXPECT_EQ(Narrow(views.strip.Credits.Get()), std::to_string(money + 1334));
    career->GetConfig().PlayerState.AddMoney(100);
    // The same name works as an action too. Starting from the money at the top, 1234 + 100 + 100
    // gives the 1434 expected below.
    strip.HandleAction("REFRESH_CFG", ZUN::GVariant(), CObjectId());
    EXPECT_EQ(Narrow(views.strip.Credits.Get()), std::to_string(money + 1434));
}

// The state holds one listener at a time, so activating a second strip replaces the first one's. A
// strip that cleared the listener without checking whose it is would silence the other.
TEST_F(CareerInfoOverlay, AStripGoingGivesUpTheListenerOnlyWhileItIsItsOwn)
{
    // Held by pointer so that it can be destroyed while the second strip, made later, is still
    // alive.
    auto first = std::make_unique<CareerInfoOverlayController>(nullptr, nullptr, nullptr, career.get());
    first->OnActivate();
    {
        CareerInfoOverlayController second(nullptr, nullptr, nullptr, career.get());
        second.OnActivate();
        EXPECT_EQ(state->GetChangeListener(), second.GetListener());
        // The strip opened first goes: the one opened last keeps its notices.
        first.reset();
        EXPECT_EQ(state->GetChangeListener(), second.GetListener());
        const int32_t money = state->GetMoney();
        career->GetConfig().PlayerState.AddMoney(10);
        EXPECT_EQ(Narrow(views.strip.Credits.Get()), std::to_string(money + 10));
    }
    // The second strip's listener was still the one set when its block ended, so its going leaves
    // none. A pointer left behind would be called by the AddMoney below, after its owner is gone.
    EXPECT_EQ(state->GetChangeListener(), nullptr);
    // Nobody is told any more: the strip stays as it was.
    const TextLib::TextEntry before = views.strip.Credits.Get();
    career->GetConfig().PlayerState.AddMoney(10);
    EXPECT_EQ(Narrow(views.strip.Credits.Get()), Narrow(before));
}

TEST_F(CareerInfoOverlay, WithoutItsDataViewOrModulesTheStripWritesNothingAndNeverFails)
{
    views.present = false;
    {
        // The block has no expectations: it passes if activation, the refresh event and the
        // destruction at its end all get by without the data view.
        CareerInfoOverlayController strip(nullptr, nullptr, nullptr, career.get());
        strip.OnActivate();
        strip.HandleEvent("REFRESH_CFG", ZUN::GVariant());
    }
    views.present = true;
    // Without a career: the names are empty texts, the numbers as they were.
    views.strip.Credits.Set(TextLib::TextEntry("MARK", 0));
    // The fixture's career still exists but is not passed on, so this controller finds no modules
    // although its data view is there again.
    CareerInfoOverlayController alone(nullptr, nullptr, nullptr, nullptr);
    alone.OnActivate();
    EXPECT_TRUE(views.strip.PlayerName.Get().HasId(CObjectId("EMPTY_STRING")));
    EXPECT_TRUE(views.strip.TeamName.Get().HasId(CObjectId("EMPTY_STRING")));
    // The mark set beforehand tells "not written" from "written as zero or empty": the names are
    // overwritten, the credits are not.
    EXPECT_TRUE(views.strip.Credits.Get().HasId(CObjectId("MARK")));
    // With no tutorial to ask, the team is expected to show.
    EXPECT_TRUE(views.strip.ShowTeam.Get());
}

} // namespace career_info_overlay_test
