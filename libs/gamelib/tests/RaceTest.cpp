// The offline race: time checkpoints and relayed vehicle events, the checkpoint segments of
// a track with lanes, the track's markers and extra game data read through its scene file,
// the split standings, restarts, and becoming the current race.
#include <gtest/gtest.h>

#include "game/phantom/PhantomObject.h"
#include "game/phantom/PhantomsRegister.h"

#include <cmath>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PlayTestSupport.h"
#include "RaceTestSupport.h"
#include "cmake/TestTempFolder.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/ChallengeRules.h"
#include "libs/gamelib/PlayManager.h"
#include "libs/gamelib/Race.h"
#include "game/input/InputPeripheral.h"
#include "platform/engine/InputManager.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/SceneFile.h"
#include "platform/engine/FilePaths.h"

namespace RaceTrackTest {

// A track's files in the test program's own folder, read through the file layer as the
// game reads its installation (XML parsed as it stands).
class TrackFiles : public ::testing::Test {
protected:
    // The XML manager and the install root are process-wide, so what is changed here has to be put
    // back in TearDown, or later tests in the same program would run with this fixture's folder
    // and options.
    void SetUp() override
    {
        m_options = GetXmlManager()->GetOptions();
        // The parse bit is added to the options already set, so the others stay as they were.
        GetXmlManager()->SetOptions(m_options | CXR_XmlMng::kOptionParseXml);
        // The counter gives each test a folder of its own, so a file written by one test can't be
        // found by another that expects it missing. The closing slash matters: the paths below are
        // appended to it as they are.
        m_root = QelTest::TempFolder() + "track-" + std::to_string(++s_count) + "/";
        std::filesystem::create_directories(m_root + "Data/Tracks/T");
        // From here on a game path such as Data\Tracks\T\cp.xml leads into this folder.
        ZUN::SetInstallRoot(m_root.c_str());
    }
    void TearDown() override
    {
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot("/");
    }
    // The stream is a temporary, so the file is flushed and closed before the call returns and the
    // race can read it at once. A second call with the same name replaces the file. Binary mode
    // keeps the bytes unchanged, which the packed spline file needs.
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_root + "Data/Tracks/T/" + name, std::ios::binary) << text;
    }
    // The scene file of the track with the keys the race reads.
    void LoadScene(const std::string& text)
    {
        // The keys are declared before the text is parsed. A test that needs a further key adds it
        // to the scene itself before it calls this helper.
        for (const char* key : {"MarkersFile", "ExtraData", "Checkpoints"}) scene.AddKey(key, "xml", 0);
        const std::string whole = "[SceneDatabase]\n" + text;
        // A failed ASSERT leaves just this helper, not the test, and the race is then not given
        // the scene. The path puts the scene in the folder Write fills, so a bare name like cp.xml
        // is found beside it.
        ASSERT_TRUE(scene.LoadFromText("Data\\Tracks\\T\\T.scn", whole.data(), whole.size())) << scene.GetLastError();
        race.SetSceneFile(&scene);
    }

    // Members are destroyed in reverse order, so the race goes first and the scene and settings it
    // points to are still there while it does.
    SceneFile scene;
    CAbsRaceSettings settings; // outlives the race
    CRace race;

private:
    static inline int s_count = 0;
    std::string m_root;
    uint32_t m_options = 0;
};

// Values and offsets differ from segment to segment and from side to side, so a mixed-up segment,
// order or side shows in a test. ACTrack is empty on purpose, and SegmentB carries a third
// checkpoint with an id outside 0 and 1.
constexpr const char kCheckpoints[] = R"(<Checkpoints>
  <ABTrack>LaneAB</ABTrack>
  <ACTrack></ACTrack>
  <BATrack>LaneBA</BATrack>
  <BCTrack>LaneBC</BCTrack>
  <CATrack>LaneCA</CATrack>
  <CBTrack>LaneCB</CBTrack>
  <SegmentA>
    <Checkpoint id="0" GfxDeltaRight="1" GfxDeltaLeft="2">10</Checkpoint>
    <Checkpoint id="1" GfxDeltaRight="3" GfxDeltaLeft="4">20</Checkpoint>
  </SegmentA>
  <SegmentB>
    <Checkpoint id="0" GfxDeltaRight="5" GfxDeltaLeft="6">30</Checkpoint>
    <Checkpoint id="1" GfxDeltaRight="7" GfxDeltaLeft="8">40</Checkpoint>
    <Checkpoint id="7" GfxDeltaRight="99" GfxDeltaLeft="99">99</Checkpoint>
  </SegmentB>
  <SegmentC>
    <Checkpoint id="0" GfxDeltaRight="9" GfxDeltaLeft="10">50</Checkpoint>
    <Checkpoint id="1" GfxDeltaRight="11" GfxDeltaLeft="12">60</Checkpoint>
  </SegmentC>
</Checkpoints>
)";

