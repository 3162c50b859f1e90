// The cockpit's lens-drop wipers: read from the car's wiper file by their member names, out of
// range values refused naming the file and the key, turned only while the wipers run, the
// car's own sweep taking over how far and how fast, and the sample car's file.
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "game3d/graphic_component/cockpit/GameCockpitGraphicComponent.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlMng.h"

namespace {

// The cockpit's wipers as a wiper file of that text gives them; `taken` what the read said.
struct ReadWipers {
    ReadWipers(const char* text, GameCockpitGraphicComponent& cockpit)
    {
        CXR_XmlMng* xml = GetXmlManager();
        CXR_XmlDoc* doc = xml->Open("Data\\Cars\\Car\\CockpitWipers.xml", true);
        parsed = doc && xml->ParseText(doc, text, std::strlen(text)) && doc->GetRootElement();
        if (parsed) taken = cockpit.ReadLensWipers(doc->GetRootElement(), "Data\\Cars\\Car\\CockpitWipers.xml", &error);
        if (doc) xml->Close(doc);
    }
    bool parsed = false, taken = false;
    std::string error;
};

constexpr const char* kTwoWipers = R"(<CockpitWipers>
  <RenderLib::CXR_Wiper m_vPivotPos="-0.25,0.95" m_vStartPos="-0.1,0" m_vEndPos="-1.1,0" m_vMaxAngle="1.6"
                        m_fSpeed="2" m_bActive="true"/>
  <Note/>
  <RenderLib::CXR_Wiper m_vPivotPos="0.7,0.9" m_vStartPos="-0.2,0.1" m_vEndPos="-1,0.1" m_vMaxAngle="1.5"
                        m_fSpeed="3" m_bActive="true"/>
</CockpitWipers>)";

TEST(LensWipers, TwoWipersAreReadByTheirMemberNamesLeftThenRight)
{
    GameCockpitGraphicComponent cockpit(nullptr, nullptr);
    const ReadWipers read(kTwoWipers, cockpit);
    ASSERT_TRUE(read.parsed);
    ASSERT_TRUE(read.taken) << read.error;
    const RenderLib::CXR_Wiper* left = cockpit.GetLensWiper(0);
    const RenderLib::CXR_Wiper* right = cockpit.GetLensWiper(1);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_FLOAT_EQ(left->m_vPivotPos.x, -0.25f);
    EXPECT_FLOAT_EQ(left->m_vPivotPos.y, 0.95f);
    EXPECT_FLOAT_EQ(left->m_vEndPos.x, -1.1f);
    EXPECT_FLOAT_EQ(left->m_vMaxAngle, 1.6f);
    EXPECT_FLOAT_EQ(left->m_fSpeed, 2.0f);
    EXPECT_FLOAT_EQ(right->m_vPivotPos.x, 0.7f);
    EXPECT_FLOAT_EQ(right->m_vStartPos.y, 0.1f);
    EXPECT_FLOAT_EQ(right->m_fSpeed, 3.0f);
    // Fitted, they wait at rest for the wipers to start.
    EXPECT_FALSE(left->m_bActive);
    EXPECT_EQ(left->m_fAngle, 0.0f);
    EXPECT_EQ(cockpit.GetLensWiper(2), nullptr);
    EXPECT_EQ(cockpit.GetLensWiper(-1), nullptr);
}

