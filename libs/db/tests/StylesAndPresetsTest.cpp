// The stock game styles, photo presets and car set-ups read from their lists, and the
// option defaults read as a whole file.
#include "libs/db/Database.h"
#include "libs/db/GameStyle.h"
#include "libs/db/IdealSettings.h"
#include "libs/db/OptionDefaults.h"
#include "libs/db/PhotoAfxPreset.h"

#include <gtest/gtest.h>

#include "DbTestSupport.h"
#include "cmake/TestTempFolder.h"

namespace {

// Wraps the given elements in a root and hands them to the list as the default content. The parsed
// document ends with this function while the tests read the list afterwards, so the list must not
// depend on it. A failed ASSERT here leaves only this helper, not the calling test, so callers
// check the list again before they use its items.
template <typename L>
void ReadList(L& list, const std::string& xml)
{
    dbtest::XmlText doc("List.xml", "<Root>" + xml + "</Root>");
    ASSERT_NE(doc.Root(), nullptr) << xml;
    list.ReadPackage(doc.Root(), DB::DefaultContentId);
}

} // namespace

TEST(StockStyles, EverySettingIsReadAndMissingOnesStayOff)
{
    dbtest::ParseXmlText parse;
    DB::GameStyleList list;
    // STYLE_A gives each setting a value that differs from its empty state, so a setting that was
    // not read shows up. "preview" is written in lower case and "TractionHelp" says "yes" instead
    // of "true"; both are accepted.
    ReadList(list, "<GameStyle Key=\"STYLE_A\"><Name entry=\"N\" row=\"0\"/><preview>pic</preview>"
                   "<BrakeAssistance>7</BrakeAssistance><BrakeHelp>true</BrakeHelp><TractionHelp>yes</TractionHelp>"
                   "<ESC>true</ESC><RewindEffect>3</RewindEffect><AutomaticTransmission>true</AutomaticTransmission>"
                   "<OpponentsLevel>2</OpponentsLevel><CameraIndex>4</CameraIndex>"
                   "<DirectionalAssistance>1</DirectionalAssistance><DamageMultiplier>DAMAGE_LOW</DamageMultiplier>"
                   "<LookToApex>true</LookToApex></GameStyle><GameStyle Key=\"STYLE_B\"/>");
    // Fatal, because the items fetched below are used without a null check.
    ASSERT_EQ(list.GetItemCount(), 2u);
    const DB::GameStyle* a = list.GetItem(0);
    EXPECT_TRUE(a->GetId().EqualsName("STYLE_A"));
    EXPECT_TRUE(a->GetName().HasId(ZUN::CObjectId("N")));
    EXPECT_EQ(a->GetPreview(), "pic");
    EXPECT_EQ(a->GetBrakeAssistance(), 7);
    EXPECT_TRUE(a->IsBrakeHelp() && a->IsTractionHelp() && a->IsESC() && a->IsAutomaticTransmission());
    EXPECT_EQ(a->GetRewindEffect(), 3);
    EXPECT_EQ(a->GetOpponentsLevel(), 2);
    EXPECT_EQ(a->m_iCameraIndex, 4);
    EXPECT_EQ(a->GetDirectionalAssistance(), 1);
    EXPECT_TRUE(a->GetDamageMultiplier().EqualsName("DAMAGE_LOW"));
    EXPECT_TRUE(a->IsLookToApex());
    // STYLE_B has a key and no children: its flags stay false, its numbers 0 and its damage
    // multiplier the empty id.
    const DB::GameStyle* b = list.GetItem(1);
    EXPECT_FALSE(b->IsBrakeHelp() || b->IsESC() || b->IsLookToApex());
    EXPECT_EQ(b->GetBrakeAssistance(), 0);
    EXPECT_EQ(b->GetDamageMultiplier(), ZUN::CObjectId());
}

