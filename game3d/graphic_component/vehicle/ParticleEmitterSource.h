// Where a vehicle's particle set borrows its engine emitters: the race's particle table
// lends them by effect type slot, with the parameter keys each emitter runs between, and
// limits how many vehicles run particle effects at once.
#pragma once
#include <utility>
#include <vector>

#include "game3d/graphic_component/gclib/SlotPool.h"
#include "libs/gamelib/ParticleParameters.h"

class ParticleCompanionRenderer;

namespace ZUN {
class CPointEmitter;
}

class ParticleEmitterSource {
public:
    using Key = std::pair<ZUN_SLegacyPType, ZUN_SLegacyPSystem>;

    virtual ~ParticleEmitterSource() = default;
    // The slot's first free emitter, now taken for the race; null when none is left.
    virtual ZUN::CPointEmitter* AcquireEmitter(int slot) = 0;
    // The keys of the emitter's slot, or null when it has none.
    virtual const std::vector<Key>* GetEmitterKeys(const ZUN::CPointEmitter* emitter) const = 0;
    // Vehicles running particle effects: one level, as many slots as the race allows.
    virtual SlotPool& GetEffectSlots() = 0;
    // What draws alongside the kind's particles, or null (the default: none).
    virtual ParticleCompanionRenderer* GetCompanion(int kind) const { return nullptr; }
};