// A lane named XYTrack runs from segment X to segment Y. The result holds X's two values in id
// order, then the distance less Y's values in reverse id order: LaneAB at distance 100 gives 10,
// 20, 100 - 40 = 60 and 100 - 30 = 70.
TEST_F(TrackFiles, EachLaneGivesItsFromSegmentsValuesAndTheDistanceLessItsToSegments)
{
    Write("cp.xml", kCheckpoints);
    LoadScene("Checkpoints = cp.xml\n");
    ASSERT_TRUE(race.LoadCheckpoints()) << race.GetLoadReport();
    struct Case {
        const char* lane;
        float values[4];
    };
    // Segments A (10, 20), B (30, 40), C (50, 60); distance 100.
    const Case cases[] = {
        {"LaneAB", {10, 20, 100 - 40, 100 - 30}}, {"LaneBA", {30, 40, 100 - 20, 100 - 10}},
        {"LaneBC", {30, 40, 100 - 60, 100 - 50}}, {"LaneCA", {50, 60, 100 - 20, 100 - 10}},
        {"LaneCB", {50, 60, 100 - 40, 100 - 30}},
    };
    for (const Case& c : cases) {
        float out[4] = {};
        ASSERT_TRUE(race.FindLaneSegments(ZUN::CObjectId(c.lane), 100.0f, out)) << c.lane;
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(out[i], c.values[i]) << c.lane << " " << i;
    }
    // The marker value -1 can't come from a look-up here, so finding it afterwards proves that a
    // failed search leaves the caller's array alone.
    float out[4] = {-1, -1, -1, -1};
    EXPECT_FALSE(race.FindLaneSegments(ZUN::CObjectId("LaneXY"), 100.0f, out));
    // ACTrack holds no name, so a default id must not be taken for a match with it.
    EXPECT_FALSE(race.FindLaneSegments(ZUN::CObjectId(), 100.0f, out)) << "the lane the track left empty";
    EXPECT_EQ(out[0], -1.0f) << "nothing written";
}

// The first array takes the from segment's right offsets in id order, then the to segment's left
// offsets in reverse. The second does the same with the sides swapped. For LaneBA that is 5, 7, 4,
// 2 and 6, 8, 3, 1.
TEST_F(TrackFiles, LaneOffsetsTakeTheRightAndLeftOffsetsOfBothSegments)
{
    Write("cp.xml", kCheckpoints);
    LoadScene("Checkpoints = cp.xml\n");
    ASSERT_TRUE(race.LoadCheckpoints());
    float first[4] = {}, second[4] = {};
    ASSERT_TRUE(race.FindLaneOffsets(ZUN::CObjectId("LaneBA"), first, second));
    // From B: right 5, 7, left 6, 8; to A: left 2, 4, right 1, 3.
    const float expectFirst[4] = {5, 7, 4, 2};
    const float expectSecond[4] = {6, 8, 3, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(first[i], expectFirst[i]) << i;
        EXPECT_FLOAT_EQ(second[i], expectSecond[i]) << i;
    }
    float untouched[4] = {-1, -1, -1, -1}, other[4] = {-1, -1, -1, -1};
    EXPECT_FALSE(race.FindLaneOffsets(ZUN::CObjectId("LaneXY"), untouched, other));
    EXPECT_EQ(untouched[0], -1.0f);
}

TEST_F(TrackFiles, ACheckpointWhoseIdIsNeitherZeroNorOneIsSkippedAndReported)
{
    Write("cp.xml", kCheckpoints);
    LoadScene("Checkpoints = cp.xml\n");
    // A stray checkpoint doesn't fail the load. The call still answers true and the load report is
    // where the skipped entry shows.
    ASSERT_TRUE(race.LoadCheckpoints());
    // The segments are stored in the order A, B, C, so index 1 is SegmentB.
    const CRace::Segment& b = race.GetCheckpoints().aSegments[1];
    EXPECT_FLOAT_EQ(b.aCheckpoints[0].fValue, 30.0f);
    EXPECT_FLOAT_EQ(b.aCheckpoints[1].fValue, 40.0f) << "the stray checkpoint wrote nothing";
    EXPECT_NE(race.GetLoadReport().find("SegmentB checkpoint id \"7\""), std::string::npos) << race.GetLoadReport();
}

TEST_F(TrackFiles, WithoutCheckpointsEveryLaneLookUpAnswersFalse)
{
    LoadScene("");
    // A scene that names no checkpoint file is a valid track, so this is a success. Naming a file
    // that can't be found, as below, is a failure.
    EXPECT_TRUE(race.LoadCheckpoints());
    // Left unset because each look-up below is expected to fail and write nothing.
    float out[4];
    for (const char* lane : {"LaneAB", "LaneBA", ""}) EXPECT_FALSE(race.FindLaneSegments(ZUN::CObjectId(lane), 1.0f, out));
    // A named file that is not there is reported with its name.
    LoadScene("Checkpoints = missing.xml\n");
    EXPECT_FALSE(race.LoadCheckpoints());
    EXPECT_NE(race.GetLoadReport().find("missing.xml"), std::string::npos) << race.GetLoadReport();
}

// The three sections cover two points, one point and none. The first direction has length 2, so a
// loader that normalised directions would be noticed.
constexpr const char kMarkers[] = R"(<Markers>
  <Section ID="StartingGrid">
    <Point Position="0,0,10" Direction="0,0,2"/>
    <Point Position="3,0,4" Direction="0,0,1"/>
  </Section>
  <Section ID="FinishLines">
    <Point Position="0,3.6,180" Direction="0,0,1"/>
  </Section>
  <Section ID="Jumps"/>
</Markers>
)";

