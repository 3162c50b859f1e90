/*
 * Checks a behaviour that grades the after-effects block by the target's position along the track,
 * using nodes that hold multipliers and haze colours. The nodes come from a binary file read in
 * Init, from two defaults made in OnActivate, or straight from a test through GetNodes. Apply
 * turns the track length and the distance to the end into a position, finds the segment around it,
 * blends its two nodes and changes the context's block in place. The track folder and the metadata
 * registry are shared by the whole process, so tests that set them also undo it.
 */
#include <gtest/gtest.h>

#include "XmlFilesOnDisk.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "libs/cameralib/behaviours/AfxTimeLineBehav.h"
#include "libs/cameralib/cameras/FileBinaryStream.h"
#include "libs/cameralib/core/BehaviourFactory.h"
#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/genericlib/MetadataRegistryContext.h"

using namespace cameralib;
using Node = CXR_AfxTimeLineBehav::Node;

namespace {

// The bytes of a node file, little-endian, as the stream reads them.
struct NodeBytes {
    std::vector<uint8_t> bytes;
    void Int(int32_t v)
    {
        uint8_t b[4];
        // Copies the bytes in the order of the host, so the little-endian layout holds on
        // little-endian machines.
        std::memcpy(b, &v, 4);
        bytes.insert(bytes.end(), b, b + 4);
    }
    void Real(float v)
    {
        int32_t i;
        std::memcpy(&i, &v, 4);
        Int(i);
    }
    void Header(uint32_t count)
    {
        Int(1);
        Int(int32_t(count));
    }
    // One node takes 94 bytes: 12 for the integer, position and quickness, 2 for the sector, 20
    // for the clut reals, 20 for each colour with its leading integer, and 20 for the haze reals.
    // A change here has to match the reader and the size checked in the first test.
    void Add(float pos, float quickness, char sector, const float clut[5], const int32_t near[4], const int32_t far[4],
             const float haze[5])
    {
        Int(1);
        Real(pos);
        Real(quickness);
        // The letter is followed by a zero byte, so the two together read back as a string of one
        // character.
        bytes.push_back(uint8_t(sector));
        bytes.push_back(0);
        for (int i = 0; i < 5; ++i) Real(clut[i]);
        Int(1);
        for (int i = 0; i < 4; ++i) Int(near[i]);
        Int(1);
        for (int i = 0; i < 4; ++i) Int(far[i]);
        for (int i = 0; i < 5; ++i) Real(haze[i]);
    }
    // Multipliers of 1 and black colours make a node that carries no grading of its own; only the
    // position tells one such node from another.
    void AddPlain(float pos)
    {
        const float ones[5] = {1, 1, 1, 1, 1};
        const int32_t black[4] = {0, 0, 0, 0};
        Add(pos, 1.0f, 'A', ones, black, black, ones);
    }
};

struct NodeFilesOnDisk : camtest::XmlFilesOnDisk {
    std::string folder = QelTest::TempFolder() + "Sba";
    NodeFilesOnDisk()
    {
        std::filesystem::create_directories(folder);
        // The folder setting is global, and has to be in place before Init looks for a node file.
        FileBinaryStream::SetTrackFolder(folder.c_str());
    }
    // Runs while the folder string still exists, and clears the setting so that no later test
    // reads from this folder.
    ~NodeFilesOnDisk() { FileBinaryStream::SetTrackFolder(nullptr); }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        // Binary mode matters on Windows, where text mode would put an extra byte before each byte
        // of value 10, such as the near colour's first channel in the first test. The temporary
        // stream is closed at the end of the statement, so the file is complete before Init opens
        // it.
        std::ofstream(folder + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
};

CXR_AfxTimeLineBehav::SXR_Params TimeLineRecord(const char* file, const char* pair)
{
    CXR_AfxTimeLineBehav::SXR_Params p;
    // Text longer than the array is cut and still ends in a zero, because sizeof gives the size of
    // the member array itself.
    std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", file);
    std::snprintf(p.m_szSectorPair, sizeof p.m_szSectorPair, "%s", pair);
    return p;
}

Node TimeLineNode(float pos, float exposure, float quickness = 1.0f)
{
    Node n;
    n.m_fSplinePos = pos;
    n.m_fClutExposureMult = exposure;
    n.m_fQuickness = quickness;
    return n;
}

// The context stores the distance left and not the position: 120 on a track of 500 is stored as
// 380. Positions below 0 or beyond the length can be expressed as well, and the tests use them.
void PlaceOnTrack(CameraContext& context, float trackLength, float position)
{
    context.targetState.track.trackLength = trackLength;
    context.targetState.track.distanceToEnd = trackLength - position;
}

} // namespace

TEST(AfxTimeLineNodes, ANodeFileReadsEveryFieldInItsOrder)
{
    NodeFilesOnDisk disk;
    NodeBytes file;
    file.Header(2);
    // The values within each array differ, so two fields read in the wrong order would fail a
    // check.
    const float clut[5] = {1.5f, 0.5f, 2.0f, 0.75f, 3.0f};
    const int32_t near[4] = {10, 20, 30, 0x1FF};
    const int32_t far[4] = {1, 2, 3, 4};
    const float haze[5] = {0.25f, 4.0f, 5.0f, 6.0f, 7.0f};
    file.Add(0.0f, 2.0f, 'C', clut, near, far, haze);
    file.AddPlain(120.0f);
    ASSERT_EQ(file.bytes.size(), 8u + 94u * 2u);
    disk.Write("StageCD.sba", file.bytes);

    CXR_AfxTimeLineBehav behav;
    const CXR_AfxTimeLineBehav::SXR_Params params = TimeLineRecord("Stage", "CD");
    behav.Init(&params);
    EXPECT_EQ(behav.GetLoadError(), "");
    ASSERT_EQ(behav.GetNodes().Count(), 2u);
    const Node& n = behav.GetNodes()[0];
    EXPECT_EQ(n.m_fQuickness, 2.0f);
    EXPECT_STREQ(n.m_szSector, "C");
    EXPECT_EQ(n.m_fClutExposureMult, 1.5f);
    EXPECT_EQ(n.m_fClutLuminosityMult, 0.5f);
    EXPECT_EQ(n.m_fClutContrastMult, 2.0f);
    EXPECT_EQ(n.m_fClutGammaMult, 0.75f);
    EXPECT_EQ(n.m_fClutDesatMult, 3.0f);
    // Each channel keeps the low byte of its integer.
    EXPECT_EQ(n.m_cHazeNearColor.r, 10);
    EXPECT_EQ(n.m_cHazeNearColor.g, 20);
    EXPECT_EQ(n.m_cHazeNearColor.b, 30);
    EXPECT_EQ(n.m_cHazeNearColor.a, 0xFF);
    EXPECT_EQ(n.m_cHazeFarColor.a, 4);
    EXPECT_EQ(n.m_fHazeNearStrengthMult, 0.25f);
    EXPECT_EQ(n.m_fHazeNearDesatMult, 4.0f);
    EXPECT_EQ(n.m_fHazeFarStrengthMult, 5.0f);
    EXPECT_EQ(n.m_fHazeFarDesatMult, 6.0f);
    EXPECT_EQ(n.m_fDistMult, 7.0f);
    EXPECT_EQ(behav.GetNodes()[1].m_fSplinePos, 120.0f);

    // An empty file name leaves the nodes alone.
    const CXR_AfxTimeLineBehav::SXR_Params none = TimeLineRecord("", "CD");
    // The list filled by the first Init survives this one. Init with an empty name neither clears
    // nor reloads it.
    behav.Init(&none);
    EXPECT_EQ(behav.GetNodes().Count(), 2u);
}

TEST(AfxTimeLineNodes, ACountBeyondTheFileIsCutToTheNodesPresent)
{
    NodeFilesOnDisk disk;
    // The file holds the header with the claimed count, then the whole nodes, then some extra
    // bytes of one more. The last field is the number of nodes that Init is to produce.
    struct Case {
        uint32_t count;
        int whole;
        size_t extra;
        size_t expected;
    };
    // The result is the smaller of the claimed count and the bytes after the header divided by 94,
    // rounded up. Two whole nodes and 10 bytes make 198, which allows 3 of the 9 claimed; a claim
    // of 0xFFFFFFFF with nothing behind it gives 0, and a claim of 1 with two nodes present gives
    // 1.
    const Case cases[] = {
        {2, 2, 0, 2}, {5, 2, 0, 2}, {9, 2, 10, 3}, {0xFFFFFFFFu, 0, 0, 0}, {1, 2, 0, 1}, {0x7FFFFFFF, 1, 93, 2},
    };
    for (const Case& c : cases) {
        NodeBytes file;
        file.Header(c.count);
        for (int i = 0; i < c.whole; ++i) file.AddPlain(float(10 * (i + 1)));
        // A partial node: its position is there, the rest keeps the defaults.
        if (c.extra) {
            NodeBytes partial;
            partial.AddPlain(77.0f);
            for (size_t i = 0; i < c.extra; ++i) file.bytes.push_back(partial.bytes[i]);
        }
        // Each turn writes to the same name. Opening the stream for output empties the file first,
        // so nothing is left over from a longer case.
        disk.Write("CutAB.sba", file.bytes);
        CXR_AfxTimeLineBehav behav;
        const CXR_AfxTimeLineBehav::SXR_Params params = TimeLineRecord("Cut", "AB");
        behav.Init(&params);
        ASSERT_EQ(behav.GetNodes().Count(), c.expected) << c.count << " " << c.whole;
        // The position ends at byte 8 of a node, so fewer extra bytes would not hold all of it.
        // The second condition keeps the index below inside the list.
        if (c.extra >= 8 && c.expected > size_t(c.whole)) {
            EXPECT_EQ(behav.GetNodes()[size_t(c.whole)].m_fSplinePos, 77.0f);
            EXPECT_EQ(behav.GetNodes()[size_t(c.whole)].m_fDistMult, 1.0f);
        }
    }
}

TEST(AfxTimeLineNodes, NamesLeavingTheDataFolderAreRefusedWithTheirReason)
{
    NodeFilesOnDisk disk;
    // A step up, a drive, a path from the root, and a path that goes one folder down but two up,
    // so that it ends outside although it starts inside.
    const char* const refused[] = {"..\\Stage", "C:\\Stage", "\\Stage", "Data\\..\\..\\Stage"};
    for (const char* name : refused) {
        CXR_AfxTimeLineBehav behav;
        // Gives the behaviour a node beforehand, to show that a refused name leaves the existing
        // list as it was.
        behav.GetNodes().PushBack(TimeLineNode(5.0f, 2.0f));
        const CXR_AfxTimeLineBehav::SXR_Params params = TimeLineRecord(name, "AB");
        behav.Init(&params);
        EXPECT_NE(behav.GetLoadError().find("data folder"), std::string::npos) << name;
        EXPECT_EQ(behav.GetNodes().Count(), 1u) << name;
    }
    CXR_AfxTimeLineBehav behav;
    std::string error;
    EXPECT_FALSE(behav.LoadNodes("Missing.sba", &error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
    std::string name;
    EXPECT_TRUE(CXR_AfxTimeLineBehav::MakeFileName(TimeLineRecord("Data\\Afx\\Stage", "AB"), name));
    EXPECT_EQ(name, "Data\\Afx\\StageAB.sba");
    EXPECT_TRUE(CXR_AfxTimeLineBehav::MakeFileName(TimeLineRecord("Stage", "A"), name));
    EXPECT_EQ(name, "StageA.sba");
    // The 257 characters fit the record's array of 260, but the sector pair and the extension
    // bring the name to 263, and MakeFileName reports failure.
    EXPECT_FALSE(CXR_AfxTimeLineBehav::MakeFileName(TimeLineRecord(std::string(257, 'x').c_str(), "AB"), name));
}

TEST(AfxTimeLine, DefaultNodesOnlyLiftTheHazeColoursByTheScreenBlend)
{
    CXR_AfxTimeLineBehav behav;
    const CXR_AfxTimeLineBehav::SXR_Params params = TimeLineRecord("", "AB");
    behav.Init(&params);
    CameraContext context;
    // Has to come before OnActivate, which takes the track length from the context as the position
    // of the second default node. The two letters of the sector pair become the sectors of the two
    // nodes.
    PlaceOnTrack(context, 500.0f, 120.0f);
    behav.OnActivate(context);
    ASSERT_EQ(behav.GetNodes().Count(), 2u);
    EXPECT_EQ(behav.GetNodes()[0].m_fSplinePos, 0.0f);
    EXPECT_STREQ(behav.GetNodes()[0].m_szSector, "A");
    EXPECT_EQ(behav.GetNodes()[1].m_fSplinePos, 500.0f);
    EXPECT_STREQ(behav.GetNodes()[1].m_szSector, "B");

    // Published while active, under its own reflected class.
    const ZUN::RegistryBinding* binding = GetGlobalMetadataRegistry()->Find("AfterEffects.SplineBased");
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->pObject, &behav);
    EXPECT_EQ(binding->pClass, CXR_AfxTimeLineBehav::GetMetaClass());
    EXPECT_STREQ(CXR_AfxTimeLineBehav::GetMetaClass()->GetPropertyAt(0)->szName, "m_oNodes");

    context.afx.m_Haze.NearColor = ZUN::GColor{0, 100, 255, 7};
    context.afx.m_Haze.FarColor = ZUN::GColor{255, 255, 255, 255};
    const RenderLib::CXR_AfterEffectsConfig before = context.afx;
    behav.Apply(context);
    // The blend is 255 - (255 - node) * (255 - value) / 256 in integers. Dividing by 256 makes
    // even a black node lift most values by one: for 100, 255 * 155 / 256 is 154, which leaves
    // 101. A full 255 stays as it is.
    EXPECT_EQ(context.afx.m_Haze.NearColor, (ZUN::GColor{1, 101, 255, 8}));
    EXPECT_EQ(context.afx.m_Haze.FarColor, before.m_Haze.FarColor);
    EXPECT_EQ(context.afx.m_Bloom.m_CLUT.m_fExposure, before.m_Bloom.m_CLUT.m_fExposure);
    EXPECT_EQ(context.afx.m_Bloom.m_CLUT.m_fDesat, before.m_Bloom.m_CLUT.m_fDesat);
    EXPECT_EQ(context.afx.m_Haze.FarDist, before.m_Haze.FarDist);
    EXPECT_TRUE(std::isinf(context.afx.m_Bloom.m_CLUT.m_fGammaNoLight));

    // A second activation adds nothing; deactivating unpublishes.
    behav.OnDeactivate(context);
    EXPECT_EQ(GetGlobalMetadataRegistry()->Find("AfterEffects.SplineBased"), nullptr);
    behav.OnActivate(context);
    EXPECT_EQ(behav.GetNodes().Count(), 2u);
    // The registry holds a plain pointer to this local object, so it is withdrawn before the
    // object goes out of scope.
    behav.OnDeactivate(context);
}

TEST(AfxTimeLine, TheSampleFollowsTheTrackPositionBetweenItsNodes)
{
    struct Case {
        const char* what;
        std::vector<Node> nodes;
        float position;
        float factor;
    };
    // Quickness is taken from the node that ends the segment: at 2 it turns 0.5 into 0.25, so the
    // factor is 1 + 0.25 * 2 = 1.5. Outside the nodes the nearest one holds. Where two nodes share
    // position 50, that position gives the first one's 2 and anything beyond gives the second
    // one's 4.
    const Case cases[] = {
        {"half-way, linear", {TimeLineNode(0, 1), TimeLineNode(100, 3)}, 50.0f, 2.0f},
        {"quickness 2 half-way gives a quarter", {TimeLineNode(0, 1), TimeLineNode(100, 3, 2.0f)}, 50.0f, 1.5f},
        {"past the last node", {TimeLineNode(0, 1), TimeLineNode(100, 3), TimeLineNode(200, 5)}, 260.0f, 5.0f},
        {"before the first node", {TimeLineNode(10, 2), TimeLineNode(100, 3)}, 0.0f, 2.0f},
        {"two nodes at one position", {TimeLineNode(0, 1), TimeLineNode(50, 2), TimeLineNode(50, 4)}, 60.0f, 4.0f},
        {"at a node", {TimeLineNode(0, 1), TimeLineNode(50, 2), TimeLineNode(50, 4)}, 50.0f, 2.0f},
        {"second segment", {TimeLineNode(0, 1), TimeLineNode(100, 3), TimeLineNode(200, 7)}, 150.0f, 5.0f},
    };
    for (const Case& c : cases) {
        CXR_AfxTimeLineBehav behav;
        for (const Node& n : c.nodes) behav.GetNodes().PushBack(n);
        CameraContext context;
        PlaceOnTrack(context, 1000.0f, c.position);
        // Read before Apply, which multiplies the value in place.
        const float exposure = context.afx.m_Bloom.m_CLUT.m_fExposure;
        behav.Apply(context);
        EXPECT_FLOAT_EQ(context.afx.m_Bloom.m_CLUT.m_fExposure, exposure * c.factor) << c.what;
    }
}

TEST(AfxTimeLine, ColoursMoveIn65536thsAndRealsScaleTheirNoLightValues)
{
    CXR_AfxTimeLineBehav behav;
    Node a = TimeLineNode(0, 1);
    Node b = TimeLineNode(100, 1);
    // The third value in the braces is red, which is the channel checked below.
    b.m_cHazeFarColor = ZUN::GColor{0, 0, 200, 0};
    b.m_fClutGammaMult = 0.0f;
    b.m_fClutContrastMult = 3.0f;
    b.m_fDistMult = 2.0f;
    b.m_fHazeFarStrengthMult = 0.5f;
    behav.GetNodes().PushBack(a);
    behav.GetNodes().PushBack(b);
    CameraContext context;
    // With a black start the result depends on the node's colour alone.
    context.afx.m_Haze.FarColor = ZUN::GColor{0, 0, 0, 0};
    context.afx.m_Bloom.m_CLUT.m_fContrastNoLight = 2.0f;
    PlaceOnTrack(context, 1000.0f, 100.0f / 3.0f);
    behav.Apply(context);
    const double t = (100.0 / 3.0) / 100.0;
    // At a third of the way the weight is 21845 of 65536, so the red is 200 * 21845 / 65536 = 66
    // after the cut to an integer. The screen blend over black then makes it 67.
    const int32_t w = int32_t(float(t) * 65536.0f);
    const int32_t expectedRed = (200 * w) / 65536;
    EXPECT_EQ(context.afx.m_Haze.FarColor.r, uint8_t(255 - ((255 * (255 - expectedRed)) / 256)));
    EXPECT_NEAR(context.afx.m_Bloom.m_CLUT.m_fContrastNoLight, 2.0 * (1.0 + 2.0 * t), 1e-5);
    EXPECT_NEAR(context.afx.m_Bloom.m_CLUT.m_fContrast, 1.1 * (1.0 + 2.0 * t), 1e-5);
    // DistMult scales the dead zone as well as the far distance. The distance gets a wider
    // tolerance because floats near 400 are spaced further apart.
    EXPECT_NEAR(context.afx.m_Haze.FarDist, 300.0 * (1.0 + t), 1e-3);
    EXPECT_NEAR(context.afx.m_Haze.DeadZone, 5.0 * (1.0 + t), 1e-5);
    EXPECT_NEAR(context.afx.m_Haze.FarStrength, 0.5 * (1.0 - 0.5 * t), 1e-6);

    // A multiplier of 0 at the end: the unset "NoLight" gamma stays unset, the set one is 0.
    PlaceOnTrack(context, 1000.0f, 400.0f);
    behav.Apply(context);
    EXPECT_EQ(context.afx.m_Bloom.m_CLUT.m_fGamma, 0.0f);
    // Infinity times 0 is not a number, so the unset value has to be left out of the
    // multiplication and not just scaled like the rest.
    EXPECT_TRUE(std::isinf(context.afx.m_Bloom.m_CLUT.m_fGammaNoLight));
    EXPECT_EQ(behav.GetSegment(), 0u);
}

TEST(AfxTimeLine, TheSegmentIsKeptAndWalkedBothWays)
{
    CXR_AfxTimeLineBehav behav;
    for (int i = 0; i <= 10; ++i) behav.GetNodes().PushBack(TimeLineNode(float(i * 10), 1));
    CameraContext context;
    const struct {
        float position;
        uint32_t segment;
    } steps[] = {{55.0f, 5u}, {99.0f, 9u}, {500.0f, 9u}, {12.0f, 1u}, {-4.0f, 0u}, {30.0f, 2u}};
    for (const auto& s : steps) {
        PlaceOnTrack(context, 1000.0f, s.position);
        behav.Apply(context);
        EXPECT_EQ(behav.GetSegment(), s.segment) << s.position;
    }
}

TEST(AfxTimeLine, IsMadeByTheFactoryFromItsRecord)
{
    CXR_AfxTimeLineBehav::SXR_Params record;
    EXPECT_EQ(*record.GetClassId(), AfxTimeLineBehavClassId());
    CXR_Behaviour* made = CXR_BehaviourFactory::GetCurrent()->Create(&record);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<CXR_AfxTimeLineBehav*>(made), nullptr);
    CXR_BehaviourFactory::GetCurrent()->Destroy(made);
    const ZUN::Metadata::Class* cls = CXR_AfxTimeLineBehav::SXR_Params::GetMetaClass();
    EXPECT_STREQ(cls->GetName(), "cameralib::CXR_AfxTimeLineBehavSXR_Params");
    EXPECT_NE(cls->FindProperty("m_szFileName"), nullptr);
    EXPECT_EQ(cls->FindProperty("m_szFileName")->iCardinality, 260);
    // Position, quickness and sector, five clut multipliers, two colours and five haze reals make
    // 15, the same fields that a node file carries.
    EXPECT_EQ(Node::GetMetaClass()->GetPropertyCount(), 15);
}
