// What the cameras follow: a variable of the target smoothed and mapped by a dependency,
// and the frames the two target providers make of the target's matrices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "PosedTarget.h"
#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/targets/FunctionalDependency.h"
#include "libs/cameralib/targets/TargetProviderFactory.h"
#include "libs/cameralib/targets/TargetProviderMx.h"
#include "libs/genericlib/Memory.h"

using namespace cameralib;

namespace {

// A target publishing two variables under one name, and one of its own.
struct TwinTarget : CXR_BaseTarget {
    float first = 1.0f, second = 2.0f, value = 0.0f;
    TwinTarget()
    {
        AddStateVar("Gap", &TwinTarget::First);
        AddStateVar("Gap", &TwinTarget::Second);
        AddStateVar("Value", &TwinTarget::Value);
    }
    float First() const { return first; }
    float Second() const { return second; }
    float Value() const { return value; }
};

// A list publishing a variable of the whole field.
struct FieldList : CXR_DefaultTargetList {
    float leaderGap = 7.0f;
    FieldList() { AddStateVar("LeaderGap", &FieldList::LeaderGap); }
    float LeaderGap() const { return leaderGap; }
};

CXR_FunctionalDependency::SXR_Params Named(const char* name)
{
    CXR_FunctionalDependency::SXR_Params p;
    p.m_sInputName = name;
    return p;
}

struct DependencyRig : ::testing::Test {
    CXR_CameraMng mng{MemNew<FieldList>()};
    CameraContext& c = mng.GetContext();
    TwinTarget a, b;
    DependencyRig()
    {
        c.target = &a;
        c.gameTimeStep = c.realTimeStep = 0.1f;
    }
    ~DependencyRig() override { c.target = nullptr; }
};

} // namespace

TEST_F(DependencyRig, VariablesResolveOnTheTargetThenOnTheList)
{
    CXR_FunctionalDependency d;
    d.Init(c, Named("Gap"));
    EXPECT_EQ(d.GetRawValue(c), 1.0f); // the first registered of two
    d.Init(c, Named("LeaderGap"));
    EXPECT_EQ(d.GetRawValue(c), 7.0f);
    d.Init(c, Named("Nothing"));
    EXPECT_FALSE(d.IsResolved());
    EXPECT_EQ(d.GetRawValue(c), 0.0f);
    c.target = nullptr;
    d.Init(c, Named("Gap"));
    EXPECT_EQ(d.GetRawValue(c), 0.0f);
}

TEST_F(DependencyRig, HalvingTimesFilterFlagsAndMapping)
{
    struct Case {
        float raising, lowing;
        float expectedAfterOneHalvingTime; // raw goes 0 -> 1 after Init at 0
    } cases[] = {
        {-1.0f, 0.5f, 0.5f},  // the falling time serves both
        {0.5f, -1.0f, 0.5f},  // and the other way round
        {-1.0f, -1.0f, 1.0f}, // both negative: follows at once
        {0.0f, 0.0f, 1.0f},
    };
    c.gameTimeStep = 0.5f;
    for (const Case& k : cases) {
        CXR_FunctionalDependency d;
        CXR_FunctionalDependency::SXR_Params p = Named("Value");
        p.m_fRaisingErrorHalvingTime = k.raising;
        p.m_fLowingErrorHalvingTime = k.lowing;
        a.value = 0.0f;
        d.Init(c, p);
        a.value = 1.0f;
        EXPECT_NEAR(d.Evaluate(c), k.expectedAfterOneHalvingTime, 1e-6f) << k.raising << " " << k.lowing;
    }

    // Zero on enter beats the reset flag; the reset flag starts at the raw value.
    CXR_FunctionalDependency d;
    CXR_FunctionalDependency::SXR_Params p = Named("Value");
    p.m_fRaisingErrorHalvingTime = p.m_fLowingErrorHalvingTime = 100.0f;
    a.value = 0.8f;
    d.Init(c, p); // resolves; the first Init has no variable to start from
    d.Init(c, p);
    EXPECT_NEAR(d.Evaluate(c), 0.8f, 1e-3f);
    p.m_bZeroFilterOnEnter = true;
    d.Init(c, p);
    EXPECT_NEAR(d.Evaluate(c), 0.0f, 1e-2f);

    // Mapping: reversed ends, an exponent of 0, equal ends as a step.
    struct Map {
        float start, end, exponent, raw, expected;
    } maps[] = {
        {0.0f, 1.0f, 1.0f, 1.7f, 1.0f}, {0.0f, 1.0f, 1.0f, 0.25f, 0.25f}, {10.0f, 0.0f, 1.0f, 0.0f, 1.0f},
        {10.0f, 0.0f, 1.0f, 2.5f, 0.75f}, {0.0f, 1.0f, 0.0f, 0.0f, 1.0f},  {0.0f, 1.0f, 2.0f, 0.5f, 0.25f},
        {3.0f, 3.0f, 1.0f, 3.0f, 1.0f},   {3.0f, 3.0f, 1.0f, 2.9f, 0.0f},
    };
    for (const Map& m : maps) {
        CXR_FunctionalDependency e;
        CXR_FunctionalDependency::SXR_Params q = Named("Value");
        q.m_fInputStart = m.start;
        q.m_fInputEnd = m.end;
        q.m_fInputExp = m.exponent;
        a.value = m.raw;
        e.Init(c, q);
        EXPECT_NEAR(e.Evaluate(c), m.expected, 1e-6f) << m.start << " " << m.end << " " << m.raw;
    }
}

