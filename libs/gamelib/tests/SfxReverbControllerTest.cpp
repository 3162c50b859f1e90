// The race's reverb presets read from the track's file, as the installation ships one and
// from files of the test's own.
#include "libs/gamelib/SfxReverbController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cmake/TestTempFolder.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {

// Loads reverb presets from small XML files into a controller and checks which ones it keeps and
// which zone it gives for a distance. The fixture sets the XML manager's parse option before each
// test and puts the saved options back afterwards, since the manager is reached through a global
// getter and would carry the change into other tests. Most tests write a file, load it by path and
// then read the preset list or call the zone update. The zone found by one update is the starting
// point of the next, so the order of those calls matters.
class ReverbPresets : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The whole option word is kept, not just the parse bit: if the bit was already set,
        // TearDown leaves it set.
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_XmlMng::kOptionParseXml);
        m_root = QelTest::TempFolder() + "reverb/";
        std::filesystem::create_directories(m_root);
    }
    void TearDown() override { GetXmlManager()->SetOptions(m_options); }
    std::string Write(const std::string& name, const std::string& text)
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed to a loader.
        std::ofstream(m_root + name, std::ios::binary) << text;
        return m_root + name;
    }
    static std::string Children(int count, const char* name)
    {
        // Type and distance both carry the running number: a count of 2 gives T0 at 0 and T1 at 1.
        std::string s;
        for (int i = 0; i < count; ++i)
            s += std::string("<") + name + " type=\"T" + std::to_string(i) + "\" distance=\"" + std::to_string(i) + "\"/>";
        return s;
    }

    std::string m_root;
    uint32_t m_options = 0;
};

TEST_F(ReverbPresets, TheTestStagesFileGivesItsFourPresetsInOrder)
{
    SfxReverbController reverb;
    EXPECT_FALSE(reverb.IsLoaded());
    ASSERT_TRUE(reverb.LoadPresets(QEL_SAMPLE_FILES "/Data/Tracks/TestStage/TestStageReverb.xml"));
    ASSERT_EQ(reverb.GetPresets().Count(), 4u);
    const char* types[] = {"Plain", "Forest", "Quarry", "Plain"};
    const float distances[] = {0.0f, 120.0f, 300.0f, 520.0f};
    for (size_t i = 0; i < 4; ++i) {
        // A preset holds its type as an id, so the expected name is hashed first. "Plain" comes
        // twice and stays two presets.
        EXPECT_EQ(reverb.GetPresets()[i].Type.Get64(), ZUN::Hash64(types[i])) << i;
        EXPECT_EQ(reverb.GetPresets()[i].Distance, distances[i]) << i;
    }
    EXPECT_TRUE(reverb.IsLoaded());
}

TEST_F(ReverbPresets, OnlyTheFirstHundredAndOneChildrenAreLookedAt)
{
    struct Row {
        std::string body;
        size_t loaded;
    };
    // The limit goes by position under the root. After 100 "Echo" children the first "Reverb" is
    // number 101, the last one looked at, so one loads; after 101 none does.
    const Row rows[] = {
        {Children(150, "Reverb"), 101},
        {Children(100, "Echo") + Children(5, "Reverb"), 1}, // other children count too
        {Children(101, "Echo") + Children(5, "Reverb"), 0},
        {"", 0},
    };
    for (const Row& row : rows) {
        SfxReverbController reverb;
        const bool any = reverb.LoadPresets(Write("many.xml", "<R>" + row.body + "</R>").c_str());
        EXPECT_EQ(reverb.GetPresets().Count(), row.loaded);
        EXPECT_EQ(reverb.IsLoaded(), row.loaded > 0) << "no preset leaves the flag clear";
        EXPECT_EQ(any, row.loaded > 0);
    }
}

TEST_F(ReverbPresets, TheDistanceIsTheTextsLeadingInteger)
{
    struct Row {
        const char* text;
        float distance;
    };
    // Digits are read up to the first other character, so "120.7" gives 120, and text without a
    // number gives 0. Values beyond 32 bits stop at the integer limits; 2147483647.0f itself
    // rounds to 2147483648 as a float, as the converted integer does.
    const Row rows[] = {{"120.7", 120.0f},         {"-15", -15.0f},     {" 42m", 42.0f},
                        {"abc", 0.0f},             {"", 0.0f},          {"99999999999999", 2147483647.0f},
                        {"-99999999999999", -2147483648.0f}};
    for (const Row& row : rows) {
        SfxReverbController reverb;
        ASSERT_TRUE(reverb.LoadPresets(
            Write("d.xml", std::string("<R><Reverb type=\"Forest\" distance=\"") + row.text + "\"/></R>").c_str()));
        EXPECT_EQ(reverb.GetPresets()[0].Distance, row.distance) << row.text;
    }
    // Without a "distance" or a "type": 0 and the empty name's id.
    SfxReverbController reverb;
    ASSERT_TRUE(reverb.LoadPresets(Write("bare.xml", "<R><Reverb/></R>").c_str()));
    EXPECT_EQ(reverb.GetPresets()[0].Distance, 0.0f);
    EXPECT_EQ(reverb.GetPresets()[0].Type, ZUN::CObjectId(""));
}

