// An engine particle system: simulated on the update side into one buffer while the render
// side draws the other; the world swaps them at the synchronisation point when asked.
// Particles live in structure-of-arrays storage; point emitters emit by period with spreads
// drawn from the system's own seed (so a replay repeats), the affectors move them once a
// frame. Drawn, its living particles go to the device as camera-facing sprites
// (RecordParticles), which the recording device keeps and a GPU backend draws.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Object3d.h"
#include "platform/render/ParticleMaterial.h"
#include "platform/render/PointEmitter.h"

namespace ZUN {

struct SParticleVec4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
};

// The per-particle arrays from one particle on: position (w = normalised age), velocity,
// scale x, scale y, rotation, rotation speed (alive while a scale is non-zero), colour,
// age in seconds and the emitter that threw the particle.
struct CParticleUpdateArray {
    SParticleVec4* position = nullptr;
    SParticleVec4* velocity = nullptr;
    SParticleVec4* scaleRotation = nullptr;
    SParticleVec4* colour = nullptr;
    float* age = nullptr;
    CPointEmitter** emitter = nullptr;
    uint32_t count = 0;
    // Set by the system's update when it knows no particle lives (an affector that only
    // works on living particles has nothing to do); false when it does not know.
    bool noneAlive = false;
};

// Moves, ages, colours and kills a system's particles once a frame.
class IParticleAffector {
public:
    virtual ~IParticleAffector() = default;
    // `unused` is a further value of the engine's call that no affector reads.
    virtual void Update(CParticleUpdateArray& particles, float dt, float unused) = 0;
    // True for an affector that never brings a particle to life while none lives: then a
    // system whose particles are all dead and that emits nothing need not look for a living
    // one after the affectors' pass.
    virtual bool RevivesNone() const { return false; }
};

class CParticleSystem : public CObject3d {
public:
    static constexpr uint32_t kClassParticleSystem = 0xD49FD7C1u;

    uint32_t GetClassId() const override { return kClassParticleSystem; }
    // Hands the device its living particles, in their order (the world sorts them far to
    // near), as sprites of their size, turn and colour.
    int Render(void* stateContext, void* device, void* camera, int flags) override;
    // The simulation filled its buffer since the last swap.
    void RequestBufferSwap() { m_bSwapNeeded = true; }
    bool IsBufferSwapNeeded() const { return m_bSwapNeeded; }
    void SwapBuffers()
    {
        m_bSwapNeeded = false;
        m_drawBuffer ^= 1;
    }
    // The buffer the render side draws (0 or 1).
    int GetDrawBuffer() const { return m_drawBuffer; }

    // The system's material; null until one is made (a system loaded without a shader).
    CParticleMaterial* GetParticleMaterial() const { return m_pMaterial.get(); }
    CParticleMaterial* CreateParticleMaterial()
    {
        if (!m_pMaterial) m_pMaterial = std::make_unique<CParticleMaterial>();
        return m_pMaterial.get();
    }
    // Some particle of the draw buffer is alive and drawn (the simulation says so).
    bool AnyActiveRenderingParticles() const { return m_bActiveParticles; }
    void SetActiveRenderingParticles(bool active) { m_bActiveParticles = active; }

    // Sizes the particle arrays (all particles dead) and records the set-up values.
    // Returns 0 on success, -1 when the capacity cannot be held.
    int Initialize(uint32_t emitterCount, uint32_t capacity, int mode, const char* effectFile, void* texture,
                   int unknown, int flag, float uvSize, float frameRate);
    uint32_t GetCapacity() const { return uint32_t(m_age.size()); }
    int GetInitMode() const { return m_initMode; }
    const std::string& GetEffectFile() const { return m_effectFile; }
    void* GetTexture() const { return m_pTexture; }
    uint32_t GetEmitterCountHint() const { return m_emitterCountHint; }
    int GetFlag() const { return m_flag; }
    float GetUvSize() const { return m_fUvSize; }
    float GetFrameRate() const { return m_fFrameRate; }

