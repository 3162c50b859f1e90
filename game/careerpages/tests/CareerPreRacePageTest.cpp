// The career pre-race page's content over the sample database and a new career with its
// first event subscribed: the sponsors (a team event's titles and the team car's maker as
// their names), the objectives the event sets, the rally, the allowed car and the player's
// car with its rating cut to a whole number.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/career/CareerMacroController.h"
#include "game/career/ICareerProgram.h"
#include "game/careerpages/CareerPreRaceController.h"
#include "game/careerpages/tests/SampleCareerDatabase.h"
#include "game/dataviews/CareerPreRaceDataView.h"
#include "game/gamedata/containers/EventContainer.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerShopRecords.h"

namespace career_pre_race_page_test {

using ZUN::CObjectId;

std::string Narrow(const TextLib::TextEntry& text)
{
    std::string out;
    for (char16_t c : text.GetLiteralText()) out += char(c);
    return out;
}

bool Empty(const TextLib::TextEntry& text) { return text.GetId().IsEmpty() && text.GetLiteralText().empty(); }

class CareerPreRacePage : public ::testing::Test {
protected:
    void SetUp() override
    {
        database.Load(nullptr);
        career = CareerMacroController::Create();
        ASSERT_NE(career, nullptr);
        program = career->GetModule<ICareerProgram>();
        ASSERT_NE(program, nullptr);
        ZUN::CObjectId rally;
        program->GetNextEvent(event, rally);
        ASSERT_GE(program->StartEvent(event), GameData::EventContainer::kNoRace);
        ASSERT_TRUE(program->GetCurrentEventId().IsEqual(event));
        record = DB::FindCareerEvent(event);
        ASSERT_NE(record, nullptr);
        car = DB::FindCareerVehicle(program->GetEventEntry());
        ASSERT_NE(car, nullptr);
        vehicle = DB::FindVehicle(car->m_oVehicleKey);
        ASSERT_NE(vehicle, nullptr);
    }
    void TearDown() override
    {
        career.reset();
        database.Unload();
    }
    SampleCareerDatabase database;
    std::unique_ptr<CareerMacroController> career;
    ICareerProgram* program = nullptr;
    CObjectId event;
    const DB::CareerEvent* record = nullptr;
    const DB::CareerVehicle* car = nullptr;
    const DB::Vehicle* vehicle = nullptr;
};

// The sample's first event is a team event: the titles say so and the sponsors are named
// after the team car's maker, with their own pictures and levels.
TEST_F(CareerPreRacePage, ATeamEventNamesItsSponsorsAfterTheCarsMaker)
{
    ASSERT_TRUE(record->m_oCategory.EqualsName("QEL"));
    const DB::CareerSponsor* main = DB::FindCareerSponsor(program->GetPrimarySponsor());
    ASSERT_NE(main, nullptr) << "a new career signs a main sponsor";
    const DB::Manufacturer* maker = DB::FindManufacturer(vehicle->m_oManufacturer);
    ASSERT_NE(maker, nullptr);
    DataView::CareerPreRaceDataView view;
    CareerPreRaceController::FillDataView(view, *program);
    EXPECT_TRUE(view.bQELProgram.Get());
    EXPECT_FALSE(view.ChampEnabled.Get());
    EXPECT_TRUE(view.MainSponsorTitle.Get().HasId(CObjectId("CAREER_TITLE_SPONSOR")));
    EXPECT_TRUE(view.SideSponsorTitle.Get().HasId(CObjectId("CAREER_SIDE_QEL_SPONSOR")));
    EXPECT_TRUE(view.MainSponsorName.Get().HasId(maker->m_Name.GetId()));
    EXPECT_TRUE(view.SideSponsorName.Get().HasId(maker->m_Name.GetId()));
    EXPECT_STREQ(view.MainSponsorImage.Get(), main->m_szIcon.c_str());
    EXPECT_EQ(Narrow(view.MainLvl.Get()), std::to_string(program->GetSponsorLevel(main->GetId())));
    EXPECT_TRUE(view.EligCars.Get().HasId(record->m_CarCategory.GetId()));
    // A rally event: the rally's objective and the stage's, no championship's.
    ASSERT_TRUE(record->m_oType.EqualsName("Rally"));
    EXPECT_TRUE(Empty(view.Main1Description.Get()));
    EXPECT_FALSE(Empty(view.Main2Description.Get()));
    const DB::Rally* rally = DB::FindRally(record->m_oRallyId);
    ASSERT_NE(rally, nullptr);
    EXPECT_TRUE(view.StageName.Get().HasId(rally->m_Name.GetId()));
    EXPECT_EQ(view.BarDifficult.Get(), rally->m_iDifficulty);
    // One allowed car, by its name and its maker's logo; the player's car by its name.
    EXPECT_TRUE(view.IsVehicle.Get());
    EXPECT_TRUE(view.EleCarName.Get().HasId(vehicle->m_Texts.GetId()));
    EXPECT_STREQ(view.ElegImg.Get(), maker->m_szBrandTextureName.c_str());
    EXPECT_TRUE(view.CarName.Get().HasId(vehicle->m_Texts.GetId()));
}

// Another category's event keeps the objectives' titles and names its sponsors.
TEST_F(CareerPreRacePage, AnotherEventNamesItsSponsorsAndTheObjectivesTitles)
{
    const DB::CareerSponsor* main = DB::FindCareerSponsor(program->GetPrimarySponsor());
    ASSERT_NE(main, nullptr);
    const CObjectId category = record->m_oCategory;
    const_cast<DB::CareerEvent*>(record)->m_oCategory = CObjectId("OTHER");
    DataView::CareerPreRaceDataView view;
    CareerPreRaceController::FillDataView(view, *program);
    const_cast<DB::CareerEvent*>(record)->m_oCategory = category;
    EXPECT_FALSE(view.bQELProgram.Get());
    EXPECT_TRUE(view.MainSponsorTitle.Get().HasId(CObjectId("CAREER_MAIN_OBJ")));
    EXPECT_TRUE(view.SideSponsorTitle.Get().HasId(CObjectId("CAREER_SIDE_OBJ")));
    EXPECT_TRUE(view.MainSponsorName.Get().HasId(main->m_Name.GetId()));
}

// The car's rating is cut to a whole number: 7.9 shows 7.
TEST_F(CareerPreRacePage, TheCarsRatingIsCutToAWholeNumber)
{
    const struct {
        float overall;
        int32_t shown;
    } cases[] = {{7.9f, 7}, {7.0f, 7}, {0.4f, 0}, {12.99f, 12}};
    const float kept = vehicle->m_fOverall;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overall);
        const_cast<DB::Vehicle*>(vehicle)->m_fOverall = c.overall;
        DataView::CareerPreRaceDataView view;
        CareerPreRaceController::FillDataView(view, *program);
        EXPECT_EQ(view.BarRating.Get(), c.shown);
    }
    const_cast<DB::Vehicle*>(vehicle)->m_fOverall = kept;
}

