// Base of the sections that draw one full-screen post effect through the object driving
// it. A section the world's effect switches disallow is never drawn.
#pragma once
#include "libs/genericlib/Memory.h"
#include "libs/renderlib/afx/AbstractAfx.h"
#include "libs/renderlib/sections/WorldRenderSection.h"

namespace RenderLib {

// Target N of the world's render-target interface; null without a world or such a target.
ZUN::ITexture* AfxTarget(Base3dWorld* world, uint32_t id);

class IAfterEffectRenderSection : public CWorldRenderSection {
public:
    // Unblended, untested full-screen pass: inputs bound, then the effect draws. 1.
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility, uint32_t firstIndex,
               float time, float elapsed) override;
    int Update(ZUN::CCamera* camera, float time, float elapsed) override;
    void SyncPhase() override;

    virtual CXR_AbstractAfx* GetAfx() const = 0;
    virtual ZUN::AfterFXBase* GetEffect() const { return nullptr; }
    // Hands the section's input textures to the effect.
    virtual void BindInputs() = 0;

    void DisableBySettings() { SetDisabledBySettings(true); }

protected:
    // The flags a concrete section sets at each synchronisation: drawn (3) while not
    // disabled by the settings and its effect is on, else nothing (0).
    void SetDrawn(bool effectOn) { SetEnableFlags(!IsDisabledBySettings() && effectOn ? 3u : 0u); }
};

// A post-effect section owning its effect object, made when the section is initialised.
template <typename Afx>
class TAfxSection : public IAfterEffectRenderSection {
public:
    ~TAfxSection() override { MemDeleteObject(m_pAfx); }
    int Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, Base3dWorld* world) override
    {
        if (!m_pAfx) m_pAfx = MemNew<Afx>();
        if (m_pAfx && !m_effect) {
            m_pAfx->CreateEffect();
            m_effect = ZUN::TRef<ZUN::AfterFXBase>(m_pAfx->GetEffect());
            if (m_effect) InitializeEffect(*m_effect, world);
        }
        return IAfterEffectRenderSection::Initialize(device, threads, world);
    }
    CXR_AbstractAfx* GetAfx() const override { return m_pAfx; }
    ZUN::AfterFXBase* GetEffect() const override { return m_effect.Get(); }
    void BindInputs() override {}
    Afx* GetEffectObject() const { return m_pAfx; }

protected:
    // The kind's engine initialisation, once the effect exists.
    virtual void InitializeEffect(ZUN::AfterFXBase& effect, Base3dWorld* world)
    {
        (void)effect;
        (void)world;
    }

private:
    Afx* m_pAfx = nullptr;
    ZUN::TRef<ZUN::AfterFXBase> m_effect;
};

} // namespace RenderLib