TEST_F(TrackFiles, MarkersArePublishedAndAReloadRebindsTheNameToTheNewRecord)
{
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    Write("m.xml", kMarkers);
    Write("m2.xml", "<Markers><Section ID=\"HoleShot\"><Point Position=\"1,2,3\"/></Section></Markers>");
    LoadScene("MarkersFile = m.xml\n");
    ASSERT_TRUE(race.LoadMarkers()) << race.GetLoadReport();
    // This pointer holds until the next LoadMarkers, which replaces the record. It is not used
    // after the second load below.
    const Markers* first = race.GetMarkers();
    ASSERT_NE(first, nullptr);
    const ZUN::RegistryBinding* b = registry->Find(CRace::kMarkersName);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->pObject, first);
    // The binding carries the class next to the address, so a reader of the registry can tell what
    // kind of object the name leads to.
    EXPECT_EQ(b->pClass, Markers::GetMetaClass());

    const MarkerSection* grid = first->Find("StartingGrid");
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Point.Count(), 2u);
    EXPECT_FLOAT_EQ(grid->Point[1].Position.x, 3.0f);
    EXPECT_FLOAT_EQ(grid->Point[0].Direction.z, 2.0f) << "kept as written";
    const MarkerSection* jumps = first->Find("Jumps");
    ASSERT_NE(jumps, nullptr);
    EXPECT_EQ(jumps->Point.Count(), 0u) << "a section without points";
    // A section missing from the file gives null, while one that is there without points gives a
    // record with a count of 0. Callers have to tell the two apart.
    EXPECT_EQ(first->Find("ChangeZone"), nullptr);

    LoadScene("MarkersFile = m2.xml\n");
    ASSERT_TRUE(race.LoadMarkers());
    ASSERT_NE(race.GetMarkers(), nullptr);
    EXPECT_NE(race.GetMarkers()->Find("HoleShot"), nullptr);
    EXPECT_EQ(race.GetMarkers()->Find("StartingGrid"), nullptr) << "the old record is gone";
    // The name is looked up afresh, since the binding found earlier dates from before the reload.
    b = registry->Find(CRace::kMarkersName);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->pObject, race.GetMarkers()) << "re-bound to the new record";
}

TEST_F(TrackFiles, TheTrackLinesJunctionsNameThePlayManagersOwnLines)
{
    CXR_SampledSpline lines[2];
    for (CXR_SampledSpline& line : lines) RaceTest::DrawStage(line, 18.0f);
    SampledSplineLinkList links;
    // Node 4 of the first line meets node 2 of the second. The two numbers differ so that a
    // swapped pair can be told apart.
    links.PushBack({&lines[0], &lines[1], 4, 2});
    const CXR_SampledSpline* both[] = {&lines[0], &lines[1]};
    ZUN::CGrowableArray<uint8_t> bytes;
    CXR_SampledSpline::WritePackage(both, 2, &links, bytes);
    // The string is built with an explicit length, because packed data may hold zero bytes that
    // would otherwise end it early.
    Write("t.buf", std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Count()));
    CXR_PlayManager play;
    std::string error;
    ASSERT_TRUE(play.LoadSplines("Data\\Tracks\\T\\t.buf", &error)) << error;
    ASSERT_EQ(play.GetLinkCount(), 1);
    EXPECT_TRUE(play.IsLinkNode(play.GetTrackSpline(0), 4));
    EXPECT_TRUE(play.IsLinkNode(play.GetTrackSpline(1), 2));
    // A junction ties a node to its own line: 2 is the second line's node, so it doesn't count on
    // the first.
    EXPECT_FALSE(play.IsLinkNode(play.GetTrackSpline(0), 2));
    // Lines are matched by address, not by shape. The loaded junctions must point at the manager's
    // lines, since those written to the file are separate objects.
    EXPECT_FALSE(play.IsLinkNode(&lines[0], 4)) << "the written lines are not the manager's";
    // A file that cannot be read keeps the junctions loaded before.
    EXPECT_FALSE(play.LoadSplines("Data\\Tracks\\T\\none.buf", &error));
    EXPECT_EQ(play.GetLinkCount(), 1);
}

TEST_F(TrackFiles, TheRaceHandsItsChangeZonesToThePlayManagerAtTheStart)
{
    RaceTest::FillSettings(settings, 1);
    race.SetComponentsFile(nullptr);
    ASSERT_TRUE(race.Init(&settings));
    // The play manager is reached through the race's vehicle manager, so the race has to be
    // initialised first.
    CXR_PlayManager* play = race.GetVehicleManager()->GetPlayManager();
    RaceTest::DrawStage(play->EditTrackSpline(0), 300.0f);
    // The line was edited in place, so its records are brought up to date before the race places
    // anything along it.
    play->UpdateSplineRecords();
    Write("zones.xml", "<Markers><Section ID=\"ChangeZone\"><Point Position=\"0,0,40\"/>"
                       "<Point Position=\"0,0,80\"/><Point Position=\"0,0,200\"/></Section></Markers>");
    LoadScene("MarkersFile = zones.xml\n");
    ASSERT_TRUE(race.LoadMarkers());
    // Loading the markers isn't enough: the zones reach the play manager in this call. Points are
    // taken in pairs, so 40 and 80 make one zone and 200 has no partner.
    race.PlaceOnStartingGrid();
    ASSERT_EQ(play->GetChangeZoneCount(), 1) << "the odd last point is left";
    // The argument is not the z of the points: the zone's two points lie at 40 and 80, yet 240
    // falls inside it.
    EXPECT_TRUE(play->InChangeZone(240.0f));
    EXPECT_FALSE(play->InChangeZone(100.0f));
    // A track without the section leaves none.
    Write("none.xml", "<Markers><Section ID=\"HoleShot\"><Point Position=\"0,0,3\"/></Section></Markers>");
    LoadScene("MarkersFile = none.xml\n");
    ASSERT_TRUE(race.LoadMarkers());
    race.PlaceOnStartingGrid();
    // Placing again replaces the zones of the previous track, so a count of 0 shows that none
    // linger.
    EXPECT_EQ(play->GetChangeZoneCount(), 0);
}

