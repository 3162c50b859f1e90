// The ghost trail: its configuration file and the builder's sampling, thinning, pedal and
// airborne marks, laid on the sample test stage or left unlaid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "PhantomTestSupport.h"
#include "cmake/TestTempFolder.h"
#include "game/phantom/PhantomSplineBuilder.h"
#include "game/phantom/PhantomSplineXMLParser.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace PhantomSplineTest {

using PhantomTest::At;
using PhantomTest::Read;
using PhantomTest::Recording;
using PhantomTest::Stored;

namespace fs = std::filesystem;

// A data root of its own for one test, with text documents parsed.
struct DataRoot {
    // The folder bears the running test's name, so tests do not share files, and a tree left by an
    // earlier run is removed first. The install root and the XML manager's options belong to the
    // whole process: the old options are kept for the destructor, and two of these must not be
    // alive at once.
    DataRoot()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::path(QelTest::TempFolder()) / (std::string("phantom_") + info->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "Data");
        ZUN::SetInstallRoot(folder.string().c_str());
        options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    }
    // Hands the shared options back and clears the install root before the folder it points to is
    // deleted, so a later test does not look for its data in a folder that is gone.
    ~DataRoot()
    {
        GetXmlManager()->SetOptions(options);
        ZUN::SetInstallRoot(nullptr);
        fs::remove_all(folder);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next Parse. Each call replaces the text of the one before.
    void Write(const std::string& text) const { std::ofstream(folder / "Data" / "PhantomSplineConfiguration.xml") << text; }
    // Starts from a new record each time, so nothing carries over from an earlier parse in the
    // same test. ParseFile's answer is dropped on purpose: the callers judge by the values left in
    // the record and by the refusals, copied out before the parser goes.
    PhantomSplineConfig Parse(std::string* refusals = nullptr) const
    {
        PhantomSplineConfig config;
        PhantomSplineXMLParser parser(config);
        parser.ParseFile(kPhantomSplineConfigFile);
        if (refusals) *refusals = parser.GetRefusals();
        return config;
    }
    fs::path folder;
    uint32_t options = 0;
};

// Compares exactly, without a tolerance: the file's decimal text and the literal here must give
// the same nearest float.
void ExpectConfig(const PhantomSplineConfig& c, float time, float space, float jump, const char* label)
{
    EXPECT_EQ(c.samplesTimeDistance, time) << label;
    EXPECT_EQ(c.minSamplesSpaceDistance, space) << label;
    EXPECT_EQ(c.minJumpHeight, jump) << label;
}

TEST(PhantomSplineConfig, TheShippedFileGivesTheDefaults)
{
    ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES));
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    PhantomSplineConfig config;
    // -7 is none of the expected values, so a pass shows that parsing set each of the three fields
    // and did not just leave what the constructor put there.
    config.samplesTimeDistance = config.minSamplesSpaceDistance = config.minJumpHeight = -7.0f;
    PhantomSplineXMLParser parser(config);
    // False is the answer for a file that was read; the empty refusals below confirm that no value
    // was turned down.
    EXPECT_FALSE(parser.ParseFile(kPhantomSplineConfigFile));
    // Without a DataRoot the shared state is put back by hand, before the checks that follow.
    GetXmlManager()->SetOptions(options);
    ZUN::SetInstallRoot(nullptr);
    ExpectConfig(config, 0.5f, 1.0f, 0.2f, "shipped");
    EXPECT_EQ(parser.GetRefusals(), "");
}

TEST(PhantomSplineConfig, TheFileSetsWhatItNamesUnderItsOwnRootOnly)
{
    DataRoot root;
    ExpectConfig(root.Parse(), 0.5f, 1.0f, 0.2f, "no file");
    root.Write("<Other samplesTimeDistance=\"2\" minSamplesSpaceDistance=\"3\" minJumpHeight=\"4\"/>");
    ExpectConfig(root.Parse(), 0.5f, 1.0f, 0.2f, "another root");
    // A negative jump height is taken as it stands, and so is the space distance of 0 in the next
    // document; only the time distance has to be above zero. The attribute left out keeps 1.0.
    root.Write("<PhantomSplineConfiguration samplesTimeDistance=\"0.25\" minJumpHeight=\"-1\"/>");
    ExpectConfig(root.Parse(), 0.25f, 1.0f, -1.0f, "one attribute left out");
    root.Write("<PhantomSplineConfiguration samplesTimeDistance=\"2\" minSamplesSpaceDistance=\"0\" minJumpHeight=\"0.5\"/>");
    ExpectConfig(root.Parse(), 2.0f, 0.0f, 0.5f, "all three");
    // Follows a document that set 2, 0 and 0.5, so getting the defaults back shows that a broken
    // document leaves neither its own values nor the previous ones.
    root.Write("<PhantomSplineConfiguration");
    ExpectConfig(root.Parse(), 0.5f, 1.0f, 0.2f, "not a document");
}

