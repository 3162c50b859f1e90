// The affector of particles that move in the frame of the emitter that threw them: each
// emitter's world frame is handed over every frame, each particle bound to its emitter's
// entry when it is born.
#pragma once
#include <map>
#include <vector>

#include "libs/gamelib/graphics/SmokeAffector.h"

namespace ZUN {

struct EmitterFrameEntry {
    GMatrix current = GMatrix::IDENTITY;
    AffectorParams params;
    GMatrix previous = GMatrix::IDENTITY;
};

class ZUN_LocalParticleAffector : public ZUN_SmokeAffector {
public:
    ZUN_LocalParticleAffector() : ZUN_SmokeAffector(kKindLocal) {}

    // Sizes the bindings to the range (done once, so no update allocates).
    void Configure(uint32_t first, uint32_t end, const AffectorParams& params, CWorld* cameraOwner);
    // An entry for the emitter, made by the set-up.
    void AddEmitterEntry(CPointEmitter* emitter, const GMatrix& current, const AffectorParams& params,
                         const GMatrix& previous);
    EmitterFrameEntry* FindEntry(const CPointEmitter* emitter);
    // Binds particle `index` (relative to the first) to the emitter's entry; with `reset`
    // the entry's previous matrix becomes its current one. No entry changes nothing.
    void BindParticle(const CPointEmitter* emitter, uint32_t index, bool reset);
    EmitterFrameEntry* GetBinding(uint32_t index) const
    {
        return index < m_bindings.size() ? m_bindings[index] : nullptr;
    }
    // The affector takes the parameters; the emitter's entry the frame and the parameters.
    void SetEmitterFrame(const CPointEmitter* emitter, const GMatrix& matrix, const AffectorParams& params);

    void Update(CParticleUpdateArray& particles, float dt, float unused) override;

    // v times the matrix's rotation part (rows are the axes).
    static void Rotate(const GMatrix& m, float x, float y, float z, float out[3]);

protected:
    std::map<const CPointEmitter*, EmitterFrameEntry> m_frames;
    std::vector<EmitterFrameEntry*> m_bindings;
};

} // namespace ZUN
