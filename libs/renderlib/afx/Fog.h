// Haze: tints and desaturates the picture by distance and by height over a horizon.
#pragma once
#include "libs/renderlib/afx/AbstractAfx.h"

namespace RenderLib {

class CXR_Fog : public CXR_AbstractAfx {
public:
    static constexpr uint32_t kEffectId = 0xF606313Au;

    struct HazeParamGroup {
        ZUN_METADATA_DECLARE(HazeParamGroup);

        bool HazeActive = false;
        ZUN::GColor NearColor{166, 200, 205, 255};
        ZUN::GColor FarColor{166, 166, 166, 255};
        float NearStrength = 0.2f;
        float NearDesat = 0.0f;
        float FarStrength = 0.5f;
        float FarDesat = 0.0f;
        float DeadZone = 5.0f;
        float NearDist = 100.0f;
        float FarDist = 300.0f;
        float HorizonHeight = 0.0f;
        float FalloffRangeFromHorizon = 100.0f;
        float falloffZ = 0.0f;
        float falloffW = 0.0f;
        bool AbsoluteHorizonHeight = false;

        ZUN::GVector4 StrengthAndDesat() const { return {NearStrength, NearDesat, FarStrength, FarDesat}; }
        ZUN::GVector3 Distances() const { return {DeadZone, NearDist, FarDist}; }
        ZUN::GVector4 Falloff() const { return {HorizonHeight, FalloffRangeFromHorizon, falloffZ, falloffW}; }
        // A copy takes the switch only.
        void CopyFrom(const HazeParamGroup& o) { HazeActive = o.HazeActive; }
        // The switch when on in either; the horizon moves only between groups measuring it
        // the same way; colours, strengths and distances never change.
        void BlendTowards(const HazeParamGroup& o, float x);
    };

    ZUN::AfterFXBase* CreateEffect() override;
    ZUN::AfterFXBase* GetEffect() const override { return m_effect.Get(); }
    void Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera) override;
    void SetParams(const HazeParamGroup& params) { m_params = params; }
    const HazeParamGroup& GetParams() const { return m_params; }

private:
    HazeParamGroup m_params;
    ZUN::TRef<ZUN::AfterFXBase> m_effect;
};

} // namespace RenderLib
