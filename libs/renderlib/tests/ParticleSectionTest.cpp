// The particle section: which systems draw at full resolution and which into the blurred
// half buffer, who blends that buffer over the scene, and the race's requests surviving
// membership changes.
#include "libs/renderlib/sections/ParticleRenderSection.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "libs/renderlib/afx/AfxMixer.h"
#include "libs/renderlib/afx/AfxMixerRenderSection.h"
#include "libs/renderlib/scene/DefaultWorldScene.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/tests/WorldFixture.h"
#include "platform/render/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderDevice.h"

using namespace RenderLib;
using ZUN::RenderEventKind;

namespace {

class ParticleSection : public TWorldFixture<> {
protected:
    void SetUp() override
    {
        TWorldFixture<>::SetUp();
        RegisterWorldConstructionKinds();
        m_camera = Hold(new ZUN::CCamera());
        m_camera->SetProjection(1.0f, 1.5f, 0.5f, 1000.0f);
    }
    void TearDown() override
    {
        for (ParticleRenderSection* s : m_sections) {
            s->ReleaseLinks();
            ZUN::ObjectRef::Release(s);
        }
        m_held.clear();
        TWorldFixture<>::TearDown();
    }
    template <typename T>
    T* Hold(T* object)
    {
        m_held.emplace_back(object);
        return object;
    }
    // A section of the world (its targets and commands), or of none.
    ParticleRenderSection* NewSection(bool inWorld = true)
    {
        auto* s = MemNew<ParticleRenderSection>();
        ZUN::ObjectRef::AddRef(s);
        m_sections.push_back(s);
        s->SetPlugIn(CreatePlugInWithSorter(kPlugInSort, kSorterNone));
        s->SetEnableFlags(kEnableUpdate | kEnableRender);
        s->Initialize(&m_device, m_engine->GetThreadManager(), inWorld ? m_world : nullptr);
        return s;
    }
    ZUN::CParticleSystem* System(bool active = true, bool hidden = false)
    {
        auto* p = Hold(new ZUN::CParticleSystem());
        p->SetActiveRenderingParticles(active);
        p->SetHidden(hidden);
        p->CreateParticleMaterial();
        return p;
    }
    // Joins the systems as a membership change does: the render phase re-keys the maps,
    // the synchronisation turns requests into what the render uses.
    void Join(ParticleRenderSection* s, std::initializer_list<ZUN::CParticleSystem*> systems)
    {
        for (ZUN::CParticleSystem* p : systems) s->TryAddObject(p);
        s->RenderPhase();
        s->SyncPhase();
    }
    void Render(ParticleRenderSection* s)
    {
        m_device.BeginFrame();
        s->Render(&m_device, m_camera, nullptr, 0, 0.0f, 0.0f);
    }
    // Index of the first logged event that matches; -1 when none.
    int64_t FirstEvent(const std::function<bool(const ZUN::RenderEvent&)>& match) const
    {
        for (size_t i = 0; i < m_device.GetEventCount(); ++i)
            if (match(m_device.GetEvent(i))) return int64_t(i);
        return -1;
    }
    int64_t SelfDrawOf(const ZUN::CObject3d* o) const
    {
        return FirstEvent([o](const auto& e) { return e.kind == RenderEventKind::kSelfDraw && e.subject == o; });
    }
    int64_t ClearOf(const ZUN::ITexture* t) const
    {
        return FirstEvent([t](const auto& e) { return e.kind == RenderEventKind::kClear && e.targets[0] == t->GetSerial(); });
    }
    // The half buffer blended over the scene: a quad sampling it.
    int64_t CompositeOf(const ZUN::ITexture* t) const
    {
        return FirstEvent([t](const auto& e) { return e.kind == RenderEventKind::kDraw && e.source == t->GetSerial(); });
    }

