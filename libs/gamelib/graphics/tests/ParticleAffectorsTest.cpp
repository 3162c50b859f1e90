// The five particle affectors over the engine's particle arrays, and the particle records
// they are set up from.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "libs/gamelib/ParticleParameters.h"
#include "libs/gamelib/graphics/ExhaustParticleAffector.h"
#include "libs/gamelib/graphics/LocalParticleAffector.h"
#include "libs/gamelib/graphics/SmokeAffector.h"
#include "libs/gamelib/graphics/SparksParticleAffector.h"
#include "libs/gamelib/graphics/WaterParticleAffector.h"
#include "libs/genericlib/Memory.h"
#include "platform/render/Camera.h"
#include "platform/render/World.h"

using namespace ZUN;

namespace {

// A handful of particles in structure-of-arrays form.
struct Particles {
    explicit Particles(uint32_t n) : pos(n), vel(n), sr(n), col(n), age(n, 0.0f), emitter(n, nullptr) {}
    CParticleUpdateArray Arrays()
    {
        return {pos.data(), vel.data(), sr.data(), col.data(), age.data(), emitter.data(), uint32_t(pos.size())};
    }
    void Spawn(uint32_t i, float a, SParticleVec4 v = {}, CPointEmitter* from = nullptr)
    {
        sr[i] = {1.0f, 1.0f, 0.0f, 0.0f};
        age[i] = a;
        vel[i] = v;
        emitter[i] = from;
    }
    bool Alive(uint32_t i) const { return sr[i].x != 0.0f || sr[i].y != 0.0f; }
    std::vector<SParticleVec4> pos, vel, sr, col;
    std::vector<float> age;
    std::vector<CPointEmitter*> emitter;
};

AffectorParams Params(float ageLimit, float gravity = 0.0f)
{
    AffectorParams p;
    p.ageLimit = ageLimit;
    p.acceleration[1] = gravity;
    p.colourStart[3] = 1.0f;
    return p;
}

GMatrix At(float x, float y, float z)
{
    GMatrix m = GMatrix::IDENTITY;
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

TEST(ParticleAffectors, AParticleAtItsAgeLimitDiesInEveryAffector)
{
    CPointEmitter emitter;
    ZUN_SmokeAffector smoke;
    ZUN_LocalParticleAffector local;
    ZUN_ExhaustParticleAffector exhaust;
    ZUN_WaterParticleAffector water;
    ZUN_SmokeAffector* all[] = {&smoke, &local, &exhaust, &water};
    for (ZUN_SmokeAffector* a : all) {
        a->Configure(0, 3, Params(2.0f), nullptr);
        if (auto* l = dynamic_cast<ZUN_LocalParticleAffector*>(a)) {
            l->Configure(0, 3, Params(2.0f), nullptr);
            l->AddEmitterEntry(&emitter, GMatrix::IDENTITY, Params(2.0f), GMatrix::IDENTITY);
        }
        Particles p(3);
        p.Spawn(0, 0.0f, {}, &emitter); // bound at birth
        p.Spawn(1, 1.0f, {}, &emitter);
        p.Spawn(2, 2.0f, {}, &emitter);
        if (auto* l = dynamic_cast<ZUN_LocalParticleAffector*>(a))
            for (uint32_t i = 0; i < 3; ++i) l->BindParticle(&emitter, i, false); // emitted earlier
        CParticleUpdateArray arrays = p.Arrays();
        a->Update(arrays, 0.0f, 0.0f);
        a->Update(arrays, 0.1f, 0.0f);
        EXPECT_TRUE(p.Alive(1)) << a->GetKind();
        EXPECT_FALSE(p.Alive(2)) << "at the limit, kind " << a->GetKind();
    }
}

// Every affector says it brings no particle to life while none lives, and none does, whatever
// the dead particles' ages and rotations; told that none lives, the local affector's kinds
// leave the arrays alone.
TEST(ParticleAffectors, NoAffectorBringsAParticleToLifeWhileNoneLives)
{
    CPointEmitter emitter;
    ZUN_SmokeAffector smoke;
    ZUN_LocalParticleAffector local;
    ZUN_ExhaustParticleAffector exhaust;
    ZUN_WaterParticleAffector water;
    ZUN_SparksParticleAffector sparks;
    ZUN_SmokeAffector* all[] = {&smoke, &local, &exhaust, &water, &sparks};
    const float ages[] = {-1.0f, 0.0f, 0.5f, 2.0f, 5.0f, 1.0f};
    for (ZUN_SmokeAffector* a : all) {
        EXPECT_TRUE(a->RevivesNone()) << a->GetKind();
        a->Configure(0, 6, Params(2.0f, -9.8f), nullptr);
        if (auto* l = dynamic_cast<ZUN_LocalParticleAffector*>(a)) {
            l->Configure(0, 6, Params(2.0f, -9.8f), nullptr);
            l->AddEmitterEntry(&emitter, GMatrix::IDENTITY, Params(2.0f), GMatrix::IDENTITY);
            for (uint32_t i = 0; i < 6; ++i) l->BindParticle(&emitter, i, false);
        }
        Particles p(6);
        for (uint32_t i = 0; i < 6; ++i) {
            p.age[i] = ages[i];
            p.sr[i] = {0.0f, 0.0f, 0.5f, 1.0f}; // turning, but of no scale
            p.vel[i] = {1.0f, 2.0f, 3.0f, 0.0f};
            p.emitter[i] = &emitter;
        }
        CParticleUpdateArray arrays = p.Arrays();
        for (int k = 0; k < 3; ++k) a->Update(arrays, 0.1f, 0.0f);
        for (uint32_t i = 0; i < 6; ++i) EXPECT_FALSE(p.Alive(i)) << a->GetKind() << " " << i;
    }
    // A living particle the local affector is told is not there stays as it was.
    Particles p(2);
    p.Spawn(0, 0.5f, {1.0f, 0.0f, 0.0f, 0.0f}, &emitter);
    CParticleUpdateArray arrays = p.Arrays();
    arrays.noneAlive = true;
    local.Update(arrays, 0.1f, 0.0f);
    EXPECT_EQ(p.age[0], 0.5f);
    EXPECT_EQ(p.pos[0].x, 0.0f);
    arrays.noneAlive = false;
    local.Update(arrays, 0.1f, 0.0f);
    EXPECT_GT(p.age[0], 0.5f);
}

TEST(ParticleAffectors, SmokeVelocityKeepsNinetyNinePercentACallAndLocalParticlesKeepTheirs)
{
    const SParticleVec4 v{10.0f, 0.0f, -20.0f, 0.0f};
    for (float dt : {0.01f, 0.1f}) {
        ZUN_SmokeAffector smoke;
        smoke.Configure(0, 1, Params(100.0f), nullptr);
        Particles p(1);
        p.Spawn(0, 1.0f, v);
        CParticleUpdateArray arrays = p.Arrays();
        smoke.Update(arrays, dt, 0.0f);
        smoke.Update(arrays, dt, 0.0f);
        EXPECT_NEAR(p.vel[0].x, 10.0f * 0.99f * 0.99f, 1e-4f) << dt;
        EXPECT_NEAR(p.vel[0].z, -20.0f * 0.99f * 0.99f, 1e-4f) << dt;
        EXPECT_NEAR(p.pos[0].x, 10.0f * dt + 9.9f * dt, 1e-4f);
        EXPECT_NEAR(p.age[0], 1.0f + 2.0f * dt, 1e-5f);
        EXPECT_NEAR(p.pos[0].w, (1.0f + dt) / 100.0f, 1e-6f) << "w is the age before the step";
    }
    CPointEmitter emitter;
    ZUN_LocalParticleAffector local;
    local.Configure(0, 1, Params(100.0f), nullptr);
    local.AddEmitterEntry(&emitter, GMatrix::IDENTITY, Params(100.0f), GMatrix::IDENTITY);
    Particles p(1);
    p.Spawn(0, 0.0f, v, &emitter);
    CParticleUpdateArray arrays = p.Arrays();
    for (int i = 0; i < 3; ++i) local.Update(arrays, 0.1f, 0.0f);
    EXPECT_FLOAT_EQ(p.vel[0].x, 10.0f);
    EXPECT_FLOAT_EQ(p.vel[0].z, -20.0f);
}

TEST(ParticleAffectors, ALocalAffectorMovesEveryLivingParticleOfItsRangeBetweenDeadOnesAndNoOther)
{
    CPointEmitter emitter;
    ZUN_LocalParticleAffector local;
    local.Configure(1, 12, Params(10.0f), nullptr);
    local.AddEmitterEntry(&emitter, GMatrix::IDENTITY, Params(10.0f), GMatrix::IDENTITY);
    Particles p(14);
    const std::vector<uint32_t> living = {0, 1, 5, 6, 9, 11, 12, 13};
    for (uint32_t i : living) p.Spawn(i, 1.0f, {1.0f, 0.0f, 0.0f, 0.0f}, &emitter);
    p.Spawn(8, 9.95f, {1.0f, 0.0f, 0.0f, 0.0f}, &emitter); // dies in this call
    CParticleUpdateArray arrays = p.Arrays();
    local.Update(arrays, 0.1f, 0.0f);
    for (uint32_t i = 0; i < 14; ++i) {
        const bool moved = i >= 1 && i < 12 && (i == 1 || i == 5 || i == 6 || i == 9 || i == 11);
        EXPECT_FLOAT_EQ(p.pos[i].x, moved ? 0.1f : 0.0f) << i;
        EXPECT_FLOAT_EQ(p.age[i], moved || i == 8 ? (i == 8 ? 10.05f : 1.1f) : (p.Alive(i) ? 1.0f : 0.0f)) << i;
    }
    EXPECT_FALSE(p.Alive(8));
    EXPECT_TRUE(p.Alive(0) && p.Alive(12) && p.Alive(13)) << "outside the range, left alone";
}

TEST(ParticleAffectors, ALocalParticleMovesAlongItsVelocityTurnedByItsEmittersFrame)
{
    CPointEmitter emitter;
    ZUN_LocalParticleAffector local;
    local.Configure(0, 1, Params(10.0f), nullptr);
    GMatrix turned = GMatrix::IDENTITY; // a quarter turn: local x becomes world z
    turned.m[0][0] = 0.0f;
    turned.m[0][2] = 1.0f;
    turned.m[2][0] = -1.0f;
    turned.m[2][2] = 0.0f;
    local.AddEmitterEntry(&emitter, GMatrix::IDENTITY, Params(10.0f), GMatrix::IDENTITY);
    local.SetEmitterFrame(&emitter, turned, Params(10.0f));
    Particles p(1);
    p.Spawn(0, 0.0f, {2.0f, 0.0f, 0.0f, 0.0f}, &emitter);
    CParticleUpdateArray arrays = p.Arrays();
    local.Update(arrays, 0.5f, 0.0f);
    EXPECT_NEAR(p.pos[0].x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.pos[0].z, 1.0f, 1e-6f);
    EXPECT_EQ(local.GetBinding(0), local.FindEntry(&emitter));
}

TEST(ParticleAffectors, TheExhaustPlumeHangsFromThePipesCurrentPlace)
{
    CPointEmitter pipe;
    ZUN_ExhaustParticleAffector exhaust;
    exhaust.Configure(0, 1, Params(5.0f), nullptr);
    exhaust.AddEmitterEntry(&pipe, At(1.0f, 0.0f, 0.0f), Params(5.0f), At(1.0f, 0.0f, 0.0f));
    Particles p(1);
    p.Spawn(0, 0.0f, {0.0f, 1.0f, 0.0f, 0.0f}, &pipe);
    CParticleUpdateArray arrays = p.Arrays();
    exhaust.Update(arrays, 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(p.pos[0].x, 1.0f);
    EXPECT_FLOAT_EQ(p.pos[0].y, 0.5f);
    exhaust.SetEmitterFrame(&pipe, At(11.0f, 0.0f, 0.0f), Params(5.0f)); // the car moved 10 m
    exhaust.Update(arrays, 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(p.pos[0].x, 11.0f);
    EXPECT_FLOAT_EQ(p.pos[0].y, 1.0f);
}

TEST(ParticleAffectors, ASparkAtRestKeepsItsTailOnItsHeadAndAMovingOneStreaks)
{
    CPointEmitter emitter;
    ZUN_SparksParticleAffector sparks;
    sparks.Configure(0, 5, Params(10.0f), nullptr); // an odd range: the last particle is left alone
    sparks.AddEmitterEntry(&emitter, GMatrix::IDENTITY, Params(10.0f), GMatrix::IDENTITY);
    Particles p(5);
    p.Spawn(0, 0.0f, {0.0005f, 0.0f, 0.0f, 0.0f}, &emitter); // at rest
    p.Spawn(2, 0.0f, {200.0f, 0.0f, 0.0f, 0.0f}, &emitter);  // fast
    p.Spawn(4, 0.0f, {3.0f, 0.0f, 0.0f, 0.0f}, &emitter);
    p.pos[4] = {7.0f, 7.0f, 7.0f, 0.0f};
    CParticleUpdateArray arrays = p.Arrays();
    sparks.Update(arrays, 0.1f, 0.0f);
    ASSERT_TRUE(p.Alive(1));
    EXPECT_FLOAT_EQ(p.pos[1].x, p.pos[0].x);
    EXPECT_FLOAT_EQ(p.pos[1].y, p.pos[0].y);
    ASSERT_TRUE(p.Alive(3));
    EXPECT_NEAR(p.pos[3].x - p.pos[2].x, 1.5f, 1e-4f) << "1.5 long from speed 100 on";
    EXPECT_FLOAT_EQ(p.age[2], 0.1f);
    EXPECT_FLOAT_EQ(p.age[3], 0.1f);
    EXPECT_FLOAT_EQ(p.pos[4].x, 7.0f);
    EXPECT_FLOAT_EQ(p.age[4], 0.0f);

    // A slow spark's tail is 0.1 + 1.4 x speed / 100 behind.
    p.vel[2] = {50.0f, 0.0f, 0.0f, 0.0f};
    sparks.Update(arrays, 0.1f, 0.0f);
    EXPECT_NEAR(p.pos[3].x - p.pos[2].x, 0.1f + 1.4f * 0.5f, 1e-4f);
    // Both die together.
    sparks.Update(arrays, 9.9f, 0.0f);
    EXPECT_FALSE(p.Alive(2));
    EXPECT_FALSE(p.Alive(3));
}

TEST(ParticleAffectors, WaterNearerTheCameraThanOneOverRootKIsTransparentAndFarAwayOpaque)
{
    auto* world = MemNew<CWorld>(); // worlds go back to the engine allocator
    ObjectRef::AddRef(world);
    auto* camera = new CCamera();
    ObjectRef::AddRef(camera);
    camera->SetProjection(0.785398f, 16.0f / 9.0f, 0.1f, 1000.0f);
    world->SetCurrentCamera(camera);
    CPointEmitter emitter;
    emitter.SetColour(0xFFFFFFFFu);
    ZUN_WaterParticleAffector water;
    water.Configure(0, 3, Params(10.0f), world);
    water.AddEmitterEntry(&emitter, GMatrix::IDENTITY, Params(10.0f), GMatrix::IDENTITY);
    float k = 0.0f;
    GVector3 eye;
    water.CameraTerms(k, eye);
    ASSERT_GT(k, 0.0f);
    const float near = 1.0f / std::sqrt(k);
    Particles p(3);
    for (uint32_t i = 0; i < 3; ++i) p.Spawn(i, 0.0f, {}, &emitter);
    p.pos[0] = {0.0f, 0.0f, near * 0.9f, 0.0f};
    p.pos[1] = {0.0f, 0.0f, near * 1.5f, 0.0f};
    p.pos[2] = {0.0f, 0.0f, near * 3.0f, 0.0f};
    CParticleUpdateArray arrays = p.Arrays();
    water.Update(arrays, 0.01f, 0.0f);
    EXPECT_FLOAT_EQ(p.col[0].w, 0.0f);
    EXPECT_NEAR(p.col[1].w, (1.5f * 1.5f - 1.0f) / 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(p.col[2].w, 1.0f);
    world->SetCurrentCamera(nullptr);
    ObjectRef::Release(camera);
    ObjectRef::Release(world);
}

TEST(ParticleAffectors, WaterFollowsTheVehicleBetweenFramesAndSkipsUnboundParticles)
{
    CPointEmitter emitter, stranger;
    ZUN_WaterParticleAffector water;
    water.Configure(0, 2, Params(10.0f), nullptr);
    water.AddEmitterEntry(&emitter, At(0.0f, 0.0f, 0.0f), Params(10.0f), At(0.0f, 0.0f, 0.0f));
    Particles p(2);
    p.Spawn(0, 0.0f, {}, &emitter);
    p.Spawn(1, 0.0f, {}, &stranger);
    p.pos[0] = {1.0f, 2.0f, 3.0f, 0.0f};
    p.pos[1] = {5.0f, 5.0f, 5.0f, 0.0f};
    CParticleUpdateArray arrays = p.Arrays();
    water.Update(arrays, 0.1f, 0.0f);
    water.SetEmitterFrame(&emitter, At(4.0f, 0.0f, 0.0f), Params(10.0f));
    water.Update(arrays, 0.1f, 0.0f);
    EXPECT_FLOAT_EQ(p.pos[0].x, 5.0f); // moved with the emitter's 4 m
    EXPECT_FLOAT_EQ(p.pos[1].x, 5.0f);
    EXPECT_FLOAT_EQ(p.age[1], 0.0f) << "unbound: not touched";
    EXPECT_TRUE(water.FindEntry(&emitter)->previous.Equals(At(4.0f, 0.0f, 0.0f)));
}

TEST(ParticleRecords, ColoursBecomeChannelsOverTwoHundredFiftyFiveAndSizesRatesOverTheLife)
{
    ZUN_SLegacyPType t;
    t.m_cColorStart = GColor::FromARGB(0x80FF0000u); // alpha 128, red 255
    t.m_cColorEnd = GColor::FromARGB(0xFF00FF7Fu);
    t.m_vSizeStart.x = 1.0f;
    t.m_vSizeStart.y = 2.0f;
    t.m_vSizeEnd.x = 5.0f;
    t.m_vSizeEnd.y = 0.0f;
    t.m_fAgeLimit = 2.0f;
    ZUN_SLegacyPSystem s;
    s.m_fGravity = -9.8f;
    s.m_vDirectionBias = GVector3{0.1f, 0.2f, 0.3f};
    s.m_vTurbolence = GVector3{4.0f, 5.0f, 6.0f};
    AffectorParams p;
    FillAffectorParams(p, t, s);
    EXPECT_FLOAT_EQ(p.colourStart[0], 1.0f);
    EXPECT_FLOAT_EQ(p.colourStart[1], 0.0f);
    EXPECT_FLOAT_EQ(p.colourStart[2], 0.0f);
    EXPECT_FLOAT_EQ(p.colourStart[3], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(p.colourEnd[1], 1.0f);
    EXPECT_FLOAT_EQ(p.colourEnd[2], 127.0f / 255.0f);
    EXPECT_FLOAT_EQ(p.sizeRate[0], 2.0f);
    EXPECT_FLOAT_EQ(p.sizeRate[1], -1.0f);
    EXPECT_FLOAT_EQ(p.acceleration[1], -9.8f);
    EXPECT_FLOAT_EQ(p.ageLimit, 2.0f);
    EXPECT_FLOAT_EQ(p.directionBiasX, 0.1f);
    EXPECT_FLOAT_EQ(p.directionBiasZ, 0.3f);
    EXPECT_FLOAT_EQ(p.turbulenceX, 4.0f);
    EXPECT_FLOAT_EQ(p.turbulenceZ, 6.0f);
}

TEST(ParticleRecords, BlendsMoveNumbersAndRoundTheCountTruncateColoursAndKeepNamesAndFlags)
{
    ZUN_SLegacyPSystem a, b, out;
    a.m_fEmissionRate = 10.0f;
    b.m_fEmissionRate = 20.0f;
    a.m_uiMaxParticles = 10;
    b.m_uiMaxParticles = 13; // 10 + 3 x 0.5 = 11.5, rounds to 12
    a.m_vDirection = GVector3{0.0f, 1.0f, 0.0f};
    b.m_vDirection = GVector3{1.0f, 0.0f, 0.0f};
    b.m_fFrameRate = 30.0f;
    b.m_bLinear = true;
    std::snprintf(out.m_szSystemName, sizeof out.m_szSystemName, "Mine");
    out.m_fControlPoint = 7.0f;
    LerpLegacyPSystem(out, 0.5f, a, b);
    struct Case {
        const char* what;
        float got, expected;
    } sys[] = {{"rate", out.m_fEmissionRate, 15.0f},
               {"count", float(out.m_uiMaxParticles), 12.0f},
               {"direction x", out.m_vDirection.x, 0.5f},
               {"direction y", out.m_vDirection.y, 0.5f},
               {"frame rate stays", out.m_fFrameRate, 0.0f},
               {"control stays", out.m_fControlPoint, 7.0f}};
    for (const Case& c : sys) EXPECT_FLOAT_EQ(c.got, c.expected) << c.what;
    EXPECT_FALSE(out.m_bLinear);
    EXPECT_STREQ(out.m_szSystemName, "Mine");

    ZUN_SLegacyPType ta, tb, to;
    ta.m_cColorStart = GColor::FromARGB(0x00000000u);
    tb.m_cColorStart = GColor::FromARGB(0xFF0A0B03u);
    ta.m_fAgeLimit = 1.0f;
    tb.m_fAgeLimit = 3.0f;
    ta.m_vSizeEnd.x = 2.0f;
    tb.m_vSizeEnd.x = 4.0f;
    tb.m_uiSrcBlend = 5;
    tb.m_bBlur = true;
    LerpLegacyPType(to, 0.5f, ta, tb);
    EXPECT_EQ(to.m_cColorStart.ToARGB(), 0x7F050501u) << std::hex << to.m_cColorStart.ToARGB();
    struct Case type[] = {{"age limit", to.m_fAgeLimit, 2.0f}, {"end size", to.m_vSizeEnd.x, 3.0f},
                          {"blend stays", float(to.m_uiSrcBlend), 0.0f}};
    for (const Case& c : type) EXPECT_FLOAT_EQ(c.got, c.expected) << c.what;
    EXPECT_FALSE(to.m_bBlur);
}

TEST(ParticleRecords, EmitterParamsTakePeriodOneOverTheRateAndTheEmissionInDegreesToRadians)
{
    ParticleRecordPair pair;
    pair.system.m_fEmissionRate = 0.0f;
    pair.system.m_fEmissionRateBias = 2.0f;
    pair.system.m_fVelocity = 8.0f;
    pair.system.m_bPositionBiasCentered = true;
    pair.type.m_fRotationStartDeg = 180.0f;
    pair.type.m_fRotationSpeedDeg = 90.0f;
    pair.type.m_cColorStart = GColor::FromARGB(0x11223344u);
    CPointEmitter e;
    SetEmitterParams(&e, pair);
    EXPECT_TRUE(std::isinf(e.GetEmissionInterval())) << "a rate of 0 never emits";
    EXPECT_FLOAT_EQ(e.GetRateBias(), 2.0f);
    EXPECT_FLOAT_EQ(e.GetEmissionParams().rotationStart, 3.1415927f);
    EXPECT_FLOAT_EQ(e.GetEmissionParams().rotationSpeed, 90.0f);
    EXPECT_FLOAT_EQ(e.GetEmissionParams().velocity, 8.0f);
    EXPECT_TRUE(e.GetEmissionParams().positionBiasCentred);
    EXPECT_EQ(e.GetEmissionParams().colourStart, 0x11223344u);
    pair.system.m_fEmissionRate = 4.0f;
    SetEmitterParams(&e, pair);
    EXPECT_FLOAT_EQ(e.GetEmissionInterval(), 0.25f);
}

} // namespace