TEST_F(DependencyRig, ASwitchOfTargetRebindsTheNameOnTheNewTarget)
{
    CXR_FunctionalDependency d;
    a.value = 0.2f;
    b.value = 0.9f;
    d.Init(c, Named("Value"));
    EXPECT_TRUE(d.IsListening());
    EXPECT_NEAR(d.Evaluate(c), 0.2f, 1e-6f);
    c.pendingTarget = &b;
    c.CommitTargetSwitch();
    EXPECT_NEAR(d.Evaluate(c), 0.9f, 1e-6f);
    b.value = 0.4f;
    EXPECT_NEAR(d.Evaluate(c), 0.4f, 1e-6f);
    c.pendingTarget = nullptr;
    c.CommitTargetSwitch();
    EXPECT_EQ(d.Evaluate(c), 0.0f);
}

TEST(CameraDependency, OutlivesOrPrecedesItsManagerSafely)
{
    auto* d = new CXR_FunctionalDependency;
    {
        CXR_CameraMng mng;
        camtest::PosedTarget t;
        mng.GetContext().target = &t;
        d->Init(mng.GetContext(), Named("Speed"));
        EXPECT_EQ(mng.GetListenerCount(), 1u);
        mng.GetContext().target = nullptr;
    }
    EXPECT_FALSE(d->IsListening());
    delete d;

    CXR_CameraMng mng;
    {
        CXR_FunctionalDependency e;
        e.Init(mng.GetContext(), Named("Speed"));
        e.Init(mng.GetContext(), Named("Speed")); // still one subscription
        EXPECT_EQ(mng.GetListenerCount(), 1u);
    }
    EXPECT_EQ(mng.GetListenerCount(), 0u);
}

namespace {

// A target whose parts are matrices placed by hand; its ground point is the main matrix's.
struct PartsTarget : CXR_BaseTarget {
    ZUN::GMatrix parts[3] = {ZUN::GMatrix::IDENTITY, ZUN::GMatrix::IDENTITY, ZUN::GMatrix::IDENTITY};
    float speed = 0.0f;
    ZUN::GVector3 ground{0, 0, 0};
    const ZUN::GMatrix* GetMatrix(uint32_t i) const override { return &parts[i < 3 ? i : 0]; }
    float GetSpeed() const override { return speed; }
    ZUN::GVector3& GetGroundPoint(ZUN::GVector3& out) const override { return out = ground; }
};

// Yaw about the vertical, then roll about the forward axis and pitch about the right one.
ZUN::GMatrix Posed(float yaw, float pitch, float roll, const ZUN::GVector3& at)
{
    D3DXQUATERNION q;
    D3DXQuaternionRotationYawPitchRoll(&q, yaw, pitch, roll);
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    D3DXMatrixRotationQuaternion(&m, &q);
    m.m[3][0] = at.x;
    m.m[3][1] = at.y;
    m.m[3][2] = at.z;
    return m;
}

void ExpectSame(const ZUN::GMatrix& a, const ZUN::GMatrix& b, float tolerance = 1e-5f)
{
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(a.m[r][k], b.m[r][k], tolerance) << r << "," << k;
}

ZUN::GVector3 Row(const ZUN::GMatrix& m, int r) { return {m.m[r][0], m.m[r][1], m.m[r][2]}; }

} // namespace

