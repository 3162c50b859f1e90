// The section that draws the scene's ambient occlusion; it keeps the "random_normals"
// texture, looked up again at synchronisation while the effect wants it and it is missing.
#pragma once
#include "libs/renderlib/afx/AfterEffectRenderSection.h"
#include "libs/renderlib/afx/Ssao.h"

namespace RenderLib {

class SsaoRenderSection : public TAfxSection<CXR_Ssao> {
public:
    static constexpr uint32_t kClassId = 0xCCC3ED08u;

    uint32_t GetClassId() const override { return kClassId; }
    void SyncPhase() override;
    void BindInputs() override;
    ZUN::ITexture* GetRandomTexture() const { return m_pRandom; }

protected:
    void InitializeEffect(ZUN::AfterFXBase& effect, Base3dWorld* world) override;

private:
    void LookUpRandomTexture();
    ZUN::ITexture* m_pRandom = nullptr;
};

} // namespace RenderLib
