// The headless particle system: particles in structure-of-arrays storage, emission by
// period with spreads that repeat for one seed, and one affector call a frame.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderDevice.h"

using namespace ZUN;

namespace {

struct CountingAffector : IParticleAffector {
    void Update(CParticleUpdateArray& particles, float dt, float) override
    {
        ++calls;
        lastDt = dt;
        count = particles.count;
        for (uint32_t i = 0; i < particles.count; ++i) particles.age[i] += dt;
    }
    int calls = 0;
    float lastDt = 0.0f;
    uint32_t count = 0;
};

CPointEmitter* MakeEmitter(float period, float positionBias)
{
    auto* e = new CPointEmitter();
    e->Initialize(8, period);
    SPointEmissionParams p;
    p.sizeStartX = p.sizeStartY = 0.5f;
    p.positionBias = GVector3{positionBias, 0.0f, 0.0f};
    p.positionBiasCentred = true;
    p.velocity = 2.0f;
    p.direction = GVector3{0.0f, 1.0f, 0.0f};
    p.colourStart = 0x80FF0000u;
    e->SetEmissionParams(p);
    e->SwitchOn();
    return e;
}

std::vector<float> Positions(CParticleSystem& s)
{
    std::vector<float> xs;
    CParticleUpdateArray a = s.GetParticleArrays();
    for (uint32_t i = 0; i < a.count; ++i) xs.push_back(a.position[i].x);
    return xs;
}

TEST(ParticleSystem, EmittersEmitByPeriodAndTheAffectorsRunOnceAFrameWithDt)
{
    CParticleSystem s;
    ASSERT_EQ(s.Initialize(1, 16, 1, "GenericParticle.fx", nullptr, 1, 0, 0.0f, 0.0f), 0);
    s.AddEmitter(MakeEmitter(0.1f, 0.0f));
    CountingAffector affector;
    s.AddAffector(&affector);
    s.Update(0.35f);
    EXPECT_EQ(s.GetEmittedCount(), 3u);
    EXPECT_EQ(s.CountAliveParticles(), 3u);
    EXPECT_EQ(affector.calls, 1);
    EXPECT_FLOAT_EQ(affector.lastDt, 0.35f);
    EXPECT_EQ(affector.count, 16u);
    CParticleUpdateArray a = s.GetParticleArrays();
    EXPECT_FLOAT_EQ(a.velocity[0].y, 2.0f);
    EXPECT_FLOAT_EQ(a.colour[0].x, 1.0f);
    EXPECT_FLOAT_EQ(a.colour[0].w, 128.0f / 255.0f);
    EXPECT_NE(a.emitter[0], nullptr);
    s.Update(0.06f); // the remainder 0.05 + 0.06 makes one more
    EXPECT_EQ(s.GetEmittedCount(), 4u);
    EXPECT_TRUE(s.AnyActiveRenderingParticles());
}

// Takes every particle's scale but one's (none for -1).
struct KeepingAffector : IParticleAffector {
    explicit KeepingAffector(int k) : keep(k) {}
    void Update(CParticleUpdateArray& particles, float, float) override
    {
        for (uint32_t i = 0; i < particles.count; ++i) {
            if (int(i) == keep) continue;
            particles.scaleRotation[i].x = 0.0f;
            particles.scaleRotation[i].y = 0.0f;
        }
    }
    int keep;
};

TEST(ParticleSystem, ParticlesAreShownWhileAnyOneOfThemLivesWhereverItIs)
{
    for (int keep : {-1, 0, 7, 15}) {
        CParticleSystem s;
        ASSERT_EQ(s.Initialize(1, 16, 1, "GenericParticle.fx", nullptr, 1, 0, 0.0f, 0.0f), 0);
        s.AddEmitter(MakeEmitter(0.01f, 0.0f));
        s.Update(0.165f); // every place filled
        ASSERT_EQ(s.CountAliveParticles(), 16u) << keep;
        KeepingAffector affector(keep);
        s.AddAffector(&affector);
        s.Update(0.001f);
        EXPECT_EQ(s.CountAliveParticles(), keep < 0 ? 0u : 1u) << keep;
        EXPECT_EQ(s.HasAliveParticles(), keep >= 0) << keep;
        EXPECT_EQ(s.AnyActiveRenderingParticles(), keep >= 0) << keep;
    }
}

// Gives particle 3 a scale when told to, and says whether it keeps the dead dead; notes
// whether the system told it that none lives.
struct RevivingAffector : IParticleAffector {
    explicit RevivingAffector(bool keepsDead) : keepsDead(keepsDead) {}
    void Update(CParticleUpdateArray& particles, float, float) override
    {
        hints.push_back(particles.noneAlive);
        if (revive) particles.scaleRotation[3].x = 1.0f;
        revive = false;
    }
    bool RevivesNone() const override { return keepsDead; }
    bool keepsDead;
    bool revive = false;
    std::vector<bool> hints;
};

// A system whose particles are all dead skips the look for a living one only while nothing
// can have brought one to life: an affector that may, an emission and arrays handed out
// all make it look again, and the affectors hear when none lives.
TEST(ParticleSystem, AllDeadIsKnownOnlyWhileNothingCanHaveBroughtAParticleToLife)
{
    struct Case {
        const char* what;
        bool keepsDead;   // the affector's word
        bool emit;        // an emission in the update
        bool handOut;     // the arrays handed out, a scale written through them
        bool shown;       // what the update shows
        bool hint;        // what the affector was told
    };
    const Case cases[] = {
        {"an affector that may revive does", false, false, false, true, true},
        {"all dead, nothing happened", true, false, false, false, true},
        {"an emission", true, true, false, true, false},
        {"a scale written through the arrays", true, false, true, true, false},
    };
    for (const Case& c : cases) {
        CParticleSystem s;
        ASSERT_EQ(s.Initialize(1, 16, 1, "", nullptr, 1, 0, 0.0f, 0.0f), 0);
        RevivingAffector affector(c.keepsDead);
        s.AddAffector(&affector);
        s.Update(0.04f);
        EXPECT_FALSE(s.AnyActiveRenderingParticles()) << c.what;
        if (c.emit) s.AddEmitter(MakeEmitter(0.01f, 0.0f));
        if (c.handOut) s.GetParticleArrays().scaleRotation[5].y = 2.0f;
        affector.revive = !c.keepsDead;
        s.Update(0.04f);
        EXPECT_EQ(s.AnyActiveRenderingParticles(), c.shown) << c.what;
        EXPECT_EQ(s.HasAliveParticles(), c.shown) << c.what;
        ASSERT_EQ(affector.hints.size(), 2u) << c.what;
        EXPECT_TRUE(affector.hints[0]) << c.what;
        EXPECT_EQ(affector.hints[1], c.hint) << c.what;
    }
}

TEST(ParticleSystem, TheFirstLivingParticleIsFoundWhereverItIsAndMinusZeroIsNoScale)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::vector<uint32_t> alive; // the particles with a scale, of eleven
        float scale;                 // the scale they carry in x (y stays 0)
        uint32_t from, end, first;
    };
    const Case cases[] = {
        {{}, 1.0f, 0, 11, 11},       {{0}, 1.0f, 0, 11, 0},       {{3}, 1.0f, 0, 11, 3},
        {{4}, 1.0f, 0, 11, 4},       {{10}, 1.0f, 0, 11, 10},     {{2, 9}, 1.0f, 3, 11, 9},
        {{2, 9}, 1.0f, 3, 9, 9},     {{6}, -0.0f, 0, 11, 11},     {{6}, nan, 0, 11, 6},
        {{5}, 1e-40f, 0, 11, 5},     {{1}, 1.0f, 7, 5, 5},
    };
    for (const Case& c : cases) {
        std::vector<SParticleVec4> scales(11);
        for (SParticleVec4& s : scales) s.z = s.w = 3.0f; // rotation is no life
        for (uint32_t i : c.alive) scales[i].x = c.scale;
        EXPECT_EQ(CParticleSystem::FirstAlive(scales.data(), c.from, c.end), c.first) << c.scale << " " << c.from;
    }
    // The same in y, and as a system shows it.
    CParticleSystem s;
    ASSERT_EQ(s.Initialize(1, 11, 1, "", nullptr, 1, 0, 0.0f, 0.0f), 0);
    EXPECT_FALSE(s.HasAliveParticles());
    CParticleUpdateArray a = s.GetParticleArrays();
    a.scaleRotation[9].y = -0.0f;
    EXPECT_FALSE(s.HasAliveParticles());
    a.scaleRotation[9].y = -2.0f;
    EXPECT_TRUE(s.HasAliveParticles());
    EXPECT_EQ(CParticleSystem::FirstAlive(a.scaleRotation, 0, 11), 9u);
}