TEST(TargetProvider, PicksBlendsAndLevelsTheTargetsFrames)
{
    CXR_CameraMng mng;
    CameraContext& c = mng.GetContext();
    PartsTarget car;
    car.parts[0] = Posed(0.3f, 0.2f, 0.4f, {1, 2, 3});
    car.parts[1] = Posed(1.2f, -0.1f, 0.0f, {5, 2, 3});
    c.target = &car;

    CXR_TargetProvider::SXR_Params p;
    p.m_bSuppressPitch = false;
    std::unique_ptr<CXR_TargetProvider, void (*)(CXR_TargetProvider*)> provider(
        CXR_TargetProviderFactory::Get().Create(&p), [](CXR_TargetProvider* x) { MemDeleteObject(x); });
    ASSERT_NE(provider, nullptr);

    struct Case {
        uint32_t first, second;
        float factor;
        int copies; // -1: interpolated
    } cases[] = {{0, 0, 0.7f, 0}, {1, 1, 0.3f, 1}, {0, 1, 0.0f, 0}, {0, 1, 1.0f, 1}, {0, 1, 0.5f, -1},
                 {0, 1, -0.5f, -1}};
    for (const Case& k : cases) {
        p.m_uiTargetIndex = k.first;
        p.m_uiSecondIndex = k.second;
        p.m_fFactor = k.factor;
        provider->Update(c);
        const ZUN::GMatrix expected =
            k.copies >= 0 ? car.parts[k.copies] : InterpolateFrames(car.parts[0], car.parts[1], k.factor);
        ExpectSame(provider->GetMatrix(), expected);
    }
    // Halfway: the position is the middle, the rotation half of the turn between them.
    p.m_fFactor = 0.5f;
    provider->Update(c);
    EXPECT_NEAR(provider->GetMatrix().m[3][0], 3.0f, 1e-6f);
    // A factor that is not a number still goes through the blend (and gives no number).
    p.m_fFactor = std::nanf("");
    provider->Update(c);
    EXPECT_TRUE(std::isnan(provider->GetMatrix().m[3][0]));

    // The default record levels the forward axis only: the roll stays on right and up.
    CXR_TargetProvider::SXR_Params level;
    CXR_TargetProvider* leveller = CXR_TargetProviderFactory::Get().Create(&level);
    leveller->Update(c);
    const ZUN::GMatrix& m = leveller->GetMatrix();
    EXPECT_NEAR(m.m[2][1], 0.0f, 1e-6f);
    EXPECT_GT(std::fabs(m.m[0][1]), 0.1f);
    EXPECT_NEAR(Row(m, 2).Dot(Row(m, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(Row(m, 1).Length(), 1.0f, 1e-5f);
    EXPECT_EQ(m.m[3][3], 1.0f);
    // Both flags: a level frame, right square to forward in the ground plane.
    level.m_bSuppressRoll = true;
    leveller->Update(c);
    EXPECT_NEAR(leveller->GetMatrix().m[0][1], 0.0f, 1e-6f);
    EXPECT_NEAR(leveller->GetMatrix().m[1][1], 1.0f, 1e-6f);
    // A target pointing straight up has nothing to level: the last frame stays.
    const ZUN::GMatrix before = leveller->GetMatrix();
    car.parts[0] = Posed(0.0f, -1.5707964f, 0.0f, {0, 0, 0});
    car.parts[0].m[2][0] = car.parts[0].m[2][2] = 0.0f;
    leveller->Update(c);
    ExpectSame(leveller->GetMatrix(), before, 0.0f);
    MemDeleteObject(leveller);
    c.target = nullptr;
}

TEST(TargetProvider, MxShiftsWithLeanOnTheGroundAndHoldsInTheAir)
{
    CXR_CameraMng mng;
    CameraContext& c = mng.GetContext();
    c.gameTimeStep = 0.016f;
    PartsTarget car;
    car.parts[0] = Posed(0.0f, 0.0f, 0.3f, {0, 0, 0}); // leaning: the right axis tilts
    car.speed = 20.0f;
    c.target = &car;
    CXR_TargetProviderMx::SXR_Params p;
    CXR_TargetProvider* made = CXR_TargetProviderFactory::Get().Create(&p);
    ASSERT_NE(made, nullptr);
    auto* mx = static_cast<CXR_TargetProviderMx*>(made);

    mx->Update(c);
    EXPECT_NEAR(mx->GetGroundedWeight(), 0.105f, 1e-3f); // from 0, not from its first input
    const ZUN::GMatrix& m = mx->GetMatrix();
    EXPECT_NEAR(m.m[1][1], 1.0f, 1e-6f); // always level
    EXPECT_NEAR(m.m[0][1], 0.0f, 1e-6f);
    for (int i = 0; i < 200; ++i) mx->Update(c);
    const ZUN::GVector3 r = Row(car.parts[0], 0);
    float k = -r.y * 20.0f * 0.2f;
    k = r.y > 0.0f ? std::max(k, -1.5f) : std::min(k, 1.5f);
    EXPECT_GT(std::fabs(k), 1.0f);
    EXPECT_NEAR(mx->GetShiftOffset().x, r.x * k, 1e-3f);
    EXPECT_NEAR(mx->GetShiftOffset().y, 0.0f, 1e-6f);

    // In the air the weight falls; the offset then stays where it was whatever the car does.
    car.parts[0].m[3][1] = 2.0f;
    for (int i = 0; i < 60; ++i) mx->Update(c);
    EXPECT_LT(mx->GetGroundedWeight(), 0.01f);
    const ZUN::GVector3 held = mx->GetShiftOffset();
    car.speed = 0.0f;
    for (int i = 0; i < 20; ++i) mx->Update(c);
    EXPECT_NEAR(mx->GetShiftOffset().x, held.x, 0.02f * std::fabs(held.x));
    EXPECT_NEAR(mx->GetMatrix().m[3][0], held.x, 0.02f * std::fabs(held.x));
    // Back on the ground at the threshold speed: no shift, the offset decays.
    car.parts[0].m[3][1] = 0.0f;
    car.speed = p.m_fSpeedThreshold;
    for (int i = 0; i < 300; ++i) mx->Update(c);
    EXPECT_NEAR(mx->GetShiftOffset().x, 0.0f, 1e-3f);
    MemDeleteObject(made);
    c.target = nullptr;
}
