/*
 * Checks the dark footprints drawn under a car's wheels, from the parameter file to the draw call.
 * Wheel samples go in one at a time; once an instance has all the wheels its mode needs, its
 * vertices are built on the CPU. Marking the data ready lets UploadVertices copy them into one of
 * two vertex buffers, and Render draws from the buffer last filled. The fixture supplies the
 * engine, the parameter file and the wheel helpers, and holds a reference to each object it makes
 * until the test is over.
 */
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cmake/TestTempFolder.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/Registry.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/DdsHeader.h"
#include "libs/zunutils/ObjectUtilities.h"
#include "libs/zunutils/WheelOcclusion.h"
#include "libs/zunutils/WheelOcclusionUpdate.h"
#include "libs/zunutils/tests/FontFiles.h"
#include "platform/engine/FileSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Engine.h"
#include "platform/render/IndexBuffer.h"
#include "platform/render/Material.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"
#include "platform/render/Texture.h"
#include "platform/render/VertexBuffer.h"

namespace {

using ZUN::GVector3;

// Complete set of keys, with values that the tests below calculate from: Sizes for the corners,
// the two UV pairs for the texture coordinates, Alpha for the full strength and Height for the
// lift above the ground.
constexpr const char* kFullParams =
    "<WheelOcclusionParams Sizes=\"0.5, 1\" FrontLeftUV=\"0.25, 0.3\" RearRightUV=\"0.75, 0.7\" Alpha=\"160\" "
    "Height=\"0.02\" ZBias=\"0.125\" TextureFile=\"WheelOcclusion.dds\"/>";

// A level ground plane through the origin, so a wheel's y is its distance from the plane.
const GVector3 kUp{0, 1, 0};
const GVector3 kAxle{1, 0, 0};
const GVector3 kForward{0, 0, 1};
const GVector3 kGround{0, 0, 0};

class WheelOcclusionTest : public ::testing::Test {
protected:
    // XML options and the current file system are shared by the whole process. Both are saved
    // before they are changed, and TearDown puts them back for the tests that follow.
    void SetUp() override
    {
        m_options = GetXmlManager()->GetOptions();
        m_files = ZUN::IFileSystem::GetCurrentFileSystem();
        ZUN::IFileSystem::MountDefaultFileSystem();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        m_path = Write("WheelOcclusionParams.xml", kFullParams);
    }
    void TearDown() override
    {
        GetXmlManager()->SetOptions(m_options);
        ZUN::IFileSystem::SetCurrentFileSystem(m_files);
    }
    // Files have fixed names in the temporary folder, so a later Write of the same name replaces
    // the content. The returned path can go straight into m_path.
    static std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = QelTest::TempFolder() + name;
        fonttest::WriteText(path, text);
        return path;
    }
    // Reads whatever m_path names at the time of the call, so a test that wants other parameters
    // changes it first. The fixture keeps the reference taken here. EXPECT is used because a fatal
    // assertion cannot stand in a function that returns a value.
    CWheelOcclusion* Make(uint32_t mode, uint32_t instances)
    {
        auto* o = new CWheelOcclusion();
        ZUN::ObjectRef::AddRef(o);
        m_objects.push_back(o);
        std::string why;
        EXPECT_TRUE(o->Init(&engine, mode, instances, m_path.c_str(), &why)) << why;
        return o;
    }
    // One wheel whose centre is `height` above the ground at (x, z).
    static void Wheel(CWheelOcclusion* o, float x, float z, float height)
    {
        // With a wheel width of 0 the distance from wheel to edge is Sizes alone: 0.5 sideways and
        // 1 lengthwise. A wheel at x = 3 therefore has its edge at 3.5.
        const float width = 0.0f;
        o->AddWheelSample(GVector3{x, height, z}, kAxle, kForward, width, kGround, kUp);
    }
    // Closes a frame's samples. The count returns to 0 for the next frame, and the ready flag is
    // what UploadVertices waits for; without it an upload does nothing.
    static void EndFrame(CWheelOcclusion* o)
    {
        o->SetSampleCount(0);
        o->SetDataReady(true);
    }
    ZUN::CRenderDevice* device() { return engine.GetRenderDevice(); }
    size_t Draws()
    {
        size_t n = 0;
        // The comparison adds 1 for a draw and 0 for any other event.
        for (const ZUN::RenderEvent& e : device()->GetEvents()) n += e.kind == ZUN::RenderEventKind::kDraw;
        return n;
    }
    ~WheelOcclusionTest() override
    {
        // The destructor's body runs before the members are destroyed, so the objects are released
        // while the engine they were initialised with still exists.
        for (CWheelOcclusion* o : m_objects) ZUN::ObjectRef::Release(o);
    }

