// The split-time strip's stage provider over a car on a stage with split markers and the
// ghost register: bars, sectors and their bounds, colours; the split points the race's
// track line marks, the sample stage's among them. The lap race's provider over a short
// open line: its lap fills as the car covers it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "HudRaceSupport.h"
#include "cmake/TestTempFolder.h"
#include "game/overprints/DefaultSplitTimeBarDataProvider.h"
#include "game/overprints/SuperSpecialStageSplitTimeDataProvider.h"
#include "game/phantom/PhantomObject.h"
#include "game/phantom/PhantomsRegister.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/SampledSplineBuilder.h"
#include "platform/engine/FilePaths.h"

namespace {

std::string ReadSampleStage(const char* name)
{
    std::ifstream in(std::string(QEL_SAMPLE_FILES) + "/Data/Tracks/TestStage/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DefaultSplitTimeBarDataProvider, SectorsEndAtTheSplitMarkersAndAMissingMarkerCountsZero)
{
    HudTest::HudRace race(1);
    // Sectors change every 250 m along a 1000 m line (samples 2 m apart).
    RaceTest::DrawStage(race.rig.play->EditTrackSpline(0), 1000.0f, [](int i) { return uint8_t(i * 2 / 250); });
    race.rig.play->UpdateSplineRecords();
    race.rig.Place(0, {0.0f, 0.0f, 10.0f});
    race.rig.play->StartRace();
    DefaultSplitTimeBarDataProvider provider;
    const float markers[2] = {600.0f, 400.0f}; // track distances; each counts 100 m short
    provider.SetSplitMarkers(markers, 2);
    const struct {
        float z;
        int sector;
        float start, end;
    } cases[] = {{300.0f, 1, 500.0f, 300.0f}, {600.0f, 2, 300.0f, 0.0f}};
    for (const auto& c : cases) {
        for (float z = 10.0f; z <= c.z; z += 1.0f) {
            race.rig.Place(0, {0.0f, 0.0f, z});
            race.rig.Step();
        }
        EXPECT_EQ(provider.GetSector(0), c.sector) << c.z;
        EXPECT_FLOAT_EQ(provider.GetSectorStart(0), c.start) << c.z;
        EXPECT_FLOAT_EQ(provider.GetSectorEnd(0), c.end) << c.z;
        EXPECT_FLOAT_EQ(provider.GetProgress(0), provider.GetDistance(0) - c.end);
    }
}

TEST(DefaultSplitTimeBarDataProvider, TheRacesSplitPointsBoundTheSectorsWithoutBeingHandedOver)
{
    HudTest::HudRace race(1);
    // Four splits, every 200 m along a 1000 m line (samples 2 m apart): the line's end is
    // 100 m past the finish, so split k lies 800 - 200 k from the finish.
    RaceTest::DrawStage(race.rig.play->EditTrackSpline(0), 1000.0f, [](int i) { return uint8_t(i * 2 / 200); });
    race.rig.play->UpdateSplineRecords();
    race.rig.Place(0, {0.0f, 0.0f, 10.0f});
    race.rig.play->StartRace();
    DefaultSplitTimeBarDataProvider provider;
    const struct {
        float z;
        int sector;
        float start, end;
    } cases[] = {{150.0f, 0, 890.0f, 700.0f}, {250.0f, 1, 700.0f, 500.0f}, {650.0f, 3, 300.0f, 100.0f},
                 {850.0f, 4, 100.0f, 0.0f}};
    float z = 10.0f;
    for (const auto& c : cases) {
        for (; z <= c.z; z += 1.0f) {
            race.rig.Place(0, {0.0f, 0.0f, z});
            race.rig.Step();
        }
        EXPECT_EQ(provider.GetSector(0), c.sector) << c.z;
        // Sector 0 starts where the car did, 10 m past the line's start.
        EXPECT_NEAR(provider.GetSectorStart(0), c.start, 0.01f) << c.z;
        EXPECT_NEAR(provider.GetSectorEnd(0), c.end, 0.01f) << c.z;
    }
}

TEST(DefaultSplitTimeBarDataProvider, TheSampleStageLoadedAsTheRaceLoadsItEndsItsFirstSectorAtItsSplit)
{
    // The sample stage's line as the track tools build it, read through the race's loading.
    CollisionLib::SampledSplineBuilder builder;
    ZUN::TString error;
    ASSERT_TRUE(builder.ParseCsv(ReadSampleStage("TestStage.buf.csv"), error)) << error;
    CXR_SampledSpline line;
    ASSERT_TRUE(builder.Build(line, false, nullptr, error)) << error;
    const CXR_SampledSpline* lines[] = {&line};
    ZUN::CGrowableArray<uint8_t> bytes;
    CXR_SampledSpline::WritePackage(lines, 1, nullptr, bytes);
    const std::string root = QelTest::TempFolder() + "sample-stage/";
    std::filesystem::create_directories(root + "Data/Tracks/TestStage");
    std::ofstream(root + "Data/Tracks/TestStage/TestStage.buf", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.Data()), std::streamsize(bytes.Count()));
    ZUN::SetInstallRoot(root.c_str());
    HudTest::HudRace race(1);
    std::string why;
    const bool loaded = race.rig.play->LoadSplines("Data\\Tracks\\TestStage\\TestStage.buf", &why);
    ZUN::SetInstallRoot("/");
    ASSERT_TRUE(loaded) << why;

    // Its one split is where the line reaches z = 100 (rising 4 m over 200 m on the way
    // from there to the line's end at z = 300, past the finish's run-out).
    ASSERT_EQ(race.rig.play->GetSplitMarkerCount(), 1);
    const float toEnd = 200.0f * std::sqrt(1.0f + 0.02f * 0.02f);
    EXPECT_NEAR(race.rig.play->GetSplitMarker(0), toEnd, 0.01f);
    DefaultSplitTimeBarDataProvider provider;
    EXPECT_EQ(provider.GetSector(0), 0);
    EXPECT_NEAR(provider.GetSectorEnd(0), toEnd - 100.0f, 0.01f);
}

TEST(DefaultSplitTimeBarDataProvider, EachSectorFillsAsTheCarCoversItUpToTheFinishLine)
{
    HudTest::HudRace race(1);
    // A 1000 m line whose finish line stands 200 m before its end (as a stage's line may run
    // on past it), one split where the line reaches z = 400; the car starts at z = 10.
    RaceTest::DrawStage(race.rig.play->EditTrackSpline(0), 1000.0f, [](int i) { return uint8_t(i * 2 < 400 ? 0 : 1); });
    race.rig.play->UpdateSplineRecords();
    race.rig.play->SetFinishLineCount(1);
    race.rig.play->RegisterFinishLine(0, {0.0f, 0.0f, 800.0f});
    race.rig.Place(0, {0.0f, 0.0f, 10.0f});
    race.rig.play->StartRace();
    DefaultSplitTimeBarDataProvider provider;
    const struct {
        float from, to;
    } sectors[] = {{10.0f, 400.0f}, {400.0f, 800.0f}};
    float z = 10.0f;
    for (int sector = 0; sector < 2; ++sector)
        for (const float share : {0.25f, 0.5f, 0.75f}) {
            const float target = sectors[sector].from + share * (sectors[sector].to - sectors[sector].from);
            for (; z <= target; z += 1.0f) {
                race.rig.Place(0, {0.0f, 0.0f, z});
                race.rig.Step();
            }
            ASSERT_EQ(provider.GetSector(0), sector) << target;
            // What the strip fills: the sector's covered share.
            const float length = provider.GetSectorStart(0) - provider.GetSectorEnd(0);
            ASSERT_GT(length, 0.0f);
            EXPECT_NEAR(1.0f - provider.GetProgress(0) / length, share, 0.01f) << "sector " << sector << " at " << share;
        }
}

TEST(DefaultSplitTimeBarDataProvider, GhostBarsAreTheActiveGhostsInRegisterOrder)
{
    HudTest::HudRace race(1);
    PhantomsRegister ghosts;
    PhantomObject a, b, c;
    a.SetActive(true);
    a.SetColour(0xFF0000AAu);
    b.SetActive(false);
    c.SetActive(true);
    c.SetColour(0xFF0000CCu);
    for (PhantomObject* g : {&a, &b, &c}) ghosts.Add(g);
    EXPECT_FALSE(ghosts.Add(&a)) << "each ghost once";
    PhantomsRegister::SetCurrent(&ghosts);
    DefaultSplitTimeBarDataProvider provider;
    EXPECT_EQ(provider.GetBarCount(), 3);
    EXPECT_TRUE(provider.IsBarActive(0));
    EXPECT_TRUE(provider.IsBarActive(2));
    EXPECT_FALSE(provider.IsBarActive(3));
    uint32_t colour = 0;
    ASSERT_TRUE(provider.GetColour(2, colour));
    EXPECT_EQ(colour, 0xFF0000CCu) << "the second active ghost is the third in the register";
    EXPECT_FALSE(provider.GetColour(3, colour));
    PhantomsRegister::SetCurrent(nullptr);
    EXPECT_EQ(provider.GetBarCount(), 1);
}

TEST(SuperSpecialStageSplitTimeDataProvider, ALapOfAShortOpenLineFillsAsTheCarCoversIt)
{
    // Lines of a lap race run from the grid to the finish line: one 300 m long with its
    // finish 40 m before its end (not the 100 m before the start and past the finish a road
    // stage's line has), and one of 200 m, which has nothing left once 200 m are taken off.
    const struct {
        float length, finish;
        int laps;
    } lines[] = {{300.0f, 260.0f, 1}, {200.0f, 190.0f, 1}, {300.0f, 260.0f, 2}};
    for (const auto& line : lines) {
        HudTest::HudRace race(1, line.laps);
        RaceTest::DrawStage(race.rig.play->EditTrackSpline(0), line.length);
        race.rig.play->UpdateSplineRecords();
        race.rig.play->SetFinishLineCount(1);
        race.rig.play->RegisterFinishLine(0, {0.0f, 0.0f, line.finish});
        race.rig.Place(0, {0.0f, 0.0f, 10.0f});
        race.rig.play->StartRace();
        SuperSpecialStageSplitTimeDataProvider provider;
        const float lap = line.finish - 10.0f;
        EXPECT_NEAR(provider.Boundary(0), lap * float(line.laps), 0.5f) << line.length;
        float z = 10.0f;
        for (const float share : {0.25f, 0.5f, 0.75f}) {
            for (; z <= 10.0f + share * lap; z += 1.0f) {
                race.rig.Place(0, {0.0f, 0.0f, z});
                race.rig.Step();
            }
            ASSERT_EQ(provider.GetSector(0), 0) << line.length;
            const float length = provider.GetSectorStart(0) - provider.GetSectorEnd(0);
            ASSERT_NEAR(length, lap, 0.5f) << line.length;
            // What the strip fills and where it puts the car's marker: the lap's covered share.
            EXPECT_NEAR(1.0f - provider.GetProgress(0) / length, share, 0.01f) << line.length << " at " << share;
        }
    }
}

// The stage's bars put the human car first wherever it stands in the race; the lap race's
// bars are the race's cars, the player's his own place.
TEST(SplitTimeBarProviders, ThePlayersBarIsTheStagesFirstAndTheLapRacesTargetsPlace)
{
    HudTest::HudRace race(3);
    DefaultSplitTimeBarDataProvider stage;
    SuperSpecialStageSplitTimeDataProvider laps;
    for (const int target : {-1, 0, 1, 2}) {
        stage.SetTarget(target);
        laps.SetTarget(target);
        EXPECT_EQ(stage.GetPlayerBar(), 0) << target;
        EXPECT_EQ(laps.GetPlayerBar(), target < 0 ? 0 : target) << target;
    }
}

} // namespace
