// The water's simulation on a water object's mesh: a wheel in the water presses a trough,
// the waves run out from it, die down and stay within their limits, and the mesh takes
// their heights and slopes when it is prepared for drawing; wheels out of the water, bad
// values and bad times move nothing.
#include "platform/render/WaterMeshController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"
#include "platform/render/VertexBuffer.h"

using namespace ZUN;

namespace {

const SVertexElement kPositionAndNormal[] = {
    {0, CVertexDeclaration::kTypeFloat3, CVertexDeclaration::kUsagePosition, 0},
    {12, CVertexDeclaration::kTypeFloat3, CVertexDeclaration::kUsageNormal, 0},
    {0, CVertexDeclaration::kTypeEnd, 255, 0}};

// A pond 40 m square, 21 by 21 vertices at 1 m over its object's origin, the object placed
// 100 m along x.
constexpr uint32_t kSide = 21;
constexpr float kLevel = 1.0f;

class WaterWaves : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_buffer = new IVertexBuffer(0, kSide * kSide, kPositionAndNormal, 0);
        ObjectRef::AddRef(m_buffer);
        auto* data = static_cast<uint8_t*>(m_buffer->Lock(IVertexBuffer::kLockDiscard));
        for (uint32_t z = 0; z < kSide; ++z)
            for (uint32_t x = 0; x < kSide; ++x) {
                const float v[6] = {-20.0f + 2.0f * x, kLevel, -20.0f + 2.0f * z, 0.0f, 1.0f, 0.0f};
                std::memcpy(data + (size_t(z) * kSide + x) * m_buffer->GetStride(), v, sizeof v);
            }
        m_buffer->Unlock();
        m_mesh = new CMesh();
        ObjectRef::AddRef(m_mesh);
        m_mesh->AddVertexBuffer(m_buffer);
        m_object = new CObject3d();
        ObjectRef::AddRef(m_object);
        m_object->AddMesh(m_mesh);
        GMatrix place = GMatrix::IDENTITY;
        place.SetTranslation({100.0f, 0.0f, 0.0f});
        m_object->SetLocalMatrix(place);
        ASSERT_TRUE(WaterMeshController::AddFromObject(m_object));
        m_water = WaterMeshController::Of(m_object);
        ASSERT_NE(m_water, nullptr);
        m_water->SetWaveLimits(-0.2f, 0.2f);
    }
    void TearDown() override
    {
        ObjectRef::Release(m_object);
        ObjectRef::Release(m_mesh);
        ObjectRef::Release(m_buffer);
    }
    void Wheels(std::initializer_list<GVector4> wheels)
    {
        CGrowableArray<GVector4> positions;
        for (const GVector4& w : wheels) positions.PushBack(w);
        m_water->AddWheelsPos(positions);
    }
    void Run(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 0.04f) m_water->UpdateMesh(0.04f);
    }
    // The vertex at grid place (x, z): its height and its normal's upward part.
    void Vertex(uint32_t x, uint32_t z, float& height, float& up) const
    {
        float v[6];
        std::memcpy(v, m_buffer->GetData() + (size_t(z) * kSide + x) * m_buffer->GetStride(), sizeof v);
        height = v[1];
        up = v[4];
    }

    IVertexBuffer* m_buffer = nullptr;
    CMesh* m_mesh = nullptr;
    CObject3d* m_object = nullptr;
    WaterMeshController* m_water = nullptr;
};

TEST_F(WaterWaves, AWheelInTheWaterSendsWavesOutThatDieDownWithinTheirLimitsAndTheMeshTakesThem)
{
    // The wheel's contact at the pond's middle, on its surface, in the world's frame.
    Wheels({GVector4{100.0f, kLevel, 0.0f, 0.3f}});
    Run(0.2f);
    EXPECT_FLOAT_EQ(m_water->GetDeepestTrough(), -0.2f) << "the wheel's trough, as deep as the limit";
    EXPECT_LT(m_water->GetWaveHeightAt(0.0f, 0.0f), -0.05f) << "the water down round the wheel";
    EXPECT_GT(m_water->GetWheelPresses(), 0u);
    EXPECT_NEAR(m_water->GetWaveHeightAt(10.0f, 0.0f), 0.0f, 1e-6f) << "10 m away the wave has not come yet";
    // The wheel leaves; a second later the wave has run about 3 m out.
    m_water->ResetWheelsPos();
    Run(1.0f);
    float ring = 0.0f;
    for (float r = 1.0f; r <= 6.0f; r += 0.5f) ring = std::max(ring, std::fabs(m_water->GetWaveHeightAt(r, 0.0f)));
    EXPECT_GT(ring, 0.005f) << "a wave a few metres out";
    EXPECT_GE(m_water->GetDeepestTrough(), -0.2f);
    EXPECT_LE(m_water->GetHighestCrest(), 0.2f);
    EXPECT_GT(m_water->GetHighestCrest(), 0.0f) << "the trough's water rises round it";

    // Prepared for drawing, the mesh stands on the waves, its normals along their slopes.
    const uint32_t version = m_buffer->GetContentVersion();
    m_water->PrepareToRender();
    EXPECT_GT(m_buffer->GetContentVersion(), version);
    EXPECT_GT(m_water->GetMovedVertices(), 0u);
    float most = 0.0f, leastUp = 1.0f;
    for (uint32_t z = 0; z < kSide; ++z)
        for (uint32_t x = 0; x < kSide; ++x) {
            float height, up;
            Vertex(x, z, height, up);
            const float wave = m_water->GetWaveHeightAt(-20.0f + 2.0f * x, -20.0f + 2.0f * z);
            EXPECT_NEAR(height, kLevel + wave, 1e-5f) << x << ", " << z;
            most = std::max(most, std::fabs(height - kLevel));
            leastUp = std::min(leastUp, up);
        }
    EXPECT_GT(most, 0.005f);
    EXPECT_LT(leastUp, 0.9999f) << "a normal leans on a wave's slope";

    // Twenty seconds on, the waves have died down.
    Run(20.0f);
    for (float x = -18.0f; x <= 18.0f; x += 3.0f)
        EXPECT_NEAR(m_water->GetWaveHeightAt(x, x * 0.5f), 0.0f, 0.001f) << x;
}