    ZUN::CEngine engine{ZUN::SEngineParams{}};
    std::vector<CWheelOcclusion*> m_objects;
    std::string m_path;
    uint32_t m_options = 0;
    ZUN::IFileSystem* m_files = nullptr;
};

TEST_F(WheelOcclusionTest, ConstructionNamesTheOverlayAndCastsIntoTheEnvironment)
{
    CWheelOcclusion o;
    EXPECT_EQ(o.GetClassId(), 0x1C3FC58Au);
    EXPECT_EQ(o.GetNameId(), ZUN::CObjectId("WheelOcclusion").Get64());
    EXPECT_EQ(o.GetMode(), CWheelOcclusion::kNoMode);
    // Starting at 1 makes the first upload, which switches buffers, land in buffer 0.
    EXPECT_EQ(o.GetCurrentBufferIndex(), 1);
    EXPECT_EQ(o.GetAlpha(), 160);
    EXPECT_FLOAT_EQ(o.GetHeight(), 0.01f);
    EXPECT_TRUE(ObjectHasCategory(&o, "WheelOcclusionOverlay"));
    EXPECT_TRUE(MatchOrSetObjectProperty(&o, "EnvCast", ZUN::GVariant::FromBool(true)));
    EXPECT_FALSE(MatchOrSetObjectProperty(&o, "EnvCast", ZUN::GVariant::FromBool(false)))
        << "the property is set to true, so false does not match";
    ZUN::GBox box;
    ASSERT_TRUE(o.GetLocalBoundingBox(&box));
    EXPECT_FLOAT_EQ(box.max.x, 1000000.0f);
}

TEST_F(WheelOcclusionTest, ParametersComeFromTheFileAndKeysLeftOutReadZeroAndAreNamed)
{
    CWheelOcclusion* full = Make(0, 1);
    EXPECT_TRUE(full->GetMissingKeys().empty());
    EXPECT_FLOAT_EQ(full->GetSizes().x, 0.5f);
    EXPECT_FLOAT_EQ(full->GetSizes().y, 1.0f);
    EXPECT_EQ(full->GetAlpha(), 160);
    EXPECT_FLOAT_EQ(full->GetHeight(), 0.02f);
    EXPECT_FLOAT_EQ(full->GetZBias(), 0.125f);
    EXPECT_EQ(full->GetTextureFile(), "WheelOcclusion.dds");

    // Four keys are left out. Init still succeeds, which Make checks, and the missing names are
    // listed so that the zeros can be explained.
    m_path = Write("Partial.xml", "<WheelOcclusionParams Sizes=\"1, 1\" Alpha=\"200\" TextureFile=\"a.dds\"/>");
    CWheelOcclusion* partial = Make(0, 1);
    EXPECT_EQ(partial->GetMissingKeys(),
              (std::vector<std::string>{"FrontLeftUV", "RearRightUV", "Height", "ZBias"}));
    EXPECT_FLOAT_EQ(partial->GetHeight(), 0.0f) << "a key left out reads 0, not the constructor's value";
}