TEST_F(TrackFiles, ATrackWithoutMarkersBuildsAndSaysItHasNoGridNorFinishLines)
{
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    LoadScene("");
    // Having no markers file counts as success, with a null record and nothing published. The load
    // report names the missing key, so the lack can still be noticed.
    EXPECT_TRUE(race.LoadMarkers());
    EXPECT_EQ(race.GetMarkers(), nullptr);
    EXPECT_EQ(registry->Find(CRace::kMarkersName), nullptr);
    EXPECT_NE(race.GetLoadReport().find("MarkersFile"), std::string::npos);
    race.PlaceOnStartingGrid(); // nothing to place by, nothing read
}

TEST_F(TrackFiles, TheRaceUnpublishesItsMarkersWhenItGoes)
{
    Write("m.xml", kMarkers);
    {
        // A second race in an inner scope, so that its destruction can be observed. The fixture's
        // own race loads no markers here and so doesn't bind the name.
        CRace other;
        SceneFile scene;
        scene.AddKey("MarkersFile", "xml", 0);
        const char text[] = "[SceneDatabase]\nMarkersFile = m.xml\n";
        // The size leaves out the literal's closing zero, which is not part of the text.
        ASSERT_TRUE(scene.LoadFromText("Data\\Tracks\\T\\T.scn", text, sizeof(text) - 1));
        other.SetSceneFile(&scene);
        ASSERT_TRUE(other.LoadMarkers());
        // Checked while the race is alive. Without it, the null below would also pass if nothing
        // had ever been published.
        EXPECT_NE(GetGlobalMetadataRegistry()->Find(CRace::kMarkersName), nullptr);
    }
    EXPECT_EQ(GetGlobalMetadataRegistry()->Find(CRace::kMarkersName), nullptr);
}

TEST(Markers, AGrownPointArrayKeepsItsPointsAndZeroesTheNewOnes)
{
    MarkerSection section;
    const ZUN::Metadata::Property* points = MarkerSection::GetMetaClass()->FindProperty("Point");
    ASSERT_NE(points, nullptr);
    // The array is resized through its metadata property, the generic route that needs no
    // knowledge of the point type, so this covers the property's own resize code.
    ASSERT_TRUE(points->Resize(&section, 2));
    section.Point[0].Position = {1, 2, 3};
    section.Point[1].Direction = {4, 5, 6};
    ASSERT_TRUE(points->Resize(&section, 5));
    ASSERT_EQ(section.Point.Count(), 5u);
    EXPECT_FLOAT_EQ(section.Point[0].Position.y, 2.0f);
    EXPECT_FLOAT_EQ(section.Point[1].Direction.z, 6.0f);
    // Points 2 to 4 are the ones added by growing from 2 to 5.
    for (size_t i = 2; i < 5; ++i) {
        const Marker& m = section.Point[i];
        EXPECT_EQ(m.Position.x + m.Position.y + m.Position.z + m.Direction.x + m.Direction.y + m.Direction.z, 0.0f) << i;
    }
}

TEST_F(TrackFiles, ExtraGameDataTakesTheGameElementAndKeepsDefaultsForWhatItLacks)
{
    Write("extra.xml", R"(<ExtraData>
  <AI Skill="3"/>
  <Game>
    <ResultBackgroundCamera Position="1,2,3" Focal="45"/>
    <RespawnData RespawnDistance="12.5"/>
    <StartClockData StartClockHour="31"/>
  </Game>
</ExtraData>
)");
    // A default-constructed record, used to compare against for a field that the file leaves out.
    const CRace::ExtraGameData defaults;
    EXPECT_EQ(race.GetStartClockHour(), 12);
    LoadScene("ExtraData = extra.xml\n");
    ASSERT_TRUE(race.LoadExtraData());
    // The settings come from the Game element. The AI element beside it must not disturb them, and
    // a missing attribute leaves its field at the default.
    const CRace::ExtraGameData& e = *race.GetExtraGameData();
    EXPECT_FLOAT_EQ(e.ResultCameraPosition.z, 3.0f);
    EXPECT_FLOAT_EQ(e.ResultCameraFocal, 45.0f);
    EXPECT_FLOAT_EQ(e.ResultCameraUp.x, defaults.ResultCameraUp.x) << "not in the file";
    EXPECT_FLOAT_EQ(e.RespawnDistance, 12.5f);
    // An hour out of range is dropped, not clamped or wrapped, so the default of 12 stays.
    EXPECT_EQ(race.GetStartClockHour(), 12) << "no hour 31 on a clock";
}

// --- Vehicle events

class OfflineRace : public ::testing::Test {
protected:
    // The race keeps pointers to the settings and the challenge, so tests can change either after
    // Init and the race follows. The observer joins after Init, so the log holds nothing from the
    // set-up.
    void SetUp() override
    {
        RaceTest::FillSettings(settings, 3);
        settings.MaxRaceTime = 100.0f;
        settings.m_pChallengeConfig = &challenge;
        race.SetComponentsFile(nullptr);
        ASSERT_TRUE(race.Init(&settings));
        race.AddObserver(&log);
    }
    // Restarts the race and runs its clock up step by step, since the steps are what move it. The
    // tolerance of a thousandth keeps rounding in the summed steps from costing one step too many.
    void SetClock(float clock)
    {
        race.Start(1);
        race.BeginRace();
        while (race.GetRaceClock() < clock - 1e-3f) race.StepRaceClock();
    }
    ChallengeRules challenge;
    CAbsRaceSettings settings;
    CRace race;
    RaceTest::EventLog log;
};

