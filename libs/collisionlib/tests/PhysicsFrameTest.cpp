// Moving frames, the quaternion helpers and the damped follower.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "libs/collisionlib/DampedResponse.h"
#include "libs/collisionlib/ReferenceFrame.h"

using ZUN::GQuaternion;
using ZUN::GVector3;

TEST(PhysicsFrames, IntegratingGravityFromRestMovesByGDtSquared)
{
    CIReference frame;
    frame.SetMass(2.0f);
    const float dt = 0.02f, g = 9.81f;
    frame.AddForce({0.0f, -2.0f * g, 0.0f});
    frame.Integrate(dt);
    EXPECT_NEAR(frame.m_vSpeed.y, -g * dt, 1e-6f);
    EXPECT_NEAR(frame.m_vPos.y, -g * dt * dt, 1e-7f);
    EXPECT_NEAR(frame.m_linearAcceleration.y, -g, 1e-5f);
    EXPECT_EQ(frame.m_vForce, GVector3::ZERO);
}

TEST(PhysicsFrames, IntegrationWithoutSpinKeepsTheOrientation)
{
    CIReference frame;
    frame.m_qOrientation = QuaternionFromAxisAngle({0, 1, 0}, 0.7f);
    frame.UpdateMatrix();
    GQuaternion before = frame.m_qOrientation;
    frame.Integrate(0.1f);
    EXPECT_EQ(frame.m_qOrientation.x, before.x);
    EXPECT_EQ(frame.m_qOrientation.w, before.w);
}

TEST(PhysicsFrames, SeriesAndExactRotationStepsAgreeAroundTheSwitch)
{
    // |omega| dt / 2 just below and just above 0.15.
    GQuaternion q[2];
    const float rates[2] = {0.1499f * 2.0f / 0.1f, 0.1501f * 2.0f / 0.1f};
    for (int i = 0; i < 2; ++i) {
        CIReference frame;
        frame.SetMass(1.0f);
        frame.SetAngularMomentum({0.0f, rates[i], 0.0f});
        frame.Integrate(0.1f);
        q[i] = frame.m_qOrientation;
    }
    EXPECT_NEAR(q[0].y, q[1].y, 2e-4f);
    EXPECT_NEAR(q[0].w, q[1].w, 2e-4f);
    EXPECT_NEAR(q[1].y, std::sin(0.1501f), 1e-4f);
}

TEST(PhysicsFrames, WorldInverseInertiaFollowsTheRotation)
{
    CIReference frame;
    frame.SetMass(1.0f);
    frame.SetInertia(1.0f, 2.0f, 4.0f);
    // A quarter turn about y: the body's x axis lies along world -z or +z.
    frame.m_qOrientation = QuaternionFromAxisAngleDegrees({0, 1, 0}, 90.0f);
    frame.UpdateMatrix();
    GVector3 local = frame.WorldToLocal(frame.LocalToWorld({1, 0, 0}) - frame.m_vPos);
    EXPECT_NEAR(local.x, 1.0f, 1e-5f);
    // Spinning about the body's x axis meets the inertia 1, about its z axis 4.
    GVector3 bodyX = frame.LocalToWorld({1, 0, 0});
    GVector3 bodyZ = frame.LocalToWorld({0, 0, 1});
    EXPECT_NEAR(frame.ApplyWorldInverseInertia(bodyX).Dot(bodyX), 1.0f, 1e-5f);
    EXPECT_NEAR(frame.ApplyWorldInverseInertia(bodyZ).Dot(bodyZ), 0.25f, 1e-5f);
}

namespace {

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A car-sized frame, turned off its axes, moving and spinning, its matrices made.
CIReference SpinningCar()
{
    CIReference frame;
    frame.SetMass(1250.0f);
    frame.SetInertia(0.8f, 1.1f, 0.5f);
    frame.m_qOrientation = QuaternionFromAxisAngle({0.3f, 0.9f, -0.2f}, 0.8f);
    frame.m_vLMomentum = {2500.0f, -40.0f, 31000.0f};
    frame.m_vAMomentum = {120.0f, -3000.0f, 75.0f};
    frame.UpdateMatrix();
    return frame;
}

} // namespace