// The time distance is the step from one candidate to the next, so 0 or a negative step would
// never reach the end of the recording. Text that is no number, or no finite one, is turned down
// too, and the field keeps its default.
TEST(PhantomSplineConfig, ValuesThatWouldStallTheTrailAreRefusedAndNamed)
{
    DataRoot root;
    struct Case {
        const char* attributes;
        const char* named;
    };
    const Case cases[] = {
        {"samplesTimeDistance=\"0\"", "samplesTimeDistance"},
        {"samplesTimeDistance=\"-0.5\"", "samplesTimeDistance"},
        {"samplesTimeDistance=\"nan\"", "samplesTimeDistance"},
        {"minSamplesSpaceDistance=\"inf\"", "minSamplesSpaceDistance"},
        {"minJumpHeight=\"high\"", "minJumpHeight"},
    };
    for (const Case& c : cases) {
        root.Write(std::string("<PhantomSplineConfiguration ") + c.attributes + "/>");
        std::string refusals;
        ExpectConfig(root.Parse(&refusals), 0.5f, 1.0f, 0.2f, c.attributes);
        // Searching backwards from position 0 can match only at the very start, so the refusal
        // text has to begin with the attribute's name and not merely contain it.
        EXPECT_EQ(refusals.rfind(c.named, 0), 0u) << c.attributes << ": " << refusals;
    }
}

// The only test of this program that asks for the program's record.
// The record is the program's: a fresh process (the ghost manager's tests read it earlier in
// this one) shows the first call reading the file and the later ones not.
TEST(PhantomSplineConfig, TheProgramReadsTheFileOnce)
{
    // In this style the child process starts the test program afresh and runs this test from its
    // top, so the record has not been read yet there. A plain fork would inherit whatever earlier
    // tests had loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DataRoot root;
    // The exit code has one bit for each failed check: 1 for the first read, 2 for another object,
    // 4 for a second read. A code of 6 would mean the last two failed. The first check is computed
    // before the file is rewritten, because a second read into the same record would also change
    // what the reference shows.
    EXPECT_EXIT(
        {
            root.Write("<PhantomSplineConfiguration samplesTimeDistance=\"0.75\"/>");
            const PhantomSplineConfig& first = GetPhantomSplineConfig();
            const bool firstRead = first.samplesTimeDistance == 0.75f && first.minSamplesSpaceDistance == 1.0f;
            root.Write("<PhantomSplineConfiguration samplesTimeDistance=\"0.25\"/>");
            const bool same = &GetPhantomSplineConfig() == &first;
            const bool notAgain = GetPhantomSplineConfig().samplesTimeDistance == 0.75f;
            std::exit((firstRead ? 0 : 1) | (same ? 0 : 2) | (notAgain ? 0 : 4));
        },
        testing::ExitedWithCode(0), "");
}

PhantomSplineConfig Config(float time, float space, float jump)
{
    PhantomSplineConfig c;
    c.samplesTimeDistance = time;
    c.minSamplesSpaceDistance = space;
    c.minJumpHeight = jump;
    return c;
}

// Matrices keep one axis in each row: right, up and forward in rows 0 to 2, the position in row 3.
ZUN::GVector3 PositionOf(const PhantomSplineSample& s) { return {s.matrix.m[3][0], s.matrix.m[3][1], s.matrix.m[3][2]}; }

struct Trail {
    Trail(uint32_t rate, const std::vector<GhostRecord::Sample>& frames, const PhantomSplineConfig& config,
          CollisionLib::Terrain* terrain = nullptr)
        : builder(config)
    {
        // One slot more than there are frames, so an empty list still gets a buffer with room.
        recording.SetCapacity(uint32_t(frames.size()) + 1);
        // A constructor cannot hold a fatal assertion, since those return from the function; a
        // refused recording is reported here and the build still runs.
        EXPECT_EQ(Read(recording, Stored(4, rate, frames)), "");
        builder.Build(recording, terrain);
    }
    const ZUN::CGrowableArray<PhantomSplineSample>& Samples() const { return builder.GetSamples(); }
    Recording recording;
    PhantomSplineBuilder builder;
};

