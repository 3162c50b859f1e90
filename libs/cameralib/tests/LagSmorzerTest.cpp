// The trailing behaviours: heights lagged by the linear smorzer, the eye's direction by
// the angular one and the look-at point's by the interest smorzer.
#include <gtest/gtest.h>

#include <cmath>

#include "PosedTarget.h"
#include "libs/cameralib/behaviours/BehavAngularSmorzer.h"
#include "libs/cameralib/behaviours/BehavInterestSmorzer.h"
#include "libs/cameralib/behaviours/BehavLinearSmorzer.h"
#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/CameraMaths.h"
#include "libs/cameralib/core/CameraMng.h"

using namespace cameralib;

namespace {

using V = ZUN::GVector3;

struct Lag : ::testing::Test {
    CXR_CameraMng mng;
    CameraContext& c = mng.GetContext();
    camtest::PosedTarget car;
    Lag()
    {
        camtest::Follow(c, car);
        c.gameTimeStep = c.realTimeStep = 0.02f;
        c.up = {0, 1, 0};
    }
    ~Lag() override { c.target = nullptr; }
    template <typename B>
    void Frame(B& b, const V& eye, const V& look)
    {
        c.position = eye;
        c.interest = look;
        b.Apply(c);
    }
};

} // namespace

TEST(CameraMaths, LagFollowAndPlaneAngles)
{
    struct Follow {
        float last, current, amount, expected;
    } follows[] = {
        {0.0f, 1.0f, 0.02f, 1.0f - 0.98f * 0.98f}, // sqrt(1) - 0.02 = 0.98 of lag left
        {2.0f, 1.0f, 0.02f, 1.0f + 0.98f * 0.98f},
        {1.0f, 1.0001f, 0.02f, 1.0001f},           // less lag than one step: the live value
        {5.0f, 5.0f, 0.0f, 5.0f},
    };
    for (const Follow& f : follows) EXPECT_NEAR(SqrtLagFollow(f.last, f.current, f.amount), f.expected, 1e-5f);
    EXPECT_NEAR(AngleBetween2D({1, 0}, {0, -1}), 1.5707964f, 1e-6f);
    EXPECT_NEAR(AngleBetween2D({-1, -0.001f}, {1, 0}), -3.1405927f, 1e-5f); // wrapped into (-pi, pi]
    const ZUN::GVector2 r = Rotate2D({0, -1}, 1.5707964f);
    EXPECT_NEAR(r.x, 1.0f, 1e-6f);
    EXPECT_NEAR(r.y, 0.0f, 1e-6f);
}

TEST_F(Lag, LinearSmorzerTrailsHeightsWithinLimits)
{
    CXR_BehavLinearSmorzer::SXR_Params p;
    CXR_BehavLinearSmorzer b;
    b.Init(&p);
    b.OnActivate(c);
    Frame(b, {0, 1, -5}, {0, 0.5f, 0});
    Frame(b, {3, 2, -5}, {0, 0.5f, 0});
    EXPECT_NEAR(c.position.y, 1.0396f, 1e-5f);
    EXPECT_EQ(c.position.x, 3.0f); // across, the eye stays live
    // A cut does not restart it.
    c.cut = true;
    Frame(b, {3, 3, -5}, {0, 0.5f, 0});
    EXPECT_LT(c.position.y, 2.0f);
    c.cut = false;

    // A start height holds the eye within 10 m of 2 m above the car, whatever the restart.
    p.m_fStartPositionHeight = 2.0f;
    car.Place(0.0f, {0, 1, 0});
    c.targetState.matrix = car.matrix;
    b.OnActivate(c);
    Frame(b, {0, 50, -5}, {0, 0.5f, 0});
    EXPECT_FLOAT_EQ(c.position.y, 13.0f);
    Frame(b, {0, -40, -5}, {0, 0.5f, 0});
    EXPECT_NEAR(c.position.y, -40.0f + std::pow(std::sqrt(53.0f) - 0.02f, 2.0f), 1e-3f);
    p.m_fVerticalFactor = 1000.0f; // no lag left: the live height, held at the lower limit
    Frame(b, {0, -40, -5}, {0, 0.5f, 0});
    EXPECT_FLOAT_EQ(c.position.y, -7.0f);
}