TEST(ParticleSystem, AFullSystemDropsParticlesAndAnEmitterSwitchedOffOrWithoutAPeriodEmitsNothing)
{
    CParticleSystem s;
    s.Initialize(3, 4, 1, "", nullptr, 1, 0, 0.0f, 0.0f);
    s.AddEmitter(MakeEmitter(0.1f, 0.0f));
    CPointEmitter* off = MakeEmitter(0.1f, 0.0f);
    off->SwitchOff();
    s.AddEmitter(off);
    s.AddEmitter(MakeEmitter(0.0f, 0.0f));
    s.Update(0.35f);
    s.Update(0.35f); // seven periods in all for four places
    EXPECT_EQ(s.GetEmittedCount(), 4u);
    EXPECT_EQ(s.GetDroppedCount(), 3u);
    s.ResetParticles();
    EXPECT_EQ(s.CountAliveParticles(), 0u);
    EXPECT_EQ(s.GetEmitterCount(), 3u);
}

TEST(ParticleSystem, TheSpreadsRepeatForOneSeedAndDifferForAnother)
{
    auto run = [](uint32_t seed) {
        CParticleSystem s;
        s.Initialize(1, 8, 1, "", nullptr, 1, 0, 0.0f, 0.0f);
        s.SetSeed(seed);
        s.AddEmitter(MakeEmitter(0.1f, 3.0f));
        s.Update(0.55f);
        return Positions(s);
    };
    const std::vector<float> a = run(7), b = run(7), c = run(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    for (float x : a) EXPECT_LE(std::abs(x), 3.0f);
}

} // namespace