// Replays, ghosts and online peers need the world inertia bit for bit as it was first
// worked out: each entry is the sum of its three terms in row order, starting from zero.
TEST(PhysicsFrames, WorldInverseInertiaIsItsTermsSummedInRowOrder)
{
    uint32_t state = 2024;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    int differing = 0;
    for (int n = 0; n < 2000; ++n) {
        CIReference frame;
        frame.SetMass(1.0f);
        frame.SetInertia(0.1f + 5.0f * next(), 0.1f + 5.0f * next(), 0.1f + 5.0f * next());
        // Every tenth a quarter turn, whose rotation has exact zeros of both signs.
        const GVector3 axis = n % 10 ? GVector3{next() - 0.5f, next() - 0.5f, next() - 0.5f} : GVector3{0.0f, 1.0f, 0.0f};
        frame.m_qOrientation = QuaternionFromAxisAngle(axis, n % 10 ? 6.0f * next() : 1.5707964f);
        frame.UpdateWorldInertia();
        const auto& r = frame.m_mRotation.m;
        const float d[3] = {frame.m_vIBodyInv.x, frame.m_vIBodyInv.y, frame.m_vIBodyInv.z};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                float sum = 0.0f;
                for (int k = 0; k < 3; ++k) sum += r[k][i] * d[k] * r[k][j];
                EXPECT_TRUE(SameBits(frame.m_mWorldInvInertia.m[i][j], sum)) << n << ": " << i << j;
                // The same terms summed the other way round: the order shows in the bits.
                const float reversed = ((0.0f + r[2][i] * d[2] * r[2][j]) + r[1][i] * d[1] * r[1][j]) + r[0][i] * d[0] * r[0][j];
                differing += SameBits(sum, reversed) ? 0 : 1;
            }
        EXPECT_EQ(frame.m_mWorldInvInertia.m[3][3], 1.0f);
        EXPECT_EQ(frame.m_mWorldInvInertia.m[0][3], 0.0f);
    }
    EXPECT_GT(differing, 0);
}

// The velocities alone come from the world inertia as it stands; the full update first
// makes the world inertia again from the orientation.
TEST(PhysicsFrames, VelocitiesAloneKeepTheWorldInertiaAsItStands)
{
    CIReference frame = SpinningCar();
    const ZUN::GMatrix inertia = frame.m_mWorldInvInertia;
    const GVector3 omega = frame.m_vOmega;
    EXPECT_NEAR(frame.m_vSpeed.z, 24.8f, 1e-4f);

    // A quarter turn the frame has not been told of yet.
    frame.m_qOrientation = QuaternionFromAxisAngle({1.0f, 0.0f, 0.0f}, 1.5707964f);
    frame.UpdateVelocities();
    EXPECT_TRUE(frame.m_mWorldInvInertia.Equals(inertia));
    EXPECT_TRUE(frame.m_vOmega == omega);
    frame.UpdateMatrix();
    EXPECT_FALSE(frame.m_mWorldInvInertia.Equals(inertia));
    EXPECT_FALSE(frame.m_vOmega == omega);
}