// Two cars in the water at once, the second's four wheels handed after the first's: each car
// presses the water down under its own wheels, and the water between them is not pressed.
TEST_F(WaterWaves, EveryCarsWheelsPressTheWaterWhereTheyStand)
{
    Wheels({GVector4{100.0f - 12.0f, kLevel, -1.5f, 0.3f}, GVector4{100.0f - 12.0f, kLevel, 1.5f, 0.3f},
            GVector4{100.0f - 10.0f, kLevel, -1.5f, 0.3f}, GVector4{100.0f - 10.0f, kLevel, 1.5f, 0.3f},
            GVector4{100.0f + 10.0f, kLevel, 8.5f, 0.3f}, GVector4{100.0f + 10.0f, kLevel, 11.5f, 0.3f},
            GVector4{100.0f + 12.0f, kLevel, 8.5f, 0.3f}, GVector4{100.0f + 12.0f, kLevel, 11.5f, 0.3f}});
    Run(0.2f);
    for (const float x : {-12.0f, -10.0f})
        for (const float z : {-1.5f, 1.5f}) EXPECT_LT(m_water->GetWaveHeightAt(x, z), -0.05f) << "the first car's wheel " << x << ", " << z;
    for (const float x : {10.0f, 12.0f})
        for (const float z : {8.5f, 11.5f}) EXPECT_LT(m_water->GetWaveHeightAt(x, z), -0.05f) << "the second car's wheel " << x << ", " << z;
    EXPECT_NEAR(m_water->GetWaveHeightAt(0.0f, 5.0f), 0.0f, 1e-6f) << "between the cars the wave has not come yet";
}

TEST_F(WaterWaves, WheelsOutOfTheWaterAndBadValuesMoveNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        GVector4 wheel;
        float elapsed;
    };
    const Case cases[] = {
        {"a wheel beside the pond", {130.0f, kLevel, 0.0f, 0.3f}, 0.04f},
        {"a wheel a metre over the water", {100.0f, kLevel + 1.0f, 0.0f, 0.3f}, 0.04f},
        {"a wheel two metres under it", {100.0f, kLevel - 2.0f, 0.0f, 0.3f}, 0.04f},
        {"a wheel at no number", {nan, kLevel, 0.0f, 0.3f}, 0.04f},
        {"a wheel at infinity", {100.0f, inf, 0.0f, 0.3f}, 0.04f},
        {"a frame of no number", {100.0f, kLevel, 0.0f, 0.3f}, nan},
        {"a frame going back", {100.0f, kLevel, 0.0f, 0.3f}, -1.0f},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Wheels({c.wheel});
        for (int i = 0; i < 20; ++i) m_water->UpdateMesh(c.elapsed);
        EXPECT_EQ(m_water->GetWheelPresses(), 0u) << c.what;
        EXPECT_EQ(m_water->GetDeepestTrough(), 0.0f) << c.what;
        m_water->PrepareToRender();
        EXPECT_EQ(m_water->GetMovedVertices(), 0u) << c.what;
        float height, up;
        Vertex(10, 10, height, up);
        EXPECT_EQ(height, kLevel) << c.what;
    }
}

TEST_F(WaterWaves, WaveLimitsOfNoNumberOrBeyondTheirRangeAreHeld)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        float depth, height, heldDepth, heldHeight;
    };
    // The parameters' own limits are -0.2 and 0.2.
    for (const Case& c : {Case{-0.5f, 0.3f, -0.5f, 0.3f}, Case{nan, nan, -0.2f, 0.2f}, Case{-inf, inf, -2.0f, 2.0f},
                          Case{3.0f, -3.0f, 0.0f, 0.0f}, Case{-40.0f, 40.0f, -2.0f, 2.0f}}) {
        m_water->SetWaveLimits(c.depth, c.height);
        EXPECT_EQ(m_water->GetWaveDepth(), c.heldDepth) << c.depth;
        EXPECT_EQ(m_water->GetWaveHeight(), c.heldHeight) << c.height;
    }
    // Waves under limits of no number stay numbers, within the held limits.
    m_water->SetWaveLimits(nan, nan);
    Wheels({GVector4{100.0f, kLevel, 0.0f, 0.3f}});
    Run(1.0f);
    EXPECT_EQ(m_water->GetDeepestTrough(), -0.2f);
    m_water->PrepareToRender();
    for (uint32_t z = 0; z < kSide; ++z)
        for (uint32_t x = 0; x < kSide; ++x) {
            float height, up;
            Vertex(x, z, height, up);
            ASSERT_TRUE(std::isfinite(height) && std::isfinite(up)) << x << ", " << z;
        }
}

} // namespace