TEST_F(OfflineRace, TimeCheckpointsSetOrExtendTheTimeLeftAndRestartTheClock)
{
    // The last entry belongs to the finish, so with four entries only 0 to 2 can act as time
    // checkpoints. Entry 3 is given a valid kind and 77 s, which would show in the time left if it
    // were applied.
    challenge.m_iTimeCheckpointCount = 4;
    challenge.m_aTimeCheckpoints[0] = {ChallengeRules::kExtendTimeLeft, 30.0f};
    challenge.m_aTimeCheckpoints[1] = {ChallengeRules::kSetTimeLeft, 25.0f};
    challenge.m_aTimeCheckpoints[2] = {3, 99.0f};
    challenge.m_aTimeCheckpoints[3] = {ChallengeRules::kSetTimeLeft, 77.0f};
    struct Case {
        int index;
        float timeLeftAfter; // with 12 s left before
        bool resets;
    };
    const Case cases[] = {
        {0, 42.0f, true},  // 30 s plus the 12 s left
        {1, 25.0f, true},  // set
        {2, 12.0f, false}, // a kind the race does not know
        {3, 12.0f, false}, // the last entry is the finish's
        {7, 12.0f, false}, // past the table
        {-1, 12.0f, false},
    };
    for (const Case& c : cases) {
        // An earlier case may have changed the limit, so each one starts again from 100 s with the
        // clock at 88, which leaves 12.
        race.SetTimeLimit(100.0f);
        SetClock(88.0f);
        ASSERT_NEAR(race.GetTimeLeft(), 12.0f, 0.05f);
        VData* v = race.GetVData(0);
        // Both times are set to a value other than zero, so that a restart of them can be seen.
        v->results->fRaceTime = 88.0f;
        v->results->fLapTime = 88.0f;
        const float clock = race.GetRaceClock();
        // The event data is the checkpoint index. It is unsigned, so -1 arrives as a huge number
        // and has to be turned away like an index past the table. The answer is 0 even when the
        // checkpoint is ignored.
        EXPECT_EQ(race.HandleVehicleEvent(v, 113, uintptr_t(c.index)), 0);
        EXPECT_NEAR(race.GetTimeLeft(), c.timeLeftAfter + (c.resets ? 0.0f : 12.0f - (100.0f - clock)), 0.01f)
            << "checkpoint " << c.index;
        // Comparing the test with the flag checks both ways: the clock must be at zero when the
        // case restarts it and must not be when it doesn't.
        EXPECT_EQ(race.GetRaceClock() == 0.0f, c.resets) << c.index;
        EXPECT_EQ(v->results->fRaceTime == 0.0f && v->results->fLapTime == 0.0f, c.resets) << c.index;
    }
}

TEST_F(OfflineRace, WithoutAChallengeTheTimeCheckpointIsIgnored)
{
    // Taken away after Init, which works because the race reads the settings when the event
    // arrives.
    settings.m_pChallengeConfig = nullptr;
    SetClock(10.0f);
    const float limit = race.GetTimeLimit();
    race.HandleVehicleEvent(race.GetVData(0), 113, 0);
    EXPECT_EQ(race.GetTimeLimit(), limit);
    // A restart would have put the clock back to 0, so a reading near 10 shows that it ran on.
    EXPECT_GT(race.GetRaceClock(), 9.0f);
}

TEST_F(OfflineRace, EndingEarlyOnATimedCheckpointTakesTheEndTimeLimit)
{
    challenge.m_iTimeCheckpointCount = 2;
    challenge.m_aTimeCheckpoints[0] = {ChallengeRules::kExtendTimeLeft, 30.0f};
    challenge.m_aTimeCheckpoints[1] = {2, 0.0f};
    // An unusual limit that can't be mistaken for the race's normal one.
    challenge.m_fEndTimeLimit = 321.0f;
    SetClock(5.0f);
    // Entry 1 is tried first because the call for entry 0 ends the race. The data of event 102 is
    // a checkpoint index, and the kind of that entry decides whether the end limit applies.
    race.HandleVehicleEvent(race.GetVData(0), 102, 1);
    EXPECT_NE(race.GetTimeLimit(), 321.0f) << "entry 1 is of no time kind";
    race.HandleVehicleEvent(race.GetVData(0), 102, 0);
    EXPECT_EQ(race.GetTimeLimit(), 321.0f);
    // The end may already be complete or still under way, so any of the three states is accepted.
    EXPECT_TRUE(race.HasEnded() || race.IsEndPending() || race.GetPhase() == CAbsRace::kPhaseOver);
}