TEST_F(ReverbPresets, AMissingOrBrokenFileChangesNothing)
{
    SfxReverbController reverb;
    // One good preset is loaded first so that a failed load which cleared or added to the list
    // would show in the count below.
    ASSERT_TRUE(reverb.LoadPresets(Write("good.xml", "<R><Reverb type=\"A\" distance=\"1\"/></R>").c_str()));
    EXPECT_FALSE(reverb.LoadPresets(nullptr));
    EXPECT_FALSE(reverb.LoadPresets(""));
    EXPECT_FALSE(reverb.LoadPresets((m_root + "absent.xml").c_str()));
    // The text ends inside an attribute, so this load fails on the content, not on opening the
    // file.
    EXPECT_FALSE(reverb.LoadPresets(Write("broken.xml", "<R><Reverb type=").c_str()));
    ASSERT_EQ(reverb.GetPresets().Count(), 1u);
    EXPECT_EQ(reverb.GetPresets()[0].Type, ZUN::CObjectId("A"));
    EXPECT_TRUE(reverb.IsLoaded());
}

TEST_F(ReverbPresets, TheControllerIsPublishedUnderItsNameWhileItLives)
{
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    {
        SfxReverbController reverb;
        const ZUN::RegistryBinding* b = registry->Find("SfxReverbController");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->pObject, &reverb);
        EXPECT_EQ(b->pClass, SfxReverbController::GetMetaClass());
        EXPECT_NE(SfxReverbController::GetMetaClass()->FindProperty("m_currPosOnSpline"), nullptr);
    }
    // The controller was destroyed at the closing brace above, and its entry must go with it, or
    // the registry would hold a dangling pointer.
    EXPECT_EQ(registry->Find("SfxReverbController"), nullptr);
}

TEST_F(ReverbPresets, OneZoneAppliesOnEveryUpdateWithoutAProbe)
{
    SfxReverbController reverb;
    EXPECT_EQ(reverb.UpdateZone(50.0f), nullptr) << "no zones, nothing to give";
    ASSERT_TRUE(reverb.LoadPresets(Write("one.xml", "<R><Reverb type=\"Forest\" distance=\"400\"/></R>").c_str()));
    // The distances lie on both sides of the zone's start at 400, to show that a single zone is
    // given without comparing them.
    for (float distance : {0.0f, 1000.0f, -5.0f}) {
        const ZUN::CObjectId* preset = reverb.UpdateZone(distance);
        ASSERT_NE(preset, nullptr);
        EXPECT_EQ(*preset, ZUN::CObjectId("Forest"));
    }
    EXPECT_EQ(reverb.m_currPosOnSpline, 0.0f) << "the probe is not worked out";
}

TEST_F(ReverbPresets, TheProbeClimbsOneZonePerUpdateAndFallsAtOnce)
{
    SfxReverbController reverb;
    ASSERT_TRUE(reverb.LoadPresets(Write("zones.xml", "<R><Reverb type=\"Plain\" distance=\"0\"/>"
                                                      "<Reverb type=\"Forest\" distance=\"120\"/>"
                                                      "<Reverb type=\"Quarry\" distance=\"300\"/>"
                                                      "<Reverb type=\"NONE\" distance=\"520\"/></R>")
                                      .c_str()));
    // The zones start at 0, 120, 300 and 520. A distance of 900 puts the probe at 1000, past every
    // start, yet the zone still goes 0, 1, 2, 3 over three updates.
    struct Step {
        float distanceToEnd; // the probe is 100 m further
        int zone;
    } steps[] = {
        {900.0f, 1}, {900.0f, 2}, {900.0f, 3}, {900.0f, 3}, // one zone up per update
        {250.0f, 2},                                         // 350: back below "NONE"
        {0.0f, 0},                                           // 100: down past two zones at once
        {100.0f, 1}, {100.0f, 1},                            // 200: up to "Forest" and kept
        {20.0f, 1},                                          // 120 is the start itself: kept
    };
    const char* names[] = {"Plain", "Forest", "Quarry", "NONE"};
    // The rows run in order on one controller, since each expected zone depends on the zone the
    // row before it left.
    for (const Step& step : steps) {
        const ZUN::CObjectId* preset = reverb.UpdateZone(step.distanceToEnd);
        ASSERT_NE(preset, nullptr);
        EXPECT_EQ(reverb.m_currentPoint, step.zone) << step.distanceToEnd;
        EXPECT_EQ(*preset, ZUN::CObjectId(names[step.zone])) << step.distanceToEnd;
        EXPECT_EQ(reverb.m_currPosOnSpline, step.distanceToEnd + 100.0f);
    }
}

} // namespace
