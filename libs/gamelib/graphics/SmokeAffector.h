// The affector of free particles in world space (smoke, dust): ages, moves with gravity
// and 1 % damping a call, colours and grows them, and kills them at their age limit.
#pragma once
#include <cstdint>

#include "libs/gamelib/ParticleParameters.h"
#include "platform/render/ParticleSystem.h"

namespace ZUN {

class CWorld;

class ZUN_SmokeAffector : public IParticleAffector {
public:
    static constexpr uint32_t kKindSmoke = 0;
    static constexpr uint32_t kKindLocal = 1;

    ZUN_SmokeAffector() = default;
    ~ZUN_SmokeAffector() override = default;

    // The particles first <= i < end of the system, the parameters, and the world whose
    // current camera the water affector reads (not owned).
    void Configure(uint32_t first, uint32_t end, const AffectorParams& params, CWorld* cameraOwner);
    void SetParams(const AffectorParams& params) { m_params = params; }
    const AffectorParams& GetParams() const { return m_params; }
    uint32_t GetKind() const { return m_uiKind; }
    uint32_t GetFirst() const { return m_uiFirst; }
    uint32_t GetEnd() const { return m_uiEnd; }
    CWorld* GetCameraOwner() const { return m_pCameraOwner; }

    void Update(CParticleUpdateArray& particles, float dt, float unused) override;
    // This one and those made from it work on living particles only and kill them (the
    // sparks' tail takes a living head's state): none comes to life while none lives.
    bool RevivesNone() const override { return true; }

    // Helpers every affector shares.
    static bool IsAlive(const SParticleVec4& scaleRotation) { return scaleRotation.x != 0.0f || scaleRotation.y != 0.0f; }
    static void Kill(SParticleVec4& scaleRotation) { scaleRotation = SParticleVec4{}; }
    static void ColourAt(const AffectorParams& p, float t, SParticleVec4& colour);
    static void Grow(const AffectorParams& p, SParticleVec4& scaleRotation, float dt);

protected:
    explicit ZUN_SmokeAffector(uint32_t kind) : m_uiKind(kind) {}
    // The particle range clipped to the arrays handed in.
    uint32_t EndIn(const CParticleUpdateArray& particles) const
    {
        return m_uiEnd < particles.count ? m_uiEnd : particles.count;
    }

    uint32_t m_uiKind = kKindSmoke;
    uint32_t m_uiFirst = 0;
    uint32_t m_uiEnd = 0;
    AffectorParams m_params;
    CWorld* m_pCameraOwner = nullptr;
};

} // namespace ZUN
