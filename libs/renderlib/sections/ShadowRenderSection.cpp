#include "libs/renderlib/sections/ShadowRenderSection.h"

#include <algorithm>

#include "libs/renderlib/scene/RenderTargetInterface.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/sections/SectionHelpers.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/engine/Hash.h"
#include "platform/render/RenderDeviceTargetContext.h"

namespace RenderLib {

namespace {
constexpr uint64_t kDoNotCastDynamicShadow = ZUN::Hash64("DoNotCastDynamicShadow");
// Every target the null map was bound with becomes readable.
constexpr uint32_t kNullShadowResolve = 31;
} // namespace

static TWorldSectionRegistrar<ShadowRenderSection> s_shadowKind(ShadowRenderSection::kClassId);

int ShadowRenderSection::Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, Base3dWorld* world)
{
    const int result = CWorldRenderSection::Initialize(device, threads, world);
    if (result != 1) return result;
    m_writeSlot = 0;
    m_readSlot = 1;
    m_frames[0] = ShadowFrame();
    m_frames[1] = m_frames[0];
    return 1;
}

void ShadowRenderSection::SetShadowSettings(const SceneEnvSettings::SShadowParams& settings)
{
    ShadowFrame& frame = m_frames[m_writeSlot];
    frame.settings = settings;
    frame.settingsValid = true;
}

void ShadowRenderSection::SetShadowFocus(const ShadowFocus& focus, float distanceScale)
{
    ShadowFrame& frame = m_frames[m_writeSlot];
    frame.focusPosition = focus.position;
    frame.focusDirection = focus.direction;
    frame.focusSet = focus.set;
    frame.distanceScale = distanceScale;
}

void ShadowRenderSection::SetViewportScale(float scale)
{
    m_frames[m_writeSlot].viewportScale = std::clamp(scale, 0.0f, 1.0f);
}

void ShadowRenderSection::ClearSecondCasterVolume(uint32_t slot) { m_frames[slot & 1].useSecondVolume = false; }

bool ShadowRenderSection::TryAddObject(ZUN::CObject3d* object)
{
    bool present = false;
    if (ObjectBoolProperty(object, kDoNotCastDynamicShadow, &present) && present) return false;
    return CWorldRenderSection::TryAddObject(object);
}

int ShadowRenderSection::Update(ZUN::CCamera* camera, float time, float elapsed)
{
    if (!(GetEnableFlags() & kEnableUpdate)) return 1;
    return CWorldRenderSection::Update(camera, time, elapsed);
}

void ShadowRenderSection::SyncPhase()
{
    if (!GetCommandManager()) return;
    Base3dWorld* world = GetWorld();
    if (!world || world->GetEffectSwitches().shadows) {
        CWorldRenderSection::SyncPhase();
        m_frames[m_readSlot].viewportScale = m_frames[m_writeSlot].viewportScale;
        std::swap(m_writeSlot, m_readSlot);
        ShadowFrame& next = m_frames[m_writeSlot];
        next.settingsValid = false;
        next.focusSet = false;
        next.useSecondVolume = false;
        if (!(GetEnableFlags() & kEnableRender) && world && world->GetEngine() && world->GetRenderTargets())
            if (ZUN::CRenderDevice* device = world->GetEngine()->GetRenderDevice())
                device->SetShadowMap(world->GetRenderTargets()->GetTarget(kTargetShadowMapNull));
        return;
    }
    ClearNullShadowMap();
    SetEnableFlags(0);
}

void ShadowRenderSection::ClearNullShadowMap()
{
    Base3dWorld* world = GetWorld();
    RenderTargetInterface* targets = world->GetRenderTargets();
    ZUN::ITexture* null = targets ? targets->GetTarget(kTargetShadowMapNull) : nullptr;
    ZUN::CRenderDevice* device = world->GetEngine() ? world->GetEngine()->GetRenderDevice() : nullptr;
    if (!null || !device) return;
    device->BeginScene("Clear NULL ShadowMap");
    {
        ZUN::CRenderDeviceTargetContext context(device);
        context.SetRenderTarget(null, nullptr);
        device->ClearRenderTarget(ZUN::kClearAll, ZUN::GColor{255, 255, 255, 255}, 1.0f, 0);
        device->Resolve(kNullShadowResolve);
        context.Close();
    }
    device->EndScene();
    device->SetShadowMap(null);
}

int ShadowRenderSection::Render(ZUN::CRenderDevice*, ZUN::CCamera*, const uint32_t*, uint32_t, float, float)
{
    // Without a light there is nothing to cast from; the previous map stays in place. The
    // cascades themselves come from the engine's shadow-map generator, which this platform
    // does not provide yet: the read slot's record is what it will be given.
    return 1;
}

} // namespace RenderLib
