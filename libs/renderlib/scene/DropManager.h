// Water and mud on the camera lens: two pools of drops in lens space (x right, y down, both
// in -1..1) spawned by rain, splashes and camera motion, moved by that motion, gravity and
// friction, swept by the wipers, and drawn as sprites into the engine's lens-drop effect.
// The vehicle graphics write the splash, fade and mask inputs; they are latched at the
// synchronisation so that the render side sees one value a frame.
#pragma once
#include <cstdint>

#include "libs/renderlib/afx/AbstractAfx.h"
#include "libs/renderlib/afx/Wiper.h"
#include "platform/engine/Object.h"
#include "platform/engine/String.h"

namespace ZUN {
class CObject3d;
}

namespace RenderLib {

class CXR_DropManager : public CXR_AbstractAfx {
public:
    static constexpr uint32_t kEffectId = 0xD759BD15u;
    static constexpr int kPoolSize = 2000;
    // A pass stops once more sprites than this were drawn.
    static constexpr int kMaxSpritesPerPass = 4096;
    // Squared distance from a blade within which a drop is swept.
    static constexpr float kWipeDistanceSq = 0.02f;
    // Mask bits: water and dirt allowed.
    static constexpr uint32_t kMaskWater = 1, kMaskDirt = 2;

    struct WaterParamGroup {
        ZUN_METADATA_DECLARE(WaterParamGroup);

        float SpeedExitFactor = 6.0f;
        float ViscousFritction = 0.95f;
        float InclinationNewDrops = 5.0f;
        float SpeedNewDrops = 5.0f;
        float StillNewDrops = 5.0f;
        float SplashNewDrops = 10.0f;
        int TextureCount = 1;
        float MaxSize = 2.0f;
        float MinSize = 0.3f;
        float SizeNonLinearity = 1.0f;
        float MaxSquaredSpeed = 0.3f;
        float MinSquaredSpeed = 5e-06f;
        float MaxSquaredStep = 7e-05f;
        float Gravity = 0.2f;
        float AirDensity = 1.0f;
        bool DoRender = false;
        bool DoDropBorn = false;
        bool KillAllOnReset = false;
        float Alpha = 1.0f;
        float SpecularExp = 50.0f;
        float SpecularPower = 0.8f;
        float NormalPersistence = 0.05f;
        float AlphaPersistence = 0.1f;
        float DistortionConstant = 0.2f;
        float Noise = 0.008f;
        bool KillWhenExitBounds = true;
        // Seconds; 0 or less lives for ever.
        float MaxLife = 0.0f;
        ZUN::TString WaterDropName{"waterdrop"};
        int NumActualDrops = 0;
        int NumDrawCall = 0;

        // Copy from another block: everything but the sprite name and the counters.
        void CopyFrom(const WaterParamGroup& o);
        // Switches on when on in either, the exit kill taken over, numbers moved by x.
        void BlendTowards(const WaterParamGroup& o, float x);
    };

    struct DirtParamGroup {
        ZUN_METADATA_DECLARE(DirtParamGroup);

        float StillNewDrops = 0.0f;
        float SplashNewDrops = 100.0f;
        float MinSize = 1.0f;
        float MaxSize = 2.0f;
        int TextureCount = 1;
        bool DoRender = false;
        bool DoDropBorn = false;
        bool KillAllOnReset = false;
        float Alpha = 1.0f;
        float Decay = 0.01f;
        // Seconds; 0 lives for ever, below 0 every dirt drop dies at each update.
        float MaxLife = -1.0f;
        ZUN::TString DirtDropName{"dirtdrop"};
        int NumActualDrops = 0;
        int NumDrawCall = 0;

        void CopyFrom(const DirtParamGroup& o);
        void BlendTowards(const DirtParamGroup& o, float x);
    };

    // One pool slot; a negative size marks it free.
    struct Drop {
        ZUN::GVector2 pos;
        ZUN::GVector2 vel;
        float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        float size = -1.0f;
        float age = 0.0f;
    };
    struct WiperBlade {
        ZUN::GVector2 a, b, prevA, prevB;
        bool active = false;
    };
    struct DropPool {
        int count = 0;
        uint32_t seed = 0;
        Drop drops[kPoolSize];

        float Random();
        // A normal deviate by the polar method.
        float RandomNormal();
        void KillAll();
        void StopAll();
    };

    // The seed a new pool starts from: microseconds of the performance counter unless a
    // test installed its own source.
    using SeedSource = uint32_t (*)();
    static SeedSource SetSeedSource(SeedSource source);

