// The race's engine emitters, made once per race for each particle kind and lent to the
// vehicles' particle sets, with each emitter's parameter keys from the car-effect files and
// the race-wide slot pool that limits how many vehicles run particle effects at once.
#pragma once
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "game3d/graphic_component/gclib/SlotPool.h"
#include "libs/gamelib/ParticleParameters.h"
#include "platform/render/PointEmitter.h"

class ParticleEmitterPool {
public:
    static constexpr int kKindCount = 56;
    using Key = std::pair<ZUN_SLegacyPType, ZUN_SLegacyPSystem>;

    ParticleEmitterPool();
    // A new emitter of the kind (owned by the pool) with its keys in control-point order.
    ZUN::CPointEmitter* AddEmitter(int kind, std::vector<Key> keys = {});
    // The kind's first emitter not yet taken, now taken; null when none is left. Emitters
    // stay taken for the race.
    ZUN::CPointEmitter* TakeEmitter(int kind);
    // The emitter's keys, or null when it has none.
    const std::vector<Key>* GetKeys(const ZUN::CPointEmitter* emitter) const;
    size_t CountFree(int kind) const;
    // Vehicles running particle effects: one level, as many slots as the race allows.
    SlotPool& GetEffectSlots() { return m_effectSlots; }
    void SetEffectSlotCount(int count, float releaseAge);

private:
    struct Entry {
        int kind;
        std::unique_ptr<ZUN::CPointEmitter> emitter;
        std::vector<Key> keys;
        bool taken = false;
    };
    std::vector<Entry> m_emitters;
    SlotPool m_effectSlots;
};