TEST_F(WheelOcclusionTest, AMissingFileLeavesTheObjectInert)
{
    CWheelOcclusion o;
    std::string why;
    EXPECT_FALSE(o.Init(&engine, 2, 1, (QelTest::TempFolder() + "Absent.xml").c_str(), &why));
    EXPECT_NE(why.find("Absent.xml"), std::string::npos) << why;
    EXPECT_EQ(o.GetVertexBuffer(0), nullptr);
    EXPECT_EQ(o.GetIndexBuffer(), nullptr);
    // Four wheels would complete an instance in mode 2, so the zero vertex count comes from the
    // failed Init and not from a lack of samples.
    for (int i = 0; i < 4; ++i) Wheel(&o, 0, 0, 0);
    EndFrame(&o);
    o.UploadVertices();
    EXPECT_EQ(o.GetVertexCount(), 0u);
    ZUN::CRenderDeviceStateContext states(device());
    EXPECT_EQ(o.Render(&states, device(), nullptr, 0), 0);
}

TEST_F(WheelOcclusionTest, AlphaFadesWithTheWheelsHeightAboveItsPlane)
{
    struct Case {
        float height;
        uint8_t alpha;
    };
    // Fade (1 - d / 0.5) squared, times the file's 160.
    const Case cases[] = {{0.5f, 0}, {0.8f, 0}, {0.0f, 160}, {-0.3f, 160}, {0.25f, 40}, {0.4995f, 0}};
    CWheelOcclusion* o = Make(0, 8);
    for (const Case& c : cases) {
        // In mode 0 one wheel completes an instance, so sample 0 is always the wheel just added.
        // Eight instances leave room for all the cases.
        Wheel(o, 0, 0, c.height);
        EXPECT_EQ(o->GetSample(0).alpha, c.alpha) << "height " << c.height;
        EXPECT_FLOAT_EQ(o->GetSample(0).centre.y, 0.0f) << "the centre is dropped onto the plane";
    }
}