    CXR_DropManager();
    ~CXR_DropManager() override;
    CXR_DropManager(const CXR_DropManager&) = delete;
    CXR_DropManager& operator=(const CXR_DropManager&) = delete;

    ZUN::AfterFXBase* CreateEffect() override;
    ZUN::AfterFXBase* GetEffect() const override { return m_pEffect; }
    ZUN::AFX_EffectBased_WaterDrops* GetDropEffect() const { return m_pEffect; }
    void SyncPhase() override;
    // Nothing unless the latched mask allows a kind that renders; a viewport short of the
    // whole first target clears that target to opaque black first.
    void Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera) override;
    // Simulates both pools by the camera's motion and draws them with the wiper quads.
    void RenderDrops(ZUN::CRenderDevice* device, ZUN::CCamera* camera);
    // The drops on the shown surface objects' meshes (the glass they lie on: each mesh's
    // lens coordinates place them), or, with none shown, rendered over the whole view as
    // Render does.
    void RenderOnMeshes(ZUN::CRenderDevice* device, ZUN::CCamera* camera);
    // A surface object with meshes is given and not hidden (the cockpit seen from inside).
    bool HasShownSurface() const;

    void SetParams(const WaterParamGroup& water, const DirtParamGroup& dirt);
    const WaterParamGroup& GetWaterParams() const { return m_water; }
    const DirtParamGroup& GetDirtParams() const { return m_dirt; }
    void SetWipers(CXR_Wiper* wiper0, CXR_Wiper* wiper1);
    // A null object keeps the one held.
    void SetSurfaceObjects(ZUN::CObject3d* a, ZUN::CObject3d* b);
    // A camera cut: the drops stop (or die) at the next synchronisation.
    void ResetReferencePosition(const ZUN::GVector3& cameraPosition);
    void SetFrameTime(float seconds) { m_fFrameTime = seconds; }
    // Kind 1 water, 2 dirt; null for another kind.
    const char* GetDropName(int kind) const;
    // Mask 0 the input, 1 the latched copy.
    bool IsRenderEnabled(int which) const;

    // The pool updates, one frame each (public for the tests and the benchmark).
    void UpdateWaterPool(float dt, float splash, const ZUN::GVector3& displacement, const ZUN::GMatrix& camera);
    void UpdateDirtPool(float dt, float splash);
    // Draws the pool's live drops into the open pass; returns the sprites drawn.
    int DrawPool(const DropPool& pool, float stepThreshold, float alpha);

    DropPool& GetWaterPool() { return *m_pWater; }
    DropPool& GetDirtPool() { return *m_pDirt; }
    const WiperBlade& GetBlade(int i) const { return m_blades[i & 1]; }
    uint32_t GetLatchedMask() const { return m_uiLatchedMask; }
    float GetLatchedSplash() const { return m_fLatchedSplash; }
    float GetLatchedFade() const { return m_fLatchedFade; }

    // --- Inputs the vehicle graphics write ---
    // The drops restarted by the renderer when a reset flag is set.
    struct DropSet {
        bool m_bResetPositions = false;
        bool m_bResetLifetimes = false;
    };
    // Bit 1 allows water, bit 2 dirt; decides whether the section draws.
    uint32_t m_uiEmissionMask = 0xFFFF;
    // Strength of the splash that throws new drops, 0..1.
    float m_fSplashAmount = 0.0f;
    // How visible the drops are, 0..1.
    float m_fFade = 1.0f;
    DropSet m_dropSet;

private:
    // Sweeps the drop to the end of the first blade within reach.
    void Wipe(Drop& drop) const;
    void Spawn(DropPool& pool, Drop& drop, float minSize, float maxSize, float nonLinearity, int textureCount,
               bool water);
    void RenderWiperQuads(ZUN::CRenderDevice* device);

    WaterParamGroup m_water;
    DirtParamGroup m_dirt;
    DropPool* m_pWater;
    DropPool* m_pDirt;
    CXR_Wiper* m_pWipers[2] = {nullptr, nullptr};
    WiperBlade m_blades[2];
    uint32_t m_uiLatchedMask = 0xFFFF;
    ZUN::AFX_EffectBased_WaterDrops* m_pEffect = nullptr;
    ZUN::TRef<ZUN::CObject3d> m_surfaces[2];
    bool m_bCameraCutPending = false;
    ZUN::GVector3 m_cutPosition;
    ZUN::GVector3 m_previousCameraPosition;
    float m_fLatchedSplash = 0.0f;
    float m_fLatchedFade = 1.0f;
    float m_fFrameTime = 0.0f;
};

} // namespace RenderLib
