/*
 * Makes the stretching effect on demand and leaves the rest to the base section. Render builds it
 * on the first call that finds an input colour and a first colour target; until then Update
 * returns 0 and SyncPhase does nothing. The section owns m_pAfx and deletes it when destroyed.
 */
#include "libs/renderlib/afx/UpscalerRenderSection.h"

#include "libs/renderlib/sections/RenderRegistries.h"

namespace RenderLib {

static ZUN::TRegistrar<CWorldRenderSection, UpscalerRenderSection, unsigned int> s_upscalerKind(
    UpscalerRenderSection::kClassId);

UpscalerRenderSection::~UpscalerRenderSection() { MemDeleteObject(m_pAfx); }

int UpscalerRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility,
                                  uint32_t firstIndex, float time, float elapsed)
{
    const TargetSet& targets = GetTargets();
    // Tested on each render until it succeeds: a failed allocation leaves m_pAfx null, so the next
    // render tries again.
    if (!m_pAfx && targets.inputColour && targets.colourCount > 0 && targets.colour[0]) {
        m_pAfx = MemNew<CXR_Upscaler>();
        if (m_pAfx) {
            m_pAfx->Create(targets.inputColour, targets.colour[0]);
            m_effect = ZUN::TRef<ZUN::AfterFXBase>(m_pAfx->GetEffect());
        }
    }
    return IAfterEffectRenderSection::Render(device, camera, visibility, firstIndex, time, elapsed);
}

int UpscalerRenderSection::Update(ZUN::CCamera* camera, float time, float elapsed)
{
    return m_pAfx ? IAfterEffectRenderSection::Update(camera, time, elapsed) : 0;
}

void UpscalerRenderSection::SyncPhase()
{
    if (!m_pAfx || IsDisabledBySettings() || !m_pAfx->IsActive()) return;
    SetEnableFlags(3u);
    IAfterEffectRenderSection::SyncPhase();
}

} // namespace RenderLib
