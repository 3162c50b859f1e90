// The online car sheet over the sample's database: the car named by its record id, the
// driver's car icon or else the career car's, the figures and their fixed titles, the rating
// in whole steps of ten, and the back button's close.
#include "game/online/dialogs/OL_CarInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "libs/db/Database.h"
#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "libs/onlinelib/tests/ShippedMatchDataFixture.h"
#include "libs/plixplayer/Plugin.h"
#include "libs/plixplayer/TransitionMng.h"

namespace car_info_test {

struct Sheet : OL_CarInfo {
    using OL_CarInfo::OnShow;
};

class CarSheet : public ShippedMatchDataFixture {
protected:
    void SetUp() override
    {
        ShippedMatchDataFixture::SetUp();
        ASSERT_NE(DB::LoadGameDatabase(QEL_SAMPLE_FILES "/Data/DB/"), nullptr);
    }
    void TearDown() override
    {
        DB::DestroyDatabase();
        ShippedMatchDataFixture::TearDown();
    }
    static std::u16string ParamText(const TextLib::TextEntry& text, const char16_t* name)
    {
        const TextLib::TextEntryParam* param = text.FindParam(name);
        return param ? std::u16string(param->text) : u"<none>";
    }
};

// The sample's Ardena A1 (record 101) is the career car "CAREER_CAR_A1", whose icon is
// "CarA1Icon.dds"; its drivers name no car icon of their own. Its maker's large logo and its
// category's logo are the sample's.
TEST_F(CarSheet, TheCarIconIsTheDriversWhenOneIsGivenElseTheCareerCarsAndWithNeitherHidden)
{
    const DB::Vehicle* car = DB::FindVehicleByXLastId(101);
    ASSERT_NE(car, nullptr);
    const DB::IPilot* driver = DB::GetPilot(0);
    ASSERT_NE(driver, nullptr);
    struct Case {
        std::u16string pilot;
        std::string icon;
    } cases[] = {
        {u"none", "CarA1Icon.dds"},
        {ZUN::Utf8ToUtf16(std::to_string(driver->GetXLastId())), driver->GetCarIcon().empty() ? "none" : driver->GetCarIcon().c_str()},
        {u"999999", "CarA1Icon.dds"}, // a driver the database does not know: none given
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ZUN::Utf16ToUtf8(c.pilot));
        Sheet sheet;
        sheet.OnShow(Widgets::DialogTextParams{{u"CAR", u"101"}, {u"PILOT", c.pilot}}, 0);
        ASSERT_EQ(sheet.GetCar(), car);
        EXPECT_EQ(sheet.DescribeImage(sheet.GetCarImage()), c.icon);
        EXPECT_TRUE(sheet.GetValue("TXT_car").GetText() == car->m_Texts);
        EXPECT_EQ(sheet.DescribeImage(sheet.GetBrandImage()), "ArdenaBig.dds") << "the maker's large logo";
        EXPECT_TRUE(sheet.GetBrandImage().IsVisible());
        EXPECT_EQ(sheet.DescribeImage(sheet.GetCategoryImage()), "ClassQEL.dds") << "the category's logo";
    }
    // A car no career car is made from, shown without a driver, has no icon to show.
    DB::Vehicle unknown;
    unknown.m_oId = ZUN::CObjectId("CAR_NOT_IN_THE_CAREER");
    Sheet sheet;
    sheet.ShowCar(&unknown, nullptr);
    EXPECT_EQ(sheet.DescribeImage(sheet.GetCarImage()), "hidden");
    EXPECT_FALSE(sheet.GetCarImage().IsVisible());
}