// An impulse leaves the matrices as they stand only while nothing they are made from has
// been written since they were made: after each kind of write the frame ends bit for bit as
// one whose matrices are made again in full.
TEST(PhysicsFrames, ImpulseRemakesTheMatricesAfterAnyWriteToThePose)
{
    CIReference start = SpinningCar();
    const GVector3 j{40.0f, 900.0f, -15.0f}, r{0.7f, -0.3f, 1.6f};
    struct Case {
        const char* name;
        void (*write)(CIReference&);
    };
    const Case cases[] = {
        {"nothing", [](CIReference&) {}},
        {"orientation", [](CIReference& f) { f.m_qOrientation = QuaternionFromAxisAngle({1.0f, 0.0f, 0.0f}, 1.5707964f); }},
        {"body inertia", [](CIReference& f) { f.SetInertia(2.0f, 0.4f, 0.9f); }},
        {"rotation matrix", [](CIReference& f) { f.m_mRotation.m[1][1] = -0.9f; }},
        {"world inertia", [](CIReference& f) { f.m_mWorldInvInertia = ZUN::GMatrix::IDENTITY; }},
        {"reset", [](CIReference& f) {
             f.Reset();
             f.m_qOrientation = QuaternionFromAxisAngle({0.0f, 0.0f, 1.0f}, 0.4f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CIReference impulsed = start;
        c.write(impulsed);
        impulsed.ApplyImpulseAtPoint(j, r);
        impulsed.ApplyImpulseAtPoint(r, j);
        // The same momenta, the same write, and the matrices made again in full.
        CIReference remade = start;
        c.write(remade);
        remade.m_vLMomentum = impulsed.m_vLMomentum;
        remade.m_vAMomentum = impulsed.m_vAMomentum;
        remade.UpdateMatrix();
        EXPECT_EQ(std::memcmp(&impulsed.m_mRotation, &remade.m_mRotation, sizeof(ZUN::GMatrix)), 0);
        EXPECT_EQ(std::memcmp(&impulsed.m_mWorldInvInertia, &remade.m_mWorldInvInertia, sizeof(ZUN::GMatrix)), 0);
        EXPECT_EQ(std::memcmp(&impulsed.m_vOmega, &remade.m_vOmega, sizeof(GVector3)), 0);
        EXPECT_EQ(std::memcmp(&impulsed.m_vSpeed, &remade.m_vSpeed, sizeof(GVector3)), 0);
    }
}

// The world inertia made again from an orientation and a body inertia it was last made from
// comes out, with the rotation, bit for bit as a frame that never made them makes them,
// whatever was written over the matrices since; a changed orientation or body inertia makes
// them afresh.
TEST(PhysicsFrames, WorldInertiaFromTheSamePoseComesOutAsMadeAfresh)
{
    CIReference start;
    start.SetMass(1250.0f);
    start.SetInertia(0.8f, 1.1f, 0.5f);
    start.m_qOrientation = QuaternionFromAxisAngle({0.3f, 0.9f, -0.2f}, 0.8f);
    start.UpdateWorldInertia();
    struct Case {
        const char* name;
        void (*write)(CIReference&);
    };
    const Case cases[] = {
        {"nothing", [](CIReference&) {}},
        {"rotation matrix", [](CIReference& f) { f.m_mRotation = ZUN::GMatrix::IDENTITY; }},
        {"world inertia", [](CIReference& f) { f.m_mWorldInvInertia.m[0][2] = 7.0f; }},
        {"orientation", [](CIReference& f) { f.m_qOrientation = QuaternionFromAxisAngle({1.0f, 0.0f, 0.0f}, 1.5707964f); }},
        {"orientation's sign of zero", [](CIReference& f) {
             f.m_qOrientation = GQuaternion::IDENTITY;
             f.UpdateWorldInertia();
             f.m_qOrientation.x = -0.0f;
         }},
        {"body inertia", [](CIReference& f) { f.SetInertia(2.0f, 0.4f, 0.9f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CIReference made = start;
        c.write(made);
        made.UpdateWorldInertia();
        CIReference fresh;
        fresh.m_vIBodyInv = made.m_vIBodyInv;
        fresh.m_qOrientation = made.m_qOrientation;
        fresh.UpdateWorldInertia();
        EXPECT_EQ(std::memcmp(&made.m_mRotation, &fresh.m_mRotation, sizeof(ZUN::GMatrix)), 0);
        EXPECT_EQ(std::memcmp(&made.m_mWorldInvInertia, &fresh.m_mWorldInvInertia, sizeof(ZUN::GMatrix)), 0);
    }
}

// A run of impulses added to the momenta and followed once by the velocities leaves the
// frame bit for bit as the same impulses applied one by one, also after a write to the pose
// the frame has not been told of.
TEST(PhysicsFrames, ImpulsesFollowedOnceMatchThemAppliedOneByOne)
{
    CIReference start = SpinningCar();
    const GVector3 impulses[][2] = {{{40.0f, 900.0f, -15.0f}, {0.7f, -0.3f, 1.6f}},
                                    {{-3.5f, 0.25f, 61.0f}, {-0.7f, -0.3f, 1.6f}},
                                    {{0.0f, -0.0f, 12.5f}, {0.75f, -0.31f, -1.4f}},
                                    {{1e-3f, 7.0f, -0.5f}, {-0.75f, -0.31f, -1.4f}}};
    struct Case {
        const char* name;
        void (*write)(CIReference&);
    };
    const Case cases[] = {
        {"nothing", [](CIReference&) {}},
        {"orientation", [](CIReference& f) { f.m_qOrientation = QuaternionFromAxisAngle({1.0f, 0.0f, 0.0f}, 1.5707964f); }},
        {"body inertia", [](CIReference& f) { f.SetInertia(2.0f, 0.4f, 0.9f); }},
        {"world inertia", [](CIReference& f) { f.m_mWorldInvInertia = ZUN::GMatrix::IDENTITY; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CIReference one = start, run = start;
        c.write(one);
        c.write(run);
        for (const auto& i : impulses) {
            one.ApplyImpulseAtPoint(i[0], i[1]);
            run.AddImpulseAtPoint(i[0], i[1]);
        }
        run.FollowMomenta();
        EXPECT_EQ(std::memcmp(&one.m_vLMomentum, &run.m_vLMomentum, sizeof(GVector3)), 0);
        EXPECT_EQ(std::memcmp(&one.m_vAMomentum, &run.m_vAMomentum, sizeof(GVector3)), 0);
        EXPECT_EQ(std::memcmp(&one.m_vSpeed, &run.m_vSpeed, sizeof(GVector3)), 0);
        EXPECT_EQ(std::memcmp(&one.m_vOmega, &run.m_vOmega, sizeof(GVector3)), 0);
        EXPECT_EQ(std::memcmp(&one.m_mWorldInvInertia, &run.m_mWorldInvInertia, sizeof(ZUN::GMatrix)), 0);
        // The impulses moved the frame: its velocities are not the ones it started with.
        EXPECT_FALSE(run.m_vSpeed == start.m_vSpeed);
    }
}

TEST(PhysicsFrames, NormalImpulseOfAPointLeavingTheSurfaceIsNegative)
{
    CIReference frame;
    frame.SetMass(4.0f);
    frame.SetVelocity({0, 1, 0});
    EXPECT_LT(frame.GetNormalImpulse({0, 0, 0}, {0, 1, 0}), 0.0f);
    frame.SetVelocity({0, -2, 0});
    // Straight under the centre: the whole mass stops (k = 1 / m).
    EXPECT_NEAR(frame.GetNormalImpulse({0, 0, 0}, {0, 1, 0}), 8.0f, 1e-5f);
}

TEST(PhysicsFrames, SmallMassesMeanNoInverseMass)
{
    CIReference frame;
    frame.SetMass(0.00001f);
    EXPECT_EQ(frame.m_fMassInv, 0.0f);
    frame.SetMass(0.5f);
    EXPECT_EQ(frame.m_fMassInv, 2.0f);
}

TEST(PhysicsFrames, InvalidatedFrameShowsAsNotANumber)
{
    CIReference frame;
    frame.Invalidate();
    EXPECT_TRUE(std::isnan(frame.m_vPos.x));
    EXPECT_TRUE(std::isnan(frame.m_qOrientation.w));
    frame.Reset();
    EXPECT_EQ(frame.m_vPos, GVector3::ZERO);
    EXPECT_EQ(frame.m_qOrientation.w, 1.0f);
}

TEST(PhysicsFrames, QuaternionHelpersMatchTheMatrixRotation)
{
    GQuaternion q = QuaternionFromAxisAngle({1, 2, 3}, 0.8f);
    ZUN::GMatrix m;
    D3DXMatrixRotationQuaternion(&m, &q);
    GVector3 v{0.3f, -1.2f, 2.0f}, byMatrix;
    v.TransformNormal(byMatrix, m);
    GVector3 byQuaternion = v;
    QuaternionRotateVector(byQuaternion, q);
    EXPECT_NEAR(byQuaternion.x, byMatrix.x, 1e-5f);
    EXPECT_NEAR(byQuaternion.y, byMatrix.y, 1e-5f);
    EXPECT_NEAR(byQuaternion.z, byMatrix.z, 1e-5f);
    GQuaternion none = QuaternionFromAxisAngle({0, 0, 0}, 1.0f);
    EXPECT_EQ(none.w, 1.0f);
    GQuaternion n = QuaternionNormalize({0, 0, 3, 4});
    EXPECT_FLOAT_EQ(n.z, 0.6f);
}

TEST(PhysicsFrames, PointVelocityAddsTheSpin)
{
    CReference frame;
    frame.m_vSpeed = {1, 0, 0};
    frame.m_vOmega = {0, 2, 0};
    GVector3 v = frame.GetPointVelocity({0, 0, 1}, false);
    EXPECT_NEAR(v.x, 3.0f, 1e-6f);
}

TEST(PhysicsFrames, CopyStateTakesEveryMemberAndTheBaseCopyOnlyTheMovingPart)
{
    CIReference source;
    source.SetMass(3.0f);
    source.SetInertia(1.0f, 2.0f, 4.0f);
    source.m_qOrientation = QuaternionFromAxisAngle({1, 2, 3}, 0.4f);
    source.m_vPos = {1, 2, 3};
    source.SetVelocity({4, 5, 6});
    source.SetAngularMomentum({7, 8, 9});
    source.UpdateMatrix();
    source.SetLinearAcceleration({10, 11, 12});
    source.SetAngularAcceleration({13, 14, 15});
    source.AddForceAtPoint({1, 0, 0}, {0, 16, 0});

    CIReference copy;
    copy.CopyState(source);
    auto expectMoving = [&source](const CReference& f) {
        EXPECT_TRUE(f.m_mRotation.Equals(source.m_mRotation));
        EXPECT_EQ(f.m_vPos, source.m_vPos);
        EXPECT_EQ(f.m_vSpeed, source.m_vSpeed);
        EXPECT_EQ(f.m_vLMomentum, source.m_vLMomentum);
        EXPECT_EQ(f.m_vAMomentum, source.m_vAMomentum);
        EXPECT_EQ(f.m_vOmega, source.m_vOmega);
        EXPECT_TRUE(f.m_qOrientation.Equals(source.m_qOrientation));
        EXPECT_EQ(f.m_linearAcceleration, source.m_linearAcceleration);
        EXPECT_EQ(f.m_angularAcceleration, source.m_angularAcceleration);
    };
    expectMoving(copy);
    EXPECT_EQ(copy.m_vForce, source.m_vForce);
    EXPECT_EQ(copy.m_vTorque, source.m_vTorque);
    EXPECT_EQ(copy.m_fMass, 3.0f);
    EXPECT_EQ(copy.m_fMassInv, source.m_fMassInv);
    EXPECT_EQ(copy.m_vIBodyInv, source.m_vIBodyInv);
    EXPECT_TRUE(copy.m_mWorldInvInertia.Equals(source.m_mWorldInvInertia));

    CIReference movingOnly;
    movingOnly.CReference::CopyState(source);
    expectMoving(movingOnly);
    EXPECT_EQ(movingOnly.m_fMass, 10.0f);
    EXPECT_EQ(movingOnly.m_vForce, GVector3::ZERO);
    EXPECT_EQ(movingOnly.m_vIBodyInv, GVector3::UNIT);
}

TEST(PhysicsDampedResponse, RegimesFollowTheirTargets)
{
    struct Case {
        float k, c;
    } cases[] = {{9000, 700}, {100, 20}, {100, 10}};
    for (const Case& c : cases) {
        DampedResponse r;
        r.SetParameters(c.k, c.c);
        float x = 0.0f;
        for (int i = 0; i < 400; ++i) x = r.Step(1.0f, 0.01f);
        EXPECT_NEAR(x, 1.0f, 1e-3f) << c.k << " " << c.c;
    }
    // The oscillating case overshoots; the overdamped one never does.
    DampedResponse osc, over;
    osc.SetParameters(100, 10);
    over.SetParameters(9000, 700);
    float peakOsc = 0, peakOver = 0;
    for (int i = 0; i < 200; ++i) {
        peakOsc = std::max(peakOsc, osc.Step(1.0f, 0.01f));
        peakOver = std::max(peakOver, over.Step(1.0f, 0.01f));
    }
    EXPECT_GT(peakOsc, 1.1f);
    EXPECT_LE(peakOver, 1.0f + 1e-6f);
}

TEST(PhysicsDampedResponse, NoStiffnessJumpsToTheTarget)
{
    DampedResponse r;
    r.SetParameters(0, 5);
    EXPECT_EQ(r.Step(3.5f, 0.01f), 3.5f);
}

TEST(PhysicsDampedResponse, CriticalStepMatchesTheExactSolution)
{
    // k = 100, c = 20: x(t) = (x0 + (u + 10 x0) t) e^(-10 t) from x0 = -1, u = 0.
    DampedResponse r;
    r.SetParameters(100, 20);
    r.SetValue(-1.0f);
    float x = 0.0f;
    for (int i = 0; i < 10; ++i) x = r.Step(0.0f, 0.01f);
    const float t = 0.1f;
    EXPECT_NEAR(x, (-1.0f - 10.0f * t) * std::exp(-10.0f * t), 1e-5f);
    EXPECT_NEAR(r.GetVelocity(), (-10.0f + 10.0f * (1.0f + 10.0f * t)) * std::exp(-10.0f * t), 1e-4f);
}

// Whatever parameters were set before, a response steps from its last ones bit for bit as a
// response only ever given those: set again to the same values, back from another regime, from
// no stiffness.
TEST(PhysicsDampedResponse, StepsFromItsLastParametersAlone)
{
    struct Set {
        float k, c;
    };
    struct Case {
        const char* name;
        std::vector<Set> sets;
    };
    const Case cases[] = {
        {"the same twice", {{100.0f, 10.0f}, {100.0f, 10.0f}}},
        {"back from overdamped", {{100.0f, 10.0f}, {9000.0f, 700.0f}, {100.0f, 10.0f}}},
        {"back from critical", {{9000.0f, 700.0f}, {100.0f, 20.0f}, {9000.0f, 700.0f}}},
        {"after no stiffness", {{100.0f, 20.0f}, {0.0f, 20.0f}, {100.0f, 20.0f}}},
        {"no stiffness twice", {{100.0f, 10.0f}, {0.0f, 5.0f}, {0.0f, 5.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DampedResponse stepped, only;
        stepped.SetValue(-0.4f);
        only.SetValue(-0.4f);
        for (const Set& s : c.sets) {
            stepped.SetParameters(s.k, s.c);
            stepped.Step(1.0f, 0.01f);
        }
        // The one given only the last parameters, from where the other stands.
        only.SetValue(stepped.GetValue());
        only.SetVelocity(stepped.GetVelocity());
        only.SetParameters(c.sets.back().k, c.sets.back().c);
        stepped.SetParameters(c.sets.back().k, c.sets.back().c);
        for (int i = 0; i < 20; ++i) {
            const float a = stepped.Step(1.0f, 0.01f), b = only.Step(1.0f, 0.01f);
            ASSERT_TRUE(SameBits(a, b)) << i;
            ASSERT_TRUE(SameBits(stepped.GetVelocity(), only.GetVelocity())) << i;
        }
    }
}
