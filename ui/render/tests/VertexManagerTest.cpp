// The UI's frame vertices: half-float texture coordinates, the 20-byte layout, and how runs
// are placed in the frame's buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "libs/genericlib/MetadataClass.h"
#include "libs/genericlib/MetadataClassRegistry.h"
#include "platform/render/Engine.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/VertexBufferManager.h"
#include "platform/render/VertexDeclaration.h"
#include "ui/render/VertexManager.h"

using UI::VertexManager;

namespace {

// Vertex counts of the two buffers. The tests below depend on the second being the larger and on
// 20000 fitting in neither.
const uint32_t kPools[2] = {5000, 13000};

} // namespace

class VertexPools : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Counted before the engine exists and compared after it is gone, so a render object left
        // behind by the engine or a test's VertexManager shows up. Those managers are locals of
        // the test body and are destroyed before the engine.
        m_baseline = ZUN::CRenderObject::GetLiveCount();
        m_engine = std::make_unique<ZUN::CEngine>(ZUN::SEngineParams());
    }
    void TearDown() override
    {
        // The filter is static and would otherwise carry over into later tests if one ended before
        // clearing it.
        ZUN::CVertexBufferManager::SetCreateFilter(nullptr);
        m_engine.reset();
        EXPECT_EQ(m_baseline, ZUN::CRenderObject::GetLiveCount());
    }
    int64_t m_baseline = 0;
    std::unique_ptr<ZUN::CEngine> m_engine;
};

TEST(FloatToHalf, RoundsAndSaturatesLikeIeeeHalves)
{
    // 65504 is the largest finite half; 65520 lies halfway to the next step and rounds up to
    // infinity. 0.00003 is subnormal, in steps of 2^-24: about 503.3 steps, rounded to 503, or
    // 0x01F7. Tiny values become zero but keep their sign.
    struct Case {
        float f;
        uint16_t h;
    } cases[] = {
        {1.0f, 0x3C00},      {0.5f, 0x3800},     {-2.0f, 0xC000},   {65504.0f, 0x7BFF}, {65520.0f, 0x7C00},
        {0.333333f, 0x3555}, {0.00003f, 0x01F7}, {1e-10f, 0x0000},  {-1e-10f, 0x8000},  {0.0f, 0x0000},
        {1e6f, 0x7C00},      {-1e6f, 0xFC00},
    };
    for (const Case& c : cases) EXPECT_EQ(c.h, VertexManager::FloatToHalf(c.f)) << c.f;
    float nan;
    const uint32_t nanBits = 0x7FC00000u;
    std::memcpy(&nan, &nanBits, 4);
    EXPECT_EQ(0x7FFF, VertexManager::FloatToHalf(nan));
}

TEST_F(VertexPools, RunsStayInOneBufferAndNeverFillItsLastVertex)
{
    VertexManager vm;
    ASSERT_TRUE(vm.Initialize(m_engine.get(), "test", kPools, 2, 1));
    ASSERT_NE(nullptr, vm.GetDeclaration());
    EXPECT_EQ(20u, vm.GetDeclaration()->GetStride());
    ZUN::IVertexBuffer* buffer = nullptr;
    int32_t first = -1;

    vm.BeginFrame();
    EXPECT_TRUE(vm.GetBuffer(0)->IsLocked());
    EXPECT_EQ(ZUN::IVertexBuffer::kLockDiscard, vm.GetBuffer(0)->GetLastLockFlags());
    // 4999 is the longest run the 5000-vertex buffer accepts, since its last vertex is never used.
    ASSERT_TRUE(vm.Allocate(4999, &buffer, &first));
    EXPECT_EQ(vm.GetBuffer(0), buffer);
    EXPECT_EQ(0, first);
    vm.EndFrame();
    EXPECT_FALSE(vm.GetBuffer(0)->IsLocked());

    vm.BeginFrame();
    ASSERT_TRUE(vm.Allocate(4998, &buffer, &first));
    // 4998 + 2 would reach 5000 and fill the last vertex, so the whole run moves to the start of
    // the second buffer and the first is unlocked. The next run of 3 then follows at 2.
    ASSERT_TRUE(vm.Allocate(2, &buffer, &first));
    EXPECT_EQ(vm.GetBuffer(1), buffer);
    EXPECT_EQ(0, first);
    EXPECT_FALSE(vm.GetBuffer(0)->IsLocked());
    EXPECT_TRUE(vm.GetBuffer(1)->IsLocked());
    ASSERT_TRUE(vm.Allocate(3, &buffer, &first));
    EXPECT_EQ(2, first);
    vm.EndFrame();
    EXPECT_FALSE(vm.GetBuffer(1)->IsLocked());
}