TEST_F(CarSheet, TheFiguresComeFromTheCarsRecordUnderTheirFixedTitles)
{
    Sheet sheet;
    sheet.OnShow(Widgets::DialogTextParams{{u"CAR", u"101"}, {u"PILOT", u"none"}}, 0);
    ASSERT_NE(sheet.GetCar(), nullptr);
    EXPECT_EQ(ParamText(sheet.GetValue("TXT_power").GetText(), u"param"), u"0.24") << "300 cv over 1230 kg";
    EXPECT_EQ(ParamText(sheet.GetValue("TXT_weight").GetText(), u"param"), u"1230");
    EXPECT_EQ(ParamText(sheet.GetValue("TXT_displac").GetText(), u"param"), u"1998");
    EXPECT_EQ(sheet.GetValue("TXT_year").GetText().GetLiteralText(), u"2008");
    EXPECT_EQ(ParamText(sheet.GetValue("TXT_hpower").GetText(), u"cv"), u"300");
    EXPECT_EQ(ParamText(sheet.GetValue("TXT_hpower").GetText(), u"rpm"), u"6500");
    EXPECT_EQ(ParamText(sheet.GetValue("TXT_transm").GetText(), u"speeds"), u"6");
    EXPECT_EQ(ParamText(sheet.GetValue("TXT_torque").GetText(), u"param"), u"420");
    EXPECT_EQ(ParamText(sheet.GetValue("TXT_torque").GetText(), u"rpm"), u"4000");
    EXPECT_TRUE(sheet.GetValue("TXT_train").GetText() == sheet.GetCar()->m_Traction);
    const struct {
        const char* label;
        const char* text;
    } titles[] = {{"TXT_power_title", "OL_TITLE_POWER2W"},   {"TXT_weight_title", "OL_TITLE_WEIGHT"},
                  {"TXT_train_title", "OL_TITLE_TRACTION"},  {"TXT_displac_title", "OL_TITLE_DISPLACEMENT"},
                  {"TXT_hpower_title", "OL_TITLE_HP"},       {"TXT_transm_title", "OL_TITLE_TRANSMISSION"},
                  {"TXT_torque_title", "OL_TITLE_TORQUE"},   {"TXT_year_title", "OL_TITLE_YEAR"},
                  {"TXT_rating_title", "OL_TITLE_RATING"}};
    for (const auto& t : titles) {
        SCOPED_TRACE(t.label);
        EXPECT_TRUE(sheet.GetTitle(t.label).GetText().HasId(ZUN::CObjectId(t.text)));
        EXPECT_EQ(sheet.GetTitle(t.label).GetTextMode(), 1);
    }
    for (const char* value : {"TXT_car", "TXT_power", "TXT_torque", "TXT_year"})
        EXPECT_EQ(sheet.GetValue(value).GetTextMode(), 1) << value;
}

TEST_F(CarSheet, TheRatingShowsTheOverallInWholeStepsOfTen)
{
    const struct {
        float overall;
        uint32_t steps;
    } cases[] = {{7.9f, 7u}, {0.0f, 0u}, {-2.0f, 0u}, {10.0f, 10u}, {14.5f, 10u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overall);
        DB::Vehicle car;
        car.m_fOverall = c.overall;
        Sheet sheet;
        sheet.ShowCar(&car, nullptr);
        EXPECT_EQ(sheet.GetRating().GetMode(), Widgets::ProgressBar::kModeSteps);
        EXPECT_EQ(sheet.GetRating().GetMaximum(), OL_CarInfo::kRatingSteps);
        EXPECT_EQ(sheet.GetRating().GetValue(), c.steps);
    }
}

TEST_F(CarSheet, TheBackButtonClosesTheSheetAndOtherTransitionsDoNot)
{
    Sheet sheet;
    sheet.OnShow(Widgets::DialogTextParams{{u"CAR", u"101"}}, 0);
    CXR_ZTransitionSlot other;
    other.Set("PCBTN_confirm", 40, nullptr);
    sheet.OnTransition(other);
    EXPECT_FALSE(sheet.HasResponded());
    CXR_ZTransitionSlot back;
    back.Set("pcbtn_BACK", 40, nullptr);
    EXPECT_EQ(sheet.OnTransition(back), 0);
    EXPECT_TRUE(sheet.HasResponded());
    EXPECT_TRUE(sheet.GetResponseId().IsEqual(Widgets::kClosedResponse));
}

// A plug-in of the sheet (a page's helper) hears every transition first, the back button's
// too: its answer is the sheet's for another transition, and the back button closes the
// sheet whatever it answers.
TEST_F(CarSheet, ItsPlugInsHearEveryTransitionFirst)
{
    struct Listening : CXR_ZPlugin {
        std::string heard;
        int32_t OnTransition(CXR_ZTransitionSlot& slot) override
        {
            heard += std::string(slot.name) + ";";
            return 5;
        }
    };
    Sheet sheet;
    Listening plugin;
    sheet.AddPlugin(&plugin);
    sheet.OnShow(Widgets::DialogTextParams{{u"CAR", u"101"}}, 0);
    CXR_ZTransitionSlot other;
    other.Set("PCBTN_confirm", 40, nullptr);
    EXPECT_EQ(sheet.OnTransition(other), 5);
    EXPECT_FALSE(sheet.HasResponded());
    CXR_ZTransitionSlot back;
    back.Set("PCBTN_back", 40, nullptr);
    EXPECT_EQ(sheet.OnTransition(back), 0);
    EXPECT_TRUE(sheet.HasResponded());
    EXPECT_EQ(plugin.heard, "PCBTN_confirm;PCBTN_back;");
    sheet.RemovePlugin(&plugin);
}

} // namespace car_info_test