TEST_F(OfflineRace, RelayedVehicleEventsCarryTheirDataAndTheSlot)
{
    struct Case {
        int code;
        uintptr_t data;
        int slot;
        int event;
        uintptr_t sent;
    };
    // Event 109 packs two values: the low 16 bits of the data, and the slot above them. Data 3
    // from slot 2 gives 0x20003. Events 106 and 107 drop their data and send 0, and 112 passes its
    // data on without the slot.
    const Case cases[] = {
        {109, 3, 2, RaceEvent_Relayed109, 0x20003},
        {109, 0x12345, 1, RaceEvent_Relayed109, (0x12345 & 0xFFFF) | 0x10000},
        {106, 9, 0, RaceEvent_Challenge106, 0},
        {107, 9, 0, RaceEvent_Challenge107, 0},
        {112, 77, 1, RaceEvent_WreckDelayOver, 77},
    };
    for (const Case& c : cases) {
        log.events.clear();
        EXPECT_EQ(race.HandleVehicleEvent(race.GetVData(c.slot), c.code, c.data), 0) << c.code;
        // This has to be an ASSERT, since the lines below read the first event and the log might
        // be empty.
        ASSERT_EQ(log.events.size(), 1u) << c.code;
        EXPECT_EQ(log.events[0].first, c.event);
        EXPECT_EQ(log.events[0].second, c.sent) << c.code;
    }
    log.events.clear();
    EXPECT_EQ(race.HandleVehicleEvent(race.GetVData(0), 104, 0), 0) << "the abstract race's split time";
    // An unknown code answers -1, which sets it apart from a handled event that has nothing to
    // send.
    EXPECT_EQ(race.HandleVehicleEvent(race.GetVData(0), 999, 0), -1);
}

TEST_F(OfflineRace, RestartingTheRunOfAQuickRaceOnlySaysSo)
{
    struct Case {
        ERaceType type;
        std::vector<int> events;
    };
    const Case cases[] = {
        {EQuickRace, {RaceEvent_RunRestart}},
        {EStandard, {RaceEvent_RunRestart}},
        {EOnlineQuickRace, {RaceEvent_RunRestart, RaceEvent_RunRestartedAtStart}},
        {ETimeAttack, {RaceEvent_RunRestart, RaceEvent_RunRestartedAtStart}},
    };
    for (const Case& c : cases) {
        // The type is changed in the settings the race already holds, so one race serves all the
        // cases. It decides whether the second event follows the first, and their order is checked
        // too.
        settings.RaceType = c.type;
        log.events.clear();
        race.RestartVehicleRun(true, -1);
        EXPECT_EQ(log.Codes(), c.events) << int(c.type);
    }
}

// Each local human reads the "GameActionMap" of its local-controller number; computer,
// remote and special (computer-driven human) slots get no peripheral of the race's.
TEST(RaceInput, EachLocalHumanGetsAPeripheralOnTheGameActionMapOfItsNumber)
{
    // Three maps are loaded: a menu map first, then two with the same name, one for the keyboard
    // and one for a pad.
    ZUN::CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps("map PLIX_MENU_SCRIPT keyboard\nXR_BUTTON_OK key ENTER\n"
                                     "map GameActionMap keyboard\nMODE0_ACCELERATE key UP\n"
                                     "map GameActionMap pad 0\nMODE0_ACCELERATE button A\n"));
    const int keyboard = input.FindActionMap("GameActionMap", 0);
    // The second argument is the index to search from. Starting one past the keyboard map finds
    // the next map of the same name.
    const int pad = input.FindActionMap("GameActionMap", keyboard + 1);
    // The menu map takes index 0, so a game map found there would mean that the name was ignored.
    ASSERT_GE(keyboard, 1);
    ASSERT_GT(pad, keyboard);
    CAbsRaceSettings settings;
    // Slots 1, 4 and 5 are the local humans, and they are numbered among themselves, not by slot:
    // 0, 1 and 2. Slot 4 therefore gets the second game map, and slot 5 finds none left.
    const uint8_t flags[] = {0, CVehicleCfg::kFlagHuman, CVehicleCfg::kFlagHuman | CVehicleCfg::kFlagRemote,
                             CVehicleCfg::kFlagHuman | CVehicleCfg::kFlagSpecial, CVehicleCfg::kFlagHuman,
                             CVehicleCfg::kFlagHuman};
    for (uint8_t f : flags) settings.AddParticipant()->Flags = f;
    settings.NumVehicles = int(std::size(flags));
    CRace race;
    race.SetComponentsFile(nullptr);
    race.SetInputManager(&input);
    ASSERT_TRUE(race.Init(&settings));
    const int expected[] = {-2, keyboard, -2, -2, pad, -1}; // -2: no peripheral; -1: no map left
    for (int i = 0; i < int(std::size(flags)); ++i) {
        SCOPED_TRACE(i);
        const InputPeripheral* own = race.GetOwnInputPeripheral(i);
        if (expected[i] == -2) {
            EXPECT_EQ(own, nullptr);
            continue;
        }
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->GetActionMapIndex(), expected[i]);
    }
    // Built again without an input manager: the humans still get peripherals, on no map.
    race.SetInputManager(nullptr);
    // Init on a race already built sets up the peripherals anew, so the map index from the first
    // build must not survive.
    ASSERT_TRUE(race.Init(&settings));
    ASSERT_NE(race.GetOwnInputPeripheral(1), nullptr);
    EXPECT_EQ(race.GetOwnInputPeripheral(1)->GetActionMapIndex(), -1);
}

TEST(CurrentRace, AConstructedRaceIsNotCurrentUntilActivated)
{
    CRace first;
    first.Activate();
    ASSERT_EQ(CurrentRace, &first);
    {
        CRace second;
        EXPECT_EQ(CurrentRace, nullptr) << "construction clears the current race, even another's";
        second.Activate();
        EXPECT_EQ(CurrentRace, &second);
    }
    // The race that was current before is not brought back, so first would have to be activated
    // again.
    EXPECT_EQ(CurrentRace, nullptr) << "a race that goes stops being current";
}