TEST_F(VertexPools, ARunLargerThanTheLastBufferEndsTheFrameUntilTheNextBegins)
{
    VertexManager vm;
    ASSERT_TRUE(vm.Initialize(m_engine.get(), "test", kPools, 2, 1));
    ZUN::IVertexBuffer* buffer = nullptr;
    int32_t first = 0;
    vm.BeginFrame();
    ASSERT_TRUE(vm.Allocate(10, &buffer, &first));
    EXPECT_FALSE(vm.Allocate(20000, &buffer, &first));
    EXPECT_EQ(nullptr, buffer);
    EXPECT_EQ(-1, first);
    // After a failed run even a single vertex is refused, although the buffers have room for it.
    // Only the next BeginFrame makes allocation possible again, starting at vertex 0 of the first
    // buffer.
    EXPECT_FALSE(vm.Allocate(1, &buffer, &first));
    EXPECT_FALSE(vm.Allocate(1, &buffer, &first));
    vm.EndFrame();
    vm.BeginFrame();
    ASSERT_TRUE(vm.Allocate(1, &buffer, &first));
    EXPECT_EQ(vm.GetBuffer(0), buffer);
    EXPECT_EQ(0, first);
    vm.EndFrame();
}

TEST_F(VertexPools, AVertexIsTwentyBytesOfPositionHalvesAndBgraColour)
{
    VertexManager vm;
    ASSERT_TRUE(vm.Initialize(m_engine.get(), "test", kPools, 2, 1));
    ZUN::IVertexBuffer* buffer = nullptr;
    int32_t first = 0;
    vm.BeginFrame();
    ASSERT_TRUE(vm.Allocate(2, &buffer, &first));
    // The index counts from the start of the allocated run. Each vertex takes 12 bytes of
    // position, 4 of half-float coordinates and 4 of colour; 0x80FF4020 is stored low byte first
    // as 20 40 FF 80. The 2D form writes 0 for z.
    vm.WriteVertex2D(0, 1.0f, -2.0f, 0.5f, 1.0f, 0x80FF4020u);
    vm.WriteVertex3D(1, 3.0f, 4.0f, 5.0f, 0.0f, 0.0f, 0x01020304u);
    vm.EndFrame();
    const uint8_t expected[40] = {
        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, // 1, -2, 0
        0x00, 0x38, 0x00, 0x3C, 0x20, 0x40, 0xFF, 0x80,                         // 0.5, 1; B G R A
        0x00, 0x00, 0x40, 0x40, 0x00, 0x00, 0x80, 0x40, 0x00, 0x00, 0xA0, 0x40, // 3, 4, 5
        0x00, 0x00, 0x00, 0x00, 0x04, 0x03, 0x02, 0x01,
    };
    EXPECT_EQ(0, std::memcmp(expected, buffer->GetData(), sizeof expected));
}

TEST_F(VertexPools, AFailedBufferCreationFailsInitialisation)
{
    // Refuses only the second buffer, so initialisation fails halfway: the first buffer remains
    // counted and no declaration is available.
    ZUN::CVertexBufferManager::SetCreateFilter([](uint32_t, uint32_t count) { return count != 13000; });
    VertexManager vm;
    EXPECT_FALSE(vm.Initialize(m_engine.get(), "test", kPools, 2, 1));
    EXPECT_EQ(nullptr, vm.GetDeclaration());
    EXPECT_EQ(1u, vm.GetBufferCount());
    ZUN::CVertexBufferManager::SetCreateFilter(nullptr);
    // A second initialisation starts over.
    EXPECT_TRUE(vm.Initialize(m_engine.get(), "test", kPools, 2, 7));
    EXPECT_EQ(2u, vm.GetBufferCount());
    EXPECT_EQ(13000u, vm.GetBuffer(1)->GetVertexCount());
    EXPECT_EQ(VertexManager::kBufferUsage, vm.GetBuffer(1)->GetUsage());
    vm.Release();
    EXPECT_EQ(0u, vm.GetBufferCount());
    EXPECT_EQ(nullptr, vm.GetDeclaration());
}

TEST(VertexManagerConfig, RecordsAreRegisteredByTheirDataNames)
{
    const ZUN::Metadata::Class* config = ZUN::Metadata::FindClass("VertexManagerConfig");
    ASSERT_NE(nullptr, config);
    for (const char* member : {"Vertices2d", "Growable", "VertexBuffers"})
        EXPECT_NE(nullptr, config->FindProperty(member)) << member;
    // The vertex count is a property of each buffer's record, so it must be absent here and
    // present in VertexBufferConfig.
    EXPECT_EQ(nullptr, config->FindProperty("uiVertexCount"));
    const ZUN::Metadata::Class* buffer = ZUN::Metadata::FindClass("VertexBufferConfig");
    ASSERT_NE(nullptr, buffer);
    EXPECT_NE(nullptr, buffer->FindProperty("uiVertexCount"));
}