TEST_F(WheelOcclusionTest, ModesSizeTheirBuffersAndWriteTheirIndexPatterns)
{
    struct Case {
        uint32_t mode, vertices, indices, triangles;
        uint32_t instance, firstIndex;
        std::vector<uint16_t> expected;
    };
    // The modes are grids of 2 x 2, 2 x 4 and 4 x 4 vertices, giving 1, 3 and 9 quads of six
    // indices. A quad at vertex v in a grid w wide is v, v+1, v+w, v+w, v+1, v+w+1. In mode 2,
    // quad 5 starts at vertex 6, and quad 8 of instance 1 at 10 + 16 = 26.
    const Case cases[] = {
        {0, 4, 6, 2, 1, 0, {4, 5, 6, 6, 5, 7}},
        {1, 8, 18, 6, 0, 12, {4, 5, 6, 6, 5, 7}},
        {1, 8, 18, 6, 1, 0, {8, 9, 10, 10, 9, 11}},
        {2, 16, 54, 18, 0, 6 * 5, {6, 7, 10, 10, 7, 11}},
        {2, 16, 54, 18, 1, 6 * 8, {26, 27, 30, 30, 27, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CWheelOcclusion* o = Make(c.mode, 2);
        ASSERT_NE(o->GetIndexBuffer(), nullptr);
        EXPECT_EQ(o->GetVertexBuffer(0)->GetVertexCount(), 2 * c.vertices);
        EXPECT_EQ(o->GetVertexBuffer(1)->GetVertexCount(), 2 * c.vertices);
        EXPECT_EQ(o->GetVertexBuffer(0)->GetStride(), 24u);
        EXPECT_EQ(o->GetIndexBuffer()->GetIndexCount(), 2 * c.indices);
        std::vector<uint16_t> got(6);
        // The buffer is addressed in bytes and an index takes two, so the position is doubled and
        // six indices make 12 bytes.
        std::memcpy(got.data(),
                    o->GetIndexBuffer()->GetData() + 2 * (c.instance * c.indices + c.firstIndex), 12);
        EXPECT_EQ(got, c.expected);

        // Fills one of the two instances. The counts after the upload are therefore those of a
        // single instance, although the buffers were sized for both.
        for (uint32_t i = 0; i < CWheelOcclusion::SamplesPerInstance(c.mode); ++i) Wheel(o, float(i), 0, 0);
        EndFrame(o);
        o->UploadVertices();
        EXPECT_EQ(o->GetVertexCount(), c.vertices);
        EXPECT_EQ(o->GetPrimitiveCount(), c.triangles);
    }
}

TEST_F(WheelOcclusionTest, TheFourWheelGridSpansTheWheelsWithTheirAlphasInTheCorners)
{
    CWheelOcclusion* o = Make(2, 1);
    // Front-left, front-right, rear-left (lifted 0.25), rear-right (in the air).
    Wheel(o, -1, 2, 0);
    Wheel(o, 1, 2, 0);
    Wheel(o, -1, -2, 0.25f);
    Wheel(o, 1, -2, 1.0f);
    // Neither EndFrame nor an upload has run: the fourth wheel alone was enough to build the grid.
    const auto& v = o->GetCpuVertices();
    EXPECT_FLOAT_EQ(v[5].position[0], -1.0f);
    EXPECT_FLOAT_EQ(v[5].position[1], 0.02f) << "raised by Height";
    EXPECT_FLOAT_EQ(v[5].position[2], 2.0f);
    // Vertex 0 lies half a width outside the front-left wheel and half a length ahead of it
    // (the grid's axes run from the wheels: left to right, front to rear).
    EXPECT_FLOAT_EQ(v[0].position[0], -1.5f);
    EXPECT_FLOAT_EQ(v[0].position[2], 3.0f);
    EXPECT_FLOAT_EQ(v[15].position[0], 1.5f);
    EXPECT_FLOAT_EQ(v[15].position[2], -3.0f);
    // Each wheel owns a 2 x 2 corner block of the 4 x 4 grid and gives it its alpha. Vertices 5,
    // 6, 9 and 10 lie on the wheels themselves. The wheel lifted 0.25 gives 40, and the one at 1.0
    // is past the fade and gives 0.
    const uint8_t blocks[4][4] = {{0, 1, 4, 5}, {2, 3, 6, 7}, {8, 9, 12, 13}, {10, 11, 14, 15}};
    const uint8_t alphas[4] = {160, 160, 40, 0};
    for (int b = 0; b < 4; ++b)
        for (uint8_t i : blocks[b]) EXPECT_EQ(v[i].colour[3], alphas[b]) << "vertex " << int(i);
    // Vertex 6 is the front-right wheel, so it takes u from RearRightUV and v from FrontLeftUV.
    EXPECT_FLOAT_EQ(v[6].uv[0], 0.75f);
    EXPECT_FLOAT_EQ(v[6].uv[1], 0.3f);
}

TEST_F(WheelOcclusionTest, AFrameWithoutACompletedInstanceUploadsAndDrawsNothing)
{
    CWheelOcclusion* o = Make(2, 1);
    // Two wheels of the four that mode 2 needs. The data is marked ready, yet no buffer is locked
    // and the current index does not move.
    Wheel(o, 0, 0, 0);
    Wheel(o, 1, 0, 0);
    EndFrame(o);
    o->UploadVertices();
    EXPECT_EQ(o->GetVertexCount(), 0u);
    EXPECT_EQ(o->GetVertexBuffer(0)->GetLockCount() + o->GetVertexBuffer(1)->GetLockCount(), 0u);
    EXPECT_EQ(o->GetCurrentBufferIndex(), 1);
    device()->BeginFrame();
    ZUN::CRenderDeviceStateContext states(device());
    EXPECT_EQ(o->Render(&states, device(), nullptr, 0), 0);
    EXPECT_EQ(Draws(), 0u);
}

TEST_F(WheelOcclusionTest, UploadsAlternateBuffersAndDrawTheCurrentOne)
{
    CWheelOcclusion* o = Make(0, 2);
    Wheel(o, 3, 0, 0);
    EndFrame(o);
    o->UploadVertices();
    EXPECT_EQ(o->GetCurrentBufferIndex(), 0);
    float x = 0;
    // The lateral axis is forward x up (towards -x), half a width long: vertex 0 = centre - X - Y.
    std::memcpy(&x, o->GetVertexBuffer(0)->GetData(), 4);
    EXPECT_FLOAT_EQ(x, 3.5f);
    o->UploadVertices();
    EXPECT_EQ(o->GetCurrentBufferIndex(), 0) << "nothing happens until the data is ready again";

    Wheel(o, 5, 0, 0);
    Wheel(o, 7, 0, 0);
    Wheel(o, 9, 0, 0); // beyond the two instances: dropped
    EndFrame(o);
    o->UploadVertices();
    EXPECT_EQ(o->GetCurrentBufferIndex(), 1);
    EXPECT_EQ(o->GetVertexCount(), 8u);
    // Skips the first instance, four vertices of 24 bytes.
    std::memcpy(&x, o->GetVertexBuffer(1)->GetData() + 4 * 24, 4);
    EXPECT_FLOAT_EQ(x, 7.5f) << "the second instance's first vertex, from the wheel at 7";

    device()->BeginFrame();
    ZUN::CRenderDeviceStateContext states(device());
    EXPECT_EQ(o->Render(&states, device(), nullptr, 0), 1);
    EXPECT_EQ(device()->GetStreamSource(), o->GetVertexBuffer(1));
    bool drew = false;
    for (const ZUN::RenderEvent& e : device()->GetEvents())
        drew |= e.kind == ZUN::RenderEventKind::kDraw && e.value == 4;
    EXPECT_TRUE(drew) << "one draw of two instances' triangles";
}

TEST_F(WheelOcclusionTest, AnInstanceWithAllAlphasZeroKeepsItsLastBuiltVertices)
{
    CWheelOcclusion* o = Make(1, 1);
    Wheel(o, 0, 2, 0);
    Wheel(o, 0, -2, 0);
    EndFrame(o);
    o->UploadVertices();
    const std::vector<CWheelOcclusion::Vertex> before = o->GetCpuVertices();
    // The count runs over the object's life and not per frame, so the second check below still
    // expects 1.
    EXPECT_EQ(o->GetBuiltInstanceCount(), 1u);

    // Both heights are beyond the 0.5 at which the fade ends, so both alphas are 0. The wheels
    // also move to x = 10, so a rebuild would show in the vertices.
    Wheel(o, 10, 2, 2.0f);
    Wheel(o, 10, -2, 0.6f);
    EndFrame(o);
    o->UploadVertices();
    EXPECT_EQ(o->GetBuiltInstanceCount(), 1u) << "no vertex work for a lifted instance";
    EXPECT_EQ(o->GetVertexCount(), 8u) << "still counted and drawn";
    EXPECT_EQ(std::memcmp(before.data(), o->GetCpuVertices().data(), 8 * 24), 0);
    // The second upload goes to buffer 1, which has never held this instance, so the kept vertices
    // must be copied there again.
    EXPECT_EQ(std::memcmp(o->GetVertexBuffer(1)->GetData(), before.data(), 8 * 24), 0);
    EXPECT_EQ(before[0].colour[3], 160);
}

TEST_F(WheelOcclusionTest, TheBiasFallsToZeroWithTheCameraFartherThanTenFromTheFirstWheel)
{
    CWheelOcclusion* o = Make(0, 1);
    o->SetOcclusionBias(0.75f);
    struct Case {
        float cameraX;
        bool withCamera;
        float bias;
    };
    // The wheel stands at the origin, so the camera's x is the distance. Exactly 10 still keeps
    // the bias, and without a camera no distance is tested.
    const Case cases[] = {{5.0f, true, 0.75f}, {10.0f, true, 0.75f}, {10.5f, true, 0.0f}, {50.0f, false, 0.75f}};
    for (const Case& c : cases) {
        Wheel(o, 0, 0, 0);
        EndFrame(o);
        o->UploadVertices();
        ZUN::CCamera camera;
        ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
        // Translation is in the fourth row of the matrix.
        m.m[3][0] = c.cameraX;
        camera.SetLocalMatrix(m);
        ZUN::CRenderDeviceStateContext states(device());
        EXPECT_EQ(o->Render(&states, device(), c.withCamera ? &camera : nullptr, 0), 1);
        // A value that no case expects, so a read that wrote nothing cannot pass for a bias of 0.
        float bias = -1;
        ASSERT_TRUE(o->GetMaterial()->GetUnknownParamRaw(ZUN::Graphics::ParamSemantic("g_fOcclusionBias"), &bias, 4));
        EXPECT_FLOAT_EQ(bias, c.bias) << "camera at " << c.cameraX;
    }
}

TEST_F(WheelOcclusionTest, TheThreadManagerRunsTheUploadAndFreesTheHookOnceRemoved)
{
    ZUN::CThreadManager* threads = engine.GetThreadManager();
    ASSERT_NE(threads, nullptr);
    const size_t before = threads->GetSyncCount();
    CWheelOcclusion* o = Make(0, 1);
    // Init registers one hook with the thread manager, and the hook knows the object it serves.
    EXPECT_EQ(threads->GetSyncCount(), before + 1);
    EXPECT_EQ(o->GetUpdateHook()->GetOwner(), o);
    Wheel(o, 0, 0, 0);
    EndFrame(o);
    // Takes the place of the direct UploadVertices call in the other tests. The upload clears the
    // ready flag again.
    threads->RunFrame();
    EXPECT_EQ(o->GetVertexCount(), 4u);
    EXPECT_FALSE(o->IsDataReady());
    // Taken off the fixture's list first, or the destructor would release the object a second
    // time. The release below is then the last one and takes the hook out of the thread manager.
    m_objects.pop_back();
    ZUN::ObjectRef::Release(o);
    EXPECT_EQ(threads->GetSyncCount(), before);
}


TEST_F(WheelOcclusionTest, TheEngineFactoryMakesTheOcclusionByItsClassId)
{
    auto* registry = ZUN::TRegistry<ZUN::CObject3d>::GetInstance();
    ASSERT_NE(registry, nullptr);
    // Registering twice must leave the class as usable as registering once.
    CWheelOcclusion::RegisterClass();
    CWheelOcclusion::RegisterClass();
    ZUN::CObject3d* made = registry->Create(0x1C3FC58Au);
    ASSERT_NE(made, nullptr);
    // Takes a reference on the new object so that the Release below balances it and ends its life.
    ZUN::ObjectRef::AddRef(made);
    EXPECT_EQ(made->GetClassId(), CWheelOcclusion::kClassId);
    EXPECT_EQ(made->GetNameId(), ZUN::CObjectId("WheelOcclusion").Get64());
    EXPECT_TRUE(ObjectHasCategory(made, "WheelOcclusionOverlay"));
    ZUN::ObjectRef::Release(made);
    EXPECT_EQ(registry->Create(0x1C3FC58Bu), nullptr);
}

TEST_F(WheelOcclusionTest, TheFootprintTextureBesideTheParametersFillsTheMaterialsTextureSlot)
{
    const std::vector<uint8_t> header = DdsHeader::Make(8, 4);
    // Written before Make, since Init loads the texture. The parameters give only a file name,
    // which is looked up in the folder of the parameter file. The pixels are 8 x 4 texels of four
    // bytes, 128 in all.
    Write("WheelOcclusion.dds", std::string(header.begin(), header.end()) + std::string(8 * 4 * 4, '\x40'));
    CWheelOcclusion* o = Make(2, 1);
    ASSERT_NE(o->GetTexture(), nullptr) << o->GetTextureError();
    EXPECT_TRUE(o->GetTextureError().empty());
    EXPECT_EQ(o->GetTexture()->GetNameId(), ZUN::Hash64("WheelOcclusion.dds"));
    EXPECT_EQ(o->GetTexture()->GetWidth(), 8u);
    EXPECT_EQ(o->GetTexture()->GetHeight(), 4u);
    const auto slot = ZUN::Graphics::ParamSemantic::FromId(0x264084FEu);
    EXPECT_EQ(o->GetMaterial()->GetResource(slot), o->GetTexture());
}

TEST_F(WheelOcclusionTest, AMissingOrDamagedTextureIsReportedAndTheFootprintsStillDraw)
{
    // 16 x 16 DXT5 with five levels (256, 64, 16, 16, 16 bytes), cut 6 bytes into level 3.
    std::string cut(128, '\0');
    auto put = [&cut](size_t at, uint32_t v) { std::memcpy(&cut[at], &v, 4); };
    std::memcpy(cut.data(), "DDS ", 4);
    put(4, 124);
    put(12, 16);
    put(16, 16);
    put(28, 5);
    put(76, 32);
    put(80, 0x4);
    std::memcpy(&cut[84], "DXT5", 4);
    // Level 3 begins at 128 + 256 + 64 + 16 = 464. It is only 2 x 2 texels but still needs a whole
    // 4 x 4 block of 16 bytes, and 6 are there.
    cut.resize(128 + 256 + 64 + 16 + 6, '\x55');
    struct Case {
        bool file;
        std::string bytes;
        const char* reason;
    } cases[] = {{false, "", "cannot be read"},
                 {true, "DDS damaged", "WheelOcclusion.dds"},
                 {true, cut, "WheelOcclusion.dds: level 3 cut short: 16 bytes needed at offset 464, 6 left"}};
    for (const Case& c : cases) {
        const std::string path = QelTest::TempFolder() + "WheelOcclusion.dds";
        // Other tests use the same file name, so a leftover has to go before the case without a
        // file can mean anything.
        std::remove(path.c_str());
        if (c.file) Write("WheelOcclusion.dds", c.bytes);
        CWheelOcclusion* o = Make(0, 1);
        EXPECT_EQ(o->GetTexture(), nullptr);
        EXPECT_NE(o->GetTextureError().find(c.reason), std::string::npos) << o->GetTextureError();
        const auto slot = ZUN::Graphics::ParamSemantic::FromId(CWheelOcclusion::kTextureSemantic);
        // The slot is present in the material but holds no texture, so the failure can be told
        // from a slot that was never set up.
        EXPECT_TRUE(o->GetMaterial()->HasResource(slot));
        EXPECT_EQ(o->GetMaterial()->GetResource(slot), nullptr);
        Wheel(o, 0, 0, 0);
        EndFrame(o);
        o->UploadVertices();
        EXPECT_EQ(o->GetVertexCount(), 4u);
    }
}

#ifdef QEL_SAMPLE_FILES
TEST_F(WheelOcclusionTest, TheTestCarsParametersGiveEveryKeyTheirTextureAndAGenericEffect)
{
    // The car's files as the sample's build makes them: the texture from its description.
    const std::string car = std::string(QEL_SAMPLE_STAGE) + "/Data/Cars/TestCar/";
    std::ifstream manifest(std::string(QEL_SAMPLE_FILES) + "/Media/Shaders/WheelOcclusion.fx", std::ios::binary);
    ASSERT_TRUE(manifest.good());
    // The extra parentheses around the first argument keep this from being read as a function
    // declaration.
    const std::string techniques((std::istreambuf_iterator<char>(manifest)), std::istreambuf_iterator<char>());
    // Declared before Make, so that the material finds the effect and its techniques when Init
    // sets it up.
    device()->DeclareEffect("WheelOcclusion.fx", techniques);
    m_path = car + "WheelOcclusionParams.xml";
    CWheelOcclusion* o = Make(2, 1);
    EXPECT_TRUE(o->GetMissingKeys().empty());
    // The car's own values may be tuned, so they are only required to be above 0, which is what a
    // missing key would read.
    EXPECT_GT(o->GetSizes().x, 0.0f);
    EXPECT_GT(o->GetSizes().y, 0.0f);
    EXPECT_GT(o->GetAlpha(), 0);
    EXPECT_GT(o->GetHeight(), 0.0f);
    ASSERT_NE(o->GetTexture(), nullptr) << o->GetTextureError();
    ASSERT_NE(o->GetMaterial()->GetEffect(), nullptr);
    EXPECT_NE(o->GetMaterial()->GetTechnique(), nullptr) << "the manifest names the \"Generic\" technique";
}
#endif

} // namespace