// Fifty frames at 10 a second give many candidates, but each lies 0 m from the first sample, below
// the space distance of 1 m, so only the first stays.
TEST(PhantomSplineBuilder, AStandingGhostGivesOneSample)
{
    Trail trail(10, std::vector<GhostRecord::Sample>(50, At(3, 1, 4)), Config(0.5f, 1.0f, 0.2f));
    ASSERT_EQ(trail.Samples().Count(), 1u);
    EXPECT_EQ(PositionOf(trail.Samples()[0]), (ZUN::GVector3{3, 1, 4}));
    EXPECT_EQ(trail.builder.GetVersion(), 4u);
}

// A candidate is blended between two frames, so one frame has no pair to offer. The stage is
// passed in so that the empty result cannot come from having no ground.
TEST(PhantomSplineBuilder, FewerThanTwoFramesGiveNone)
{
    std::string error;
    std::unique_ptr<CXR_AdjMap> stage = PhantomTest::LoadTestStage(QEL_SAMPLE_FILES, error);
    ASSERT_NE(stage, nullptr) << error;
    for (size_t frames : {0u, 1u}) {
        Trail trail(10, std::vector<GhostRecord::Sample>(frames, At(0, 0, 10)), Config(0.5f, 1.0f, 0.2f), stage.get());
        EXPECT_EQ(trail.Samples().Count(), 0u) << frames;
    }
}

TEST(PhantomSplineBuilder, ACandidateOnAFrameIsBlendedFromTheFrameBeforeIt)
{
    // Frames every half second; candidates every half second fall on the frames. The last
    // one, on the last frame, is the frame before it at x = 1, not the end of the trail.
    GhostRecord::Sample a = At(0, 0, 0), b = At(0, 0, 10), c = At(0, 0, 20);
    // Unequal values show which frame a sample took: the last one must read 4, where stopping at
    // the middle frame would read 1.
    a.extra = 0.0f;
    b.extra = 1.0f;
    c.extra = 4.0f;
    Trail trail(2, {a, b, c}, Config(0.5f, 1.0f, 0.2f));
    ASSERT_EQ(trail.Samples().Count(), 3u);
    EXPECT_EQ(PositionOf(trail.Samples()[1]), (ZUN::GVector3{0, 0, 10}));
    EXPECT_EQ(PositionOf(trail.Samples()[2]), (ZUN::GVector3{0, 0, 20}));
    EXPECT_EQ(trail.Samples()[2].extra, 4.0f);
}

// A pedal held only on the earlier frame marks samples up to x = 0.5, one held only on the later
// frame marks them from 0.5 on, and one held on both marks the whole span. The middle sample
// therefore carries both.
TEST(PhantomSplineBuilder, APedalHeldOnOneFrameMarksTheSamplesOnItsHalf)
{
    GhostRecord::Sample a = At(0, 0, 0), b = At(0, 0, 10);
    a.states[0] = true; // throttle before
    b.states[1] = true; // main brake after
    a.states[2] = b.states[2] = true;
    Trail trail(1, {a, b}, Config(0.25f, 0.0f, 0.2f));
    const ZUN::CGrowableArray<PhantomSplineSample>& s = trail.Samples();
    ASSERT_EQ(s.Count(), 5u) << "x = 0, 0.25, 0.5, 0.75, 1";
    // Bit 0 is the throttle, bit 1 the main brake, bit 2 the secondary brake. 0x05 is throttle and
    // secondary, 0x07 adds the main brake at x = 0.5, and 0x06 has lost the throttle.
    const uint8_t expected[5] = {0x05, 0x05, 0x07, 0x06, 0x06};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(s[i].flags, expected[i]) << "x = " << 0.25 * double(i);
        EXPECT_NEAR(PositionOf(s[i]).z, 2.5f * float(i), 1e-5f);
    }
}

TEST(PhantomSplineBuilder, CandidatesNearerThanTheSpaceDistanceAreDropped)
{
    // 1 m a second, sampled every half second: candidates 0.5 m apart, so every other one
    // is kept with 0.6 m, every one with 0.4 m.
    std::vector<GhostRecord::Sample> frames;
    for (int i = 0; i <= 10; ++i) frames.push_back(At(0, 0, float(i)));
    // Distance is measured from the last kept sample, not the last candidate: with 0.6 m the one
    // at 0.5 m is dropped and the one at 1.0 m kept, giving 0 to 10 m in whole metres, 11 in all.
    // Measured between neighbouring candidates, the rest would all be dropped. With 0.4 m the 21
    // candidates stay.
    EXPECT_EQ(Trail(1, frames, Config(0.5f, 0.6f, 0.2f)).Samples().Count(), 11u);
    EXPECT_EQ(Trail(1, frames, Config(0.5f, 0.4f, 0.2f)).Samples().Count(), 21u);
}