    void SetDiffuseLevelRange(float low, float high)
    {
        m_fDiffuseLow = low;
        m_fDiffuseHigh = high;
    }
    float GetDiffuseLevelLow() const { return m_fDiffuseLow; }
    float GetDiffuseLevelHigh() const { return m_fDiffuseHigh; }
    void SetNormalSmoothingStrength(float s) { m_fSmoothing = s; }
    float GetNormalSmoothingStrength() const { return m_fSmoothing; }
    void SetInternalSegmentNormalizedLength(float l) { m_fSegmentLength = l; }
    float GetInternalSegmentNormalizedLength() const { return m_fSegmentLength; }
    void SetLocalBoundingSphere(const GVector3& centre, float radius)
    {
        m_vSphereCentre = centre;
        m_fSphereRadius = radius;
    }
    float GetLocalBoundingRadius() const { return m_fSphereRadius; }
    void SetName(const char* name) { m_name = name ? name : ""; }
    const std::string& GetName() const { return m_name; }
    void SetTechnique(const char* name) { m_technique = name ? name : ""; }
    const std::string& GetTechnique() const { return m_technique; }

    // Emitters are owned by the system, in the order they were added.
    void AddEmitter(CPointEmitter* emitter);
    size_t GetEmitterCount() const { return m_emitters.size(); }
    CPointEmitter* GetEmitter(size_t i) const { return i < m_emitters.size() ? m_emitters[i].get() : nullptr; }
    // Affectors are not owned; each is called once per Update.
    void AddAffector(IParticleAffector* affector) { m_affectors.push_back(affector); }
    size_t GetAffectorCount() const { return m_affectors.size(); }
    IParticleAffector* GetAffector(size_t i) const { return i < m_affectors.size() ? m_affectors[i] : nullptr; }

    // The spreads of emission repeat for one seed.
    void SetSeed(uint32_t seed) { m_uiSeed = seed ? seed : 1u; }
    // One frame: each switched-on emitter emits for dt, then each affector runs with dt.
    void Update(float dt);
    // Every particle removed (emitters and affectors stay).
    void ResetParticles();
    // The arrays from particle 0 on. The system then no longer counts on knowing that every
    // particle is dead: writes through the arrays are seen by the next update (writes made
    // after it, through arrays taken before it, are not).
    CParticleUpdateArray GetParticleArrays();

    // What the recording device shows.
    uint32_t CountAliveParticles() const;
    // Whether CountAliveParticles would be above 0, looking only as far as the first one.
    bool HasAliveParticles() const;
    // The first index from `from` on, below `end`, whose scale lives (as CountAliveParticles
    // counts it); `end` when none does. Runs of dead particles are passed four at a time.
    static uint32_t FirstAlive(const SParticleVec4* scales, uint32_t from, uint32_t end);
    uint64_t GetEmittedCount() const { return m_uiEmitted; }
    uint64_t GetDroppedCount() const { return m_uiDropped; }
    uint32_t GetUpdateCount() const { return m_uiUpdates; }

private:
    float NextRandom(); // uniform in [0, 1)
    void Emit(CPointEmitter& emitter);
    CParticleUpdateArray Arrays();

    std::unique_ptr<CParticleMaterial> m_pMaterial;
    bool m_bActiveParticles = false;
    bool m_bSwapNeeded = false;
    int m_drawBuffer = 0;

    std::vector<SParticleVec4> m_position, m_velocity, m_scaleRotation, m_colour;
    std::vector<float> m_age;
    std::vector<CPointEmitter*> m_emitterOf;
    std::vector<std::unique_ptr<CPointEmitter>> m_emitters;
    std::vector<IParticleAffector*> m_affectors;
    uint32_t m_uiSeed = 1u;
    uint32_t m_uiNextFree = 0;
    // Every particle is known to be dead: set when an update's look found none alive,
    // cleared by an emission and by handing the arrays out.
    bool m_bNoneAlive = true;
    uint64_t m_uiEmitted = 0, m_uiDropped = 0;
    uint32_t m_uiUpdates = 0;
    int m_initMode = 0, m_flag = 0;
    uint32_t m_emitterCountHint = 0;
    std::string m_effectFile, m_name, m_technique;
    void* m_pTexture = nullptr;
    float m_fUvSize = 0.0f, m_fFrameRate = 0.0f;
    float m_fDiffuseLow = 0.0f, m_fDiffuseHigh = 0.0f, m_fSmoothing = 0.0f, m_fSegmentLength = 0.0f;
    GVector3 m_vSphereCentre;
    float m_fSphereRadius = 0.0f;
};

} // namespace ZUN