TEST(CurrentRace, TheCurrentRacesGhostRegisterIsTheOnePublishedAndGoesWithIt)
{
    // Declared outside the race's scope because the register holds its address, so the ghost has
    // to outlive the race.
    PhantomObject ghost;
    ghost.SetParticipant(ParticipantId(ZUN::CObjectId("Ghost")));
    {
        CRace race;
        // The register exists from construction on, so a ghost added before the activation is
        // still there after it.
        race.GetPhantoms().Add(&ghost);
        EXPECT_NE(PhantomsRegister::GetCurrent(), &race.GetPhantoms()) << "not before the race is activated";
        race.Activate();
        ASSERT_EQ(PhantomsRegister::GetCurrent(), &race.GetPhantoms());
        EXPECT_EQ(PhantomsRegister::GetCurrent()->Get(0), &ghost);
        CRace next;
        next.Activate();
        EXPECT_EQ(PhantomsRegister::GetCurrent(), &next.GetPhantoms()) << "one race, one register";
    }
    EXPECT_EQ(PhantomsRegister::GetCurrent(), nullptr) << "the register goes with its race";
}

// --- Split standings

TEST(SplitTable, AnswersEveryQueryFromOneTable)
{
    SplitTable t;
    t.m_iCount = 4;
    // Starts 0, 30, 60 and -10 s; split 1 at 50, 45, 0 (not yet) and 40 s; entry 3, first
    // away and fastest, is excluded: it would lead every comparison it took part in.
    const float starts[4] = {0, 30, 60, -10};
    const float split1[4] = {50, 45, 0, 40};
    const int points[4] = {1, 0, 5, 0};
    for (int i = 0; i < 4; ++i) {
        t.m_aEntries[i].fStartTime = starts[i];
        t.m_aEntries[i].afSplitTime[1] = split1[i];
        t.m_aEntries[i].iPoints = points[i];
    }
    t.m_aEntries[3].bExcluded = true;
    // Positions 0 to 3 earn 10, 7, 4 and 1 points, on top of those an entry already has.
    for (int p = 0; p < 4; ++p) t.m_aiPointsByPosition[p] = 10 - 3 * p;

    struct Case {
        const char* query;
        int a;
        double got;
        double want;
    };
    // The queries run while this table is built. Gaps ahead come out positive and are 0 for the
    // leader, and a start gap behind is negative, 0 - 30 = -30 for entry 0. In the last row both
    // an entry past the count and a split of 4 have to answer 0.
    const Case cases[] = {
        {"CountAheadRelative", 0, double(t.CountAheadRelative(0, 1)), 1}, // 45 < 50
        {"CountAheadRelative", 1, double(t.CountAheadRelative(1, 1)), 0},
        {"GapAheadRelative", 0, t.GapAheadRelative(0, 1), 5},
        {"GapAheadRelative", 1, t.GapAheadRelative(1, 1), 0},
        // Entry 0 is 5 s behind, but entry 2 (later in the table) has no time yet: it sets
        // the gap to minus our whole time.
        {"GapBehindRelative", 1, t.GapBehindRelative(1, 1), -45},
        {"GapBehindRelative", 0, t.GapBehindRelative(0, 1), -50},
        {"CountAheadAbsolute", 1, double(t.CountAheadAbsolute(1, 1)), 1}, // 50 < 75
        {"GapAheadAbsolute", 1, t.GapAheadAbsolute(1, 1), 25},
        // Entry 1 is 25 s behind; entry 2, later in the table, has no time at the split: its
        // start less our absolute split time, 60 - 50.
        {"GapBehindAbsolute", 0, t.GapBehindAbsolute(0, 1), 10},
        {"GapBehindAbsolute", 1, t.GapBehindAbsolute(1, 1), -15},
        {"StartPosition", 2, double(t.StartPosition(2)), 2},
        {"StartPosition", 3, double(t.StartPosition(3)), 0},
        {"StartGapAhead", 2, t.StartGapAhead(2), 30},
        {"StartGapAhead", 0, t.StartGapAhead(0), 0},
        {"StartGapBehind", 0, t.StartGapBehind(0), -30},
        {"StartGapBehind", 2, t.StartGapBehind(2), 0}, // nobody starts later
        // Points: 0 at position 0 (10 + 1), 1 at position 1 (7), 2 at position 0 (10 + 5).
        {"PointsPosition", 0, double(t.PointsPosition(0, 1)), 1},
        {"PointsPosition", 2, double(t.PointsPosition(2, 1)), 0},
        {"PointsPosition", 1, double(t.PointsPosition(1, 1)), 2},
        {"out of range", 9, double(t.CountAheadRelative(9, 1) + t.GapAheadRelative(0, 4)), 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, 1e-4) << c.query << " of " << c.a;
}

// A co-driver in a vehicle's slot 6, recording what the vehicle asks of it.
class RecordingCodriver : public GameObjectComponent, public VehicleCodriver {
public:
    // A null name is stored as text, because a std::string can't be built from a null pointer.
    void PrepareForStart(const char* pacenoteFile) override { files.push_back(pacenoteFile ? pacenoteFile : "(null)"); }
    void Step() override { ++steps; }
    std::vector<std::string> files;
    int steps = 0;
};

TEST_F(TrackFiles, EachStartReadiesTheCodriversWithTheTracksPaceNotesAndEveryPostPhysicsStepStepsThem)
{
    RaceTest::FillSettings(settings, 2);
    race.SetComponentsFile(nullptr);
    ASSERT_TRUE(race.Init(&settings));
    CXR_BaseVehicleManager* vehicles = race.GetVehicleManager();
    RecordingCodriver codrivers[2];
    for (int i = 0; i < 2; ++i) {
        CXR_BaseVehicle* v = vehicles->GetVehicle(i);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->GetCodriver(), nullptr) << "an empty slot";
        codrivers[i].Owner = v;
        v->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotCodriver, &codrivers[i]);
        // The slot stores a GameObjectComponent pointer, yet GetCodriver answers with the
        // VehicleCodriver side of the same object. It is null when the component has no such side,
        // as checked at the end of the test.
        ASSERT_EQ(v->GetCodriver(), &codrivers[i]);
    }
    scene.AddKey("CodriverPacenotesList", "xml", 0);
    LoadScene("CodriverPacenotesList = notes.xml\n");
    // The value is taken from the scene rather than written out, so the comparison holds whatever
    // folder the scene puts before the name.
    const std::string notes = scene.GetValue("CodriverPacenotesList");
    ASSERT_NE(notes.find("notes.xml"), std::string::npos);

    race.Start(0);
    for (const RecordingCodriver& c : codrivers) {
        EXPECT_EQ(c.files, std::vector<std::string>{notes});
        EXPECT_EQ(c.steps, 0) << "nothing stepped before the first physics step";
    }
    for (int step = 0; step < 3; ++step) vehicles->PostPhysicsStep(0.01f);
    for (const RecordingCodriver& c : codrivers) EXPECT_EQ(c.steps, 3);
    race.Start(1); // a restart readies them again
    for (const RecordingCodriver& c : codrivers) EXPECT_EQ(c.files, (std::vector<std::string>{notes, notes}));

    // A slot holding a component that is no co-driver is left alone.
    GameObjectComponent other;
    vehicles->GetVehicle(1)->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotCodriver, &other);
    EXPECT_EQ(vehicles->GetVehicle(1)->GetCodriver(), nullptr);
    vehicles->PostPhysicsStep(0.01f);
    // The first vehicle still has its co-driver and goes from 3 steps to 4. The second's was
    // replaced, so its count stays at 3.
    EXPECT_EQ(codrivers[0].steps, 4);
    EXPECT_EQ(codrivers[1].steps, 3);
    // The components live on this test's stack while the vehicles belong to the fixture's race,
    // which outlives them. The slots have to be emptied before the test returns.
    for (int i = 0; i < 2; ++i)
        vehicles->GetVehicle(i)->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotCodriver, nullptr);
}