TEST_F(Lag, AngularSmorzerKeepsTheEyeWithinItsAngleOfBehind)
{
    CXR_BehavAngularSmorzer::SXR_Params p;
    p.m_fMaxYAngle = 30.0f;
    CXR_BehavAngularSmorzer b;
    b.Init(&p);
    b.OnActivate(c);
    Frame(b, {0, 2, -5}, {0, 0, 0});
    // Swung 90 degrees to the car's side: back to 30 degrees, same distance across and height.
    c.up = {0.3f, 1, 0};
    Frame(b, {5, 2, 0}, {0, 0, 0});
    EXPECT_EQ(c.up.x, 0.0f); // a roll rate of 0 keeps the world's up
    const float across = std::sqrt(c.position.x * c.position.x + c.position.z * c.position.z);
    EXPECT_NEAR(across, 5.0f, 1e-4f);
    EXPECT_NEAR(c.position.y, 2.0f, 1e-4f);
    EXPECT_NEAR(std::atan2(c.position.x, -c.position.z), 30.0f * 0.017453292f, 1e-4f);
    // The limit follows the car: turned by 90 degrees, behind it is along -x.
    car.Place(1.5707964f, {0, 0, 0});
    c.targetState.matrix = car.matrix;
    b.OnActivate(c);
    Frame(b, {0, 2, 5}, {0, 0, 0});
    EXPECT_NEAR(std::fabs(std::atan2(c.position.z, -c.position.x)), 30.0f * 0.017453292f, 1e-4f);
}

TEST_F(Lag, AngularRatesOfOneOrMoreTakeTheLiveViewAndAPauseFreezesTheRest)
{
    CXR_BehavAngularSmorzer::SXR_Params p;
    p.m_fZFactor = 1.0f;
    CXR_BehavAngularSmorzer b;
    b.Init(&p);
    b.OnActivate(c);
    Frame(b, {0, 2, -5}, {0, 0, 0});
    c.up = {0.2f, 1, 0};
    Frame(b, {3, 1, -4}, {0, 0, 0});
    EXPECT_NEAR(c.position.x, 3.0f, 1e-4f);
    EXPECT_NEAR(c.position.y, 1.0f, 1e-4f);
    EXPECT_NEAR(c.position.z, -4.0f, 1e-4f);
    EXPECT_EQ(c.up.x, 0.2f); // untouched

    CXR_BehavAngularSmorzer::SXR_Params q;
    q.m_fXFactor = q.m_fYFactor = 0.5f;
    q.m_fZFactor = 0.5f;
    CXR_BehavAngularSmorzer lagging;
    lagging.Init(&q);
    c.up = {0, 1, 0};
    lagging.OnActivate(c);
    Frame(lagging, {0, 2, -5}, {0, 0, 0});
    c.gameTimeStep = 0.0f;
    Frame(lagging, {4, 2, -3}, {0, 0, 0});
    EXPECT_NEAR(c.position.x, 0.0f, 1e-5f);
    EXPECT_NEAR(c.position.z, -5.0f, 1e-5f);
    // A zero up vector or view keeps the last frame's instead of turning into NaNs.
    c.gameTimeStep = 0.02f;
    c.up = {0, 0, 0};
    Frame(lagging, {0, 0, 0}, {0, 0, 0});
    EXPECT_FALSE(std::isnan(c.position.x) || std::isnan(c.up.y));
}

TEST_F(Lag, InterestSmorzerTrailsTheLookAtPointAndRestartsOnCuts)
{
    CXR_BehavInterestSmorzer::SXR_Params p;
    p.m_fYFactor = 0.5f;
    CXR_BehavInterestSmorzer b;
    b.Init(&p);
    b.OnActivate(c);
    Frame(b, {0, 2, -5}, {0, 0, 4});
    Frame(b, {0, 2, -5}, {4, 0, 0});
    EXPECT_GT(c.interest.z, 1.0f); // still mostly where it was
    EXPECT_NEAR(std::sqrt(c.interest.x * c.interest.x + c.interest.z * c.interest.z), 4.0f, 1e-3f);
    c.cut = true;
    Frame(b, {0, 2, -5}, {-4, 0, 0});
    EXPECT_NEAR(c.interest.x, -4.0f, 1e-5f);
    EXPECT_NEAR(c.interest.z, 0.0f, 1e-5f);
    c.cut = false;
    c.up = {0, 0, 0};
    Frame(b, {0, 2, -5}, {0, 2, -5});
    EXPECT_FALSE(std::isnan(c.interest.x));
}