// They turn by the frame's elapsed time only while the wipers run, back at their sweep's end
// and out again at rest; stopped, a blade stays where it is.
TEST(LensWipers, TheyTurnOnlyWhileTheWipersRunAndStayWhereTheyStop)
{
    GameCockpitGraphicComponent cockpit(nullptr, nullptr);
    ASSERT_TRUE(ReadWipers(kTwoWipers, cockpit).taken);
    const RenderLib::CXR_Wiper& left = *cockpit.GetLensWiper(0);
    cockpit.Update(0.0f, 0.5f, nullptr);
    EXPECT_EQ(left.m_fAngle, 0.0f) << "the wipers have not started";
    cockpit.StartWipers();
    EXPECT_TRUE(cockpit.AreWipersRunning());
    EXPECT_TRUE(left.m_bActive);
    cockpit.Update(0.0f, 0.5f, nullptr);
    EXPECT_FLOAT_EQ(left.m_fAngle, 1.0f);
    cockpit.Update(0.0f, 0.5f, nullptr);
    EXPECT_FLOAT_EQ(left.m_fAngle, 1.6f) << "held at the sweep's end";
    EXPECT_EQ(left.m_fDirection, -1.0f);
    cockpit.Update(0.0f, 0.5f, nullptr);
    EXPECT_FLOAT_EQ(left.m_fAngle, 0.6f);
    cockpit.StopWipers();
    EXPECT_FALSE(left.m_bActive);
    cockpit.Update(0.0f, 0.5f, nullptr);
    EXPECT_FLOAT_EQ(left.m_fAngle, 0.6f) << "a stopped blade stays where it is";
    cockpit.StartWipers();
    cockpit.Update(0.0f, 0.5f, nullptr);
    EXPECT_FLOAT_EQ(left.m_fAngle, 0.0f) << "back at rest, turning out again";
    EXPECT_EQ(left.m_fDirection, 1.0f);
}

// A wiper the file does not fit (its "m_bActive" clear) is none, and stays off when the
// wipers start; the car's own sweep sets how far and how fast the fitted one turns.
TEST(LensWipers, AnUnfittedWiperIsNoneAndTheCarsSweepSetsTheFittedOnesTurn)
{
    GameCockpitGraphicComponent cockpit(nullptr, nullptr);
    cockpit.SetWiperSweep(0, 0.5f, 1.0f);
    const ReadWipers read(R"(<CockpitWipers>
  <RenderLib::CXR_Wiper m_vPivotPos="0,0.9" m_vEndPos="-1,0" m_vMaxAngle="1.6" m_fSpeed="2" m_bActive="true"/>
  <RenderLib::CXR_Wiper m_vPivotPos="0.5,0.9" m_vEndPos="-1,0" m_vMaxAngle="1.6" m_fSpeed="2"/>
</CockpitWipers>)",
                          cockpit);
    ASSERT_TRUE(read.taken) << read.error;
    EXPECT_EQ(cockpit.GetLensWiper(1), nullptr);
    ASSERT_NE(cockpit.GetLensWiper(0), nullptr);
    EXPECT_FLOAT_EQ(cockpit.GetLensWiper(0)->m_vMaxAngle, 0.5f);
    EXPECT_FLOAT_EQ(cockpit.GetLensWiper(0)->m_fSpeed, 1.0f);
    cockpit.StartWipers();
    cockpit.Update(0.0f, 0.25f, nullptr);
    EXPECT_FLOAT_EQ(cockpit.GetLensWiper(0)->m_fAngle, 0.25f);
    // A sweep set afterwards is taken as well.
    cockpit.SetWiperSweep(0, 1.0f, 2.0f);
    cockpit.Update(0.0f, 0.25f, nullptr);
    EXPECT_FLOAT_EQ(cockpit.GetLensWiper(0)->m_fAngle, 0.75f);
}