TEST_F(TrackFiles, EachStartHandsTheTracksReverbPresetsToTheLocalPlayersCarsOnly)
{
    RaceTest::FillSettings(settings, 3);
    race.SetComponentsFile(nullptr);
    ASSERT_TRUE(race.Init(&settings));
    CXR_BaseVehicleManager* vehicles = race.GetVehicleManager();
    // Slot 0 is a local player, slot 1 is flagged local but also remote, and slot 2 is neither.
    // Being remote outweighs being local.
    vehicles->GetVehicle(0)->LocalHuman = true;
    vehicles->GetVehicle(1)->LocalHuman = true;
    vehicles->GetVehicle(1)->Remote = true;
    vehicles->GetVehicle(2)->LocalHuman = false;
    scene.AddKey("SfxReverbPreset", "xml", 0);
    LoadScene("SfxReverbPreset = reverb.xml\n");
    race.Start(0);
    // A missing preset file doesn't stop the start. The controller stays unloaded and the cars are
    // given none.
    EXPECT_FALSE(vehicles->GetReverbController().IsLoaded()) << "the file is missing";
    EXPECT_EQ(vehicles->GetVehicle(0)->GetReverbController(), nullptr);

    // The next start tries again and finds it.
    Write("reverb.xml", "<SfxReverbPreset><Reverb type=\"Forest\" distance=\"120.7\"/></SfxReverbPreset>");
    race.Start(1);
    // There is one controller, owned by the vehicle manager. The local car points to it and has no
    // copy, and this reference keeps following it through the later start.
    const SfxReverbController& reverb = vehicles->GetReverbController();
    ASSERT_TRUE(reverb.IsLoaded());
    ASSERT_EQ(reverb.GetPresets().Count(), 1u);
    // The distance loses its fraction, so 120.7 is read as 120 and not rounded to 121.
    EXPECT_EQ(reverb.GetPresets()[0].Distance, 120.0f);
    EXPECT_EQ(vehicles->GetVehicle(0)->GetReverbController(), &reverb);
    EXPECT_EQ(vehicles->GetVehicle(1)->GetReverbController(), nullptr) << "a remote car";
    EXPECT_EQ(vehicles->GetVehicle(2)->GetReverbController(), nullptr) << "not a local player";

    // Once loaded, later starts keep what they have.
    Write("reverb.xml", "<SfxReverbPreset><Reverb type=\"Quarry\" distance=\"5\"/></SfxReverbPreset>");
    race.Start(1);
    // The file now says Quarry, so a start that read it again would show here.
    EXPECT_EQ(reverb.GetPresets()[0].Type, ZUN::CObjectId("Forest"));
}

} // namespace RaceTrackTest
