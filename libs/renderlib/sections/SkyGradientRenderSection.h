// The analytic daylight sky: the Perez sky function with coefficients linear in the air's
// turbidity, drawn on a screen-filling grid at the far plane. The coefficients, the zenith
// colour and the normaliser are worked out again only when the turbidity or the sun moved.
#pragma once
#include "libs/renderlib/sections/SkyGradientParams.h"
#include "libs/renderlib/sections/WorldRenderSection.h"
#include "platform/engine/Object.h"
#include "platform/render/Mesh.h"

namespace ZUN {
class CEffect;
}

namespace RenderLib {

class SkyGradientRenderSection : public CWorldRenderSection {
public:
    static constexpr uint32_t kClassId = 0xF31C4399u;
    static constexpr const char* kEffectFile = "SkyModel.fx";
    static constexpr const char* kTechnique = "SkyLight_Render";
    static constexpr uint32_t kMaterialClass = 0xAAD71FACu;
    // The grid at the far plane: cells across and down.
    static constexpr uint32_t kColumns = 20, kRows = 10;
    // The effect's own parameters, in the order of the index table.
    static constexpr int kParamCount = 13;
    static const char* const kParamNames[kParamCount];

    SkyGradientRenderSection() = default;
    ~SkyGradientRenderSection() override;

    uint32_t GetClassId() const override { return kClassId; }
    // -1 when the sky's material, effect or grid cannot be made: such a section never draws.
    int Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, Base3dWorld* world) override;
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility, uint32_t firstIndex,
               float time, float elapsed) override;
    int Update(ZUN::CCamera*, float, float) override { return 1; }
    void SyncPhase() override;

    SSkyGradientParams& GetParams() { return m_params; }
    // The Perez coefficients A..E (index 0..4), each for the channels x, y and Y.
    const ZUN::GVector3& GetCoefficient(int i) const { return m_coefficients[i]; }
    const ZUN::GVector3& GetZenithValue() const { return m_zenith; }
    const ZUN::GVector3& GetNormaliser() const { return m_normaliser; }
    float GetSunZenithAngle() const { return m_fSunAngle; }
    // How many times the coefficients or the zenith were worked out.
    int GetRecomputeCount() const { return m_recomputes; }
    bool CanDraw() const { return m_pEffect && m_pMaterial && m_pMesh; }
    ZUN::Material* GetMaterial() const { return m_pMaterial; }
    ZUN::CMesh* GetMesh() const { return m_pMesh; }
    // The material's index of parameter i of kParamNames (-1 before Initialize).
    int32_t GetParamIndex(int i) const { return m_paramIndices[i]; }

private:
    SSkyGradientParams m_params;
    bool m_bTurbidityChanged = true;
    bool m_bSunChanged = true;
    float m_fLastTurbidity = 0.0f;
    ZUN::GVector3 m_lastSun;
    ZUN::GVector3 m_zenithDirection{0.0f, 1.0f, 0.0f};
    ZUN::GVector3 m_normaliser;
    ZUN::GVector3 m_zenith;
    ZUN::GVector3 m_coefficients[5];
    float m_fSunCos = 0.0f, m_fSunAngle = 0.0f, m_fSunAngle2 = 0.0f, m_fSunAngle3 = 0.0f;
    int m_recomputes = 0;
    int32_t m_paramIndices[kParamCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    ZUN::CMesh* m_pMesh = nullptr;
    ZUN::Material* m_pMaterial = nullptr;
    ZUN::CEffect* m_pEffect = nullptr;
};

} // namespace RenderLib