// What the drops cannot take is refused, the file and the key named, and no wiper is fitted
// (the ones read before are dropped too).
TEST(LensWipers, AValueOutOfRangeOrUnreadableIsRefusedNamingTheFileAndTheKey)
{
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"m_vPivotPos", "1.5,0"}, {"m_vPivotPos", "0,-1.01"}, {"m_vStartPos", "-4.5,0"}, {"m_vEndPos", "nan,0"},
        {"m_vMaxAngle", "-0.1"},  {"m_vMaxAngle", "7"},       {"m_fSpeed", "31"},        {"m_fSpeed", "inf"},
        {"m_fSpeed", "six"},      {"m_bActive", "maybe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        GameCockpitGraphicComponent cockpit(nullptr, nullptr);
        // The second wiper's values: sound ones but for the case's.
        std::string second;
        for (const auto& [key, value] : {std::pair<const char*, const char*>{"m_vPivotPos", "0.5,0.9"},
                                         {"m_vEndPos", "-1,0"},
                                         {"m_bActive", "true"},
                                         {"m_vMaxAngle", "1"},
                                         {"m_fSpeed", "1"}})
            if (std::strcmp(key, c.key) != 0) second += std::string(" ") + key + "=\"" + value + "\"";
        second += std::string(" ") + c.key + "=\"" + c.value + "\"";
        const std::string text = std::string("<CockpitWipers><RenderLib::CXR_Wiper m_vPivotPos=\"0,0.9\" "
                                             "m_vEndPos=\"-1,0\" m_bActive=\"true\"/><RenderLib::CXR_Wiper") +
                                 second + "/></CockpitWipers>";
        const ReadWipers read(text.c_str(), cockpit);
        ASSERT_TRUE(read.parsed);
        EXPECT_FALSE(read.taken);
        EXPECT_NE(read.error.find("Data\\Cars\\Car\\CockpitWipers.xml"), std::string::npos) << read.error;
        EXPECT_NE(read.error.find(c.key), std::string::npos) << read.error;
        EXPECT_EQ(cockpit.GetLensWiper(0), nullptr);
        EXPECT_EQ(cockpit.GetLensWiper(1), nullptr);
    }
    // At the limits every value is taken.
    GameCockpitGraphicComponent cockpit(nullptr, nullptr);
    const ReadWipers edge(R"(<CockpitWipers><RenderLib::CXR_Wiper m_vPivotPos="-1,1" m_vStartPos="4,-4"
        m_vEndPos="-4,4" m_vMaxAngle="6.283" m_fSpeed="30" m_bActive="true"/></CockpitWipers>)",
                          cockpit);
    EXPECT_TRUE(edge.taken) << edge.error;
    EXPECT_NE(cockpit.GetLensWiper(0), nullptr);
}

// An absent file fits no wiper and says nothing.
TEST(LensWipers, AnAbsentFileFitsNoneAndSaysNothing)
{
    GameCockpitGraphicComponent cockpit(nullptr, nullptr);
    std::string error = "stale";
    EXPECT_FALSE(cockpit.LoadLensWipers("Data\\Cars\\NoSuchCar\\CockpitWipers.xml", &error));
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(cockpit.GetLensWiper(0), nullptr);
}

// The sample's test car fits both wipers: each pivots low on the lens and, at rest, lies
// along its foot; half way through its sweep it stands up over the glass.
TEST(LensWipers, TheSampleCarsFileFitsTwoWipersLowOnTheGlassTurningUp)
{
    std::ifstream in(std::string(QEL_SAMPLE_FILES) + "/Data/Cars/TestCar/CockpitWipers.xml");
    ASSERT_TRUE(in.good());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    GameCockpitGraphicComponent cockpit(nullptr, nullptr);
    const ReadWipers read(text.c_str(), cockpit);
    ASSERT_TRUE(read.taken) << read.error;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const RenderLib::CXR_Wiper* w = cockpit.GetLensWiper(i);
        ASSERT_NE(w, nullptr);
        EXPECT_GE(w->m_vPivotPos.y, 0.8f) << "low on the lens (y down)";
        EXPECT_GT(w->m_vMaxAngle, 1.0f);
        EXPECT_GT(w->m_fSpeed, 0.0f);
        // The blade's far end at half the sweep: above the pivot.
        const float a = 0.5f * w->m_vMaxAngle, c = std::cos(a), s = std::sin(a);
        const float endY = w->m_vPivotPos.y + w->m_vEndPos.x * s + w->m_vEndPos.y * c;
        EXPECT_LT(endY, w->m_vPivotPos.y - 0.5f);
    }
}

} // namespace