    ZUN::CRenderDevice m_device;
    ZUN::CCamera* m_camera = nullptr;
    std::vector<ParticleRenderSection*> m_sections;
    std::vector<ZUN::TRef<ZUN::Object>> m_held;
};

TEST_F(ParticleSection, AnUnmentionedSystemDrawsAtFullResolutionAndAnOffscreenOneIntoTheBlurredHalfBuffer)
{
    ParticleRenderSection* s = NewSection();
    ZUN::ITexture* half = s->GetOffscreenColour();
    ASSERT_NE(nullptr, half);
    EXPECT_EQ(m_targets->GetTarget(ParticleRenderSection::kOffscreenColourTarget), half);
    ZUN::CParticleSystem* smoke = System();
    ZUN::CParticleSystem* sparks = System();
    s->SetSystemResolution(smoke, false);
    Join(s, {smoke, sparks});
    ZUN::ITexture* input = m_targets->GetTarget(kTargetSceneDepth);
    TargetSet set;
    ZUN::AssignRef(set.inputDepth, input);
    s->SetTargets(&m_device, set);
    Render(s);

    const int64_t clear = ClearOf(half);
    const int64_t composite = CompositeOf(half);
    ASSERT_GE(clear, 0);
    ASSERT_GT(composite, clear);
    // The off-screen system after the half buffer's clear and before the blend; the other
    // one after the blend, straight into the scene.
    EXPECT_GT(SelfDrawOf(smoke), clear);
    EXPECT_LT(SelfDrawOf(smoke), composite);
    EXPECT_GT(SelfDrawOf(sparks), composite);
    EXPECT_EQ(1u, smoke->GetRenderCount());
    EXPECT_EQ(1u, sparks->GetRenderCount());
    // Each fades against its own pass's depth: the half buffer's (target 9 without 8) or the
    // scene's input depth.
    EXPECT_EQ(m_targets->GetTarget(ParticleRenderSection::kOffscreenDepthColourTarget),
              smoke->GetParticleMaterial()->GetTexture(ParticleRenderSection::kDepthTextureSlot));
    EXPECT_EQ(input, sparks->GetParticleMaterial()->GetTexture(ParticleRenderSection::kDepthTextureSlot));
    EXPECT_FALSE(s->IsOffscreenDrawn()); // blended here
}

TEST_F(ParticleSection, WithTheMixerActiveTheHalfBufferIsLeftToIt)
{
    ParticleRenderSection* s = NewSection();
    ZUN::ITexture* half = s->GetOffscreenColour();
    ZUN::CParticleSystem* smoke = System();
    ZUN::CParticleSystem* sparks = System();
    s->SetSystemResolution(smoke, false);
    Join(s, {smoke, sparks});
    s->SetCompositeHere(false);
    Render(s);
    EXPECT_TRUE(s->IsOffscreenDrawn());
    EXPECT_LT(CompositeOf(half), 0) << "the section blended the buffer itself";
    // The full-resolution systems first, the scene resolved, then the off-screen pass.
    const int64_t resolved =
        FirstEvent([](const auto& e) { return e.kind == RenderEventKind::kResolve && e.flags == 65538u; });
    ASSERT_GE(resolved, 0);
    EXPECT_LT(SelfDrawOf(sparks), resolved);
    EXPECT_GT(SelfDrawOf(smoke), resolved);

    // Only the off-screen systems go there: with none, nothing is left for the mixer.
    s->SetSystemResolution(smoke, true);
    s->SyncPhase();
    Render(s);
    EXPECT_FALSE(s->IsOffscreenDrawn());
    EXPECT_LT(ClearOf(half), 0);
}

TEST_F(ParticleSection, TheSceneHandsTheBufferToItsMixerWhileTheMixerIsOn)
{
    auto* scene = MemNew<CDefaultWorldScene>();
    ZUN::ObjectRef::AddRef(scene);
    ASSERT_TRUE(scene->Initialize(&m_device, m_engine->GetThreadManager(), m_targets.get(), m_world, nullptr));
    ParticleRenderSection* particles = NewSection();
    auto* mixer = MemNew<AfxMixerRenderSection>();
    ZUN::ObjectRef::AddRef(mixer);
    mixer->Initialize(&m_device, m_engine->GetThreadManager(), m_world);
    ZUN::CGrowableArray<SceneEntryDesc> entries;
    entries.EmplaceBack(particles, kSkipVisibility, SceneEntryTargets{2, 2, 1, 1, 2, 0});
    entries.EmplaceBack(mixer, kSkipVisibility, SceneEntryTargets{2, 2, 1, 1, 2, 0});
    ASSERT_TRUE(scene->AddRenderSections(entries));
    m_engine->GetThreadManager()->RunFrame();
    ASSERT_NE(nullptr, scene->GetAfxMixer());
    for (bool on : {true, false, true}) {
        CXR_AfxMixer::SXR_Params params;
        params.enable = on;
        scene->GetAfxMixer()->SetParams(params);
        scene->SyncPhase();
        EXPECT_EQ(!on, particles->IsCompositeHere()) << on;
    }
    mixer->ReleaseLinks();
    ZUN::ObjectRef::Release(mixer);
    ZUN::ObjectRef::Release(scene);
}

TEST_F(ParticleSection, HiddenAndIdleSystemsAreNeverDrawnWithOrWithoutOffscreenTargets)
{
    for (bool withTargets : {true, false}) {
        ParticleRenderSection* s = NewSection(withTargets);
        EXPECT_EQ(withTargets, s->GetOffscreenColour() != nullptr);
        ZUN::CParticleSystem* shown = System();
        ZUN::CParticleSystem* hidden = System(true, true);
        ZUN::CParticleSystem* idle = System(false);
        ZUN::CParticleSystem* hiddenOffscreen = System(true, true);
        ZUN::CParticleSystem* shownOffscreen = System();
        s->SetSystemResolution(hiddenOffscreen, false);
        s->SetSystemResolution(shownOffscreen, false);
        for (auto* p : {shown, hidden, idle, hiddenOffscreen, shownOffscreen}) s->TryAddObject(p);
        s->RenderPhase();
        if (withTargets) s->SyncPhase();
        else {
            // Without a world there is no synchronisation: every member draws at full
            // resolution, as the render phase keyed them.
            for (const auto& [system, full] : s->GetCurrentResolution()) EXPECT_TRUE(full);
        }
        Render(s);
        EXPECT_EQ(1u, shown->GetRenderCount()) << withTargets;
        EXPECT_EQ(1u, shownOffscreen->GetRenderCount()) << withTargets;
        EXPECT_EQ(0u, hidden->GetRenderCount()) << withTargets;
        EXPECT_EQ(0u, idle->GetRenderCount()) << withTargets;
        EXPECT_EQ(0u, hiddenOffscreen->GetRenderCount()) << withTargets;
    }
}

TEST_F(ParticleSection, RequestsOutliveMembershipChangesAndNewSystemsStartAtFullResolution)
{
    ParticleRenderSection* s = NewSection();
    ZUN::CParticleSystem* a = System();
    ZUN::CParticleSystem* b = System();
    s->SetSystemResolution(a, false);
    Join(s, {a});
    auto valueOf = [&](const ParticleRenderSection::ResolutionMap& map, const ZUN::CObject3d* o) {
        for (const auto& [system, full] : map)
            if (system == o) return full ? 1 : 0;
        return -1;
    };
    EXPECT_EQ(0, valueOf(s->GetCurrentResolution(), a));
    Join(s, {b});
    EXPECT_EQ(0, valueOf(s->GetCurrentResolution(), a));
    EXPECT_EQ(1, valueOf(s->GetCurrentResolution(), b));
    // A request for a system the section does not hold is dropped at the next re-keying.
    ZUN::CParticleSystem* stranger = System();
    s->SetSystemResolution(stranger, false);
    s->SetSystemResolution(b, false);
    s->RemoveObject(a);
    s->RenderPhase();
    s->SyncPhase();
    EXPECT_EQ(-1, valueOf(s->GetCurrentResolution(), a));
    EXPECT_EQ(-1, valueOf(s->GetCurrentResolution(), stranger));
    EXPECT_EQ(0, valueOf(s->GetCurrentResolution(), b));
}

TEST_F(ParticleSection, TheOffscreenPassBlursTheHalfBufferAndDrawsTheExtraObjectsWhenAsked)
{
    ParticleRenderSection* s = NewSection();
    ZUN::ITexture* half = s->GetOffscreenColour();
    ZUN::CParticleSystem* smoke = System();
    s->SetSystemResolution(smoke, false);
    Join(s, {smoke});
    auto* extra = Hold(new ZUN::CObject3d());
    s->AddExtraObject(extra);
    const ZUN::SViewport before = m_device.GetViewport();
    Render(s);
    EXPECT_EQ(0u, extra->GetRenderCount()) << "extra drawing is off";
    const int64_t blur = FirstEvent([half](const auto& e) { return e.kind == RenderEventKind::kBlit && e.source == half->GetSerial(); });
    EXPECT_GT(blur, SelfDrawOf(smoke));
    EXPECT_EQ(before, m_device.GetViewport());
    s->SetExtraDrawing(true);
    Render(s);
    EXPECT_EQ(1u, extra->GetRenderCount());
    EXPECT_GT(SelfDrawOf(extra), SelfDrawOf(smoke));
}

} // namespace