// Drawn, a system hands the device its living particles as camera-facing sprites (their
// place, size, turn and colour) seen through the view and projection in force; a particle
// whose place is no number is left out, and a system with none alive records nothing.
TEST(ParticleSystem, DrawnItsLivingParticlesGoToTheDeviceAsSprites)
{
    CParticleSystem s;
    ASSERT_EQ(s.Initialize(1, 8, 1, "", nullptr, 1, 0, 0.0f, 0.0f), 0);
    s.AddEmitter(MakeEmitter(0.1f, 0.0f));
    CRenderDevice device;
    GMatrix view = GMatrix::IDENTITY;
    view.m[3][2] = 5.0f;
    device.SetTransform(kTransformView, view);
    device.BeginFrame();
    s.Render(nullptr, &device, nullptr, 0);
    for (size_t i = 0; i < device.GetEventCount(); ++i)
        EXPECT_NE(device.GetEvent(i).kind, RenderEventKind::kParticles) << "none alive yet";
    s.Update(0.35f); // three particles
    CParticleUpdateArray a = s.GetParticleArrays();
    a.position[0].y = 2.5f;
    a.position[1].x = std::numeric_limits<float>::quiet_NaN();
    device.BeginFrame();
    s.Render(nullptr, &device, nullptr, 0);
    const RenderEvent* drawn = nullptr;
    for (size_t i = 0; i < device.GetEventCount(); ++i)
        if (device.GetEvent(i).kind == RenderEventKind::kParticles) drawn = &device.GetEvent(i);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->value, 2u);
    ASSERT_EQ(drawn->GetParticles().count, 2u);
    EXPECT_EQ(drawn->GetParticles().view.m[3][2], 5.0f);
    const SParticleSprite& first = *drawn->GetParticle(0);
    EXPECT_EQ(first.width, 0.5f);
    EXPECT_EQ(first.height, 0.5f);
    EXPECT_FLOAT_EQ(first.colour[0], 1.0f);
    EXPECT_FLOAT_EQ(first.colour[3], 128.0f / 255.0f);
    EXPECT_EQ(first.position.y, 2.5f) << "where the affectors left it";
    EXPECT_EQ(drawn->GetParticle(2), nullptr);
}
