// The computer drivers' configuration: parameters by name in any case, the rubber-band
// table and its checks, the category values, the driver table and its defaults.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "libs/gamelib/AIConfig.h"
#include "libs/gamelib/AITrackData.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/Allocator.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"
#include "platform/engine/tests/SizeRefusingAllocator.h"

namespace AIConfigTest {

// Documents written under the test's folder and parsed from their text.
class ConfigFiles : public ::testing::Test {
protected:
    // The XML manager outlives a test, so its options are read first, before SetOptions replaces
    // them; TearDown writes them back. In the reverse order the tests would hand their own options
    // on to whatever runs next.
    void SetUp() override
    {
        m_options = GetXmlManager()->GetOptions();
        // The install root is set before the file system is mounted, so that the paths Write
        // returns are looked up from "/" and not from a game folder.
        ZUN::SetInstallRoot("/");
        ZUN::IFileSystem::MountDefaultFileSystem();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    }
    void TearDown() override { GetXmlManager()->SetOptions(m_options); }
    // Writes the bytes as they are and returns the full path for a load call. "wb" empties an
    // existing file, so a loop may reuse one name for each of its cases. If the file can't be
    // opened, the failure is recorded but the path is still returned.
    std::string Write(const char* name, const std::string& text)
    {
        const std::string path = QelTest::TempFolder() + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (f) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        return path;
    }
    // googletest builds a new fixture for each test, so every test starts with default parameters
    // and an empty driver table.
    AIConfig config;

private:
    uint32_t m_options = 0;
};

TEST(AIConfigDefaults, AFreshRecordHasTheDocumentedDefaults)
{
    AIConfig config;
    const AIParams& p = config.GetParams();
    EXPECT_EQ(p.SpeedReduction, 1.0f);
    EXPECT_EQ(p.LowSteer_Mult, 1.0f);
    EXPECT_EQ(p.AutoBrake_Amount, 1.0f);
    EXPECT_EQ(p.AutoBrake_ThrottleReductionFactor, 1.0f);
    EXPECT_EQ(p.AutoBrake_MaxBlend, 1.0f);
    EXPECT_FLOAT_EQ(p.AutoBrake_HandBrakeMinInvRadius, 0.07f);
    EXPECT_EQ(p.AngleSteerFactor, 0.0f);
    EXPECT_EQ(p.NodesAtSpeedZero, 0);
    EXPECT_FALSE(p.MoveTargetAtStart);
    EXPECT_EQ(p.CategoryCount, 0);
    // Gaps of 0 with multipliers of 1 make up the neutral curve: a car under it keeps its speed,
    // as the curve test below checks for entry 0.
    for (const AIRubberBand& c : p.RubberBand) {
        EXPECT_EQ(c.MinGap, 0.0f);
        EXPECT_EQ(c.MaxGap, 0.0f);
        EXPECT_EQ(c.MinGap_SpeedMult, 1.0f);
        EXPECT_EQ(c.MaxGap_SpeedMult, 1.0f);
    }
    // Every parameter name is found again, whatever the case of its letters.
    size_t n = 0;
    const AIParams::Key* keys = AIParams::GetKeys(n);
    // The count is pinned on purpose: a parameter added to or removed from the key table has to
    // change this number too.
    EXPECT_EQ(n, 65u);
    // Addresses are compared, not names, so FindKey must answer with the table's own entry. Two
    // names that differ only in case would fail here, since one of them would find the other's
    // entry.
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(AIParams::FindKey(keys[i].name), &keys[i]) << keys[i].name;
    EXPECT_EQ(AIParams::FindKey("angLESTEERfactor"), AIParams::FindKey("AngleSteerFactor"));
    EXPECT_EQ(AIParams::FindKey("NoSuchParameter"), nullptr);
}

TEST(AIConfigDefaults, TheRubberBandCurveIsOneBelowItsStartThenRunsToItsEnd)
{
    AIConfig config;
    // The order is MinGap, MaxGap, MinGap_SpeedMult, MaxGap_SpeedMult. Between the gaps the factor
    // is linear: at 60 it is 0.9 + (60 - 10) / (110 - 10) * 0.2 = 1.0. Below MinGap it is 1, so it
    // jumps from 1.0 at 9.99 to 0.9 at 10; from 110 on it stays at 1.1.
    config.GetParams().RubberBand[3] = {10.0f, 110.0f, 0.9f, 1.1f};
    struct Case {
        float gap;
        float factor;
    } cases[] = {{-50.0f, 1.0f}, {9.99f, 1.0f}, {10.0f, 0.9f}, {60.0f, 1.0f}, {110.0f, 1.1f}, {500.0f, 1.1f}};
    for (const Case& c : cases) EXPECT_NEAR(config.EvaluateRubberBand(3, c.gap), c.factor, 1e-6f) << c.gap;
    // The all-zero default leaves the speed alone, also at a gap of exactly 0.
    for (float gap : {-1.0f, 0.0f, 1.0f}) EXPECT_EQ(config.EvaluateRubberBand(0, gap), 1.0f) << gap;
    // The level is clamped to the table.
    config.GetParams().RubberBand[9] = {0.0f, 10.0f, 1.0f, 1.3f};
    // Level 42 is read as entry 9, and a gap of 20 lies past that entry's MaxGap of 10, so its end
    // value of 1.3 comes back.
    EXPECT_FLOAT_EQ(config.EvaluateRubberBand(42, 20.0f), 1.3f);
    config.GetParams().RubberBand[0] = {0.0f, 10.0f, 1.0f, 0.7f};
    // A negative level is read as entry 0. That entry gets its curve only now because the check of
    // the all-zero default above needs it untouched.
    EXPECT_FLOAT_EQ(config.EvaluateRubberBand(-3, 20.0f), 0.7f);
}

// FindDriver is not a pure lookup: an unknown hash adds a record with the defaults and returns it.
// The same hash asked again must find that record, so the count goes 1, 1, 2 over the three calls.
TEST(AIConfigDefaults, AnUnknownPilotGetsTheDefaultRecordOnceAndTheTableStaysSorted)
{
    AIConfig config;
    const AIConfig::DriverRecord r = config.FindDriver(ZUN::Hash64("Nobody"));
    EXPECT_EQ(r.MaxQualTimeRatio, 1.0f);
    EXPECT_EQ(r.MinQualTimeRatio, 1.0f);
    EXPECT_FLOAT_EQ(r.SplineThrottle_MultTreshold, 0.1f);
    EXPECT_EQ(config.GetDriverCount(), 1u);
    config.FindDriver(ZUN::Hash64("Nobody"));
    EXPECT_EQ(config.GetDriverCount(), 1u);
    config.FindDriver(ZUN::Hash64("Somebody"));
    EXPECT_EQ(config.GetDriverCount(), 2u);
}

TEST_F(ConfigFiles, ParametersAreReadByNameInAnyGroupAndCase)
{
    // The groups are only containers: a parameter is found by its own name wherever it stands.
    // RallyCurveSteerMult is given twice, once beside a Category and once plainly, and the plain
    // one comes later, so the check for Rally2 also shows that it does not displace the category's
    // value.
    const std::string path = Write("AIParams.xml", R"(<AIParams>
  <Steering><angleSteerFactor>1.5</angleSteerFactor><NODESATSPEEDZERO>4</NODESATSPEEDZERO>
    <MoveTargetAtStart>1</MoveTargetAtStart><Unknown>7</Unknown></Steering>
  <Speed><SplineBrake_MultTreshold>0.25</SplineBrake_MultTreshold><GetTarget_SpeedFactor>oops</GetTarget_SpeedFactor></Speed>
  <CustomRallyPars><Category>Rally2</Category><RallyCurveSteerMult>1.4</RallyCurveSteerMult></CustomRallyPars>
  <Rally><RallyCurveSteerMult>1.1</RallyCurveSteerMult><RallyHandbrakeSpeed>12</RallyHandbrakeSpeed></Rally>
</AIParams>)");
    // The value is set to 0.5 beforehand so that a kept value can be told from one that the load
    // has reset.
    config.GetParams().GetTarget_SpeedFactor = 0.5f;
    std::string report;
    // A bad or unknown entry does not make the load fail: the result is still true, and the
    // refused value shows up only in the report.
    ASSERT_TRUE(config.LoadParams(path.c_str(), &report));
    const AIParams& p = config.GetParams();
    EXPECT_EQ(p.AngleSteerFactor, 1.5f);
    EXPECT_EQ(p.NodesAtSpeedZero, 4);
    EXPECT_TRUE(p.MoveTargetAtStart);
    EXPECT_EQ(p.SplineBrake_MultTreshold, 0.25f);
    EXPECT_EQ(p.GetTarget_SpeedFactor, 0.5f) << "a value that is no number keeps the old one";
    EXPECT_NE(report.find("GetTarget_SpeedFactor"), std::string::npos) << report;
    EXPECT_EQ(p.LowSteer_Mult, 1.0f) << "a parameter no file names keeps its value";
    // The category's own value wins; what it does not give comes from the parameter.
    EXPECT_FLOAT_EQ(p.GetRallyCurveSteerMult(ZUN::CObjectId("Rally2")), 1.4f);
    // Rally2 gives no RallyHandbrakeSpeed of its own, so the 12 from the Rally group is answered.
    EXPECT_FLOAT_EQ(p.GetRallyHandbrakeSpeed(ZUN::CObjectId("Rally2")), 12.0f);
    EXPECT_FLOAT_EQ(p.GetRallyCurveSteerMult(ZUN::CObjectId("Other")), 1.1f);
}

// The report counts entries from 1 while the table is indexed from 0: twelve levels fill indices 0
// to 9, and those written for i = 10 and 11 are reported as entries 11 and 12.
TEST_F(ConfigFiles, RubberBandEntriesPastTheTableAreDroppedAndBadCurvesRefused)
{
    std::string text = "<AIParams><Rubberband>";
    for (int i = 0; i < 12; ++i)
        text += "<Level><MinGap>" + std::to_string(i) + "</MinGap><MaxGap>" + std::to_string(i + 50) +
                "</MaxGap><MinGap_SpeedMult>0.9</MinGap_SpeedMult><MaxGap_SpeedMult>1.2</MaxGap_SpeedMult></Level>";
    text += "</Rubberband><Tail><AngleSteerFactor>2</AngleSteerFactor></Tail></AIParams>";
    std::string report;
    ASSERT_TRUE(config.LoadParams(Write("Band.xml", text).c_str(), &report));
    // This is a reference into config, so the checks after the second load below read the new
    // state through it.
    const AIParams& p = config.GetParams();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(p.RubberBand[i].MinGap, float(i)) << i;
    EXPECT_NE(report.find("entry 11 dropped"), std::string::npos) << report;
    EXPECT_NE(report.find("entry 12 dropped"), std::string::npos) << report;
    EXPECT_EQ(p.AngleSteerFactor, 2.0f) << "the entries past the table overwrite nothing";

    // Emptied so that the searches below, above all the one that must find nothing, see only the
    // lines of the second load.
    report.clear();
    const std::string bad = "<AIParams><Rubberband>"
                            "<Level><MinGap>5</MinGap><MaxGap>5</MaxGap></Level>"
                            "<Level><MinGap>0</MinGap><MaxGap>0</MaxGap><MinGap_SpeedMult>1</MinGap_SpeedMult></Level>"
                            "</Rubberband></AIParams>";
    // Loaded on top of the first file's table. Entry 1 is refused and index 0 keeps its 0 to 50,
    // while entry 2 replaces the 1 to 51 at index 1 with zeros. A curve from 5 to 5 has no width
    // to interpolate over.
    ASSERT_TRUE(config.LoadParams(Write("BadBand.xml", bad).c_str(), &report));
    EXPECT_EQ(p.RubberBand[0].MinGap, 0.0f) << "MaxGap equal to MinGap is refused: the entry keeps its curve";
    EXPECT_EQ(p.RubberBand[0].MaxGap, 50.0f);
    EXPECT_NE(report.find("Rubberband entry 1 refused"), std::string::npos) << report;
    EXPECT_EQ(p.RubberBand[1].MaxGap, 0.0f) << "the all-zero curve is the default and allowed";
    EXPECT_EQ(report.find("entry 2"), std::string::npos) << report;
}

// Entries count by element name in any case, so DRIVER and driver are read and Pilot is passed
// over despite its key. The second Anna entry changes only what it validly gives: the threshold
// goes from 0.2 to 0.25, while 1.05 and 0.98 stay.
TEST_F(ConfigFiles, DriversAreFoundByTheirKeyAndALaterEntryOverwrites)
{
    const std::string path = Write("AI_Drivers.xml", R"(<AI_Drivers>
  <Driver key="Anna" MaxQualTimeRatio="1.05" MinQualTimeRatio="0.98" SplineThrottle_MultTreshold="0.2"/>
  <DRIVER key="Bo" SplineThrottle_MultTreshold="0.3"/>
  <Pilot key="Nobody" SplineThrottle_MultTreshold="0.9"/>
  <driver key="Anna" SplineThrottle_MultTreshold="0.25" MinQualTimeRatio="x"/>
</AI_Drivers>)");
    std::string report;
    ASSERT_TRUE(config.LoadDrivers(path.c_str(), &report));
    // Counted before any FindDriver call, since a lookup of a missing driver would add a record
    // and hide the loss.
    EXPECT_EQ(config.GetDriverCount(), 2u);
    const AIConfig::DriverRecord anna = config.FindDriver(ZUN::Hash64("Anna"));
    EXPECT_FLOAT_EQ(anna.MaxQualTimeRatio, 1.05f);
    EXPECT_FLOAT_EQ(anna.MinQualTimeRatio, 0.98f) << "a value that is no number keeps the old one";
    EXPECT_FLOAT_EQ(anna.SplineThrottle_MultTreshold, 0.25f);
    EXPECT_NE(report.find("MinQualTimeRatio"), std::string::npos);
    const AIConfig::DriverRecord bo = config.FindDriver(ZUN::Hash64("Bo"));
    EXPECT_FLOAT_EQ(bo.SplineThrottle_MultTreshold, 0.3f);
    EXPECT_EQ(bo.MaxQualTimeRatio, 1.0f);
}

TEST_F(ConfigFiles, ValuesOutOfTheirRangesKeepTheOldOnesAndAreNamedByFileAndKey)
{
    struct Case {
        const char* element; // a parameter with its crafted value
        const char* key;
        // A pointer to member lets one loop both seed and check whichever parameter the case is
        // about.
        float AIParams::*field;
    };
    // Two kinds of bad value are mixed here: nan and inf, which are no finite numbers, and finite
    // ones beyond the parameter's range, such as 1e9, or 0 for a threshold that must be above it.
    const Case cases[] = {
        {"<AngleSteerFactor>1e9</AngleSteerFactor>", "AngleSteerFactor", &AIParams::AngleSteerFactor},
        {"<AngleSteerFactor>nan</AngleSteerFactor>", "AngleSteerFactor", &AIParams::AngleSteerFactor},
        {"<SplineThrottle_MultTreshold>0</SplineThrottle_MultTreshold>", "SplineThrottle_MultTreshold",
         &AIParams::SplineThrottle_MultTreshold},
        {"<SplineBrake_MultTreshold>-2</SplineBrake_MultTreshold>", "SplineBrake_MultTreshold",
         &AIParams::SplineBrake_MultTreshold},
        {"<AutoCountersteer_TargetAngleSteerFactor>inf</AutoCountersteer_TargetAngleSteerFactor>",
         "AutoCountersteer_TargetAngleSteerFactor", &AIParams::AutoCountersteer_TargetAngleSteerFactor},
        {"<RaceFinishedBrakeDelay>-1</RaceFinishedBrakeDelay>", "RaceFinishedBrakeDelay", &AIParams::RaceFinishedBrakeDelay},
        {"<OvertakeDistance>1e30</OvertakeDistance>", "OvertakeDistance", &AIParams::OvertakeDistance},
    };
    for (const Case& c : cases) {
        // Each case starts from 0.5, a value none of the crafted elements holds, so an unchanged
        // field proves the refusal.
        config.GetParams().*c.field = 0.5f;
        std::string report;
        const std::string path = Write("Crafted.xml", std::string("<AIParams><G>") + c.element + "</G></AIParams>");
        ASSERT_TRUE(config.LoadParams(path.c_str(), &report));
        EXPECT_EQ(config.GetParams().*c.field, 0.5f) << c.element;
        // Out of range or no number at all: the line names the file and the key.
        EXPECT_NE(report.find("Crafted.xml: "), std::string::npos) << report;
        EXPECT_NE(report.find(c.key), std::string::npos) << report;
    }
    std::string report;
    const std::string path = Write("CraftedDrivers.xml", R"(<AI_Drivers>
  <Driver key="Anna" SplineThrottle_MultTreshold="0.2" MaxQualTimeRatio="1.1"/>
  <Driver key="Anna" SplineThrottle_MultTreshold="-1" MaxQualTimeRatio="1e9" MinQualTimeRatio="nan"/>
</AI_Drivers>)");
    // The first Anna entry is valid and the second is bad throughout, so 0.2 and 1.1 survive.
    // MinQualTimeRatio was never given a good value and stays at its default of 1.
    ASSERT_TRUE(config.LoadDrivers(path.c_str(), &report));
    const AIConfig::DriverRecord anna = config.FindDriver(ZUN::Hash64("Anna"));
    EXPECT_FLOAT_EQ(anna.SplineThrottle_MultTreshold, 0.2f);
    EXPECT_FLOAT_EQ(anna.MaxQualTimeRatio, 1.1f);
    EXPECT_FLOAT_EQ(anna.MinQualTimeRatio, 1.0f);
    EXPECT_NE(report.find("CraftedDrivers.xml: Driver \"Anna\": "), std::string::npos) << report;
    // The wording differs by cause: a value out of range is quoted, with 1e9 printed as 1e+09,
    // while nan is reported as not being a number.
    for (const char* key : {"\"SplineThrottle_MultTreshold\" is -1", "\"MaxQualTimeRatio\" is 1e+09", "MinQualTimeRatio is not"})
        EXPECT_NE(report.find(key), std::string::npos) << key << ": " << report;
}

TEST_F(ConfigFiles, MissingFilesKeepTheValuesAndSaySo)
{
    config.GetParams().AngleSteerFactor = 3.0f;
    // Called for its side effect: it puts one record into the table, so the count of 1 further
    // down shows that a failed load does not empty it.
    config.FindDriver(ZUN::Hash64("Anna"));
    std::string report;
    const std::string missing = QelTest::TempFolder() + "NoSuchFile.xml";
    EXPECT_FALSE(config.LoadParams(missing.c_str(), &report));
    EXPECT_FALSE(config.LoadDrivers(missing.c_str(), &report));
    EXPECT_EQ(config.GetParams().AngleSteerFactor, 3.0f);
    EXPECT_EQ(config.GetDriverCount(), 1u);
    EXPECT_NE(report.find("NoSuchFile.xml: cannot be read"), std::string::npos) << report;
    // A file that exists but is not well-formed XML, with its elements left open, fails the load
    // just as a missing one does.
    EXPECT_FALSE(config.LoadParams(Write("Broken.xml", "<AIParams><Open>").c_str(), &report));
}

TEST_F(ConfigFiles, TheTracksAIElementGivesGripsZonesHelpsAndRefusesWhatItCannotTake)
{
    // The Grip without a Vehicle and the Zones without a Category are the fallbacks: OtherCar gets
    // 0.8 in the wet and Rally3 gets the general zone, while TestCar and Rally2 have entries of
    // their own.
    const std::string good = Write("TrackAI.xml", R"(<AI>
  <Grip Dry="0.95" Wet="0.8"/>
  <Grip Vehicle="TestCar" Dry="0.9" Wet="0.7"/>
  <Zones Line="0"><Zone Upper="900" Lower="700" DrySpeed="0.8" WetSpeed="0.7" DryBrake="0.9" WetBrake="0.6"/></Zones>
  <Zones Line="0" Category="Rally2"><Zone Upper="500" Lower="400" DrySpeed="0.5"/></Zones>
  <Helps AutoBrake_Amount="1.1"/>
  <RacingLine OffsetPerCurvature="60" Passes="3"/>
</AI>)");
    AITrackData track;
    std::string error;
    {
        // The document's scope ends before the checks start, so everything they read must be held
        // by the track data itself.
        ScopedXmlDocument doc(good.c_str());
        ASSERT_NE(doc.GetRoot(), nullptr);
        ASSERT_TRUE(track.Read(*doc.GetRoot(), &error)) << error;
    }
    EXPECT_FLOAT_EQ(track.GetGrip(ZUN::CObjectId("TestCar"), false), 0.9f);
    EXPECT_FLOAT_EQ(track.GetGrip(ZUN::CObjectId("TestCar"), true), 0.7f);
    EXPECT_FLOAT_EQ(track.GetGrip(ZUN::CObjectId("OtherCar"), true), 0.8f);
    ASSERT_NE(track.FindZones(0, ZUN::CObjectId("Rally2")), nullptr);
    EXPECT_FLOAT_EQ(track.FindZones(0, ZUN::CObjectId("Rally2"))->Zones[0].DrySpeed, 0.5f);
    ASSERT_NE(track.FindZones(0, ZUN::CObjectId("Rally3")), nullptr);
    EXPECT_FLOAT_EQ(track.FindZones(0, ZUN::CObjectId("Rally3"))->Zones[0].WetBrake, 0.6f);
    EXPECT_EQ(track.FindZones(1, ZUN::CObjectId()), nullptr);
    EXPECT_FLOAT_EQ(track.HelpOverrides.AutoBrake_Amount, 1.1f);
    EXPECT_EQ(track.HelpOverrides.AutoBrake_HandbrakeSpeed, -1.0f) << "not given: the parameter holds";
    EXPECT_EQ(track.Line.Passes, 3);

    const struct {
        const char* text;
        const char* reason;
    } bad[] = {
        {"<AI><Zones Line=\"5\"/></AI>", "Line must be 0 to 4"},
        {"<AI><Zones Line=\"0\"><Zone Upper=\"1\" Lower=\"2\"/></Zones></AI>", "Lower above Upper"},
        {"<AI><Grip Dry=\"-1\"/></AI>", "Dry is -1, not within"},
        {"<AI><Grip Dry=\"inf\"/></AI>", "must be numbers"},
        {"<AI><Helps AutoBrake_Amount=\"x\"/></AI>", "AutoBrake_Amount"},
    };
    for (const auto& b : bad) {
        ScopedXmlDocument doc(Write("BadAI.xml", b.text).c_str());
        ASSERT_NE(doc.GetRoot(), nullptr) << b.text;
        // The same track object is read into again each time, so its copy from before the read is
        // what the sizes are compared with.
        AITrackData before = track;
        // Cleared for each case, so the reason found must come from this read and not from an
        // earlier one.
        error.clear();
        EXPECT_FALSE(track.Read(*doc.GetRoot(), &error)) << b.text;
        EXPECT_NE(error.find(b.reason), std::string::npos) << error;
        EXPECT_EQ(track.Grips.size(), before.Grips.size());
        EXPECT_EQ(track.Zones.size(), before.Zones.size()) << "a refused element leaves the data as it was";
    }
}

TEST(AIConfigInstance, ARefusedAllocationKeepsNoInstanceAndTheNextCallTriesAgain)
{
    // Earlier code in the same process may already have made the instance; without this release
    // GetInstance would return it and never reach the allocator.
    AIConfig::ReleaseInstance();
    QelTest::SizeRefusingAllocator refusing(ZUN::IAllocator::Instance(), sizeof(AIConfig));
    ZUN::IAllocator* previous = ZUN::IAllocator::SetInstance(&refusing);
    AIConfig* first = AIConfig::GetInstance();
    AIConfig* second = AIConfig::GetInstance();
    // Taken while the allocator still refuses, to tell these two refusals from a later one; the
    // final count must still be 2.
    const int refusedWhileRefusing = refusing.refused.load();
    refusing.refusing = false;
    AIConfig* made = AIConfig::GetInstance();
    AIConfig* again = AIConfig::GetInstance();
    // The previous allocator goes back before the first check, because a failing ASSERT leaves the
    // function at once and would otherwise leave a pointer to this local allocator installed.
    ZUN::IAllocator::SetInstance(previous);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(refusedWhileRefusing, 2) << "each call after a refusal asks the allocator again";
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(again, made) << "once made, the one instance is answered";
    EXPECT_EQ(refusing.refused.load(), 2) << "no allocation once the instance exists";
    EXPECT_EQ(made->GetDriverCount(), 0u);
    EXPECT_EQ(made->GetParams().SpeedReduction, 1.0f) << "a fresh instance has the record's defaults";
    EXPECT_EQ(AIConfig::GetInstance(), made);
}

TEST(AIConfigInstance, ThreadsAskingAtOnceShareOneInstance)
{
    AIConfig::ReleaseInstance();
    constexpr int kThreads = 8;
    // Sized before the threads start, so each one writes only its own slot and the vector never
    // reallocates under them.
    std::vector<AIConfig*> seen(kThreads, nullptr);
    // The threads spin on this flag until all of them have been created, which makes their first
    // calls to GetInstance fall close together.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            seen[size_t(i)] = AIConfig::GetInstance();
        });
    go = true;
    // The slots are plain pointers, so they may be read only after every thread has been joined.
    for (std::thread& t : threads) t.join();
    // Checked first, since eight null pointers would also be equal to one another and pass the
    // loop below.
    ASSERT_NE(seen[0], nullptr);
    for (AIConfig* c : seen) EXPECT_EQ(c, seen[0]);
    EXPECT_EQ(AIConfig::GetInstance(), seen[0]);
}

} // namespace AIConfigTest