TEST(StockPhotoPresets, UnknownChildrenAndCommentsAreSkipped)
{
    dbtest::ParseXmlText parse;
    DB::PhotoAfxPresetList list;
    // The comment and the unknown "Sharpness" stand between known settings, so the reader has to
    // go on past them to reach the saturation and the rest.
    ReadList(list, "<PhotoAfxPreset Key=\"P\"><Contrast>5</Contrast><!-- c --><Sharpness>9</Sharpness>"
                   "<Saturation>-3</Saturation><ColorSetting>1</ColorSetting><Vignetting>2</Vignetting>"
                   "<Gamma>3</Gamma><MotionBlur>4</MotionBlur><Exposition>6</Exposition><CustomValue1>11</CustomValue1>"
                   "<CustomValue2>12</CustomValue2><CustomValue3>13</CustomValue3><CustomValue4>14</CustomValue4>"
                   "<CustomValue5>15</CustomValue5></PhotoAfxPreset>");
    const DB::PhotoAfxPreset* p = list.GetItem(0);
    ASSERT_NE(p, nullptr);
    // Both arrays follow the same order, and a failure prints the index: 1, for example, is the
    // saturation, whose -3 also shows that the sign is kept. The 9 of "Sharpness" must not turn up
    // under another setting.
    const int32_t got[] = {p->GetContrast(),     p->GetSaturation(),   p->GetColorSetting(), p->GetVignetting(),
                           p->GetGamma(),        p->GetMotionBlur(),   p->GetExposition(),   p->GetCustomValue1(),
                           p->GetCustomValue2(), p->GetCustomValue3(), p->GetCustomValue4(), p->GetCustomValue5()};
    const int32_t expected[] = {5, -3, 1, 2, 3, 4, 6, 11, 12, 13, 14, 15};
    for (size_t i = 0; i < std::size(got); ++i) EXPECT_EQ(got[i], expected[i]) << i;
}

TEST(StockSetUps, NameAndDescriptionAreNotTakenForParameters)
{
    dbtest::ParseXmlText parse;
    DB::IdealSettingsList list;
    // The name and description stand after and before the parameters, and the first parameter is
    // spelt in lower case. That one is dropped, which leaves A at index 0 and B at index 1.
    ReadList(list, "<IdealSettings Key=\"S\"><Description entry=\"D\" row=\"0\"/>"
                   "<idealsettingpair Key=\"LOWER\"><Value>1</Value></idealsettingpair>"
                   "<IdealSettingPair Key=\"A\"><Value>3</Value><Other>9</Other></IdealSettingPair>"
                   "<IdealSettingPair Key=\"B\"/><Name entry=\"N\" row=\"2\"/></IdealSettings>");
    const DB::IdealSettings* s = list.GetItem(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetName().GetRow(), 2);
    EXPECT_TRUE(s->GetDescription().HasId(ZUN::CObjectId("D")));
    ASSERT_EQ(s->GetSettingCount(), 2u) << "the parameter element's name must match exactly";
    // A's value comes from "Value"; the 9 in "Other" is ignored. B has no "Value" and so reads 0,
    // but it still counts as a parameter.
    EXPECT_EQ(s->GetSetting(0)->GetValue(), 3);
    EXPECT_TRUE(s->GetSetting(1)->GetKey().EqualsName("B"));
    EXPECT_EQ(s->GetSetting(1)->GetValue(), 0);
}

TEST(OptionDefaults, AFileThatCannotBeReadKeepsTheDefaultsAndTheLoadGoesOn)
{
    dbtest::ParseXmlText parse;
    // Nothing here creates this folder, so the options file below it cannot be opened.
    std::string folder = QelTest::TempFolder() + "NoOptions/";
    DB::Database db(folder.c_str());
    // Set by hand before the load: a load that put fresh defaults in place before opening the file
    // would lose this 3. The track map's alpha is not touched and still shows its default of 100.
    db.m_OptionDefaults.m_Audio.MusicVolume = 3;
    EXPECT_FALSE(db.LoadOptions());
    EXPECT_EQ(db.m_OptionDefaults.m_Audio.MusicVolume, 3);
    EXPECT_EQ(db.m_OptionDefaults.m_Video.TrackMapAlpha, 100);
    // The failure is noted once, with the file it concerns, besides the false result. The count is
    // fatal because entry 0 is read next.
    ASSERT_EQ(db.GetLoadFailures().Count(), 1u);
    EXPECT_NE(db.GetLoadFailures()[0].file.find("DB_Options.xml"), std::string::npos);
}