TEST(PhantomSplineBuilder, WithoutAFollowerSamplesKeepThePoseUnlaid)
{
    GhostRecord::Sample a = At(1, 5, 0), b = At(1, 5, 10);
    const float h = std::sqrt(0.5f);
    // Rotations are stored x, y, z, w; a quarter turn has a half angle of 45 degrees, whose sine
    // and cosine are both the root of a half.
    a.rotation[1] = b.rotation[1] = h; // a quarter turn about up: forward along +x
    a.rotation[3] = b.rotation[3] = h;
    Trail trail(1, {a, b}, Config(0.5f, 1.0f, 0.2f));
    ASSERT_EQ(trail.Samples().Count(), 3u);
    const PhantomSplineSample& s = trail.Samples()[1];
    EXPECT_EQ(PositionOf(s), (ZUN::GVector3{1, 5, 5}));
    EXPECT_EQ(s.matrix.m[3][3], 1.0f);
    EXPECT_NEAR(s.matrix.m[2][0], 1.0f, 1e-5f) << "forward row along +x";
    EXPECT_NEAR(s.matrix.m[1][1], 1.0f, 1e-5f) << "up row";
    EXPECT_EQ(s.flags & PhantomSplineSample::kAirborne, 0) << "5 m up, but no ground to compare";
}

TEST(PhantomSplineBuilder, SamplesAreLaidOnTheStageAndMarkedAirborneAboveTheJumpHeight)
{
    std::string error;
    std::unique_ptr<CXR_AdjMap> stage = PhantomTest::LoadTestStage(QEL_SAMPLE_FILES, error);
    ASSERT_NE(stage, nullptr) << error;
    // The ground rises 2 %: 0.02 z. The ghost drives 0.1 above it, then 0.3 above it.
    std::vector<GhostRecord::Sample> frames;
    for (int i = 0; i <= 20; ++i) {
        const float z = 10.0f + 2.0f * float(i);
        frames.push_back(At(0.5f, 0.02f * z + (i < 10 ? 0.1f : 0.3f), z));
    }
    // One frame and one candidate a second, so sample i falls on frame i and the switch from 0.1
    // to 0.3 above ground must show exactly at sample 10. Samples are 2 m apart, so the space
    // distance drops none.
    Trail trail(1, frames, Config(1.0f, 1.0f, 0.2f), stage.get());
    const ZUN::CGrowableArray<PhantomSplineSample>& s = trail.Samples();
    ASSERT_EQ(s.Count(), 21u);
    for (size_t i = 0; i < s.Count(); ++i) {
        const ZUN::GVector3 p = PositionOf(s[i]);
        EXPECT_NEAR(p.y, 0.02f * p.z, 1e-3f) << "on the ground " << i;
        EXPECT_NEAR(p.x, 0.5f, 1e-4f);
        // The mark compares the ghost's recorded height with the ground before the sample is laid
        // down; afterwards both kinds lie on the slope and could not be told apart.
        EXPECT_EQ((s[i].flags & PhantomSplineSample::kAirborne) != 0, i >= 10) << i;
        // Up is the slope's normal; right and forward are square to it and to each other.
        const ZUN::GVector3 right{s[i].matrix.m[0][0], s[i].matrix.m[0][1], s[i].matrix.m[0][2]};
        const ZUN::GVector3 up{s[i].matrix.m[1][0], s[i].matrix.m[1][1], s[i].matrix.m[1][2]};
        const ZUN::GVector3 forward{s[i].matrix.m[2][0], s[i].matrix.m[2][1], s[i].matrix.m[2][2]};
        // The slope's normal is (0, 1, -0.02) divided by its length, the root of 1.0004. The
        // tolerance of 1e-4 is tight enough to tell a tilted forward axis, with z near 0.9998,
        // from a level one with z = 1.
        EXPECT_NEAR(up.z, -0.02f / std::sqrt(1.0004f), 1e-4f);
        EXPECT_NEAR(right.x, 1.0f, 1e-4f);
        EXPECT_NEAR(forward.Dot(up), 0.0f, 1e-5f);
        EXPECT_NEAR(forward.z, 1.0f / std::sqrt(1.0004f), 1e-4f);
    }
}

} // namespace PhantomSplineTest