// What the event drives: "LENGTH_PARAM" with the rally's stages' lengths together, in metres
// or yards as the options ask (a stage without a length counts none); the maps are the
// rally's first three, a map it lacks none. The sample's first event is a rally.
TEST_F(CareerPreRacePage, TheLengthIsTheRallysStagesAndTheMapsItsFirstThree)
{
    DB::Rally* rally = const_cast<DB::Rally*>(DB::FindRally(record->m_oRallyId));
    ASSERT_NE(rally, nullptr);
    ASSERT_GE(rally->m_aStage.Count(), 2u);
    int64_t metres = 0;
    for (size_t i = 0; i < rally->m_aStage.Count(); ++i) {
        const DB::Track* track = DB::FindTrack(rally->m_aStage[i]);
        ASSERT_NE(track, nullptr);
        metres += track->m_iLength;
    }
    ASSERT_GT(metres, 0);
    const auto length = [](const DataView::CareerPreRaceDataView& view) {
        const TextLib::TextEntryParam* param = view.LengthM.Get().FindParam(u"Length");
        std::string text;
        if (param)
            for (char16_t c : param->text) text += char(c);
        return text;
    };
    const ZUN::CGrowableArray<ZUN::TString> maps = rally->m_aMap;
    rally->m_aMap.Clear();
    rally->m_aMap.PushBack(ZUN::TString("MapOne"));
    rally->m_aMap.PushBack(ZUN::TString("MapTwo"));
    for (const bool metric : {true, false}) {
        SCOPED_TRACE(metric);
        DataView::CareerPreRaceDataView view;
        CareerPreRaceController::FillDataView(view, *program, metric);
        EXPECT_TRUE(view.LengthM.Get().HasId(CObjectId("LENGTH_PARAM")));
        EXPECT_EQ(length(view), std::to_string(metric ? metres : int64_t(double(metres) * 1.09361)));
        EXPECT_STREQ(view.RallyMap0.Get(), "MapOne");
        EXPECT_STREQ(view.RallyMap1.Get(), "MapTwo");
        EXPECT_STREQ(view.RallyMap2.Get(), "");
    }
    rally->m_aMap = maps;
}

} // namespace career_pre_race_page_test
